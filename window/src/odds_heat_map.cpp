/*
 * Turns an odds table into a colour-coded grid for a Qt table view. Rows are attacking armies and
 * columns are defending armies. The model gives each cell its chance as text, a background colour,
 * the raw value under chanceRole, and a sentence for tooltips and screen readers. setTable
 * replaces the whole table inside a model reset. The delegate paints each cell normally, then uses
 * chanceRole to compare the cell with its right and lower neighbours and draws a dark line
 * wherever the 50 % side changes.
 */
#include "odds_heat_map.h"

#include <quarn/battle_texts.h>

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace quarn {
namespace {

// The ends and the middle of the scale.
constexpr QColor holdColour{215, 48, 39};
constexpr QColor evenColour{255, 255, 255};
constexpr QColor conquestColour{33, 102, 172};
constexpr QColor boundaryColour{20, 20, 20};
// Pen width for the boundary lines. paint insets each line by half of this so the whole stroke
// stays inside the cell that draws it.
constexpr int boundaryPixels = 3;

int mix(int from, int to, double share) {
    return static_cast<int>(std::lround(from + (to - from) * share));
}

QColor between(const QColor& from, const QColor& to, double share) {
    return QColor(mix(from.red(), to.red(), share), mix(from.green(), to.green(), share),
                  mix(from.blue(), to.blue(), share));
}

} // namespace

QColor chanceColour(double chance) noexcept {
    // Written as a negation so that NaN, zero and negative chances all take the defender's end of
    // the scale.
    if (!(chance > 0.0)) {
        return holdColour;
    }
    if (chance >= 1.0) {
        return conquestColour;
    }
    // Each half of the scale is stretched to a share from 0 to 1. For example, 0.25 gives share
    // 0.5 between red and white, which is (235, 152, 147). 0.75 gives share 0.5 between white and
    // blue, which is (144, 179, 214) because lround rounds halves away from zero.
    return chance < 0.5 ? between(holdColour, evenColour, chance * 2.0)
                        : between(evenColour, conquestColour, chance * 2.0 - 1.0);
}

void OddsHeatMapModel::setTable(OddsTable table) {
    // The reset brackets the swap, so attached views drop every index and re-read both sizes and
    // all cells.
    beginResetModel();
    table_ = std::move(table);
    endResetModel();
}

int OddsHeatMapModel::rowCount(const QModelIndex& parent) const {
    // The model is flat: only the invisible root has children.
    return parent.isValid() ? 0 : static_cast<int>(table_.attackers.size());
}

int OddsHeatMapModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(table_.defenders.size());
}

QVariant OddsHeatMapModel::data(const QModelIndex& index, int role) const {
    // Indices outside the current table give an empty value instead of reaching the vectors.
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) {
        return {};
    }
    const auto row = static_cast<std::size_t>(index.row());
    const auto column = static_cast<std::size_t>(index.column());
    // winProbability and holdProbability are read as attackers-by-defenders matrices, matching
    // rowCount and columnCount.
    const double chance = table_.winProbability[row][column];
    const double hold = table_.holdProbability[row][column];
    switch (role) {
    case Qt::DisplayRole:
        return formatChance(chance, hold);
    case chanceRole:
        return chance;
    case Qt::BackgroundRole:
        return chanceColour(chance);
    case Qt::ForegroundRole:
        // White figures on the deep ends of the scale, black on the pale middle.
        return std::abs(chance - 0.5) > 0.35 ? QColor(Qt::white) : QColor(Qt::black);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignCenter);
    case Qt::ToolTipRole:
    case Qt::AccessibleTextRole:
        // The tooltip and the accessible text share one sentence, built from the row's and
        // column's army counts.
        return tr("%1 attacking troops against %2 defending troops: %3 chance of conquest")
            .arg(table_.attackers[row])
            .arg(table_.defenders[column])
            .arg(formatChance(chance, hold));
    default:
        return {};
    }
}

QVariant OddsHeatMapModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || section < 0) {
        return {};
    }
    // Vertical headers label rows, so they take attacker counts; horizontal headers take defender
    // counts.
    const auto& armies = orientation == Qt::Vertical ? table_.attackers : table_.defenders;
    if (static_cast<std::size_t>(section) >= armies.size()) {
        return {};
    }
    return armies[static_cast<std::size_t>(section)];
}

void HeatMapDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
    // The standard paint comes first, so the background and text from data() lie under the
    // boundary lines.
    QStyledItemDelegate::paint(painter, option, index);
    const QAbstractItemModel* model = index.model();
    const bool favoured = attackerFavoured(index.data(chanceRole).toDouble());
    // A neighbour past the last row or column never counts as crossing, so no line is drawn on the
    // outer edge. Only the right and lower neighbours are checked, so each boundary is drawn once,
    // by the upper or left cell.
    const auto crosses = [&](int row, int column) {
        if (row >= model->rowCount() || column >= model->columnCount()) {
            return false;
        }
        return attackerFavoured(model->index(row, column).data(chanceRole).toDouble()) != favoured;
    };
    painter->save();
    QPen pen(boundaryColour);
    pen.setWidth(boundaryPixels);
    pen.setCapStyle(Qt::FlatCap);
    painter->setPen(pen);
    const QRect cell = option.rect;
    // With a 3-pixel pen the inset is 1. A line centred one pixel in from the edge covers the last
    // three pixels of this cell.
    const int inset = boundaryPixels / 2;
    if (crosses(index.row(), index.column() + 1)) {
        const int x = cell.right() - inset;
        // bottom() + 1 reaches the full height, because QRect's bottom is top + height - 1. The
        // flat cap adds nothing past the ends.
        painter->drawLine(x, cell.top(), x, cell.bottom() + 1);
    }
    if (crosses(index.row() + 1, index.column())) {
        const int y = cell.bottom() - inset;
        painter->drawLine(cell.left(), y, cell.right() + 1, y);
    }
    painter->restore();
}

} // namespace quarn

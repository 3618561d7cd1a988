#pragma once

// The odds table as a model for a QTableView: one row per attacking army, one column per
// defending army, the chance of conquest as the cell's text and colour, and a delegate that draws
// the line where the chance crosses 50 %.

#include <quarn/odds_table.h>
#include <quarn/odds_table_view.h>

#include <QAbstractTableModel>
#include <QColor>
#include <QStyledItemDelegate>

namespace quarn {

/// Whether a chance is on the attacker's side of the 50 % line.
inline bool attackerFavoured(double chance) noexcept {
    return chance >= 0.5;
}

class OddsHeatMapModel : public QAbstractTableModel {
    Q_OBJECT

  public:
    using QAbstractTableModel::QAbstractTableModel;

    /// Shows `table`; an empty table (no armies) clears the map.
    void setTable(OddsTable table);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  private:
    OddsTable table_;
};

/// Paints a cell as usual, then a dark line along its right and bottom edges where the next cell
/// lies on the other side of 50 %.
class HeatMapDelegate : public QStyledItemDelegate {
    Q_OBJECT

  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

} // namespace quarn

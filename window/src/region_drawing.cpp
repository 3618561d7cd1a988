/*
 * Two widgets that draw what they are given and nothing more. RegionDrawing keeps its own copy of
 * the region, the optional plan answer, the marked attack and the placements. Each setter replaces
 * part of that state and calls update(), and paintEvent rebuilds the whole picture from it. The
 * picture is built in layers: the border lines first, then the plan's arrows, then the marked
 * roll's arrow, and the territory boxes last so they cover the line ends. ConqueredBars keeps one
 * chance per count of territories taken, draws them as bars, and gives the same figures to screen
 * readers as text.
 */
#include "region_drawing.h"

#include "quarn/window_language.h"

#include <quarn/chance_text.h>
#include <quarn/region_layout.h>

#include <QPainter>
#include <QPainterPath>
#include <QPalette>

#include <algorithm>
#include <cmath>

namespace quarn {
namespace {

// The two sides' colours, as the battle view's charts use them.
const QColor yoursColour(0x1f, 0x5f, 0xbf);
const QColor theirsColour(0xc0, 0x39, 0x2b);
// The roll about to be made: amber, apart from both sides' colours and the plan's arrows.
const QColor highlightColour(0xe0, 0x8a, 0x00);

QString fromUtf8(const std::string& text) {
    return QString::fromUtf8(text);
}

// A colour between `from` (at 0) and `to` (at 1).
QColor mixed(const QColor& from, const QColor& to, double share) {
    // Clamping keeps a share outside 0..1 from going past either colour. Example: from (0,0,0) to
    // (200,100,50) at 0.35 gives (70,35,18), with 17.5 rounded away from zero by lround.
    share = std::clamp(share, 0.0, 1.0);
    const auto mix = [share](int a, int b) {
        return static_cast<int>(std::lround(a + (b - a) * share));
    };
    return {mix(from.red(), to.red()), mix(from.green(), to.green()), mix(from.blue(), to.blue())};
}

// The path of a border or an attack from `from` to `to`: straight, or bowed out along the
// layers when both ends sit in one layer with a territory between them (a straight line would
// run through it). `bow` is the offset of the curve's middle.
QPainterPath edgePath(QPointF from, QPointF to, QPointF bow) {
    QPainterPath path(from);
    if (bow.isNull()) {
        path.lineTo(to);
    } else {
        // A quadratic curve's midpoint lies halfway between the chord's midpoint and the control
        // point. Setting the control point at midpoint plus twice `bow` therefore puts the curve's
        // middle exactly `bow` away from the straight line.
        path.quadTo((from + to) / 2 + bow * 2, to);
    }
    return path;
}

// An arrow along edgePath, from the edge of the box around `from` to the edge of the box
// around `to`.
void drawArrow(QPainter& painter, QPointF from, QPointF to, QPointF bow, double halfWidth,
               double halfHeight) {
    const QPainterPath path = edgePath(from, to, bow);
    // The point where the path leaves the box around `to`, walking back from its end.
    const QRectF box(to.x() - halfWidth, to.y() - halfHeight, 2 * halfWidth, 2 * halfHeight);
    // The same box around the starting end, so the line also starts at the edge of the `from` box
    // rather than at its centre.
    const QRectF start(from.x() - halfWidth, from.y() - halfHeight, 2 * halfWidth, 2 * halfHeight);
    double endAt = 1.0;
    // Walks back from the end in steps of 0.005 of the path's length until the point leaves the
    // target box. If the whole path lies inside the box, the walk stops at 0.
    while (endAt > 0.0 && box.contains(path.pointAtPercent(endAt))) {
        endAt -= 0.005;
    }
    double startAt = 0.0;
    // Walks forward from the start until the point leaves the starting box, and stops once it
    // reaches endAt.
    while (startAt < endAt && start.contains(path.pointAtPercent(startAt))) {
        startAt += 0.005;
    }
    QPainterPath shown(path.pointAtPercent(startAt));
    // The visible part is rebuilt as 40 straight pieces between the two fractions, so a bowed edge
    // still looks curved after trimming.
    const int steps = 40;
    for (int k = 1; k <= steps; ++k) {
        shown.lineTo(path.pointAtPercent(startAt + (endAt - startAt) * k / steps));
    }
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shown);
    const QPointF end = path.pointAtPercent(endAt);
    // The head's direction comes from a point 2% of the path earlier, so on a bowed edge it
    // follows the curve's final heading rather than the chord.
    const QPointF before = path.pointAtPercent(std::max(0.0, endAt - 0.02));
    const QPointF direction = end - before;
    const double length = std::hypot(direction.x(), direction.y());
    // When the two points coincide, for example when both ends sit in one spot, there is no
    // direction to point along, so only the line is drawn.
    if (length < 1e-6) {
        return;
    }
    const QPointF unit = direction / length;
    const QPointF normal(-unit.y(), unit.x());
    // The head is 11 px long and spreads 0.55 × 11 ≈ 6 px to each side of the line.
    const double head = 11.0;
    QPainterPath arrowHead;
    arrowHead.moveTo(end);
    arrowHead.lineTo(end - unit * head + normal * head * 0.55);
    arrowHead.lineTo(end - unit * head - normal * head * 0.55);
    arrowHead.closeSubpath();
    // The head is filled with the pen's colour, so it matches its line whether the arrow is
    // dimmed, full or amber.
    painter.fillPath(arrowHead, painter.pen().color());
}

// Black or white, whichever reads better on `fill`.
QColor textOn(const QColor& fill) {
    // A weighted brightness with the common luma weights. Pure red gives 0.299 × 255 ≈ 76, so the
    // text is white; yellow gives about 226, so the text is black.
    const double light = 0.299 * fill.red() + 0.587 * fill.green() + 0.114 * fill.blue();
    return light > 150.0 ? QColor(Qt::black) : QColor(Qt::white);
}

} // namespace

RegionDrawing::RegionDrawing(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("regionDrawing"));
    setAccessibleName(tr("Drawing of the region"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QSize RegionDrawing::sizeHint() const {
    return {420, 300};
}
QSize RegionDrawing::minimumSizeHint() const {
    return {240, 180};
}

// The answer is copied, so the pointer only needs to live for this call. A new region drops any
// mark and placements left over from the last one.
void RegionDrawing::show(const Region& region, const PlanAnswer* answer) {
    region_ = region;
    answer_.reset();
    highlight_.reset();
    placement_.clear();
    if (answer != nullptr) {
        answer_ = *answer;
    }
    update();
}

void RegionDrawing::clear() {
    // An empty region makes paintEvent stop after filling the background.
    region_ = Region{};
    answer_.reset();
    highlight_.reset();
    placement_.clear();
    update();
}

void RegionDrawing::setHighlight(std::optional<std::pair<int, int>> attack) {
    const auto count = static_cast<int>(region_.territories.size());
    // paintEvent indexes the centres with both ends unchecked, so an end outside the current
    // region's territories drops the mark instead.
    if (attack && (attack->first < 0 || attack->first >= count || attack->second < 0 ||
                   attack->second >= count)) {
        attack.reset();
    }
    highlight_ = attack;
    update();
}

void RegionDrawing::setPlacement(std::vector<int> placement) {
    placement_ = std::move(placement);
    update();
}

void RegionDrawing::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    const auto& territories = region_.territories;
    // With no territories there is nothing to lay out, and layoutRegion is not called.
    if (territories.empty()) {
        return;
    }
    // The places are indexed like the territories. Their along and across values are scaled below
    // as fractions of the drawing area.
    const std::vector<TerritoryPlace> places = layoutRegion(region_);
    // Layers run along the longer side.
    const bool across = width() >= height();
    const QFontMetrics metrics(font());
    // Each box is wide enough for a sample label plus 16 px of padding, and never narrower than 84
    // px. Each box is two text lines plus 10 px tall.
    const double nodeWidth =
        std::max(84.0, metrics.horizontalAdvance(QStringLiteral("Harbour +10")) + 16.0);
    const double nodeHeight = metrics.height() * 2.0 + 10.0;
    // The area is inset by half a box plus 6 px, so a box centred anywhere in it stays inside the
    // widget. Example: in 420×300 with 100×46 boxes, the centres range over x 56..364 and y
    // 29..271.
    const QRectF area = QRectF(rect()).adjusted(nodeWidth / 2 + 6, nodeHeight / 2 + 6,
                                                -nodeWidth / 2 - 6, -nodeHeight / 2 - 6);
    std::vector<QPointF> centre(territories.size());
    for (std::size_t t = 0; t < territories.size(); ++t) {
        const double along = places[t].along;
        const double side = places[t].across;
        centre[t] =
            across ? QPointF(area.left() + along * area.width(), area.top() + side * area.height())
                   : QPointF(area.left() + side * area.width(), area.top() + along * area.height());
    }
    // Two territories of one layer with others between them: bow the line out along the layers.
    const auto bowOf = [&](int a, int b) {
        const TerritoryPlace& pa = places[static_cast<std::size_t>(a)];
        const TerritoryPlace& pb = places[static_cast<std::size_t>(b)];
        // Only two territories of one layer at least two slots apart get a bow. Example: across,
        // with 100 px boxes and slots 1 and 4, the bow is 45 + 8 × 3 = 69 px.
        if (pa.layer != pb.layer || std::abs(pa.slot - pb.slot) < 2) {
            return QPointF();
        }
        const double size =
            (across ? nodeWidth : nodeHeight) * 0.45 + 8.0 * std::abs(pa.slot - pb.slot);
        return across ? QPointF(size, 0.0) : QPointF(0.0, size);
    };
    const QColor text = palette().color(QPalette::Text);
    painter.setPen(QPen(mixed(palette().color(QPalette::Base), text, 0.35), 1.5));
    painter.setBrush(Qt::NoBrush);
    for (const auto& [a, b] : region_.borders) {
        painter.drawPath(edgePath(centre[static_cast<std::size_t>(a)],
                                  centre[static_cast<std::size_t>(b)], bowOf(a, b)));
    }
    if (answer_) {
        // Beside a marked roll the plan's arrows step back.
        painter.setPen(highlight_ ? QPen(mixed(palette().color(QPalette::Base), text, 0.6), 2.0)
                                  : QPen(text, 3.0));
        for (const PlanStep& step : answer_->best.steps) {
            drawArrow(painter, centre[static_cast<std::size_t>(step.from)],
                      centre[static_cast<std::size_t>(step.territory)],
                      bowOf(step.from, step.territory), nodeWidth / 2, nodeHeight / 2);
        }
    }
    if (highlight_) {
        const auto [from, attack] = *highlight_;
        // This arrow is drawn after the plan's arrows so it lies on top of them. It is 6 px wide
        // with round ends.
        painter.setPen(QPen(highlightColour, 6.0, Qt::SolidLine, Qt::RoundCap));
        drawArrow(painter, centre[static_cast<std::size_t>(from)],
                  centre[static_cast<std::size_t>(attack)], bowOf(from, attack), nodeWidth / 2,
                  nodeHeight / 2);
    }
    // The boxes come last and hide the ends of the lines and arrows beneath them.
    for (std::size_t t = 0; t < territories.size(); ++t) {
        const RegionTerritory& territory = territories[t];
        QColor fill = territory.yours ? yoursColour : theirsColour;
        if (!territory.yours && answer_) {
            // Their colour, paler the more likely it falls.
            fill = mixed(theirsColour, QColor(0xf6, 0xd5, 0xd1), answer_->takenProbability[t]);
        }
        const QRectF box(centre[t].x() - nodeWidth / 2, centre[t].y() - nodeHeight / 2, nodeWidth,
                         nodeHeight);
        // Both the attacking and the attacked territory get the amber outline.
        const bool marked = highlight_ && (static_cast<int>(t) == highlight_->first ||
                                           static_cast<int>(t) == highlight_->second);
        painter.setPen(marked ? QPen(highlightColour, 3.0) : QPen(text, 1.0));
        painter.setBrush(fill);
        painter.drawRoundedRect(box, 8, 8);
        painter.setPen(textOn(fill));
        QString troops = QString::number(territory.troops);
        // An answer's placement wins over setPlacement's, even when both are set.
        const std::vector<int>& placement = answer_ ? answer_->best.placement : placement_;
        // A placement shorter than the territory list, or a zero, adds nothing to the label.
        if (t < placement.size() && placement[t] > 0) {
            troops += QStringLiteral(" +%1").arg(placement[t]);
        }
        if (!territory.yours && answer_) {
            troops += QStringLiteral("  ") +
                      readerNumber(fromUtf8(formatChance(answer_->takenProbability[t],
                                                         1.0 - answer_->takenProbability[t],
                                                         ChanceStyle::Window)));
        }
        // The top half holds the name, cut with an ellipsis to the box width minus 8 px. The
        // bottom half holds the troops, any "+N" and the chance.
        painter.drawText(box.adjusted(4, 3, -4, -box.height() / 2),
                         Qt::AlignCenter | Qt::TextSingleLine,
                         metrics.elidedText(fromUtf8(territory.name), Qt::ElideRight,
                                            static_cast<int>(nodeWidth) - 8));
        painter.drawText(box.adjusted(4, box.height() / 2, -4, -3),
                         Qt::AlignCenter | Qt::TextSingleLine, troops);
    }
}

ConqueredBars::ConqueredBars(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("conqueredBars"));
    setAccessibleName(tr("Chance of taking exactly each number of territories"));
    setMinimumHeight(90);
}

QSize ConqueredBars::sizeHint() const {
    return {260, 110};
}

// The accessible description lists every count with its chance, so a screen reader gets the same
// figures the bars show.
void ConqueredBars::show(std::vector<double> chances) {
    chances_ = std::move(chances);
    QStringList rows;
    for (std::size_t k = 0; k < chances_.size(); ++k) {
        rows << tr("%1 taken: %2")
                    .arg(k)
                    .arg(readerNumber(fromUtf8(
                        formatChance(chances_[k], 1.0 - chances_[k], ChanceStyle::Window))));
    }
    setAccessibleDescription(rows.join(QStringLiteral("; ")));
    update();
}

void ConqueredBars::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    if (chances_.empty()) {
        return;
    }
    const QFontMetrics metrics(font());
    const double labelHeight = metrics.height() + 2.0;
    // Each count gets an equal slot, and its bar fills the middle 60%. Example: 260 px and 5
    // chances give 52 px slots with 31.2 px bars starting 10.4 px in.
    const double slot = static_cast<double>(width()) / static_cast<double>(chances_.size());
    const double top = 4.0;
    const double bottom = height() - labelHeight;
    for (std::size_t k = 0; k < chances_.size(); ++k) {
        const double x = slot * static_cast<double>(k);
        // Chances are clamped, so a value above 1 or below 0 cannot draw outside the band between
        // top and bottom.
        const double barHeight = (bottom - top) * std::clamp(chances_[k], 0.0, 1.0);
        // The last bar, for the highest count, is drawn in your colour; the others are drawn 40%
        // of the way from their colour to yours.
        const bool all = k + 1 == chances_.size();
        painter.fillRect(QRectF(x + slot * 0.2, bottom - barHeight, slot * 0.6, barHeight),
                         all ? yoursColour : mixed(theirsColour, yoursColour, 0.4));
        painter.setPen(palette().color(QPalette::Text));
        painter.drawText(QRectF(x, bottom, slot, labelHeight), Qt::AlignCenter, QString::number(k));
    }
}

} // namespace quarn

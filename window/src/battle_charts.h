#pragma once

// The battle view's two charts, drawn with Qt Charts: the outcomes of the battle as bars, and
// the chance of conquest against the attacking troops as a line. Each draws figures shaped
// beforehand (quarn/outcome_chart.h), off the window's thread; none works anything out.

#include <quarn/outcome_chart.h>

#include <QChartView>

#include <cstddef>
#include <optional>

namespace quarn {

/// How the battle ends: a bar for each outcome or range of outcomes, the defender's in one
/// colour and the attacker's in another, with a marked bar in a third.
class OutcomeChartView : public QChartView {
    Q_OBJECT

  public:
    explicit OutcomeChartView(QWidget* parent = nullptr);

    /// Shows `chart`, with the bar at `marked` (if any) in the colour of a marked outcome.
    void showChart(const OutcomeChart& chart, std::optional<std::size_t> marked = std::nullopt);

    /// Shows nothing but the axes' frame.
    void clear();
};

/// The chance of conquest against the attacking troops for the chosen defence, with the chosen
/// army marked.
class ConquestChartView : public QChartView {
    Q_OBJECT

  public:
    explicit ConquestChartView(QWidget* parent = nullptr);

    /// Shows `curve` and marks `chosen` attacking troops at `chosenChance`.
    void showCurve(const ConquestCurve& curve, int chosen, double chosenChance);

    /// Shows nothing but the axes' frame.
    void clear();
};

} // namespace quarn

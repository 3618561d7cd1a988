#pragma once

// The battle view's two charts, drawn with Qt Charts: the outcomes of the battle as bars, and
// the chance of conquest against the attacking troops as a line. Each shows figures it is
// given; none works anything out.

#include "quarn/battle_question.h"

#include <QChartView>

#include <vector>

namespace quarn {

/// The outcomes of the battle: for one territory a bar for each way it can end (the defender
/// holds with j troops left, the attacker conquers with i left), for a chain a bar for each
/// number of territories conquered.
class OutcomeChartView : public QChartView {
    Q_OBJECT

  public:
    explicit OutcomeChartView(QWidget* parent = nullptr);

    /// Shows the outcomes of a single territory.
    void showTerritory(const TerritoryOutcomes& outcomes);

    /// Shows the chances of conquering exactly k territories, k = 0..n (element k).
    void showChain(const std::vector<double>& conquered);

    /// Shows nothing but the axes' frame.
    void clear();
};

/// The chance of conquest against the attacking troops for the chosen defence, with the chosen
/// army marked.
class ConquestChartView : public QChartView {
    Q_OBJECT

  public:
    explicit ConquestChartView(QWidget* parent = nullptr);

    /// Shows element a of `chances` at a attacking troops, from 1, and marks `chosen`.
    void showCurve(const std::vector<double>& chances, int chosen);

    /// Shows nothing but the axes' frame.
    void clear();
};

} // namespace quarn

#pragma once

// The figures of the chart "How the battle ends", shaped so that it reads at any size: only the
// outcomes that hold nearly all of the chance, at most a few hundred bars (neighbours merged
// into ranges when there are more), labels with real troop counts and a chance axis whose
// labels differ. Any front end draws these figures as they are.

#include "quarn/battle_odds.h"
#include "quarn/message.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace quarn {

/// Which side an outcome favours: the defender holds (not every territory conquered), or the
/// attacker conquers every territory.
enum class OutcomeSide { DefenderHolds, AttackerConquers };

/// One bar: every outcome of one side with territories conquered in
/// firstConquered..lastConquered and troops left in firstTroops..lastTroops. The troops are the
/// defender's left in its territory when a single territory holds, otherwise the attacker's left in
/// the territory it last attacked from.
struct OutcomeBar {
    OutcomeSide side = OutcomeSide::DefenderHolds;
    int firstConquered = 0;
    int lastConquered = 0;
    int firstTroops = 0;
    int lastTroops = 0;
    double chance = 0.0; ///< the chances of all the outcomes in the bar added up
    std::string label;   ///< "D 9", "A 12-15", "2 taken, 1 left", "all taken, 7-9 left"
    /// The label of the bar's left edge on the axis, short enough for a narrow bar: the same as
    /// `label` for a bar of one outcome, the outcome at the edge for a range ("A 12").
    std::string axisLabel;
    Message labelMessage;     ///< `label`, to render in a reader's language
    Message axisLabelMessage; ///< `axisLabel`, to render in a reader's language
};

/// A chance axis in percent from 0 to `top`, a label every `step`, each with `decimals`
/// decimals: enough that neighbouring labels never read the same.
struct ChanceAxis {
    double top = 100.0;
    double step = 20.0;
    int decimals = 0;
};

/// The chart's figures, from the defender's best outcome (left) to the attacker's best (right).
struct OutcomeChart {
    bool isChain = false; ///< several territories: bars count the attacker's troops left
    std::vector<OutcomeBar> bars;
    std::string axisTitle; ///< what the bar labels count
    Message axisTitleMessage;
    ChanceAxis chanceAxis;
    /// The chance of the outcomes left out at either end (at most the limits' leftOut).
    double leftOut = 0.0;
    /// A sentence on what is left out, empty when nothing is.
    std::string note;
    Message noteMessage; ///< `note`, to render in a reader's language (empty with it)
};

/// How much the chart may leave out and how many bars it may have.
struct OutcomeChartLimits {
    double leftOut = 1e-6;
    std::size_t mostBars = 240;
};

/// The chart of how the battle of `request` ended, from its `result` (fightBattle's answer to
/// the same request). A single territory shows the defender holding with each number of troops
/// left and the attacker conquering with each; a chain shows each number of territories
/// conquered with each number of attacking troops left. The least likely outcomes at either
/// end, together at most limits.leftOut, are left out and named in the note; when more than
/// limits.mostBars remain, neighbours of the same side merge into bars of equal ranges.
/// Throws std::invalid_argument when `result` does not fit `request` (lists of the wrong
/// size); never fails otherwise.
OutcomeChart buildOutcomeChart(const BattleRequest& request, const BattleResult& result,
                               const OutcomeChartLimits& limits = {});

/// The bar of `chart` that holds the outcome with `conquered` territories conquered and `troops`
/// left (the troops an OutcomeBar counts for that outcome); nullopt when the outcome is left
/// out or none of the chart's bars holds it.
std::optional<std::size_t> findOutcomeBar(const OutcomeChart& chart, OutcomeSide side,
                                          int conquered, int troops) noexcept;

/// The figures of the curve "chance of conquest by attacking troops": the points (attackers,
/// chance) to draw and the axis.
struct ConquestCurve {
    std::vector<int> attackers;
    std::vector<double> chances;
    int lastAttackers = 2; ///< the end of the attackers' axis
};

/// The curve of `chanceByAttackers` (element a: the chance with a attacking troops, from
/// conquestChanceByAttackers), from 1 attacker on, with at most `mostPoints` points: when there
/// are more, every so many is kept, with the first, the last and `chosen` always among them.
/// Never fails; an empty or one-element list gives an empty curve.
ConquestCurve buildConquestCurve(const std::vector<double>& chanceByAttackers, int chosen,
                                 std::size_t mostPoints = 1000);

} // namespace quarn

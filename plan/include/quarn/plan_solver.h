#pragma once

// The turn planner: the best plan to take a region, exactly. A plan gives every territory of
// theirs the territory it is attacked from (one of yours, or one of theirs taken earlier); the
// plan's arrows form a forest rooted at your territories, and the troops of a territory serve
// only the territories planned from it. Inside a plan the attacker decides as it goes and
// decides best: between two rolls it may switch to any untaken territory planned from the one
// it attacks from, and after each conquest it moves in the number of troops that gives the best
// result within the move-in rule. Every roll follows the whole-battle rules of the battle
// library (one troop stays behind; the dice thrown follow the troops). The planner weighs every
// plan and every placement of the reinforcements; nothing is sampled.

#include "quarn/plan_region.h"
#include "quarn/run_progress.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace quarn {

/// One arrow of a plan: `territory` (of theirs) is attacked from `from`. Indices into the
/// region's territories.
struct PlanStep {
    int territory = 0;
    int from = 0;

    friend bool operator==(const PlanStep&, const PlanStep&) = default;
};

/// A plan with its placement and its two figures.
struct PlanChoice {
    /// Every territory of theirs once, each after the territory it is attacked from. For the
    /// best plan, the territories planned from one territory come in the order the best play
    /// most often takes them (each followed by the steps planned from it); for the others, by
    /// index.
    std::vector<PlanStep> steps;
    /// Troops added to each territory, by index (0 for theirs); they add up to the
    /// reinforcements.
    std::vector<int> placement;
    double winProbability = 0.0;    ///< every territory of theirs taken
    double expectedConquered = 0.0; ///< the expected number of their territories taken
};

/// How the plan played in order moves in after a conquest, over every way of reaching it: one
/// rule that gives the number moved in for every number of troops left after the conquering
/// roll.
enum class MoveInPattern {
    AllButOne, ///< all but one, always
    Keep,      ///< keep `keepHigh` in the attacking territory (or all but the fewest the rule
               ///< moves in, when fewer are left: keepCapped) and move in the rest
    Move,      ///< always move in `moveLow`
    Varies,    ///< it depends on the troops left: `keeps` says how many to keep for each number
    NoChoice,  ///< the rules allow one number only each time: `moveLow` (every time, when allSame)
};

/// A number of troops to keep in the attacking territory when `fromTroops`..`toTroops` stand
/// there after the conquering roll.
struct KeepRange {
    int kept = 1;
    int fromTroops = 0;
    int toTroops = 0;

    friend bool operator==(const KeepRange&, const KeepRange&) = default;
};

/// The move-in after taking `territory` from `from`.
struct MoveInAdvice {
    int territory = 0;
    int from = 0;
    MoveInPattern pattern = MoveInPattern::AllButOne;
    int keepLow = 1;
    int keepHigh = 1;
    bool keepCapped = false; ///< Keep: some plays had fewer troops than keepHigh to spare
    int moveLow = 1;
    /// The territories still to take from `from` when this one falls, in the order of the steps
    /// (by index); empty when nothing is left to attack from it.
    std::vector<int> keptFor;
    /// Whether anything is still to be attacked from `from` after this conquest.
    bool othersLeft = false;
    /// The chance that this conquest happens.
    double chance = 0.0;
    /// Varies: the troops to keep by the troops standing after the conquering roll, in ranges
    /// from the fewest up.
    std::vector<KeepRange> keeps;
    /// NoChoice: whether the number moved in is `moveLow` every time (else all but one).
    bool allSame = false;
};

/// The figures of playing a plan the simple way: each territory attacks the territories planned
/// from it one after another in the order of the plan's steps, each battle to its end (taken, or
/// one troop left), with the best move-in for that order after each conquest.
struct InOrderFigures {
    double winProbability = 0.0;
    double expectedConquered = 0.0;
};

/// What the search weighed, for the user and for the limits: the plans, the different parts of
/// plans solved (a part is a territory with what is planned from it), their states, the steps
/// and the placements weighed per plan.
struct PlanWork {
    std::size_t plans = 0;
    std::size_t parts = 0;
    double states = 0.0;
    double largestPartStates = 0.0;
    int largestPartTerritory = 0; ///< the territory whose attacks have the most states
    double steps = 0.0;
    double placements = 0.0;
    bool tooManyPlans = false; ///< more plans than maxPlans (counting stopped there)
    /// The steps of weighing the next move (every roll that can be made now, or every move-in of
    /// a conquest waiting), counted in `steps` too.
    double nextSteps = 0.0;
    /// The memory the work takes at most, in bytes.
    double memory = 0.0;
};

/// A roll that can be made now: `from` (yours, 2 troops or more) attacks `attack` (theirs, a
/// neighbour), with the figures of making it and then following the best plan from whatever
/// position it leaves (after a conquest, the best move-in the rule allows). `expectedConquered`
/// counts the territories of theirs in the position that are taken from here, a conquest by
/// this roll included.
struct NextRoll {
    int from = 0;
    int attack = 0;
    double winProbability = 0.0;
    double expectedConquered = 0.0;

    friend bool operator==(const NextRoll&, const NextRoll&) = default;
};

/// A number of troops that a conquest waiting may move in, with the figures of the best plan
/// after it (the conquest just made is not counted in `expectedConquered`).
struct NextMoveIn {
    int troops = 0;
    double winProbability = 0.0;
    double expectedConquered = 0.0;

    friend bool operator==(const NextMoveIn&, const NextMoveIn&) = default;
};

/// The best plan of a request and what it gives.
struct PlanAnswer {
    PlanChoice best;
    double winProbability = 0.0;    ///< = best.winProbability
    double expectedConquered = 0.0; ///< = best.expectedConquered
    /// Element k: exactly k of the n territories of theirs taken, k = 0..n.
    std::vector<double> conquered;
    /// Each territory's chance of being taken, by index (0 for yours).
    std::vector<double> takenProbability;
    /// Whether taking every territory can fail at all, and whether each territory (by index)
    /// can stay theirs: a chance too small for a double is 0 above but possible here. Set where
    /// the attacker can lose every roll against a territory on the way.
    bool mayFail = false;
    std::vector<bool> mayHold;
    double expectedAttackerLosses = 0.0; ///< your troops destroyed
    double expectedDefenderLosses = 0.0; ///< their troops destroyed
    /// The move-in after each conquest of the best plan played in order (see inOrder), in the
    /// order of its steps: advice a player can follow to the letter for inOrder's figures.
    std::vector<MoveInAdvice> moveIn;
    /// The figures of the best plan and placement played in the order of its steps, each battle
    /// to its end; the figures above are those of playing the next move at every roll, never
    /// below these.
    InOrderFigures inOrder;
    /// The next best plans, each with its own best placement, best first (at most 3).
    std::vector<PlanChoice> alternatives;
    /// With no conquest waiting: every roll that can be made now, best for the goal first (after
    /// the placement of `best`, when there are reinforcements to place); empty when no roll is
    /// left. Looking one roll ahead can only help: the first is never below the position's own
    /// figure.
    std::vector<NextRoll> nextOptions;
    /// With a conquest waiting: every number of troops the move-in rule allows, best for the goal
    /// first. The rest of the answer (the figures, the plan) is then that of the position after
    /// moving in the first.
    std::vector<NextMoveIn> nextMoveInOptions;
    /// Whether the next move was weighed (solvePlan always weighs it; reinforcementsNeeded's
    /// answer does not).
    bool nextWeighed = false;
    PlanWork work;
};

/// How much work the request takes, counted without solving it. Throws PlanFailure as
/// checkPlanRequest.
PlanWork estimatePlanWork(const PlanRequest& request);

/// Throws PlanFailure{TooBig} with the estimate and the limit it passes, unless `work` (the
/// estimate of `request`) is within the planner's limits.
void checkPlanWork(const PlanRequest& request, const PlanWork& work);

/// The best plan of the request. Throws PlanFailure as checkPlanRequest and checkPlanWork (before
/// any work), BattleFailure for dice that fail to count, and RunCancelled when `progress` asks to
/// stop; reports the share done through `progress`.
PlanAnswer solvePlan(const PlanRequest& request, RunProgress* progress = nullptr);

/// The fewest reinforcements with which the best plan takes every territory of theirs with at
/// least `chance` (0..1), and that plan (solved with the goal `All`); std::nullopt when none up
/// to maxArmySize does, or when reaching it would pass the planner's limits (`searchedUpTo` then
/// says how far the search went: up to maxArmySize, or the most reinforcements within the
/// limits). Throws as solvePlan.
struct ReinforcementsNeeded {
    std::optional<int> reinforcements;
    int searchedUpTo = 0;
    /// A chance of 1 asked where the attacker can always lose every roll against some
    /// territory: no number of reinforcements makes the conquest certain.
    bool neverCertain = false;
    std::optional<PlanAnswer> answer;
};
ReinforcementsNeeded reinforcementsNeeded(const PlanRequest& request, double chance,
                                          RunProgress* progress = nullptr);

} // namespace quarn

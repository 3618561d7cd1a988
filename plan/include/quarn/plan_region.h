#pragma once

// A region to take in one turn, and the question asked of it: your territories and theirs, the
// borders between them, the dice, the reinforcements to place, the move-in rule and the goal.

#include "quarn/battle_rules.h"
#include "quarn/battle_settings.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quarn {

/// One territory of a region.
struct RegionTerritory {
    std::string name;
    bool yours = false;
    int troops = 1;
    /// Theirs only: the dice of a roll against this territory when its defenders roll their own
    /// (a fortified territory); the region's dice otherwise.
    std::optional<WindowContent> dice;
    /// Theirs only: the rules of a roll against this territory when they are its own (a
    /// fortified territory compares every pair; ties may go to the attacker here only); the
    /// region's rules otherwise.
    std::optional<BattleRules> rules;

    friend bool operator==(const RegionTerritory&, const RegionTerritory&) = default;
};

/// The territories, the borders between them (pairs of indices into `territories`, in either
/// order), the dice of every roll (the calculator's content, as for whole battles) and the rules
/// that decide each roll (every pair compared, who takes ties; never balanced, since the play
/// switches between territories from one roll to the next, where a balanced battle reshapes the
/// ends of one battle fought to its end).
struct Region {
    WindowContent dice = defaultWindowContent();
    BattleRules rules;
    std::vector<RegionTerritory> territories;
    std::vector<std::pair<int, int>> borders;

    friend bool operator==(const Region&, const Region&) = default;
};

/// How many troops the attacker may move into a territory it has just taken. One troop always
/// stays behind, whatever the rule.
enum class MoveInRule {
    Best,      ///< any number from 1 to all but one: the number that gives the best result
    AllButOne, ///< all but one
    One,       ///< one
    Dice,      ///< at least as many as the dice thrown in the roll that took it (or all but one)
};

/// What the plan makes as large as it can.
enum class PlanGoal {
    All,   ///< the chance of taking every territory of theirs
    Count, ///< the expected number of their territories taken
};

/// A conquest waiting for its move-in: `to`, listed among yours with 0 troops, has just been
/// taken from `from` (yours, holding the troops that stand there now) by a roll of `dice`
/// attacker dice (1..3; the `Dice` move-in rule moves at least min(dice, troops - 1)).
struct PendingConquest {
    int from = 0;
    int to = 0;
    int dice = 1;

    friend bool operator==(const PendingConquest&, const PendingConquest&) = default;
};

/// A planning question: the region, the reinforcements placed on your territories before the
/// attack (on those listed in `reinforce`, or on any of yours when it is empty), the move-in rule
/// and the goal. The region may stand mid-turn: a territory taken earlier is one of yours, and
/// `conquest` names a conquest still waiting for its move-in (then no reinforcements are left to
/// place).
struct PlanRequest {
    Region region;
    int reinforcements = 0;
    std::vector<int> reinforce;
    MoveInRule moveIn = MoveInRule::Best;
    PlanGoal goal = PlanGoal::All;
    std::optional<PendingConquest> conquest;
};

/// The planner's limits. Work grows with the plans, the different parts of plans, and in each
/// part with the troops times the product of (defenders + 1) over the territories attacked from
/// it; the limits keep a request within about a minute and 512 MiB.
inline constexpr int maxRegionTerritories = 12;
inline constexpr std::size_t maxPlans = 100'000;
/// The states of one territory's attacks: troops x the product of (defenders + 1) over the
/// territories attacked from it.
inline constexpr double maxPartStates = 8e6;
/// The steps of the whole search: every state's choice of target and every move-in weighed.
inline constexpr double maxPlanSteps = 6e9;
/// The memory of the whole search, in bytes: 512 MiB, counted before any work.
inline constexpr double maxPlanMemory = 512.0 * 1024.0 * 1024.0;

/// What makes a request impossible to answer.
enum class PlanProblem {
    NoTerritory,        ///< no territory of yours, or none of theirs
    TooManyTerritories, ///< more than maxRegionTerritories
    BadTroops,          ///< troops below 1 or above maxArmySize
    BadBorder,          ///< a border naming no territory, or one territory twice
    Unreachable,        ///< a territory of theirs that no plan can reach
    BadReinforcements,  ///< below 0 or above maxArmySize, or placed on a territory not yours
    NoDice,             ///< a side with no die in use
    BadConquest,        ///< a conquest waiting that the region cannot hold (see PendingConquest)
    Balanced,           ///< balanced battles, for the region or a territory of theirs
    TooBig,             ///< beyond the planner's limits
};

/// Which check a request fails, finer than its PlanProblem: each has a sentence of its own
/// (planFailureSentence, in quarn::plan_words), made from the facts the failure carries.
enum class PlanCheck {
    NoTerritoryOfYours,       ///< no territory of yours to attack from
    NoTerritoryOfTheirs,      ///< no territory of theirs to take, and no conquest waiting
    TooManyTerritories,       ///< `found` territories, more than `most`
    ConquestNamesNoTerritory, ///< the conquest waiting names a territory the region lacks
    TakenHoldsTroops,         ///< `name`, taken by the conquest waiting, holds `found` troops
    BadTroops,                ///< `name` holds `found` troops, not `least` to `most`
    BorderNamesNoTerritory,   ///< a border names a territory the region lacks
    BorderToItself,           ///< a border joins `name` to itself
    Unreachable,              ///< no border leads to `name` from your territories
    BadReinforcements,        ///< `found` reinforcements, not `least` to `most`
    ReinforceTheirs,          ///< reinforcements to place on `name`, which is not yours
    ReinforceNoTerritory,     ///< reinforcements to place on a territory the region lacks
    ConquestTakesTheirs,      ///< the conquest waiting takes `name`, which is not listed as yours
    ConquestFromTheirs,       ///< the conquest waiting is made from `name`, which is not yours
    ConquestNotBordering,     ///< the conquest waiting takes `name` from `from`, not a neighbour
    ConquestFewTroops,        ///< the conquest waiting is made from `name`, holding `found` troops
    ConquestBadDice,          ///< the conquest waiting was made with `found` dice, not 1 to 3
    ConquestReinforcements,   ///< `found` reinforcements to place while a conquest waits
    NoReinforcementsLeft,     ///< reinforcements searched for while a conquest waits
    Balanced,                 ///< balanced battles
    NoAttackerDice,           ///< no attacker die in use
    NoDefenderDice,           ///< the defenders of `name` have no die in use
    TooManyPlans,             ///< more than `most` plans
    PartTooBig,               ///< the attacks from `name` take `estimate` states, above `most`
    TooMuchMemory,            ///< `estimate` bytes of memory, above `most`
    TooManySteps,             ///< `estimate` steps over `plans` plans, above `most`
};

/// The values a failed check names: those its check uses (see PlanCheck, HoldCheck), the others
/// left as they are.
struct CheckFacts {
    std::string name;       ///< the territory named
    std::string from;       ///< a second territory named: the one a conquest is made from
    std::int64_t found = 0; ///< the number given: troops, territories, reinforcements, dice
    std::int64_t least = 0; ///< the fewest allowed
    double most = 0.0;      ///< the most allowed: a count, or a limit of states, bytes or steps
    double estimate = 0.0;  ///< the work counted before any: states, bytes or steps
    double plans = 0.0;     ///< the plans the steps are counted over
    double states = 0.0;    ///< the states of a table whose memory is counted

    /// The facts of most checks: the territory named (none when empty), the number found and
    /// the fewest and most allowed.
    static CheckFacts of(std::string name, std::int64_t found = 0, std::int64_t least = 0,
                         double most = 0.0) {
        CheckFacts facts;
        facts.name = std::move(name);
        facts.found = found;
        facts.least = least;
        facts.most = most;
        return facts;
    }

    friend bool operator==(const CheckFacts&, const CheckFacts&) = default;
};

/// The problem that a check belongs to.
PlanProblem planProblemOf(PlanCheck check) noexcept;

/// Why a request cannot be planned: the check it fails and the facts that check names, for the
/// words layer to say in a reader's language (planFailureSentence).
class PlanFailure : public std::exception {
  public:
    explicit PlanFailure(PlanCheck check, CheckFacts facts = {});

    PlanProblem problem() const noexcept { return planProblemOf(check_); }
    PlanCheck check() const noexcept { return check_; }
    const CheckFacts& facts() const noexcept { return facts_; }
    /// A line for logs naming the check, in English ("the plan request fails its check
    /// PartTooBig"); not a sentence for readers.
    const std::string& message() const noexcept { return log_; }
    const char* what() const noexcept override { return log_.c_str(); }

  private:
    PlanCheck check_;
    CheckFacts facts_;
    std::string log_;
};

/// Throws PlanFailure unless the request can be planned: at least one territory on each side
/// (none of theirs is needed while a conquest waits), at most maxRegionTerritories, troops
/// 1..maxArmySize (0 for the territory a conquest waiting has taken, and only for it), borders
/// between two different existing territories, every territory of theirs reachable from yours
/// through theirs, reinforcements 0..maxArmySize placed on your territories only (0 while a
/// conquest waits), a conquest waiting from a territory of yours with 2 troops or more into one
/// it borders with 1 to 3 dice, a die on each side of every roll, and no balanced battles.
void checkPlanRequest(const PlanRequest& request);

} // namespace quarn

#pragma once

// A region to take in one turn, and the question asked of it: your territories and theirs, the
// borders between them, the dice, the reinforcements to place, the move-in rule and the goal.

#include "quarn/battle_rules.h"
#include "quarn/battle_settings.h"
#include "quarn/message.h"

#include <cstddef>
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

/// Why a request cannot be planned: its problem and one sentence for the user, with its full
/// stop, that names the territory or the limit.
class PlanFailure : public std::exception {
  public:
    PlanFailure(PlanProblem problem, Message sentence);

    PlanProblem problem() const noexcept { return problem_; }
    /// The sentence, to render in a reader's language.
    const Message& sentence() const noexcept { return sentence_; }
    /// The sentence in English.
    const std::string& message() const noexcept { return english_; }
    const char* what() const noexcept override { return english_.c_str(); }

  private:
    PlanProblem problem_;
    Message sentence_;
    std::string english_;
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

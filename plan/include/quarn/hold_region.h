#pragma once

// Holding a region through the opponent's turn, exactly, as a game. You place your
// reinforcements on your territories; the opponent, seeing them, places its own on its
// territories that border yours; then it attacks: each roll it picks a territory of its own that
// can roll (more than `stopAt` troops) and a territory of yours that it borders, and rolls by
// the whole-battle rules (one troop stays behind; the dice thrown follow the troops; your
// territory's own defender dice where it has them). It may switch between any such pairs between
// two rolls. It breaks in when any territory of yours falls, and fails when none of its
// territories can roll against one of yours. It never moves into a conquest: one territory lost
// is the region lost.
//
// The opponent plays every choice (its placement, each roll's pair) to make its chance of
// breaking in as large as it can; you place to make it as small as you can. The answer is the
// value of that game: one table over the troops of every territory involved gives, for every
// state, the opponent's chance with its best roll; every placement of yours and reply of theirs
// is then a lookup. Nothing is sampled.
//
// Territories of theirs that border none of yours take no part (they cannot attack), and nor do
// territories of yours that no territory of theirs borders (they cannot fall).

#include "quarn/battle_rules.h"
#include "quarn/plan_region.h"
#include "quarn/run_progress.h"

#include <cstddef>
#include <exception>
#include <optional>
#include <string>
#include <vector>

namespace quarn {

/// The question of holding a region. In `region`, the territories marked `yours` are those you
/// hold; the others are the opponent's. `region.dice` and `region.rules` decide every roll: the
/// dice's attacker dice are the opponent's, its defender dice yours; a territory of yours with
/// its own `dice` or `rules` defends with those in their place (a fortified territory; its
/// content's attacker dice are not used). `reinforcements` are yours
/// to place, on the territories of `reinforce` (every territory of yours when it is empty);
/// `theirReinforcements` are the opponent's, placed after yours on its territories that border
/// one of yours. A territory of theirs rolls only while it holds more than `stopAt` troops.
struct HoldRequest {
    Region region;
    int reinforcements = 0;
    std::vector<int> reinforce;
    int theirReinforcements = 0;
    int stopAt = 1;
};

/// The limits of the hold question, counted before any work. The table holds one value for each
/// state: the product over the territories involved of their most troops (troops plus the
/// reinforcements that may go there). The memory is the table and the chances of the best
/// play's states (8 bytes each), and the steps are every state's rolls weighed plus every
/// placement of yours against every reply of theirs.
inline constexpr double maxHoldMemoryBytes = 512.0 * 1024.0 * 1024.0;
inline constexpr double maxHoldSteps = 6e8;

/// What makes a hold question impossible to answer.
enum class HoldProblem {
    NoTerritory,        ///< no territory of yours
    TooManyTerritories, ///< more than maxRegionTerritories
    BadTroops,          ///< troops below 1 or above maxArmySize
    BadBorder,          ///< a border naming no territory, or one territory twice
    BadReinforcements,  ///< either side's below 0 or above maxArmySize, or yours placed on theirs
    BadStopAt,          ///< a stop below 1 or above maxArmySize
    NoDice,             ///< a side with no die in use
    Balanced,           ///< balanced battles, whose ends are reshaped battle by battle
    TooBig,             ///< beyond the limits
};

/// Which check a hold question fails, finer than its HoldProblem: each has a sentence of its own
/// (holdFailureSentence, in quarn::plan_words), made from the facts the failure carries.
enum class HoldCheck {
    NoTerritoryOfYours,     ///< no territory of yours to hold
    TooManyTerritories,     ///< `found` territories, more than `most`
    BadTroops,              ///< `name` holds `found` troops, not `least` to `most`
    BorderNamesNoTerritory, ///< a border names a territory the region lacks
    BorderToItself,         ///< a border joins `name` to itself
    BadReinforcements,      ///< `found` reinforcements of yours, not `least` to `most`
    BadTheirReinforcements, ///< `found` reinforcements of theirs, not `least` to `most`
    ReinforceTheirs,        ///< reinforcements to place on `name`, which is not yours
    ReinforceNoTerritory,   ///< reinforcements to place on a territory the region lacks
    BadStopAt,              ///< a territory of theirs keeps `found` troops, not `least` to `most`
    Balanced,               ///< balanced battles
    NoAttackerDice,         ///< no attacker die in use
    NoDefenderDice,         ///< the defenders of `name` have no die in use
    TooMuchMemory,          ///< a table of `states` states takes `estimate` bytes, above `most`
    TooManySteps,           ///< `estimate` steps, above `most`
};

/// The problem that a check belongs to.
HoldProblem holdProblemOf(HoldCheck check) noexcept;

/// Why a hold question cannot be answered: the check it fails and the facts that check names,
/// for the words layer to say in a reader's language (holdFailureSentence).
class HoldFailure : public std::exception {
  public:
    explicit HoldFailure(HoldCheck check, CheckFacts facts = {});

    HoldProblem problem() const noexcept { return holdProblemOf(check_); }
    HoldCheck check() const noexcept { return check_; }
    const CheckFacts& facts() const noexcept { return facts_; }
    /// A line for logs naming the check, in English ("the hold question fails its check
    /// TooManySteps"); not a sentence for readers.
    const std::string& message() const noexcept { return log_; }
    const char* what() const noexcept override { return log_.c_str(); }

  private:
    HoldCheck check_;
    CheckFacts facts_;
    std::string log_;
};

/// The work of a hold question, counted before any: the states of the table, the steps and the
/// memory (see maxHoldSteps), and the placements of each side weighed.
struct HoldWork {
    double states = 0.0;
    double steps = 0.0;
    double memoryBytes = 0.0;
    double yourPlacements = 0.0;
    double theirPlacements = 0.0;
};

/// A placement of yours with the opponent's best reply to it and what they give.
struct HoldChoice {
    /// Troops added to each territory of yours, by index (0 elsewhere).
    std::vector<int> placement;
    /// The opponent's best reply: troops added to each territory of theirs, by index.
    std::vector<int> theirPlacement;
    double holdProbability = 1.0;  ///< you keep every territory
    double breakProbability = 0.0; ///< the opponent takes one (1 - holdProbability, kept apart)
};

/// A roll: the opponent's `from` attacks your `attack` (indices into the region's territories).
struct HoldRoll {
    int from = 0;
    int attack = 0;

    friend bool operator==(const HoldRoll&, const HoldRoll&) = default;
};

/// The answer: your best placement and the opponent's best reply, and how the best play goes.
struct HoldAnswer {
    HoldChoice best;
    double holdProbability = 1.0;  ///< = best.holdProbability
    double breakProbability = 0.0; ///< = best.breakProbability
    /// No territory of theirs can ever roll against one of yours: the region is safe.
    bool safe = false;
    /// The opponent's best first roll after both placements; none when nothing can roll.
    std::optional<HoldRoll> firstAttack;
    /// By index: for yours, the chance that it is the territory that falls; for theirs, the
    /// chance that it makes the roll that breaks in. Both add up to breakProbability.
    std::vector<double> fallProbability;
    std::vector<double> breakFromProbability;
    /// The next best placements of yours, each with the opponent's best reply, best first (at
    /// most 3).
    std::vector<HoldChoice> alternatives;
    HoldWork work;
};

/// Throws HoldFailure unless the question can be answered: a territory of yours at least, at
/// most maxRegionTerritories, troops 1..maxArmySize, borders between two different existing
/// territories, both sides' reinforcements 0..maxArmySize (yours on your territories only), a
/// stop 1..maxArmySize, a die on each side of every roll, and no balanced battles (the region's
/// or a territory's).
void checkHoldRequest(const HoldRequest& request);

/// How much work the question takes, counted without answering it. Throws as checkHoldRequest.
HoldWork estimateHoldWork(const HoldRequest& request);

/// Throws HoldFailure{TooBig}, with the estimate and the limit it passes, unless `work` is within
/// maxHoldMemoryBytes and maxHoldSteps.
void checkHoldWork(const HoldWork& work);

/// The value of the game and its best play. Throws HoldFailure as checkHoldRequest and
/// checkHoldWork (before any work), BattleFailure for dice that fail to count, and RunCancelled
/// when `progress` asks to stop; reports the share done through `progress`.
HoldAnswer solveHold(const HoldRequest& request, RunProgress* progress = nullptr);

/// The fewest reinforcements of yours that keep the region with at least `chance` (0..1), and
/// the answer with them; none when no number up to maxArmySize does, or when reaching it would
/// pass the limits (`searchedUpTo` says how far the search went). Throws as solveHold.
struct HoldReinforcementsNeeded {
    std::optional<int> reinforcements;
    int searchedUpTo = 0;
    std::optional<HoldAnswer> answer;
};
HoldReinforcementsNeeded holdReinforcementsNeeded(const HoldRequest& request, double chance,
                                                  RunProgress* progress = nullptr);

/// Several territories attacking one in turn, switching between them as suits them best: the
/// attackers' troops (each rolls while it holds more than `stopAt`) against `defenders`, with
/// `dice` and `rules` for every roll. The answer's `breakProbability` is the chance
/// of conquest; its territories are the attackers in order, then the defending one.
HoldRequest severalAttackersRequest(const WindowContent& dice, const BattleRules& rules,
                                    const std::vector<int>& attackers, int defenders,
                                    int stopAt = 1);

} // namespace quarn

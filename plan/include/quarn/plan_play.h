#pragma once

// A turn played roll by roll: the position as it stands, the rolls that can be made from it, the
// results each roll can give with their chances (the battle library's, with the dice each side
// throws), conquests and their move-ins, undo and restart, and a short text that replays the
// turn. The chance from a position is the planner's: positionRequest() is the question to give
// solvePlan (on a worker, with progress and cancel), and record() keeps its answer for the
// position it was asked for, so that the chance before and after each step is at hand.

#include "quarn/battle_dice.h"
#include "quarn/message.h"
#include "quarn/plan_region.h"
#include "quarn/plan_solver.h"

#include <cstddef>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarn {

/// A position of the turn: the region with the troops as they stand (a territory taken is one of
/// yours), and the conquest waiting for its move-in, if any (its territory holds 0 troops).
struct PlayPosition {
    Region region;
    std::optional<PendingConquest> conquest;

    friend bool operator==(const PlayPosition&, const PlayPosition&) = default;
};

/// A roll that can be made: `from` (yours, 2 troops or more) attacks `attack` (theirs, a
/// neighbour), each side throwing the dice its troops allow.
struct PlayRoll {
    int from = 0;
    int attack = 0;
    int attackerDice = 0;
    int defenderDice = 0;

    friend bool operator==(const PlayRoll&, const PlayRoll&) = default;
};

/// One result a roll can give: the troops each side loses, and its chance.
struct PlayResult {
    int attackerLoss = 0;
    int defenderLoss = 0;
    double chance = 0.0;

    friend bool operator==(const PlayResult&, const PlayResult&) = default;
};

/// A step played: a roll with its result, or the move-in of the conquest waiting.
struct PlayStep {
    enum class Kind { Roll, MoveIn };
    Kind kind = Kind::Roll;
    PlayRoll roll;     ///< Roll: the roll; MoveIn: from = the territory moved from, attack = taken
    PlayResult result; ///< Roll only
    int troops = 0;    ///< MoveIn only: the troops moved in

    friend bool operator==(const PlayStep&, const PlayStep&) = default;
};

/// The figures of a position for the turn as a whole: the chance of taking every territory of
/// theirs, and the expected number taken in the turn (those taken already counted), when the
/// best plan is followed from here; `mayFail` as PlanAnswer's.
struct PlayFigures {
    double winProbability = 0.0;
    double expectedTaken = 0.0;
    bool mayFail = false;

    friend bool operator==(const PlayFigures&, const PlayFigures&) = default;
};

/// Why a turn cannot be played or replayed: one sentence for the user, with its full stop.
class PlayFailure : public std::exception {
  public:
    explicit PlayFailure(Message sentence);

    const Message& sentence() const noexcept { return sentence_; }
    const char* what() const noexcept override { return english_.c_str(); }

  private:
    Message sentence_;
    std::string english_;
};

/// The numbers of troops the move-in rule allows after a conquest with `troops` left in the
/// territory it was made from, by a roll of `dice` attacker dice, fewest first (one always
/// stays behind).
std::vector<int> moveInChoices(MoveInRule rule, int troops, int dice);

/// The results of one roll, each with a chance above 0, the attacker's worst first ("you lose
/// 2", "each loses 1", "they lose 2"). Their chances add up to 1.
/// Throws as BattleDice::chances.
std::vector<PlayResult> rollResults(const BattleDice& dice, int attackerDice, int defenderDice);

/// A turn being played. A value: copy it to keep a position. The text of replay() has the form
///
///     <check>[.p<troops>-<troops>-...][.r<from>-<attack>-<yours><theirs>|.m<troops>]...
///
/// `check`: 8 hexadecimal digits computed from the request (everything but the goal), so that a
/// text played on another region is refused; `p`: the troops placed on each territory (by
/// index), present when there are reinforcements; `r`: a roll from territory `from` against
/// `attack` (indices) in which you lost `yours` troops and they lost `theirs` (one digit each);
/// `m`: the troops moved in after a conquest. Only letters, digits, '.' and '-', so that it
/// stands in an address as it is.
class PlaySession {
  public:
    /// Starts the turn of `request` with the reinforcements placed as `placement` says (troops
    /// per territory, by index; empty when there are none). Throws PlanFailure as
    /// checkPlanRequest, and PlayFailure for a placement that does not fit the request.
    PlaySession(PlanRequest request, std::vector<int> placement);

    /// Starts the turn with the placement of the best plan of `answer` (solvePlan's answer to
    /// `request`) and keeps the answer as the first position's.
    static PlaySession start(const PlanRequest& request, const PlanAnswer& answer);

    /// The turn of `request` replayed from `text` (replay()'s form). Throws PlayFailure with a
    /// sentence when the text does not read, was played on another region, or holds a step that
    /// cannot be made; PlanFailure as checkPlanRequest.
    static PlaySession resume(const PlanRequest& request, std::string_view text);

    const PlanRequest& request() const noexcept { return request_; }
    const std::vector<int>& placement() const noexcept { return placement_; }

    /// The position now, and the question of the best plan from it (the request's move-in rule
    /// and goal, no reinforcements left, the conquest waiting), for solvePlan. Not to be asked
    /// once finished() when every territory is taken.
    const PlayPosition& position() const noexcept { return positions_.back(); }
    PlanRequest positionRequest() const;

    /// Every roll that can be made now (none while a conquest waits), by territory.
    std::vector<PlayRoll> rolls() const;
    /// The roll of `from` against `attack`; throws PlayFailure unless it can be made now.
    PlayRoll roll(int from, int attack) const;
    /// The results of the roll (rollResults with the dice of a roll against the territory
    /// attacked: the region's, or the territory's own).
    std::vector<PlayResult> results(const PlayRoll& roll) const;
    /// Makes the roll with that result (its losses; the chance is not read). A conquest when
    /// the defenders reach 0: the territory is then yours, waiting for its move-in. Throws
    /// PlayFailure unless the roll can be made now and can give that result.
    void play(const PlayRoll& roll, const PlayResult& result);

    /// The numbers of troops that may move in now (empty when no conquest waits).
    std::vector<int> moveInChoices() const;
    /// Moves in the troops; throws PlayFailure unless moveInChoices() holds the number.
    void moveIn(int troops);

    /// The turn is over: no conquest waits, and every territory of theirs is taken or no roll is
    /// left.
    bool finished() const;
    /// The territories of theirs at the start, and how many of them are taken now (a conquest
    /// waiting counted).
    int territoriesToTake() const;
    int territoriesTaken() const;

    /// The steps played, and the position after each: position(k) stands after the first k.
    const std::vector<PlayStep>& steps() const noexcept { return steps_; }
    const PlayPosition& position(std::size_t step) const { return positions_.at(step); }

    /// Takes back the last `count` steps (all when fewer were played); restart() takes back
    /// every step. The answers recorded for the positions kept stay.
    void undo(std::size_t count = 1);
    void restart();

    /// The text that replays the turn up to the position after `step` steps, or up to now.
    std::string replay() const;
    std::string replay(std::size_t step) const;

    /// Keeps `answer`, solvePlan's answer to positionRequest() asked when replay() was
    /// `asked`, for that position; returns false (and keeps nothing) when the position is no
    /// longer on the turn's line (undone and played differently).
    bool record(std::string_view asked, const PlanAnswer& answer);
    /// The answer recorded for the position after `step` steps, or for now; nullptr when none is.
    const PlanAnswer* answer(std::size_t step) const;
    const PlanAnswer* answer() const { return answer(steps_.size()); }
    /// The figures of the position after `step` steps: recorded, or known once the turn is over
    /// (1 or 0, no more to take); std::nullopt otherwise.
    std::optional<PlayFigures> figures(std::size_t step) const;
    std::optional<PlayFigures> figures() const { return figures(steps_.size()); }

    /// The best next roll or move-in of the answer recorded for now: nullopt when none is.
    std::optional<PlayRoll> advisedRoll() const;
    std::optional<int> advisedMoveIn() const;

  private:
    struct Dice;
    PlanRequest request_;
    std::vector<int> placement_;
    std::vector<PlayStep> steps_;
    std::vector<PlayPosition> positions_;
    std::vector<std::shared_ptr<const PlanAnswer>> answers_;
    std::shared_ptr<const Dice> dice_;
    std::string check_;
};

} // namespace quarn

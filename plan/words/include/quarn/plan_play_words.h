#pragma once

// The words of a turn being played (quarn/plan_play.h), the same in every front end: the roll
// about to be made, each result it can give, each move-in, the steps played, how the turn ended,
// the chance from here and how it moved.

#include "quarn/chance_text.h"
#include "quarn/message.h"
#include "quarn/plan_play.h"
#include "quarn/plan_texts.h"

#include <vector>

namespace quarn {

/// The roll about to be made: "North attacks Gate: 3 dice against 2".
Message playRollMessage(const Region& region, const PlayRoll& roll);

/// A result a roll can give, as a button says it: "You lose 2", "Each loses 1", "They lose 2",
/// "You lose 1", "They lose 1"; with three troops at stake "You lose 3", "You lose 2 and they
/// lose 1", "You lose 1 and they lose 2", "They lose 3".
Message playResultMessage(const PlayResult& result);

/// A move-in as a button says it: "Move in 3 troops".
Message playMoveInMessage(int troops);

/// A choice with its chance: "They lose 2 (37.17 %)" for a result, "Move in 3 troops (41.20 %)"
/// for a move-in with the chance of taking every territory after it.
Message playChoiceMessage(const Message& choice, double chance, bool otherPossible,
                          ChanceStyle style = ChanceStyle::Window);

/// A step played, as the list of rolls played says it: "North attacks Gate: they lose 2",
/// "North takes Gate and moves in 3".
Message playStepMessage(const Region& region, const PlayStep& step);
/// Every step played, first first.
std::vector<Message> playHistoryMessages(const PlaySession& session);

/// How the turn ended, once finished(): "Every territory is taken." or "No roll is left: 1 of 3
/// territories taken."; the empty message before.
Message playOutcomeMessage(const PlaySession& session);

/// The chance from a position as its own element: "47.99 %" with the goal `All`, "1.85 of 3
/// expected" with `Count`.
Message playChanceMessage(PlanGoal goal, const PlayFigures& figures, int territoriesToTake,
                          ChanceStyle style = ChanceStyle::Window);

/// How the chance moved from one position to the next: "up 4.1 points", "down 0.3 points",
/// "up less than 0.1 points", "unchanged"; with the goal `Count`, "up 0.42 territories
/// expected" and the like.
Message chanceMovedMessage(PlanGoal goal, const PlayFigures& before, const PlayFigures& after);

/// The texts of the position now, for "plan again from here": `start` (the texts the session's
/// request was read from) with each territory's troops as they stand, each territory taken
/// listed among yours (after them, without its own dice), no reinforcements left and the
/// conquest waiting, if any.
PlanTexts playPositionTexts(const PlanTexts& start, const PlaySession& session);

} // namespace quarn

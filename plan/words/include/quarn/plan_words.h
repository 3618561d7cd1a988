#pragma once

// The words of a plan: the steps, the move-in advice and the whole answer as people read it, the
// same in every front end.

#include "quarn/chance_text.h"
#include "quarn/message.h"
#include "quarn/plan_solver.h"

#include <string>

namespace quarn {

/// The sentence of a failure, with its full stop: the check it fails, worded from its facts
/// ("The region has 13 territories; the planner takes at most 12.").
Message planFailureSentence(const PlanFailure& failure);

/// "Gate from North": a step of a plan, the territory taken and the one it is attacked from.
Message planStepMessage(const Region& region, const PlanStep& step);

/// planStepMessage in the language with `languageCode` ("en" for English).
std::string planStepWords(const Region& region, const PlanStep& step,
                          std::string_view languageCode = "en");

/// The steps of a plan joined: "Gate from North, Crown from Gate".
std::string planStepsWords(const Region& region, const std::vector<PlanStep>& steps,
                           std::string_view languageCode = "en");

/// The placement: "North +3, South +2"; "none" when nothing is placed.
std::string placementWords(const Region& region, const std::vector<int>& placement);
Message placementMessage(const Region& region, const std::vector<int>& placement);
Message planStepsMessage(const Region& region, const std::vector<PlanStep>& steps);

/// What to move in after a conquest, for a player at the table: "after taking Gate with t troops
/// in North, move in t - 4, keeping 4 for Crown". A rule that leaves no choice (all-but-one,
/// one) is said as such; advice that changes with the troops left says the range it keeps and
/// the number it keeps most often.
std::string moveInWords(const Region& region, MoveInRule rule, const MoveInAdvice& advice);
Message moveInMessage(const Region& region, MoveInRule rule, const MoveInAdvice& advice);

/// Another plan than the best, as the list of the next best says it: "47.99 % to take every
/// territory, 2.345 expected (1.234 points worse): Gate from North, Crown from Gate; North +3"
/// (the placement only when there are reinforcements).
std::string alternativeWords(const PlanRequest& request, const PlanAnswer& answer,
                             const PlanChoice& other, ChanceStyle style);
Message alternativeMessage(const PlanRequest& request, const PlanAnswer& answer,
                           const PlanChoice& other, ChanceStyle style);

/// A roll that can be made now: "North attacks Gate".
Message nextRollMessage(const Region& region, const NextRoll& roll);

/// A move-in of a conquest waiting: "move 5 troops from North into Gate".
Message nextMoveInMessage(const Region& region, const PendingConquest& conquest, int troops);

/// The next move of a position, worded: the best roll now, or the best move-in of a conquest
/// waiting, and every option with the goal's figure when it is played and the best plan is
/// followed after it, best first. Empty when the next move was not weighed.
std::string nextMoveText(const PlanRequest& request, const PlanAnswer& answer, ChanceStyle style);

/// The whole answer as the command line prints it: the chance of taking everything, the
/// placement, the steps with their move-in advice and each territory's chance of falling, the
/// chance of each number of territories taken, the expected losses, the alternatives and the work.
std::string planAnswerText(const PlanRequest& request, const PlanAnswer& answer, ChanceStyle style);

/// The answer to "how many reinforcements for this chance", then the plan that reaches it.
std::string reinforcementsNeededText(const PlanRequest& request, double chance,
                                     const ReinforcementsNeeded& needed, ChanceStyle style);

} // namespace quarn

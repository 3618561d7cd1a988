#pragma once

// The answer of the planner as JSON, for programs: the command line's --json and the web page's
// module write the same object.

#include "quarn/plan_solver.h"

#include <string>

namespace quarn {

/// One JSON object and a line break: "goal", "moveInRule", "reinforcements", "winProbability",
/// "expectedConquered", "mayFail", "conquered" (k = 0..n), "takenProbability" (by name),
/// "expectedLosses" ("yours", "theirs"), "plan" ([{"territory", "from"}] in an order to follow),
/// "placement" (each of your territories: troops added), "moveIn" (the advice of each step, with
/// its "words"), "alternatives" (up to three, each with "plan", "placement", "winProbability",
/// "expectedConquered") and "work". Chances are written with every digit a double holds.
std::string planAnswerJson(const PlanRequest& request, const PlanAnswer& answer);

/// The answer to "how many reinforcements for this chance": "chance", "reinforcementsNeeded"
/// (null when none is found), "searchedUpTo", "neverCertain", then the fields of
/// planAnswerJson for the plan that reaches it.
std::string reinforcementsNeededJson(const PlanRequest& request, double chance,
                                     const ReinforcementsNeeded& needed);

} // namespace quarn

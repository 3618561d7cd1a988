#pragma once

// The answer of the hold question as JSON, for programs: the command line's --json writes it.

#include "quarn/hold_region.h"

#include <string>

namespace quarn {

/// One JSON object and a line break: "reinforcements", "theirReinforcements",
/// "holdProbability", "breakProbability", "safe", "placement" (each territory of yours: troops
/// added), "theirPlacement" (each territory of theirs that borders one of yours: troops added),
/// "firstAttack" ({"from", "attack"}, or null when nothing can roll), "fallProbability" (each
/// territory of yours), "breakFromProbability" (each territory of theirs that borders one of
/// yours), "alternatives" (up to three, each with "placement", "theirPlacement",
/// "holdProbability"), "words" (the answer's sentence) and "work" ("states", "steps",
/// "memoryBytes", "yourPlacements", "theirPlacements"). Chances are written with every digit a
/// double holds.
std::string holdAnswerJson(const HoldRequest& request, const HoldAnswer& answer);

/// The answer to "how many reinforcements keep the region with this chance": "chance",
/// "reinforcementsNeeded" (null when none is found), "searchedUpTo", then the fields of
/// holdAnswerJson with them.
std::string holdReinforcementsNeededJson(const HoldRequest& request, double chance,
                                         const HoldReinforcementsNeeded& needed);

/// Several territories against one (severalAttackersRequest): "attackers" (their troops),
/// "defenders", "stopAt", "winProbability", "holdProbability", "firstAttacker" (the index in
/// "attackers" of the best first roll, from 0, or null), "conquestFrom" (each attacker's chance
/// of making the conquering roll).
std::string severalAttackersJson(const HoldRequest& request, const HoldAnswer& answer);

} // namespace quarn

#pragma once

#include "quarn/battle_settings.h"
#include "quarn/roll_enumeration.h"
#include "quarn/run_progress.h"

namespace quarn {

/// The exact tally of every roll of a battle, worked out by counting instead of visiting the
/// rolls: each side's rolls matter only through their ranked pair, and the rolls of each pair
/// are counted from each die's faces. Gives the five counts of enumerateRollsPlain, exact at
/// any size, except that defenderWins has no limit here (whole battles add many such counts).
/// The work grows with the largest face, not with the number of rolls: milliseconds for any
/// dice. Throws RunFailure{Overflow} where a face, the defender's third-die counter or the
/// defender's adjusted second does not fit 16 bits in some roll, as the plain loop nest does;
/// throws RunCancelled soon after progress->requestCancel().
OddsTally countOutcomes(const BattleSettings& settings, RunProgress* progress = nullptr);

/// The tally of one press of Run: countOutcomes, failing like the plain loop nest with
/// RunFailure{Overflow} when defenderWins passes 2,147,483,647.
OddsTally tallyRolls(const BattleSettings& settings, RunProgress* progress = nullptr);

/// How much work countOutcomes does for these settings, in simple steps (a face read, or a
/// pair of values counted): about a nanosecond each. Never fails; 0 when there is no roll.
double countingWork(const BattleSettings& settings) noexcept;

} // namespace quarn

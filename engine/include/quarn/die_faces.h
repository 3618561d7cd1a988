#pragma once

#include "quarn/battle_settings.h"

#include <cstdint>
#include <vector>

namespace quarn {

/// The faces one die shows, in the order its loop visits them.
using DieFaces = std::vector<std::int16_t>;

/// The faces of a die whose 64-bit float counter starts at `low` and runs while not above
/// `high` in steps of 1 (every attacker die, and defender dice 1 and 2): each counter value
/// rounded into 16 bits, so a fractional low can give the same face twice. Empty when there is
/// no pass. Throws RunFailure{Overflow} when a counter does not round into 16 bits, which it
/// finds within 65,537 steps.
DieFaces facesOfCountedDie(double low, double high);

/// The faces of defender die 3, whose 16-bit counter starts at the rounded low and runs while
/// not above high. Empty when there is no pass. Throws RunFailure{Overflow} when the low does
/// not round into 16 bits, or when high is 32767 and the counter would step past it.
DieFaces facesOfThirdDefenderDie(const DefenderDieRange& die);

} // namespace quarn

#pragma once

#include "quarn/battle_settings.h"

#include <array>
#include <cstdint>
#include <optional>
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

/// The faces of all seven dice of a run, die N of a side at N - 1.
struct RollFaces {
    std::array<DieFaces, 4> attacker;
    std::array<DieFaces, 3> defender;
};

/// The faces of every die, worked out in the order the loop nest first reaches them, so that
/// the same ranges fail the same way. Empty when some die has no pass, so that no roll exists
/// (then nothing inside the loops is ever worked out and nothing fails beyond what the loops
/// reach before). Throws RunFailure{Overflow} as facesOfCountedDie and facesOfThirdDefenderDie.
std::optional<RollFaces> facesOfEveryDie(const BattleSettings& settings);

} // namespace quarn

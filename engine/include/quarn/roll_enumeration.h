#pragma once

#include "quarn/battle_settings.h"
#include "quarn/roll_count.h"

#include <cstdint>
#include <span>

namespace quarn {

/// The highest and second-highest face of one side in one roll; never below 0.
struct RankedPair {
    std::int16_t highest = 0;
    std::int16_t secondHighest = 0;

    friend bool operator==(const RankedPair&, const RankedPair&) = default;
};

/// The code of one resolved roll. Tens digit: who won the highest values (1 attacker,
/// 2 defender); units digit, two-troop battles only: who won the second-highest values.
enum class BattleOutcome : std::uint8_t {
    AttackerWins = 10,
    DefenderWins = 20,
    AttackerTakesTwo = 11,
    AttackerHighestDefenderSecond = 12,
    DefenderHighestAttackerSecond = 21,
    DefenderTakesTwo = 22,
};

/// How often each outcome happened in one run. The five counters add up to the rolls visited,
/// and each is exact at any count a run can reach.
struct OddsTally {
    RollCount attackerWins = 0;     ///< code 10
    RollCount defenderWins = 0;     ///< code 20; in one press of Run, past 2,147,483,647 it fails
    RollCount attackerTakesTwo = 0; ///< code 11
    RollCount splits = 0;           ///< codes 12 and 21
    RollCount defenderTakesTwo = 0; ///< code 22

    friend bool operator==(const OddsTally&, const OddsTally&) = default;
};

/// Ranks one side's faces, visited in slot order: a face at least as high as the highest so
/// far pushes it down to second; faces of 0 or below never enter the pair.
RankedPair rankDice(std::span<const std::int16_t> faces) noexcept;

/// Decides one roll. The attacker wins a comparison only when strictly higher; in a one-troop
/// battle the second values are not compared.
BattleOutcome resolveRoll(double attackerHighest, double attackerSecond, double defenderHighest,
                          std::int16_t defenderSecond, TroopMode mode) noexcept;

/// Adds one roll's code to the tally. Throws RunFailure{Overflow} when defenderWins would pass
/// 2,147,483,647.
void countOutcome(OddsTally& tally, BattleOutcome outcome);

/// The number of rolls a run of these settings visits: the product of each die's passes
/// (0 when any die has no pass). A double, since the product can exceed every integer type.
double countRolls(const BattleSettings& settings) noexcept;

/// Visits every roll, dice by dice in the game's order, and counts each outcome. The
/// straightforward loop nest, kept as the reference the counting is checked against.
/// Throws RunFailure{Overflow} where a face, the defender's adjusted second, the defender's
/// third-die counter or defenderWins does not fit.
OddsTally enumerateRollsPlain(const BattleSettings& settings);

} // namespace quarn

#include "quarn/roll_enumeration.h"

#include "quarn/run_failure.h"

#include <array>
#include <cmath>
#include <limits>

namespace quarn {

RankedPair rankDice(std::span<const std::int16_t> faces) noexcept {
    RankedPair pair;
    for (const std::int16_t face : faces) {
        if (face >= pair.highest) {
            pair.secondHighest = pair.highest;
            pair.highest = face;
        } else if (face > pair.secondHighest) {
            pair.secondHighest = face;
        }
    }
    return pair;
}

BattleOutcome resolveRoll(double attackerHighest, double attackerSecond, double defenderHighest,
                          std::int16_t defenderSecond, TroopMode mode) noexcept {
    const bool attackerTakesHighest = defenderHighest < attackerHighest;
    if (mode != TroopMode::TwoTroops) {
        return attackerTakesHighest ? BattleOutcome::AttackerWins : BattleOutcome::DefenderWins;
    }
    const bool attackerTakesSecond = static_cast<double>(defenderSecond) < attackerSecond;
    if (attackerTakesHighest) {
        return attackerTakesSecond ? BattleOutcome::AttackerTakesTwo
                                   : BattleOutcome::AttackerHighestDefenderSecond;
    }
    return attackerTakesSecond ? BattleOutcome::DefenderHighestAttackerSecond
                               : BattleOutcome::DefenderTakesTwo;
}

void countOutcome(OddsTally& tally, BattleOutcome outcome) {
    switch (outcome) {
    case BattleOutcome::AttackerTakesTwo:
        ++tally.attackerTakesTwo;
        break;
    case BattleOutcome::AttackerWins:
        ++tally.attackerWins;
        break;
    case BattleOutcome::AttackerHighestDefenderSecond:
    case BattleOutcome::DefenderHighestAttackerSecond:
        ++tally.splits;
        break;
    case BattleOutcome::DefenderWins:
        if (tally.defenderWins ==
            static_cast<RollCount>(std::numeric_limits<std::int32_t>::max())) {
            throw RunFailure{FailureKind::Overflow};
        }
        ++tally.defenderWins;
        break;
    case BattleOutcome::DefenderTakesTwo:
        ++tally.defenderTakesTwo;
        break;
    }
}

namespace {

// Passes of a loop whose counter starts at `low`, runs while not above `high` and steps by 1.
double passesOf(double low, double high) noexcept {
    if (!(low <= high)) {
        return 0.0;
    }
    return std::floor(high - low) + 1.0;
}

// The defender's third die runs a 16-bit counter; stepping past 32767 is an overflow.
std::int16_t nextThirdDieFace(std::int16_t face) {
    if (face == std::numeric_limits<std::int16_t>::max()) {
        throw RunFailure{FailureKind::Overflow};
    }
    return static_cast<std::int16_t>(face + 1);
}

// The number of the attacker's rolls alone: the product of the attacker dice's passes.
double countAttackerRolls(const BattleSettings& settings) noexcept {
    double rolls = 1.0;
    for (const DieRange& die : settings.attackerDice) {
        rolls *= passesOf(die.low, die.high);
    }
    return rolls;
}

} // namespace

double countRolls(const BattleSettings& settings) noexcept {
    double rolls = countAttackerRolls(settings);
    rolls *= passesOf(settings.defenderDice[0].low, settings.defenderDice[0].high);
    rolls *= passesOf(settings.defenderDice[1].low, settings.defenderDice[1].high);
    // The third die's counter starts at its rounded low; a low that cannot be rounded into
    // 16 bits makes the run fail rather than visit anything.
    const double third = settings.defenderDice[2].low;
    if (!(third >= -32768.5 && third < 32767.5)) {
        return 0.0;
    }
    rolls *= passesOf(std::nearbyint(third), settings.defenderDice[2].high);
    return rolls;
}

OddsTally enumerateRollsPlain(const BattleSettings& settings) {
    OddsTally tally;
    const auto& attacker = settings.attackerDice;
    const auto& defender = settings.defenderDice;

    // When one attacker die has no pass there is no roll and nothing inside the loops is worked
    // out, so the outer loops would only spin; with a counter beyond 2^53 they would spin forever.
    for (const DieRange& die : attacker) {
        if (!(die.low <= die.high)) {
            return tally;
        }
    }
    // Likewise the defender's second die only matters through rolls of its first die.
    const bool defenderRollsExist = defender[0].low <= static_cast<double>(defender[0].high);

    std::array<std::int16_t, 4> attackerFaces{};
    std::array<std::int16_t, 3> defenderFaces{};
    for (double a4 = attacker[3].low; a4 <= attacker[3].high; a4 += 1.0) {
        for (double a3 = attacker[2].low; a3 <= attacker[2].high; a3 += 1.0) {
            for (double a2 = attacker[1].low; a2 <= attacker[1].high; a2 += 1.0) {
                for (double a1 = attacker[0].low; a1 <= attacker[0].high; a1 += 1.0) {
                    attackerFaces[0] = roundToInt16(a1);
                    attackerFaces[1] = roundToInt16(a2);
                    attackerFaces[2] = roundToInt16(a3);
                    attackerFaces[3] = roundToInt16(a4);
                    const RankedPair attackerPair = rankDice(attackerFaces);
                    const double attackerHighest = attackerPair.highest + settings.attackerAdd1;
                    const double attackerSecond =
                        attackerPair.secondHighest + settings.attackerAdd2;

                    for (std::int16_t d3 = roundToInt16(defender[2].low); d3 <= defender[2].high;
                         d3 = nextThirdDieFace(d3)) {
                        if (!defenderRollsExist) {
                            continue;
                        }
                        for (double d2 = defender[1].low; d2 <= defender[1].high; d2 += 1.0) {
                            for (double d1 = defender[0].low; d1 <= defender[0].high; d1 += 1.0) {
                                defenderFaces[0] = roundToInt16(d1);
                                defenderFaces[1] = roundToInt16(d2);
                                defenderFaces[2] = d3;
                                const RankedPair defenderPair = rankDice(defenderFaces);
                                const double defenderHighest =
                                    defenderPair.highest + settings.defenderAdd1;
                                const double second =
                                    defenderPair.secondHighest + settings.defenderAdd2;
                                // An infinite or NaN sum is the overflow or invalid operation
                                // of the addition; roundToInt16 rejects both.
                                const std::int16_t defenderSecond = roundToInt16(second);
                                countOutcome(tally, resolveRoll(attackerHighest, attackerSecond,
                                                                defenderHighest, defenderSecond,
                                                                settings.troopMode));
                            }
                        }
                    }
                }
            }
        }
    }
    return tally;
}

} // namespace quarn

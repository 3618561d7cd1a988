#pragma once

// Bounds of the work of a whole-battle question, in steps of about a nanosecond (countingWork's
// unit), so that the fuzz targets can skip a question before they spend seconds on it.

#include <quarn/battle_settings.h>
#include <quarn/outcome_counting.h>
#include <quarn/roll_chances.h>

#include <algorithm>

namespace quarn::fuzz {

/// Steps of one state of a battle's Markov chain (a state takes some tens of nanoseconds).
inline constexpr double stepsPerState = 30.0;

/// The counting work of every configuration of dice that a battle on `dice` may throw: each
/// number of attacker dice against each number of defender dice. Never fails; a configuration
/// that does not read fails at once and costs nothing.
inline double diceWork(const WindowContent& dice) noexcept {
    double work = 0.0;
    const int attackerDice = attackerDiceInUse(dice);
    const int defenderDice = defenderDiceInUse(dice);
    for (int attacker = 1; attacker <= attackerDice; ++attacker) {
        for (int defender = 1; defender <= defenderDice; ++defender) {
            try {
                work += countingWork(
                    readBattleSettings(contentWithDiceThrown(dice, attacker, defender)));
            } catch (...) {
            }
        }
    }
    return work;
}

/// The work of `states` states of a battle.
inline double stateWork(double states) noexcept {
    return stepsPerState * std::max(states, 0.0);
}

} // namespace quarn::fuzz

#pragma once

#include "quarn/army_limits.h"
#include "quarn/battle_dice.h"
#include "quarn/run_progress.h"

#include <span>
#include <vector>

namespace quarn {

/// One attack fought to its end: `attackers` troops in the attacking territory (the one that
/// stays behind included) against the territories of `defenders`, attacked one after another.
/// The attacker attacks while it has more than `stopAt` troops in the territory it attacks from
/// and the defender has any left; after each conquest but the last it moves all but one of its
/// troops into the conquered territory and attacks the next one from there.
struct BattleRequest {
    int attackers = 0;
    std::vector<int> defenders;
    int stopAt = 1;
};

/// One way an attack can end, with its chance.
struct BattleEnding {
    int conquered = 0;
    int attackerLeft = 0;
    int defenderLeft = 0;
    double chance = 0.0;
};

/// The exact outcome of a BattleRequest (up to floating-point rounding).
struct BattleResult {
    double winProbability = 0.0; ///< every territory conquered
    /// Element k: at least k + 1 territories conquered; one element per territory.
    std::vector<double> conqueredProbabilities;
    double expectedAttackerLosses = 0.0; ///< attacking troops destroyed, over the whole chain
    double expectedDefenderLosses = 0.0; ///< defending troops destroyed, over the whole chain
    /// One territory only (empty for a chain): element i is the chance that the attacker ends
    /// with i troops in its territory, 0..attackers (a conquest ends the battle before any troop
    /// moves in).
    std::vector<double> attackerRemaining;
    /// One territory only (empty for a chain): element j is the chance that the defender ends
    /// with j troops, 0..defenders (0: conquered).
    std::vector<double> defenderRemaining;
    /// One territory only (empty for a chain): element i is the chance that the attacker
    /// conquers with i troops in its territory, 0..attackers; with defenderRemaining[1..]
    /// (the defender holds with j troops) these are the battle's outcomes, adding up to 1.
    std::vector<double> attackerRemainingWhenConquered;
    std::vector<BattleEnding> endings;
};

/// Throws BattleFailure{InvalidRequest} unless 1 <= attackers <= maxArmySize, the chain has at
/// least one territory, each territory 1..maxArmySize defenders, the chain at most maxArmySize
/// in all, and stopAt >= 1.
void checkBattleRequest(const BattleRequest& request);

/// Fights the request on the dice. Throws BattleFailure{InvalidRequest} as checkBattleRequest,
/// BattleFailure for a configuration of dice the battle reaches (with a chance above 0) that
/// has no roll or fails to count, and RunCancelled when `progress` asks to stop; reports the
/// share of the work done through `progress`.
BattleResult fightBattle(const BattleDice& dice, const BattleRequest& request,
                         RunProgress* progress = nullptr);

/// The chance of conquering every territory of `defenders` for each number of attackers at
/// once: element a (0..maxAttackers) is the chance with a troops in the attacking territory
/// (elements 0 and 1 are 0). Throws like fightBattle, for 0 <= maxAttackers <= maxArmySize; a
/// configuration that fails counts only when some number of attackers reaches it.
std::vector<double> conquestChanceByAttackers(const BattleDice& dice,
                                              std::span<const int> defenders, int stopAt,
                                              int maxAttackers, RunProgress* progress = nullptr);

} // namespace quarn

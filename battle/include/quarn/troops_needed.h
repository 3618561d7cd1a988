#pragma once

#include "quarn/army_limits.h"
#include "quarn/battle_dice.h"
#include "quarn/run_progress.h"

#include <optional>
#include <span>
#include <vector>

namespace quarn {

/// The smallest number of attackers (troops in the attacking territory, 1..maxArmySize) that
/// conquers every territory of `defenders` with a chance of at least `chance`; nullopt when no
/// number up to maxArmySize does. Throws BattleFailure{InvalidRequest} for a chance outside 0..1
/// or defenders as fightBattle rejects them, BattleFailure for a configuration of dice reached on
/// the way that fails, and RunCancelled when `progress` asks to stop.
std::optional<int> attackersNeeded(const BattleDice& dice, std::span<const int> defenders,
                                   double chance, int stopAt = 1, RunProgress* progress = nullptr);

/// The defender's view: the smallest number of defenders (1..maxArmySize) in one territory that
/// holds against `attackers` with a chance of at least `chance` (the chance of holding being 1
/// minus the chance of conquest); nullopt when no number up to maxArmySize does. Throws like
/// attackersNeeded, for 1 <= attackers <= maxArmySize.
std::optional<int> defendersNeeded(const BattleDice& dice, int attackers, double chance,
                                   int stopAt = 1, RunProgress* progress = nullptr);

/// attackersNeeded for several chances at once, in one pass over the attackers: element i is
/// the answer for chances[i]. Throws like attackersNeeded.
std::vector<std::optional<int>> attackersNeededForChances(const BattleDice& dice,
                                                          std::span<const int> defenders,
                                                          std::span<const double> chances,
                                                          int stopAt = 1,
                                                          RunProgress* progress = nullptr);

/// defendersNeeded for several chances at once, in one pass over the defenders: element i is
/// the answer for chances[i]. Throws like defendersNeeded.
std::vector<std::optional<int>> defendersNeededForChances(const BattleDice& dice, int attackers,
                                                          std::span<const double> chances,
                                                          int stopAt = 1,
                                                          RunProgress* progress = nullptr);

} // namespace quarn

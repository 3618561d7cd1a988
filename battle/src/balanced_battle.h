#pragma once

#include "quarn/battle_dice.h"
#include "quarn/battle_odds.h"
#include "quarn/battle_rules.h"
#include "quarn/run_progress.h"

#include <span>
#include <vector>

namespace quarn::detail {

/// fightBattle without balancing, whatever the dice's rules say.
BattleResult fightExact(const BattleDice& dice, const BattleRequest& request,
                        RunProgress* progress);

/// The balanced ends of one battle of `attackers` against one territory of `defenders`,
/// attacking to the last troop: conquest[i] conquers with i troops left (0..attackers),
/// hold[j] holds with j defenders left (1..defenders; the attacker keeps its last troop).
struct BalancedEnds {
    std::vector<double> conquest;
    std::vector<double> hold;
    std::vector<bool> conquestPossible;
    std::vector<bool> holdPossible;
};

BalancedEnds balancedBattle(const BattleDice& dice, int attackers, int defenders,
                            const BalanceRule& rule, RunProgress* progress);

/// fightBattle of a balanced request (the dice's rules balance battles).
BattleResult fightBalanced(const BattleDice& dice, const BattleRequest& request,
                           RunProgress* progress);

/// Throws BattleFailure{InvalidRequest} unless the dice's balance rule is in range
/// (checkBalanceRule) and stopAt is 1: a balanced battle attacks to the last troop.
void checkBalanced(const BattleDice& dice, int stopAt);

/// The balanced chances of a chain for one more attacking troop at a time: each territory's
/// futures by the troops that attack it, each worked out from that battle's balanced ends and
/// the next territory's futures. Its work is counted before each step and refused past
/// maxBalancedChainStates.
class BalancedChain {
  public:
    BalancedChain(const BattleDice& dice, std::span<const int> defenders, RunProgress* progress);

    /// The balanced chances of conquering the whole chain, and of the defender holding some
    /// territory of it, with `attackers` troops (1..maxArmySize).
    BalancedChances chances(int attackers);

  private:
    void extend(std::size_t territory, int attackers);

    const BattleDice& dice_;
    BalanceRule rule_;
    std::vector<int> defenders_;
    RunProgress* progress_;
    double work_ = 0.0;
    // futures_[k][x]: the chances of territories k to the last with x troops attacking k.
    std::vector<std::vector<BalancedChances>> futures_;
};

} // namespace quarn::detail

#pragma once

#include "balanced_battle.h"
#include "chain_values.h"
#include "defender_columns.h"

#include <optional>
#include <span>

namespace quarn::detail {

/// The balanced chances of a battle for one more attacking troop at a time, from 1: against one
/// territory a function of the exact chances of both its ends, against a chain BalancedChain's.
/// The curve of conquest and the search for the attackers needed both walk it. The dice's rules
/// must balance battles, and checkBalanced must have passed.
class BalancedByAttackers {
  public:
    BalancedByAttackers(const BattleDice& dice, std::span<const int> defenders, int stopAt,
                        RunProgress* progress)
        // Made in place rather than emplaced: GCC 12 warns of an emplace into an empty optional
        // under the sanitizers' optimisation.
        : rule_(*dice.rules().balance),
          conquest_(defenders.size() == 1
                        ? std::make_optional<ChainValues>(dice, defenders, stopAt,
                                                          BattleEnd::Conquest, progress)
                        : std::nullopt),
          hold_(defenders.size() == 1 ? std::make_optional<ChainValues>(dice, defenders, stopAt,
                                                                        BattleEnd::Hold, progress)
                                      : std::nullopt),
          chain_(defenders.size() == 1
                     ? std::nullopt
                     : std::make_optional<BalancedChain>(dice, defenders, progress)) {}

    /// The chances with one more attacking troop than the last call (1 at the first).
    BalancedChances next() {
        ++attackers_;
        if (chain_) {
            return chain_->chances(attackers_);
        }
        const double conquest = conquest_->nextAttacker().chance;
        return balancedChances(conquest, hold_->nextAttacker().chance, rule_);
    }

  private:
    BalanceRule rule_;
    int attackers_ = 0;
    std::optional<ChainValues> conquest_;
    std::optional<ChainValues> hold_;
    std::optional<BalancedChain> chain_;
};

/// The balanced chances of one battle for one more defending troop at a time, from 1: a function
/// of the exact chances of both its ends. The curve of conquest by defenders and the search for
/// the defenders needed both walk it. The same conditions as BalancedByAttackers.
class BalancedByDefenders {
  public:
    BalancedByDefenders(const BattleDice& dice, int attackers, int stopAt, RunProgress* progress)
        : rule_(*dice.rules().balance),
          conquest_(dice, attackers, stopAt, BattleEnd::Conquest, progress, false),
          hold_(dice, attackers, stopAt, BattleEnd::Hold, progress, false) {}

    /// The chances with one more defending troop than the last call (1 at the first).
    BalancedChances next() {
        const double conquest = conquest_.nextDefender().chance;
        return balancedChances(conquest, hold_.nextDefender().chance, rule_);
    }

  private:
    BalanceRule rule_;
    DefenderColumns conquest_;
    DefenderColumns hold_;
};

} // namespace quarn::detail

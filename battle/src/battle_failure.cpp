#include "quarn/battle_failure.h"

#include <utility>

namespace quarn {

BattleFailure::BattleFailure(BattleFailureKind kind, std::string message)
    : kind_(kind), message_(std::move(message)) {}

BattleFailure BattleFailure::fromRunFailure(const RunFailure& failure, int attackerDice,
                                            int defenderDice) {
    const BattleFailureKind kind = failure.kind == FailureKind::Overflow
                                       ? BattleFailureKind::Overflow
                                       : BattleFailureKind::DivisionByZero;
    return BattleFailure(kind, std::string(failureKindName(failure.kind)) + " with " +
                                   std::to_string(attackerDice) + " attacker and " +
                                   std::to_string(defenderDice) + " defender dice thrown");
}

} // namespace quarn

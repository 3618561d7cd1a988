/*
 * Builds the exceptions that the battle code throws. Each keeps its kind, its message and the
 * English text taken from that message when it is built. fromRunFailure rewords a failure from a
 * run so that it names the dice thrown.
 */
#include "quarn/battle_failure.h"

#include <utility>

namespace quarn {

BattleFailure::BattleFailure(BattleFailureKind kind, Message line)
    : kind_(kind), line_(std::move(line)), english_(line_.english()) {}

BattleFailure BattleFailure::fromRunFailure(const RunFailure& failure, int attackerDice,
                                            int defenderDice) {
    // Every run failure kind other than Overflow is reported as division by zero.
    const BattleFailureKind kind = failure.kind == FailureKind::Overflow
                                       ? BattleFailureKind::Overflow
                                       : BattleFailureKind::DivisionByZero;
    return BattleFailure(kind, Message("{failure} with {attacker} attacker and {defender} "
                                       "defender dice thrown")
                                   .message("failure", failure.kind == FailureKind::Overflow
                                                           ? Message("Overflow")
                                                           : Message("Division by zero"))
                                   .count("attacker", attackerDice)
                                   .count("defender", defenderDice));
}

} // namespace quarn

/*
 * Finds the chart bar that holds a given attack outcome. Taking every territory is looked up among
 * AttackerConquers bars, and anything else among DefenderHolds bars. A single territory that held
 * is matched by defenders left, and other outcomes by attackers left.
 */
#include "quarn/outcome_bar.h"

namespace quarn {

std::optional<std::size_t> findAttackOutcomeBar(const OutcomeChart& chart,
                                                const AttackOutcome& outcome,
                                                std::size_t territories) noexcept {
    const bool conqueredAll = outcome.conquered == static_cast<int>(territories);
    const bool heldAlone = territories == 1 && !conqueredAll;
    return findOutcomeBar(
        chart, conqueredAll ? OutcomeSide::AttackerConquers : OutcomeSide::DefenderHolds,
        outcome.conquered, heldAlone ? outcome.defenderLeft : outcome.attackerLeft);
}

} // namespace quarn

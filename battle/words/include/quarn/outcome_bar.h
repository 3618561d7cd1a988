#pragma once

// Where an attack's outcome sits on the chart "How the battle ends", for every front end that
// marks it (the luck of a battle).

#include "quarn/battle_luck.h"
#include "quarn/outcome_chart.h"

#include <cstddef>
#include <optional>

namespace quarn {

/// The bar of `chart`, the chart of a battle on `territories` territories, that holds
/// `outcome`: a single territory that holds is charted by its defenders left, every other
/// outcome by the attacking troops left. nullopt when the chart leaves the outcome out.
std::optional<std::size_t> findAttackOutcomeBar(const OutcomeChart& chart,
                                                const AttackOutcome& outcome,
                                                std::size_t territories) noexcept;

} // namespace quarn

#pragma once

#include "configuration_table.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace quarn::detail {

/// The chance of conquering the rest of a chain from every state, worked out for one more
/// attacking troop at a time: row a holds, for each territory k and d defenders left in it, the
/// chance of conquering territories k to the last with a troops in the territory attacking k.
/// Row a needs only rows a - 1 and a - 2, so three rows per territory are kept. A conquest of
/// territory k with a troops continues in territory k + 1 with a - 1 troops.
class ChainValues {
  public:
    ChainValues(const BattleDice& dice, std::span<const int> defenders, int stopAt,
                RunProgress* progress);

    /// Works out the row of one more attacker and returns the chance of conquering the whole
    /// chain with that many troops. Throws the failure of a configuration of dice that this
    /// many troops reach with a chance above 0, and RunCancelled.
    double nextAttacker();

    /// The number of attackers of the last row worked out (0 before the first).
    int attackers() const noexcept { return attackers_; }

  private:
    struct Territory {
        int defenders = 0;
        std::array<std::vector<double>, 3> chance;
        // The configuration of dice that fails in a state's future, or noFailure.
        std::array<std::vector<std::int8_t>, 3> failure;
    };

    ConfigurationTable table_;
    int stopAt_;
    int attackers_ = 0;
    std::vector<Territory> territories_;
};

} // namespace quarn::detail

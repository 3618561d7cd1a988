#pragma once

#include "battle_future.h"
#include "configuration_table.h"

#include <array>
#include <span>
#include <vector>

namespace quarn::detail {

/// The future of every state of a chain, worked out for one more attacking troop at a time:
/// row a holds, for each territory k and d defenders left in it, the future with a troops in
/// the territory attacking k (the chance of conquering territories k to the last, or of the
/// attack ending before). Row a needs only rows a - 1 to a - 3 (a - 3 only with three troops at
/// stake), so four rows per territory are kept. A conquest of territory k with a troops continues
/// in territory k + 1 with a - 1.
class ChainValues {
  public:
    ChainValues(const BattleDice& dice, std::span<const int> defenders, int stopAt,
                BattleEnd sought, RunProgress* progress);

    /// Works out the row of one more attacker and returns the future of the whole chain with
    /// that many troops. Throws the failure of a configuration of dice that this many troops
    /// reach with a chance above 0, and RunCancelled.
    Future nextAttacker();

    /// The number of attackers of the last row worked out (0 before the first).
    int attackers() const noexcept { return attackers_; }

  private:
    struct Territory {
        int defenders = 0;
        std::array<std::vector<Future>, 4> rows;
    };

    ConfigurationTable table_;
    int stopAt_;
    BattleEnd sought_;
    int attackers_ = 0;
    std::vector<Territory> territories_;
};

} // namespace quarn::detail

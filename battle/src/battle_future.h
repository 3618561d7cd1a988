#pragma once

#include "configuration_table.h"
#include "quarn/roll_chances.h"

#include <cstdint>

namespace quarn::detail {

/// The end of a battle whose chance a backward pass works out.
enum class BattleEnd { Conquest, Hold };

/// What can still happen from one state: the chance of the end sought, whether that end can
/// happen at all (a chance too small for a double still counts), and a configuration of dice
/// that fails and that the state reaches with a chance above 0 (noFailure when none).
struct Future {
    double chance = 0.0;
    std::int8_t failure = ConfigurationTable::noFailure;
    bool possible = false;
};

/// The future of a state where the battle has ended in `end`.
inline Future endedIn(BattleEnd end, BattleEnd sought) noexcept {
    return {end == sought ? 1.0 : 0.0, ConfigurationTable::noFailure, end == sought};
}

/// The future of a state whose configuration of dice fails.
inline Future failedAt(int index) noexcept {
    return {0.0, static_cast<std::int8_t>(index), false};
}

/// The future of a state that rolls with `rolls`; after(attackersLost, defendersLost) is the
/// future of the state that an outcome leads to.
template <class After> Future afterRoll(const RollChances& rolls, After after) {
    Future future;
    const auto add = [&future](double share, const Future& next) {
        if (share > 0.0) {
            future.chance += share * next.chance;
            future.possible = future.possible || next.possible;
            if (future.failure == ConfigurationTable::noFailure) {
                future.failure = next.failure;
            }
        }
    };
    forEachOutcome(rolls, [&](double share, int attackersLost, int defendersLost) {
        add(share, after(attackersLost, defendersLost));
    });
    return future;
}

/// Whether a battle ends in `wanted` with a chance of at least `chance`, judged on the future
/// of the end that is the less likely near the threshold: a chance close to 1 is worked out as
/// 1 minus the small chance of the other end, which a double holds with all its digits, and a
/// chance of exactly 1 means that the other end cannot happen at all. From 1/2 on the other end
/// is judged, so that the usual chances asked together (1/2 to 0.99) need one pass only.
class ChanceThreshold {
  public:
    ChanceThreshold(BattleEnd wanted, double chance) noexcept
        : chance_(chance), direct_(chance < 0.5),
          sought_(direct_
                      ? wanted
                      : (wanted == BattleEnd::Conquest ? BattleEnd::Hold : BattleEnd::Conquest)) {}

    /// The end whose future the pass must work out.
    BattleEnd sought() const noexcept { return sought_; }

    bool reached(const Future& future) const noexcept {
        if (direct_) {
            return future.chance >= chance_;
        }
        return chance_ >= 1.0 ? !future.possible : future.chance <= 1.0 - chance_;
    }

  private:
    double chance_;
    bool direct_;
    BattleEnd sought_;
};

} // namespace quarn::detail

/*
 * Works out the futures of a chain of territories one attacking troop at a time. Each territory
 * keeps four rows, held in a ring indexed by troops % 4. The constructor sizes each row from 0
 * defenders to the territory's full count, with default Futures standing for the rows below one
 * troop. nextAttacker must be called repeatedly, since each call fills the row for one more troop
 * from the three rows before it. Each call returns the future of the whole chain, or throws when
 * that start state carries a failed configuration.
 */
#include "chain_values.h"

#include <algorithm>
#include <array>

namespace quarn::detail {

ChainValues::ChainValues(const BattleDice& dice, std::span<const int> defenders, int stopAt,
                         BattleEnd sought, RunProgress* progress)
    : table_(dice, progress), stopAt_(stopAt), sought_(sought) {
    // Each row runs from index 0, meaning conquered, up to the territory's full defenders.
    territories_.resize(defenders.size());
    for (std::size_t k = 0; k < defenders.size(); ++k) {
        territories_[k].defenders = defenders[k];
        for (std::vector<Future>& row : territories_[k].rows) {
            row.assign(static_cast<std::size_t>(defenders[k]) + 1, Future{});
        }
    }
}

Future ChainValues::nextAttacker() {
    const int a = ++attackers_;
    const auto slotOf = [](int troops) { return static_cast<std::size_t>(troops % 4); };
    const std::size_t now = slotOf(a);
    // Adding 3, 2 or 1 instead of subtracting keeps the slot non-negative. For example, with a = 5
    // the slots are 1 for now, 0 for row 4, 3 for row 3 and 2 for row 2.
    const std::size_t less1 = slotOf(a + 3); // row a - 1
    const std::size_t less2 = slotOf(a + 2); // row a - 2
    const std::size_t less3 = slotOf(a + 1); // row a - 3

    // The row's configurations by min(defenders, 3), looked up when a state first needs one.
    std::array<bool, 4> looked{};
    std::array<int, 4> indexes{};
    std::array<const RollChances*, 4> chances{};
    // These caches are shared by every territory in the row: all of them use the same a, and the
    // lookup is keyed by min(d, 3).
    for (std::size_t k = territories_.size(); k-- > 0;) {
        Territory& territory = territories_[k];
        std::vector<Future>& row = territory.rows[now];
        const std::vector<Future>& row1 = territory.rows[less1];
        const std::vector<Future>& row2 = territory.rows[less2];
        const std::vector<Future>& row3 = territory.rows[less3];

        // Conquered: the whole chain, or the next territory attacked with a - 1 troops.
        if (k + 1 == territories_.size()) {
            row[0] = endedIn(BattleEnd::Conquest, sought_);
        } else {
            const Territory& next = territories_[k + 1];
            // The conquering troops move on with one troop fewer and meet the next territory at
            // its full defenders.
            row[0] = next.rows[less1][static_cast<std::size_t>(next.defenders)];
        }

        const auto last = static_cast<std::size_t>(territory.defenders);
        // At or below stopAt the attack stops, so every state with defenders left ends in Hold.
        if (a <= stopAt_) {
            for (std::size_t d = 1; d <= last; ++d) {
                row[d] = endedIn(BattleEnd::Hold, sought_);
            }
            continue;
        }
        for (std::size_t d = 1; d <= last; ++d) {
            const std::size_t column = std::min<std::size_t>(d, 3);
            if (!looked[column]) {
                indexes[column] = table_.indexOf(a, static_cast<int>(d));
                chances[column] = table_.lookup(indexes[column]);
                looked[column] = true;
            }
            const RollChances* rolls = chances[column];
            if (rolls == nullptr) {
                // The failure is only recorded here. It is thrown only if it spreads into the
                // start state.
                row[d] = failedAt(indexes[column]);
                continue;
            }
            row[d] = afterRoll(*rolls, [&](int attackersLost, int defendersLost) {
                // Attackers lost pick the row and defenders lost pick the column. For example,
                // from a = 5, d = 2, losing one troop each reads row1[1].
                const std::vector<Future>& from = attackersLost == 0   ? row
                                                  : attackersLost == 1 ? row1
                                                  : attackersLost == 2 ? row2
                                                                       : row3;
                return from[d - static_cast<std::size_t>(defendersLost)];
            });
        }
    }

    const Territory& first = territories_.front();
    const Future& start = first.rows[now][static_cast<std::size_t>(first.defenders)];
    if (start.failure != ConfigurationTable::noFailure) {
        // Throws the stored configuration's own failure.
        table_.throwFailure(start.failure);
    }
    return start;
}

} // namespace quarn::detail

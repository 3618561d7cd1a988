#include "chain_values.h"

namespace quarn::detail {

ChainValues::ChainValues(const BattleDice& dice, std::span<const int> defenders, int stopAt,
                         RunProgress* progress)
    : table_(dice, progress), stopAt_(stopAt) {
    territories_.resize(defenders.size());
    for (std::size_t k = 0; k < defenders.size(); ++k) {
        Territory& territory = territories_[k];
        territory.defenders = defenders[k];
        const auto size = static_cast<std::size_t>(defenders[k]) + 1;
        for (std::size_t slot = 0; slot < 3; ++slot) {
            territory.chance[slot].assign(size, 0.0);
            territory.failure[slot].assign(size, ConfigurationTable::noFailure);
        }
    }
}

double ChainValues::nextAttacker() {
    const int a = ++attackers_;
    const auto slotOf = [](int troops) { return static_cast<std::size_t>(troops % 3); };
    const std::size_t now = slotOf(a);
    const std::size_t less1 = slotOf(a + 2); // row a - 1
    const std::size_t less2 = slotOf(a + 1); // row a - 2

    for (std::size_t k = territories_.size(); k-- > 0;) {
        Territory& territory = territories_[k];
        std::vector<double>& chance = territory.chance[now];
        std::vector<std::int8_t>& failure = territory.failure[now];
        const std::vector<double>& chance1 = territory.chance[less1];
        const std::vector<std::int8_t>& failure1 = territory.failure[less1];
        const std::vector<double>& chance2 = territory.chance[less2];
        const std::vector<std::int8_t>& failure2 = territory.failure[less2];

        // Conquered: the whole chain, or the next territory attacked with a - 1 troops.
        if (k + 1 == territories_.size()) {
            chance[0] = 1.0;
            failure[0] = ConfigurationTable::noFailure;
        } else {
            const Territory& next = territories_[k + 1];
            const auto at = static_cast<std::size_t>(next.defenders);
            chance[0] = next.chance[less1][at];
            failure[0] = next.failure[less1][at];
        }

        const auto last = static_cast<std::size_t>(territory.defenders);
        if (a <= stopAt_) {
            for (std::size_t d = 1; d <= last; ++d) {
                chance[d] = 0.0;
                failure[d] = ConfigurationTable::noFailure;
            }
            continue;
        }
        for (std::size_t d = 1; d <= last; ++d) {
            const int index = table_.indexOf(a, static_cast<int>(d));
            const RollChances* rolls = table_.lookup(index);
            if (rolls == nullptr) {
                chance[d] = 0.0;
                failure[d] = static_cast<std::int8_t>(index);
                continue;
            }
            double sum = 0.0;
            std::int8_t reached = ConfigurationTable::noFailure;
            const auto add = [&](double p, double value, std::int8_t fails) {
                if (p > 0.0) {
                    sum += p * value;
                    if (reached == ConfigurationTable::noFailure) {
                        reached = fails;
                    }
                }
            };
            if (rolls->troopMode == TroopMode::TwoTroops) {
                add(rolls->attackerTakesTwo, chance[d - 2], failure[d - 2]);
                add(rolls->splits, chance1[d - 1], failure1[d - 1]);
                add(rolls->defenderTakesTwo, chance2[d], failure2[d]);
            } else {
                add(rolls->attackerWins, chance[d - 1], failure[d - 1]);
                add(rolls->defenderWins, chance1[d], failure1[d]);
            }
            chance[d] = sum;
            failure[d] = reached;
        }
    }

    const Territory& first = territories_.front();
    const auto start = static_cast<std::size_t>(first.defenders);
    if (first.failure[now][start] != ConfigurationTable::noFailure) {
        table_.throwFailure(first.failure[now][start]);
    }
    return first.chance[now][start];
}

} // namespace quarn::detail

#include "quarn/troops_needed.h"

#include "battle_future.h"
#include "chain_values.h"
#include "configuration_table.h"
#include "request_checks.h"

#include <algorithm>
#include <array>
#include <vector>

namespace quarn {

std::optional<int> attackersNeeded(const BattleDice& dice, std::span<const int> defenders,
                                   double chance, int stopAt, RunProgress* progress) {
    detail::checkDefenders(defenders);
    detail::checkChance(chance);
    detail::checkStopAt(stopAt);
    const detail::ChanceThreshold threshold(detail::BattleEnd::Conquest, chance);
    detail::ChainValues values(dice, defenders, stopAt, threshold.sought(), progress);
    for (int a = 1; a <= maxArmySize; ++a) {
        detail::reportProgress(progress, a - 1, maxArmySize);
        if (threshold.reached(values.nextAttacker())) {
            return a;
        }
    }
    return std::nullopt;
}

std::optional<int> defendersNeeded(const BattleDice& dice, int attackers, double chance, int stopAt,
                                   RunProgress* progress) {
    detail::checkAttackers(attackers);
    detail::checkChance(chance);
    detail::checkStopAt(stopAt);
    const detail::ChanceThreshold threshold(detail::BattleEnd::Hold, chance);
    const detail::BattleEnd sought = threshold.sought();

    // Column d holds the future of every number of attackers a up to `attackers` against d
    // defenders; column d needs only columns d - 1 and d - 2.
    const auto size = static_cast<std::size_t>(attackers) + 1;
    std::array<std::vector<detail::Future>, 3> columns;
    for (std::vector<detail::Future>& column : columns) {
        column.assign(size, detail::Future{});
    }
    for (std::size_t a = 1; a < size; ++a) {
        columns[0][a] = detail::endedIn(detail::BattleEnd::Conquest, sought);
    }
    detail::ConfigurationTable table(dice, progress);
    const auto slotOf = [](int troops) { return static_cast<std::size_t>(troops % 3); };
    for (int d = 1; d <= maxArmySize; ++d) {
        detail::reportProgress(progress, d - 1, maxArmySize);
        std::vector<detail::Future>& column = columns[slotOf(d)];
        const std::vector<detail::Future>& column1 = columns[slotOf(d + 2)]; // d - 1
        const std::vector<detail::Future>& column2 = columns[slotOf(d + 1)]; // d - 2
        std::array<bool, 6> looked{};
        std::array<int, 6> indexes{};
        std::array<const RollChances*, 6> chances{};
        for (std::size_t a = 0; a < size; ++a) {
            if (static_cast<int>(a) <= stopAt) {
                column[a] = detail::endedIn(detail::BattleEnd::Hold, sought);
                continue;
            }
            // An attacker never throws more than four dice: from five troops on, one configuration.
            const std::size_t key = std::min<std::size_t>(a, 5);
            if (!looked[key]) {
                indexes[key] = table.indexOf(static_cast<int>(a), d);
                chances[key] = table.lookup(indexes[key]);
                looked[key] = true;
            }
            const RollChances* rolls = chances[key];
            if (rolls == nullptr) {
                column[a] = detail::failedAt(indexes[key]);
                continue;
            }
            column[a] = detail::afterRoll(*rolls, [&](int attackersLost, int defendersLost) {
                const std::vector<detail::Future>& from =
                    defendersLost == 0 ? column : (defendersLost == 1 ? column1 : column2);
                return from[a - static_cast<std::size_t>(attackersLost)];
            });
        }
        const detail::Future& start = column[size - 1];
        if (start.failure != detail::ConfigurationTable::noFailure) {
            table.throwFailure(start.failure);
        }
        if (threshold.reached(start)) {
            return d;
        }
    }
    return std::nullopt;
}

} // namespace quarn

#include "quarn/troops_needed.h"

#include "chain_values.h"
#include "configuration_table.h"
#include "request_checks.h"

#include <array>
#include <cstdint>
#include <vector>

namespace quarn {

std::optional<int> attackersNeeded(const BattleDice& dice, std::span<const int> defenders,
                                   double chance, int stopAt, RunProgress* progress) {
    detail::checkDefenders(defenders);
    detail::checkChance(chance);
    detail::checkStopAt(stopAt);
    detail::ChainValues values(dice, defenders, stopAt, progress);
    for (int a = 1; a <= maxArmySize; ++a) {
        detail::reportProgress(progress, a - 1, maxArmySize);
        if (values.nextAttacker() >= chance) {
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

    // Column d holds, for every number of attackers a up to `attackers`, the chance that a
    // conquers d defenders; column d needs only columns d - 1 and d - 2.
    const auto size = static_cast<std::size_t>(attackers) + 1;
    std::array<std::vector<double>, 3> conquest;
    std::array<std::vector<std::int8_t>, 3> failure;
    for (std::size_t slot = 0; slot < 3; ++slot) {
        conquest[slot].assign(size, 0.0);
        failure[slot].assign(size, detail::ConfigurationTable::noFailure);
    }
    // No defender left: conquered.
    for (std::size_t a = 1; a < size; ++a) {
        conquest[0][a] = 1.0;
    }
    detail::ConfigurationTable table(dice, progress);
    const auto slotOf = [](int troops) { return static_cast<std::size_t>(troops % 3); };
    for (int d = 1; d <= maxArmySize; ++d) {
        detail::reportProgress(progress, d - 1, maxArmySize);
        std::vector<double>& now = conquest[slotOf(d)];
        std::vector<std::int8_t>& nowFailure = failure[slotOf(d)];
        const std::vector<double>& less1 = conquest[slotOf(d + 2)];
        const std::vector<std::int8_t>& less1Failure = failure[slotOf(d + 2)];
        const std::vector<double>& less2 = conquest[slotOf(d + 1)];
        const std::vector<std::int8_t>& less2Failure = failure[slotOf(d + 1)];
        for (std::size_t a = 0; a < size; ++a) {
            if (static_cast<int>(a) <= stopAt) {
                now[a] = 0.0;
                nowFailure[a] = detail::ConfigurationTable::noFailure;
                continue;
            }
            const int index = table.indexOf(static_cast<int>(a), d);
            const RollChances* rolls = table.lookup(index);
            if (rolls == nullptr) {
                now[a] = 0.0;
                nowFailure[a] = static_cast<std::int8_t>(index);
                continue;
            }
            double sum = 0.0;
            std::int8_t reached = detail::ConfigurationTable::noFailure;
            const auto add = [&](double p, double value, std::int8_t fails) {
                if (p > 0.0) {
                    sum += p * value;
                    if (reached == detail::ConfigurationTable::noFailure) {
                        reached = fails;
                    }
                }
            };
            if (rolls->troopMode == TroopMode::TwoTroops) {
                add(rolls->attackerTakesTwo, less2[a], less2Failure[a]);
                add(rolls->splits, less1[a - 1], less1Failure[a - 1]);
                add(rolls->defenderTakesTwo, now[a - 2], nowFailure[a - 2]);
            } else {
                add(rolls->attackerWins, less1[a], less1Failure[a]);
                add(rolls->defenderWins, now[a - 1], nowFailure[a - 1]);
            }
            now[a] = sum;
            nowFailure[a] = reached;
        }
        const std::size_t start = size - 1;
        if (nowFailure[start] != detail::ConfigurationTable::noFailure) {
            table.throwFailure(nowFailure[start]);
        }
        if (1.0 - now[start] >= chance) {
            return d;
        }
    }
    return std::nullopt;
}

} // namespace quarn

#include "defender_columns.h"

#include <algorithm>

namespace quarn::detail {
namespace {

std::size_t slotOf(int troops) noexcept {
    return static_cast<std::size_t>(troops % 3);
}

} // namespace

DefenderColumns::DefenderColumns(const BattleDice& dice, int attackers, int stopAt,
                                 BattleEnd sought, RunProgress* progress)
    : table_(dice, progress), attackers_(attackers), stopAt_(stopAt), sought_(sought) {
    const auto size = static_cast<std::size_t>(attackers) + 1;
    for (std::vector<Future>& column : columns_) {
        column.assign(size, Future{});
    }
    // Column 0: conquered, whatever the attackers.
    for (std::size_t a = 1; a < size; ++a) {
        columns_[0][a] = endedIn(BattleEnd::Conquest, sought);
    }
}

const std::vector<Future>& DefenderColumns::column() const noexcept {
    return columns_[slotOf(defenders_)];
}

Future DefenderColumns::nextDefender() {
    const int d = ++defenders_;
    std::vector<Future>& column = columns_[slotOf(d)];
    const std::vector<Future>& column1 = columns_[slotOf(d + 2)]; // d - 1
    const std::vector<Future>& column2 = columns_[slotOf(d + 1)]; // d - 2
    std::array<bool, 6> looked{};
    std::array<int, 6> indexes{};
    std::array<const RollChances*, 6> chances{};
    const std::size_t size = column.size();
    for (std::size_t a = 0; a < size; ++a) {
        if (static_cast<int>(a) <= stopAt_) {
            column[a] = endedIn(BattleEnd::Hold, sought_);
            continue;
        }
        // An attacker never throws more than four dice: from five troops on, one configuration.
        const std::size_t key = std::min<std::size_t>(a, 5);
        if (!looked[key]) {
            indexes[key] = table_.indexOf(static_cast<int>(a), d);
            chances[key] = table_.lookup(indexes[key]);
            looked[key] = true;
        }
        const RollChances* rolls = chances[key];
        if (rolls == nullptr) {
            column[a] = failedAt(indexes[key]);
            continue;
        }
        column[a] = afterRoll(*rolls, [&](int attackersLost, int defendersLost) {
            const std::vector<Future>& from =
                defendersLost == 0 ? column : (defendersLost == 1 ? column1 : column2);
            return from[a - static_cast<std::size_t>(attackersLost)];
        });
    }
    const Future& start = column[size - 1];
    if (start.failure != ConfigurationTable::noFailure) {
        table_.throwFailure(start.failure);
    }
    return start;
}

} // namespace quarn::detail

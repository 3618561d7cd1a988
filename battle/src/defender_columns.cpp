#include "defender_columns.h"

#include "quarn/roll_chances.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace quarn::detail {
namespace {

std::size_t slotOf(int troops) noexcept {
    return static_cast<std::size_t>(troops % 4);
}

// The chance after one roll from a attackers, in the order and with the skips of afterRoll, so
// that the figures are the same to the last bit.
inline double plainAfterRoll(const RollChances& rolls, const double* column, const double* column1,
                             const double* column2, std::size_t a) {
    // By the defenders lost; the plain columns take no roll of three troops.
    const std::array<const double*, 3> byDefendersLost{column, column1, column2};
    double chance = 0.0;
    forEachOutcome(rolls, [&](double share, int attackerLoses, int defenderLoses) {
        if (share > 0.0 && defenderLoses < 3) {
            chance += share * byDefendersLost[static_cast<std::size_t>(defenderLoses)]
                                             [a - static_cast<std::size_t>(attackerLoses)];
        }
    });
    return chance;
}

// Four columns side by side, d + j at a - j, in the steady part where every state throws the
// same dice: each column waits only for its own chance two states back, so four keep the
// processor busy. The chances of the last states stay in registers: a chance that went through
// memory would wait for it at every step. Each sum is taken in afterRoll's order; a share of 0
// adds a 0, which changes nothing. `c[j + 2]` is column d + j.
void steadyBlock(const std::array<RollChances, 4>& rolls, const std::array<double*, 6>& c,
                 std::size_t from, std::size_t size) {
    double c1 = c[2][from - 1], c2 = c[2][from - 2];
    double n1 = c[3][from - 2], n2 = c[3][from - 3];
    double m1 = c[4][from - 3], m2 = c[4][from - 4];
    double o1 = c[5][from - 4], o2 = c[5][from - 5];
    const double* const before2 = c[0];
    const double* const before1 = c[1];
    const bool twoTroops = std::all_of(rolls.begin(), rolls.end(), [](const RollChances& r) {
        return r.troopMode == TroopMode::TwoTroops;
    });
    if (twoTroops) {
        const double t0 = rolls[0].attackerTakesTwo, s0 = rolls[0].splits,
                     l0 = rolls[0].defenderTakesTwo;
        const double t1 = rolls[1].attackerTakesTwo, s1 = rolls[1].splits,
                     l1 = rolls[1].defenderTakesTwo;
        const double t2 = rolls[2].attackerTakesTwo, s2 = rolls[2].splits,
                     l2 = rolls[2].defenderTakesTwo;
        const double t3 = rolls[3].attackerTakesTwo, s3 = rolls[3].splits,
                     l3 = rolls[3].defenderTakesTwo;
        for (std::size_t a = from; a < size; ++a) {
            const double x0 = (t0 * before2[a] + s0 * before1[a - 1]) + l0 * c2;
            const double x1 = (t1 * before1[a - 1] + s1 * c2) + l1 * n2;
            const double x2 = (t2 * c2 + s2 * n2) + l2 * m2;
            const double x3 = (t3 * n2 + s3 * m2) + l3 * o2;
            c[2][a] = x0;
            c[3][a - 1] = x1;
            c[4][a - 2] = x2;
            c[5][a - 3] = x3;
            c2 = c1, c1 = x0, n2 = n1, n1 = x1, m2 = m1, m1 = x2, o2 = o1, o1 = x3;
        }
        return;
    }
    const bool oneTroop = std::all_of(rolls.begin(), rolls.end(), [](const RollChances& r) {
        return r.troopMode == TroopMode::OneTroop;
    });
    if (oneTroop) {
        const double w0 = rolls[0].attackerWins, d0 = rolls[0].defenderWins;
        const double w1 = rolls[1].attackerWins, d1 = rolls[1].defenderWins;
        const double w2 = rolls[2].attackerWins, d2 = rolls[2].defenderWins;
        const double w3 = rolls[3].attackerWins, d3 = rolls[3].defenderWins;
        for (std::size_t a = from; a < size; ++a) {
            const double x0 = w0 * before1[a] + d0 * c1;
            const double x1 = w1 * c1 + d1 * n1;
            const double x2 = w2 * n1 + d2 * m1;
            const double x3 = w3 * m1 + d3 * o1;
            c[2][a] = x0;
            c[3][a - 1] = x1;
            c[4][a - 2] = x2;
            c[5][a - 3] = x3;
            c1 = x0, n1 = x1, m1 = x2, o1 = x3;
        }
        return;
    }
    for (std::size_t a = from; a < size; ++a) {
        for (std::size_t j = 0; j < 4; ++j) {
            c[j + 2][a - j] = plainAfterRoll(rolls[j], c[j + 2], c[j + 1], c[j], a - j);
        }
    }
}

} // namespace

DefenderColumns::DefenderColumns(const BattleDice& dice, int attackers, int stopAt,
                                 BattleEnd sought, RunProgress* progress, bool needPossible)
    : table_(dice, progress), attackers_(attackers), stopAt_(stopAt), sought_(sought) {
    const auto size = static_cast<std::size_t>(attackers) + 1;
    plain_ = !needPossible && everyConfigurationCounts();
    if (plain_) {
        for (std::vector<double>& column : plainColumns_) {
            column.assign(size, 0.0);
        }
        // Column 0: conquered, whatever the attackers.
        for (std::size_t a = 1; a < size; ++a) {
            plainColumns_[0][a] = sought == BattleEnd::Conquest ? 1.0 : 0.0;
        }
        return;
    }
    for (std::vector<Future>& column : columns_) {
        column.assign(size, Future{});
    }
    for (std::size_t a = 1; a < size; ++a) {
        columns_[0][a] = endedIn(BattleEnd::Conquest, sought);
    }
}

bool DefenderColumns::everyConfigurationCounts() {
    if (attackers_ <= stopAt_) {
        return true;
    }
    for (int a = stopAt_ + 1; a <= std::min(attackers_, stopAt_ + 6); ++a) {
        for (int d = 1; d <= 3; ++d) {
            const RollChances* chances = table_.lookup(table_.indexOf(a, d));
            // The plain columns keep two columns back only.
            if (chances == nullptr || chances->threeTroops) {
                return false;
            }
        }
    }
    return true;
}

Future DefenderColumns::nextDefender() {
    return plain_ ? nextPlain() : nextFuture();
}

void DefenderColumns::plainBlock(int d) {
    // c[j + 2] is column d + j, from d - 2 to d + 3.
    std::array<double*, 6> c{};
    for (std::size_t j = 0; j < c.size(); ++j) {
        c[j] = plainColumns_[static_cast<std::size_t>(d + 4 + static_cast<int>(j)) % 6].data();
    }
    // Each column's configurations by the attackers, min(a, 5).
    std::array<std::array<const RollChances*, 6>, 4> rolls{};
    const auto size = static_cast<std::size_t>(attackers_) + 1;
    const auto first = static_cast<std::size_t>(stopAt_) + 1;
    for (std::size_t j = 0; j < 4; ++j) {
        for (std::size_t key = std::min<std::size_t>(first, 5); key < 6; ++key) {
            rolls[j][key] =
                table_.lookup(table_.indexOf(static_cast<int>(key), d + static_cast<int>(j)));
        }
    }
    const double ended = sought_ == BattleEnd::Hold ? 1.0 : 0.0;
    for (std::size_t j = 0; j < 4; ++j) {
        std::fill(c[j + 2], c[j + 2] + std::min(first, size), ended);
    }
    // Column d + j at a - j: it needs its neighbours only up to a - j - 1 and a - j.
    const auto cell = [&](std::size_t a) {
        for (std::size_t j = 0; j < 4; ++j) {
            const std::size_t b = a - j;
            if (a >= j && b >= first && b < size) {
                c[j + 2][b] = plainAfterRoll(*rolls[j][std::min<std::size_t>(b, 5)], c[j + 2],
                                             c[j + 1], c[j], b);
            }
        }
    };
    // From troop 6 on every column throws the same dice; the register loop starts once all
    // four columns are there.
    const std::size_t steady = std::max<std::size_t>(first, 6) + 3;
    std::size_t a = first;
    for (; a < std::min(steady, size + 3); ++a) {
        cell(a);
    }
    if (a < size) {
        std::array<RollChances, 4> steadyRolls{};
        for (std::size_t j = 0; j < 4; ++j) {
            steadyRolls[j] = *rolls[j][5];
        }
        steadyBlock(steadyRolls, c, a, size);
        a = size;
    }
    for (; a < size + 3; ++a) {
        cell(a);
    }
}

Future DefenderColumns::nextPlain() {
    const int d = ++defenders_;
    if (d > plainDone_) {
        plainBlock(d);
        plainDone_ = d + 3;
    }
    const double chance =
        plainColumns_[static_cast<std::size_t>(d % 6)][static_cast<std::size_t>(attackers_)];
    return {chance, ConfigurationTable::noFailure, chance > 0.0};
}

Future DefenderColumns::nextFuture() {
    const int d = ++defenders_;
    std::vector<Future>& column = columns_[slotOf(d)];
    const std::vector<Future>& column1 = columns_[slotOf(d + 3)]; // d - 1
    const std::vector<Future>& column2 = columns_[slotOf(d + 2)]; // d - 2
    const std::vector<Future>& column3 = columns_[slotOf(d + 1)]; // d - 3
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
            const std::vector<Future>& from = defendersLost == 0   ? column
                                              : defendersLost == 1 ? column1
                                              : defendersLost == 2 ? column2
                                                                   : column3;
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

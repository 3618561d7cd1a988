/*
 * Checks an odds-table request and fills a grid of conquest and hold chances, with one row per
 * requested attacker count and one column per requested defender count. computeOddsTable sweeps d
 * from 1 up to the largest defender count asked for. For each of the two ends it keeps a ring of
 * four columns indexed by d % 4, and it copies column d into the grid wherever a requested
 * defender count equals d. Both ends share one ConfigurationTable. A failed configuration is
 * stored in the futures and thrown only when a requested cell's conquest future carries it.
 * oddsTableWork estimates the sweep's cost from the same two largest counts.
 */
#include "quarn/odds_table.h"

#include "balanced_battle.h"
#include "battle_future.h"
#include "configuration_table.h"
#include "quarn/army_limits.h"
#include "quarn/battle_failure.h"
#include "request_checks.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace quarn {
namespace {

// Every request check of this file ends here, with kind InvalidRequest.
[[noreturn]] void failRequest(Message line) {
    throw BattleFailure(BattleFailureKind::InvalidRequest, std::move(line));
}

// `attacking` only picks the wording; both lists keep the same rules: not empty, at most
// maxTableArmies entries, each from 1 to maxArmySize. Duplicates and any order pass.
void checkArmies(const std::vector<int>& armies, bool attacking) {
    if (armies.empty()) {
        failRequest(attacking ? Message("the table has no attacking troops")
                              : Message("the table has no defending troops"));
    }
    if (armies.size() > static_cast<std::size_t>(maxTableArmies)) {
        failRequest((attacking ? Message("the table takes at most {most} attacking troops, not "
                                         "{count}")
                               : Message("the table takes at most {most} defending troops, not "
                                         "{count}"))
                        .count("most", maxTableArmies)
                        .count("count", static_cast<std::int64_t>(armies.size())));
    }
    for (const int army : armies) {
        if (army < 1 || army > maxArmySize) {
            failRequest((attacking ? Message("the attacking troops of the table must be from "
                                             "{low} to {high}, not {count}")
                                   : Message("the defending troops of the table must be from "
                                             "{low} to {high}, not {count}"))
                            .count("low", 1)
                            .count("high", maxArmySize)
                            .count("count", army));
        }
    }
}

} // namespace

// Attackers are checked first, then defenders, then stopAt, so the first fault in that order is
// the one reported.
void checkOddsTableRequest(const OddsTableRequest& request) {
    checkArmies(request.attackers, true);
    checkArmies(request.defenders, false);
    detail::checkStopAt(request.stopAt);
}

OddsTable computeOddsTable(const BattleDice& dice, const OddsTableRequest& request,
                           RunProgress* progress) {
    checkOddsTableRequest(request);
    // Balanced rules are checked against stopAt before any column work begins.
    if (dice.rules().balance) {
        detail::checkBalanced(dice, request.stopAt);
    }
    OddsTable table;
    table.attackers = request.attackers;
    table.defenders = request.defenders;
    table.stopAt = request.stopAt;
    const std::size_t rows = request.attackers.size();
    const std::size_t columnCount = request.defenders.size();
    // Every cell starts at 0 and is overwritten when the sweep reaches its defender count; each
    // requested count lies in 1..mostDefenders, so every cell is reached.
    table.winProbability.assign(rows, std::vector<double>(columnCount, 0.0));
    table.holdProbability.assign(rows, std::vector<double>(columnCount, 0.0));

    const int mostAttackers = *std::max_element(request.attackers.begin(), request.attackers.end());
    const int mostDefenders = *std::max_element(request.defenders.begin(), request.defenders.end());
    const int stopAt = request.stopAt;

    // Column d holds the future of every number of attackers against d defenders, as in the
    // defender's troops-needed search; column d needs only columns d - 1 to d - 3. Both ends
    // are worked out, each on its own, so that a chance close to 1 is 1 minus a small chance
    // that a double holds with all its digits.
    const auto size = static_cast<std::size_t>(mostAttackers) + 1;
    // Index 0 of `ends` and of `columns` is the attacker's conquest and index 1 the defender's
    // hold; the grid below reads them by those indexes.
    constexpr std::array<detail::BattleEnd, 2> ends{detail::BattleEnd::Conquest,
                                                    detail::BattleEnd::Hold};
    std::array<std::array<std::vector<detail::Future>, 4>, 2> columns; // by d % 4
    for (std::size_t end = 0; end < ends.size(); ++end) {
        for (std::vector<detail::Future>& column : columns[end]) {
            column.assign(size, detail::Future{});
        }
        // Slot 0 starts as the d = 0 column: with no defenders left, every attacker count a ≥ 1
        // has conquered, and a = 0 keeps the default Future.
        for (std::size_t a = 1; a < size; ++a) {
            columns[end][0][a] = detail::endedIn(detail::BattleEnd::Conquest, ends[end]);
        }
    }

    detail::ConfigurationTable configurations(dice, progress);
    // Four vectors serve every column: writing column d overwrites column d - 4, which is no
    // longer needed because d reads back at most to d - 3.
    const auto slotOf = [](int troops) { return static_cast<std::size_t>(troops % 4); };
    for (int d = 1; d <= mostDefenders; ++d) {
        // Reports d - 1 of mostDefenders columns done before column d is worked out.
        detail::reportProgress(progress, d - 1, mostDefenders);
        // Lookups are cached per column by key and shared by both ends, since the configuration
        // depends only on a (capped at 5) and d. For stopAt = 1, the keys are 2, 3, 4 and 5, so
        // each d needs only four lookups.
        std::array<bool, 6> looked{};
        std::array<int, 6> indexes{};
        std::array<const RollChances*, 6> chances{};
        for (std::size_t end = 0; end < ends.size(); ++end) {
            std::vector<detail::Future>& column = columns[end][slotOf(d)];
            // (d + 3) % 4 equals (d - 1) % 4 without a negative remainder; for d = 1 it reads slot
            // 0, the d = 0 column.
            const std::vector<detail::Future>& column1 = columns[end][slotOf(d + 3)]; // d - 1
            const std::vector<detail::Future>& column2 = columns[end][slotOf(d + 2)]; // d - 2
            const std::vector<detail::Future>& column3 = columns[end][slotOf(d + 1)]; // d - 3
            for (std::size_t a = 0; a < size; ++a) {
                // At or below stopAt attackers the attack stops, so the defender has held.
                if (static_cast<int>(a) <= stopAt) {
                    column[a] = detail::endedIn(detail::BattleEnd::Hold, ends[end]);
                    continue;
                }
                // From five attackers on, the attacker throws all its dice: one configuration.
                const std::size_t key = std::min<std::size_t>(a, 5);
                if (!looked[key]) {
                    indexes[key] = configurations.indexOf(static_cast<int>(a), d);
                    chances[key] = configurations.lookup(indexes[key]);
                    looked[key] = true;
                }
                const RollChances* rolls = chances[key];
                // A failed configuration is recorded in the future rather than thrown, so it
                // matters only if a requested cell carries it.
                if (rolls == nullptr) {
                    column[a] = detail::failedAt(indexes[key]);
                    continue;
                }
                // Each outcome moves the state to a - attackersLost attackers against d -
                // defendersLost defenders. A loss of 0 defenders reads this same column at a lower
                // index, already filled because a rises; for a = 7, d = 2 with one loss each, it
                // reads column1[6].
                column[a] = detail::afterRoll(*rolls, [&](int attackersLost, int defendersLost) {
                    const std::vector<detail::Future>& from = defendersLost == 0   ? column
                                                              : defendersLost == 1 ? column1
                                                              : defendersLost == 2 ? column2
                                                                                   : column3;
                    return from[a - static_cast<std::size_t>(attackersLost)];
                });
            }
        }
        // Several requested columns may share the same d, and each is filled from this one column.
        for (std::size_t c = 0; c < columnCount; ++c) {
            if (request.defenders[c] != d) {
                continue;
            }
            for (std::size_t r = 0; r < rows; ++r) {
                const auto a = static_cast<std::size_t>(request.attackers[r]);
                const detail::Future& conquest = columns[0][slotOf(d)][a];
                // The stored failure index is handed back to the table, which throws the matching
                // failure.
                if (conquest.failure != detail::ConfigurationTable::noFailure) {
                    configurations.throwFailure(conquest.failure);
                }
                table.winProbability[r][c] = conquest.chance;
                table.holdProbability[r][c] = columns[1][slotOf(d)][a].chance;
                // Under balance rules, both raw chances go through balancedChances together, and
                // both cells are replaced.
                if (dice.rules().balance) {
                    const BalancedChances balanced = balancedChances(
                        conquest.chance, columns[1][slotOf(d)][a].chance, *dice.rules().balance);
                    table.winProbability[r][c] = balanced.conquest;
                    table.holdProbability[r][c] = balanced.hold;
                }
            }
        }
    }
    // Marks the whole sweep done once the last column is finished.
    detail::reportProgress(progress, mostDefenders, mostDefenders);
    return table;
}

// The cost grows only with the largest attacker and defender counts, not with how many are listed:
// attackers {3, 10} against defenders {4} give 2 × 4 × 10 × 4 = 320. Empty lists return 0 before
// any maximum is taken.
double oddsTableWork(const OddsTableRequest& request) noexcept {
    if (request.attackers.empty() || request.defenders.empty()) {
        return 0.0;
    }
    const int mostAttackers = *std::max_element(request.attackers.begin(), request.attackers.end());
    const int mostDefenders = *std::max_element(request.defenders.begin(), request.defenders.end());
    // Two ends, each about four nanoseconds a state here (9801..10000 against 9801..10000, 10^8
    // states, takes about 0.85 s of processor time).
    return 2.0 * 4.0 * static_cast<double>(mostAttackers) * static_cast<double>(mostDefenders);
}

} // namespace quarn

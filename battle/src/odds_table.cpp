#include "quarn/odds_table.h"

#include "battle_future.h"
#include "configuration_table.h"
#include "quarn/army_limits.h"
#include "quarn/battle_failure.h"
#include "quarn/battle_question.h"
#include "quarn/number_text.h"
#include "request_checks.h"
#include "text_pieces.h"
#include "whole_number.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

namespace quarn {
namespace {

[[noreturn]] void failRequest(const std::string& message) {
    throw BattleFailure(BattleFailureKind::InvalidRequest, message);
}

std::string sideOf(BattleField field) {
    return field == BattleField::Attackers ? "attacking troops" : "defending troops";
}

[[noreturn]] void refuse(BattleField field, const std::string& sentence) {
    throw BattleInputError(field, sentence);
}

int readArmy(std::string_view entry, BattleField field) {
    return detail::readWholeNumber(entry, field, sideOf(field) + " of the table", 1, maxArmySize,
                                   "whole numbers or ranges such as 1..30");
}

void checkArmies(const std::vector<int>& armies, std::string_view what) {
    const std::string side(what);
    if (armies.empty()) {
        failRequest("the table has no " + side);
    }
    if (armies.size() > static_cast<std::size_t>(maxTableArmies)) {
        failRequest("the table takes at most " + std::to_string(maxTableArmies) + " " + side +
                    ", not " + std::to_string(armies.size()));
    }
    for (const int army : armies) {
        if (army < 1 || army > maxArmySize) {
            failRequest("the " + side + " of the table must be from 1 to " +
                        std::to_string(maxArmySize) + ", not " + std::to_string(army));
        }
    }
}

// Text padded on the left to `width`.
std::string rightAligned(const std::string& text, std::size_t width) {
    if (text.size() >= width) {
        return text;
    }
    std::string padded(width - text.size(), ' ');
    padded += text;
    return padded;
}

} // namespace

std::vector<int> readTableArmies(std::string_view text, BattleField field) {
    std::vector<int> armies;
    if (detail::trimmed(text).empty()) {
        refuse(field, "Enter the " + sideOf(field) +
                          " of the table: whole numbers or ranges such as 1..30 or 1, 2, 5.");
    }
    for (const std::string_view entry : detail::splitAtCommas(text)) {
        const std::size_t dots = entry.find("..");
        int first = 0;
        int last = 0;
        if (dots == std::string_view::npos) {
            first = last = readArmy(entry, field);
        } else {
            first = readArmy(entry.substr(0, dots), field);
            last = readArmy(entry.substr(dots + 2), field);
            if (last < first) {
                refuse(field, "The range " + std::string(detail::trimmed(entry)) + " of the " +
                                  sideOf(field) + " runs backwards; write it from the smaller.");
            }
        }
        // Checked before the range is spread out, so that 1..10000 is refused without 10,000
        // values in memory.
        const std::size_t count = armies.size() + static_cast<std::size_t>(last - first) + 1;
        if (count > static_cast<std::size_t>(maxTableArmies)) {
            refuse(field, "The table takes at most " + std::to_string(maxTableArmies) + " " +
                              sideOf(field) + ", not " + std::to_string(count) +
                              (count > armies.size() + 1 ? " or more." : "."));
        }
        for (int army = first; army <= last; ++army) {
            armies.push_back(army);
        }
    }
    return armies;
}

OddsTableRequest readOddsTableRequest(std::string_view attackers, std::string_view defenders,
                                      std::string_view stopAt) {
    OddsTableRequest request;
    request.attackers = readTableArmies(attackers, BattleField::Attackers);
    request.defenders = readTableArmies(defenders, BattleField::Defenders);
    request.stopAt = readStopAt(stopAt);
    return request;
}

void checkOddsTableRequest(const OddsTableRequest& request) {
    checkArmies(request.attackers, "attacking troops");
    checkArmies(request.defenders, "defending troops");
    detail::checkStopAt(request.stopAt);
}

OddsTable computeOddsTable(const BattleDice& dice, const OddsTableRequest& request,
                           RunProgress* progress) {
    checkOddsTableRequest(request);
    OddsTable table;
    table.attackers = request.attackers;
    table.defenders = request.defenders;
    table.stopAt = request.stopAt;
    const std::size_t rows = request.attackers.size();
    const std::size_t columnCount = request.defenders.size();
    table.winProbability.assign(rows, std::vector<double>(columnCount, 0.0));
    table.holdProbability.assign(rows, std::vector<double>(columnCount, 0.0));

    const int mostAttackers = *std::max_element(request.attackers.begin(), request.attackers.end());
    const int mostDefenders = *std::max_element(request.defenders.begin(), request.defenders.end());
    const int stopAt = request.stopAt;

    // Column d holds the future of every number of attackers against d defenders, as in the
    // defender's troops-needed search; column d needs only columns d - 1 and d - 2. Both ends
    // are worked out, each on its own, so that a chance close to 1 is 1 minus a small chance
    // that a double holds with all its digits.
    const auto size = static_cast<std::size_t>(mostAttackers) + 1;
    constexpr std::array<detail::BattleEnd, 2> ends{detail::BattleEnd::Conquest,
                                                    detail::BattleEnd::Hold};
    std::array<std::array<std::vector<detail::Future>, 3>, 2> columns;
    for (std::size_t end = 0; end < ends.size(); ++end) {
        for (std::vector<detail::Future>& column : columns[end]) {
            column.assign(size, detail::Future{});
        }
        for (std::size_t a = 1; a < size; ++a) {
            columns[end][0][a] = detail::endedIn(detail::BattleEnd::Conquest, ends[end]);
        }
    }

    detail::ConfigurationTable configurations(dice, progress);
    const auto slotOf = [](int troops) { return static_cast<std::size_t>(troops % 3); };
    for (int d = 1; d <= mostDefenders; ++d) {
        detail::reportProgress(progress, d - 1, mostDefenders);
        std::array<bool, 6> looked{};
        std::array<int, 6> indexes{};
        std::array<const RollChances*, 6> chances{};
        for (std::size_t end = 0; end < ends.size(); ++end) {
            std::vector<detail::Future>& column = columns[end][slotOf(d)];
            const std::vector<detail::Future>& column1 = columns[end][slotOf(d + 2)]; // d - 1
            const std::vector<detail::Future>& column2 = columns[end][slotOf(d + 1)]; // d - 2
            for (std::size_t a = 0; a < size; ++a) {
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
        }
        for (std::size_t c = 0; c < columnCount; ++c) {
            if (request.defenders[c] != d) {
                continue;
            }
            for (std::size_t r = 0; r < rows; ++r) {
                const auto a = static_cast<std::size_t>(request.attackers[r]);
                const detail::Future& conquest = columns[0][slotOf(d)][a];
                if (conquest.failure != detail::ConfigurationTable::noFailure) {
                    configurations.throwFailure(conquest.failure);
                }
                table.winProbability[r][c] = conquest.chance;
                table.holdProbability[r][c] = columns[1][slotOf(d)][a].chance;
            }
        }
    }
    detail::reportProgress(progress, mostDefenders, mostDefenders);
    return table;
}

std::string writeOddsTableText(const OddsTable& table, ChanceStyle style) {
    const std::string corner = "A \\ D";
    std::vector<std::vector<std::string>> cells;
    std::size_t width = std::max(corner.size(), std::to_string(maxArmySize).size());
    for (std::size_t r = 0; r < table.attackers.size(); ++r) {
        std::vector<std::string>& line = cells.emplace_back();
        for (std::size_t c = 0; c < table.defenders.size(); ++c) {
            line.push_back(
                formatChance(table.winProbability[r][c], table.holdProbability[r][c], style));
            width = std::max(width, line.back().size());
        }
    }
    std::string text = "Chance of conquest: attackers (rows) against defenders (columns), "
                       "stopping at ";
    text += std::to_string(table.stopAt);
    text += "\n\n";
    text += rightAligned(corner, width);
    for (const int defenders : table.defenders) {
        text += "  ";
        text += rightAligned(std::to_string(defenders), width);
    }
    text += '\n';
    for (std::size_t r = 0; r < table.attackers.size(); ++r) {
        text += rightAligned(std::to_string(table.attackers[r]), width);
        for (const std::string& cell : cells[r]) {
            text += "  ";
            text += rightAligned(cell, width);
        }
        text += '\n';
    }
    return text;
}

std::string writeOddsTableCsv(const OddsTable& table) {
    std::string text = "attackers\\defenders";
    for (const int defenders : table.defenders) {
        text += ',';
        text += std::to_string(defenders);
    }
    text += '\n';
    for (std::size_t r = 0; r < table.attackers.size(); ++r) {
        text += std::to_string(table.attackers[r]);
        for (const double chance : table.winProbability[r]) {
            text += ',';
            text += writeDouble(chance, 17);
        }
        text += '\n';
    }
    return text;
}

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

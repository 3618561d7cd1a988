/*
 * Reads the attacker and defender troop lists of an odds table from comma-separated whole numbers
 * and ranges, and writes a computed table as aligned text or as CSV. readTableArmies expands each
 * entry in the order given, keeping duplicates, and refuses a list whose total length would pass
 * maxTableArmies. readOddsTableRequest combines both lists with the stop-at value. The text form
 * uses one width for every column so that rows line up.
 */
#include "quarn/odds_table_text.h"

#include "quarn/army_limits.h"
#include "quarn/number_text.h"
#include "text_pieces.h"
#include "whole_number.h"

#include <algorithm>
#include <string>
#include <utility>

namespace quarn {
namespace {

// Only the Attackers field gets attacking wording, and any other field gets the defending wording.
bool attacking(BattleField field) {
    return field == BattleField::Attackers;
}

[[noreturn]] void refuse(BattleField field, Message sentence) {
    throw BattleInputError(field, std::move(sentence));
}

// Each troop count must lie from 1 to maxArmySize. The last message describes what the entry
// should look like.
int readArmy(std::string_view entry, BattleField field) {
    return detail::readWholeNumber(entry, field,
                                   attacking(field) ? Message("attacking troops of the table")
                                                    : Message("defending troops of the table"),
                                   1, maxArmySize,
                                   Message("whole numbers or ranges such as 1..30"));
}

// Text padded on the left to `width`.
std::string rightAligned(const std::string& text, std::size_t width) {
    // Text already at least as wide is returned whole, not cut.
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
    // A blank list is refused before splitting, with a message that shows what to type.
    if (detail::trimmed(text).empty()) {
        refuse(field, attacking(field)
                          ? Message("Enter the attacking troops of the table: whole numbers or "
                                    "ranges such as 1..30 or 1, 2, 5.")
                          : Message("Enter the defending troops of the table: whole numbers or "
                                    "ranges such as 1..30 or 1, 2, 5."));
    }
    for (const std::string_view entry : detail::splitAtCommas(text)) {
        const std::size_t dots = entry.find("..");
        int first = 0;
        int last = 0;
        // For example, "5" gives 5 alone, and "2..4" gives 2, 3 and 4.
        if (dots == std::string_view::npos) {
            first = last = readArmy(entry, field);
        } else {
            first = readArmy(entry.substr(0, dots), field);
            last = readArmy(entry.substr(dots + 2), field);
            // Equal ends are allowed, so "3..3" gives one value.
            if (last < first) {
                refuse(field,
                       (attacking(field) ? Message("The range {range} of the attacking troops runs "
                                                   "backwards; write it from the smaller.")
                                         : Message("The range {range} of the defending troops runs "
                                                   "backwards; write it from the smaller."))
                           .text("range", detail::shownText(detail::trimmed(entry))));
            }
        }
        // Checked before the range is spread out, so that 1..10000 is refused without 10,000
        // values in memory.
        const std::size_t count = armies.size() + static_cast<std::size_t>(last - first) + 1;
        if (count > static_cast<std::size_t>(maxTableArmies)) {
            // orMore is set when this entry adds more than one value. Entries after it are not
            // read, so the total could be larger still.
            const bool orMore = count > armies.size() + 1;
            Message sentence =
                attacking(field)
                    ? (orMore ? Message("The table takes at most {most} attacking troops, not "
                                        "{count} or more.")
                              : Message("The table takes at most {most} attacking troops, not "
                                        "{count}."))
                    : (orMore ? Message("The table takes at most {most} defending troops, not "
                                        "{count} or more.")
                              : Message("The table takes at most {most} defending troops, not "
                                        "{count}."));
            refuse(field, std::move(sentence)
                              .count("most", maxTableArmies)
                              .count("count", static_cast<std::int64_t>(count)));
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

std::string writeOddsTableText(const OddsTable& table, ChanceStyle style) {
    const std::string corner = "A \\ D";
    std::vector<std::vector<std::string>> cells;
    // Columns are at least as wide as the corner label and as the digits of maxArmySize, and the
    // loop widens them to the longest chance cell.
    std::size_t width = std::max(corner.size(), std::to_string(maxArmySize).size());
    for (std::size_t r = 0; r < table.attackers.size(); ++r) {
        // All cells are formatted before any line is written, because the width must be known for
        // the header.
        std::vector<std::string>& line = cells.emplace_back();
        for (std::size_t c = 0; c < table.defenders.size(); ++c) {
            line.push_back(
                formatChance(table.winProbability[r][c], table.holdProbability[r][c], style));
            width = std::max(width, line.back().size());
        }
    }
    std::string text = "Chance of conquest: attackers (rows) against defenders (columns), "
                       "stopping at ";
    // The first line names the stop-at value of the table.
    text += std::to_string(table.stopAt);
    text += "\n\n";
    // The header row holds the corner label and then one column for each defender count.
    text += rightAligned(corner, width);
    for (const int defenders : table.defenders) {
        text += "  ";
        text += rightAligned(std::to_string(defenders), width);
    }
    text += '\n';
    for (std::size_t r = 0; r < table.attackers.size(); ++r) {
        // Each row starts with its attacker count, then holds one cell for each defender column.
        text += rightAligned(std::to_string(table.attackers[r]), width);
        for (const std::string& cell : cells[r]) {
            text += "  ";
            text += rightAligned(cell, width);
        }
        text += '\n';
    }
    return text;
}

// Writes only the win probabilities, one row for each attacker count and one column for each
// defender count. The corner cell reads attackers\defenders.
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
            // Each chance is written by writeDouble with 17 as its second argument.
            text += writeDouble(chance, 17);
        }
        text += '\n';
    }
    return text;
}

} // namespace quarn

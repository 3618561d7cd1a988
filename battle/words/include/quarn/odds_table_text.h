#pragma once

// The odds table in words: its armies read from text, and the table written as text or CSV, for
// every front end.

#include "quarn/battle_question.h"
#include "quarn/chance_text.h"
#include "quarn/odds_table.h"

#include <string>
#include <string_view>
#include <vector>

namespace quarn {

/// Reads the armies of one side of a table, `field` Attackers (the rows) or Defenders (the
/// columns): comma-separated whole numbers or ranges ("1..30", "1,2,5", "1..5,10,20..30"),
/// blanks allowed around each, each value 1..maxArmySize, at most maxTableArmies values in all.
/// Throws BattleInputError for `field` with one sentence saying what is wrong.
std::vector<int> readTableArmies(std::string_view text, BattleField field);

/// Reads the texts of a table: the attacking armies (readTableArmies, BattleField::Attackers),
/// the defending armies (Defenders) and the troops to stop at (readStopAt). Throws the
/// BattleInputError of the first text that is wrong; its what() is the sentence for the user.
OddsTableRequest readOddsTableRequest(std::string_view attackers, std::string_view defenders,
                                      std::string_view stopAt);

/// The table as text: a title line, a blank line, a header row of the defending armies, then
/// one row per attacking army, each chance as `style` writes it (formatChance with the chance of
/// holding as its complement), every column aligned at the right. Never fails but for memory.
std::string writeOddsTableText(const OddsTable& table, ChanceStyle style);

/// The table as CSV: a first row "attackers\defenders,1,2,..." of the defending armies, then one
/// row per attacking army, the chances from 0 to 1 with 17 significant digits (enough to read
/// back the very double). Never fails but for memory.
std::string writeOddsTableCsv(const OddsTable& table);

} // namespace quarn

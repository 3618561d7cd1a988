#pragma once

// Words that every front end shows the same way next to the figures of an answer: the line
// that sums up the dice of a battle, an army of the troops-needed table, and the report of one
// roll line by line.

#include "quarn/battle_settings.h"
#include "quarn/odds_report.h"

#include <optional>
#include <string>

namespace quarn {

/// The dice of `content` in one line: "Dice: 3 attacker dice against 2 defender dice, two
/// troops a roll." ("1 attacker die" for one, "no attacker die" for none). Never fails.
std::string diceLineText(const WindowContent& content);

/// An army of the troops-needed table: "12", or "more than 10000" (the largest army) when no
/// army up to it is enough.
std::string neededArmyText(const std::optional<int>& army);

/// The report of one roll (RunCommand's field) line by line, each line ending with "\n" and
/// without its trailing blanks, as the command line prints it.
std::string rollReportText(const ResultField& field);

} // namespace quarn

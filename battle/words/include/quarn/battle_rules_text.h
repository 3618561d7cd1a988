#pragma once

// The rules of whole battles as a user types them: the troops at stake ("3" for every pair
// compared), who takes ties, and the four figures of balanced battles. The command line, the
// settings files, the window and the page read them here, so that a wrong value gets the same
// sentence everywhere.

#include "quarn/battle_rules.h"

#include <string>
#include <string_view>

namespace quarn {

/// The troops at stake in a roll of a whole battle: "1" or "2" (the calculator's two modes,
/// false) or "3" (every pair compared, true), blanks around allowed. Throws
/// BattleInputError{Troops} otherwise.
bool readEveryPair(std::string_view troops);

/// Who takes ties: "attacker" or "defender", blanks around allowed. Throws
/// BattleInputError{Ties} otherwise.
TieRule readTies(std::string_view text);

/// Whether battles are balanced, as a switch is written in the page's address and its settings:
/// "1" (balanced) or "0" (not), blanks around allowed. Throws BattleInputError{Balanced}
/// otherwise.
bool readBalanced(std::string_view text);

/// The four figures of balanced battles, "cutoff,win power,trim,outcome power" (blanks around
/// each allowed): cutoff and trim at least 0 and below 0.5, both powers above 0 and finite.
/// Throws BattleInputError{Balance} otherwise.
BalanceRule readBalance(std::string_view text);

/// Throws BattleInputError{Balanced} when `rules` balance each battle and the attacker stops
/// above one troop: a balanced battle is fought to the last troop.
void checkBalancedStop(const BattleRules& rules, int stopAt);

/// "attacker" or "defender", as readTies reads it.
std::string tiesText(TieRule ties);

/// The four figures separated by commas, each in the shortest form that reads back as the very
/// figure ("0.05,1.3,0.1,1.8"), as readBalance reads them.
std::string balanceText(const BalanceRule& rule);

} // namespace quarn

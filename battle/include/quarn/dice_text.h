#pragma once

// The dice of a question written as text, the way the command line, the web page's address and
// settings files give them: what is not given keeps the calculator's opening value.

#include "quarn/battle_settings.h"

#include <optional>
#include <string>

namespace quarn {

/// The dice as texts; an absent text keeps the calculator's opening value
/// (defaultWindowContent).
struct DiceOptions {
    /// The dice in use, in slot order, separated by commas. Each entry is one of:
    /// "LOW..HIGH", one die whose texts go into its Low and High boxes as they are, so that they
    /// read exactly as the window reads those boxes ("1.5..6" for a defender, "-2..2"); "NdM",
    /// N dice of 1..M ("3d8"; "d8" is one); "NxLOW..HIGH", N dice of LOW..HIGH ("3x2..7").
    /// An empty text or "none" puts no die in use.
    std::optional<std::string> attacker;
    std::optional<std::string> defender;
    /// "HIGHEST,SECOND" (or just "HIGHEST"): the amounts added to the side's highest and
    /// second-highest die.
    std::optional<std::string> attackerAdd;
    std::optional<std::string> defenderAdd;
    /// "1" or "2": troops at stake in a roll.
    std::optional<std::string> troops;
};

/// The calculator's content for the texts. Throws BattleInputError naming the field when a list
/// is malformed (an entry that is neither LOW..HIGH nor dice such as 3d6, more dice than the
/// side has, more than two amounts) or the troops are neither 1 nor 2.
WindowContent contentFromDiceOptions(const DiceOptions& options);

/// The dice in use of one side of `content` as a DiceOptions list would give them
/// ("1..6,1..6,1..6", "none"), and the amounts ("0,0"), so that a content can be written back
/// as text and read again to the same dice.
std::string attackerDiceText(const WindowContent& content);
std::string defenderDiceText(const WindowContent& content);
std::string attackerAddText(const WindowContent& content);
std::string defenderAddText(const WindowContent& content);

} // namespace quarn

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

/// The calculator's boxes of `content` as dice texts, every one given, such that
/// contentFromDiceOptions gives the same figures for one roll and for every battle: the one way
/// every front end writes the boxes as text. A box's text is kept as typed when it is a plain
/// number; any other text (one with a comma or "..", which the dice texts use as separators,
/// such as "2,5", or with letters, such as "1 extra") is written as the number the window reads
/// from it. Defender die 3, whose Low the window rounds to a whole number, keeps that whole
/// number when it moves to a lower slot (a die out of use before it). Never fails.
DiceOptions diceOptionsOf(const WindowContent& content);

/// The dice in use of one side of `content` as a DiceOptions list would give them, each box's
/// text as it is (diceOptionsOf writes any box so that it reads back)
/// ("1..6,1..6,1..6", "none"), and the amounts ("0,0").
std::string attackerDiceText(const WindowContent& content);
std::string defenderDiceText(const WindowContent& content);
std::string attackerAddText(const WindowContent& content);
std::string defenderAddText(const WindowContent& content);

} // namespace quarn

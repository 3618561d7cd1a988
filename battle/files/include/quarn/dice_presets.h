#pragma once

// House rules in one click: the table behind the window's Presets menu and the command line's
// --preset. Each preset is the standard game with one change; the last three are the online
// edition's augments, two of which change the rules of whole battles (presetRules).

#include "quarn/battle_rules.h"
#include "quarn/battle_settings.h"

#include "quarn/message.h"

#include <array>
#include <string>
#include <string_view>

namespace quarn {

/// One house rule: how many dice each side has in use and their faces (1..faces), the amount
/// added to each side's highest die, the troops at stake in a roll, and the rules of whole
/// battles: every pair compared and who takes ties.
struct DicePreset {
    std::string_view name;  ///< for the command line: "attacker-d8"
    std::string_view title; ///< for a menu: "Eight-sided dice for the attacker"
    int attackerDice = 3;
    int attackerFaces = 6;
    int defenderDice = 2;
    int defenderFaces = 6;
    int attackerAdd = 0; ///< added to the attacker's highest die
    int defenderAdd = 0; ///< added to the defender's highest die
    int troops = 2;
    bool everyPair = false;
    TieRule ties = TieRule::Defender;
};

/// Every preset, in the order of the menu; the first is the standard game.
inline constexpr std::array<DicePreset, 10> dicePresets{{
    {"standard", messageKey("Standard: three dice against two"), 3, 6, 2, 6, 0, 0, 2},
    {"extra-die", messageKey("An extra die for each side: four against three"), 4, 6, 3, 6, 0, 0,
     2},
    {"attacker-d8", messageKey("Eight-sided dice for the attacker"), 3, 8, 2, 6, 0, 0, 2},
    {"both-d8", messageKey("Eight-sided dice for both sides"), 3, 8, 2, 8, 0, 0, 2},
    {"defender-plus-one", messageKey("+1 to the defender's highest die"), 3, 6, 2, 6, 0, 1, 2},
    {"attacker-plus-one", messageKey("+1 to the attacker's highest die"), 3, 6, 2, 6, 1, 0, 2},
    {"one-troop", messageKey("One troop per roll"), 3, 6, 2, 6, 0, 0, 1},
    {"fortified", messageKey("A fortified territory: three defender dice, every pair compared"), 3,
     6, 3, 6, 0, 0, 2, true},
    {"ties-to-attacker", messageKey("Ties to the attacker"), 3, 6, 2, 6, 0, 0, 2, false,
     TieRule::Attacker},
    {"attacker-two-dice", messageKey("An attacker limited to two dice"), 2, 6, 2, 6, 0, 0, 2},
}};

/// The preset named `name` (exactly, case included), or nullptr when none has that name.
const DicePreset* findDicePreset(std::string_view name) noexcept;

/// "There is no preset "x"; the presets are standard, extra-die, ...".
Message unknownPresetMessage(std::string_view name);

/// The names of every preset, separated by ", " (for a message that lists them).
std::string presetNames();

/// Sets the dice of `content` as the preset says: every die's Use, Low and High (the dice out of
/// use get the side's faces too, so that checking one adds a die of the same kind), the four
/// amounts and the troop choice. Never fails.
void applyDicePreset(const DicePreset& preset, WindowContent& content);

/// The rules of whole battles of the preset: every pair compared and the ties as it says, never
/// balanced (balanced battles are a choice of the game, not of a territory).
BattleRules presetRules(const DicePreset& preset) noexcept;

} // namespace quarn

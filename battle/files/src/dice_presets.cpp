/*
 * Looks presets up by their exact name, lists their names, and writes a preset into the window's
 * content by setting each die through the member pointers of the side's die field table, then the
 * four amounts and the troop choice. presetRules copies only the every-pair and tie settings and
 * leaves the rest of BattleRules as constructed.
 */
#include "quarn/dice_presets.h"

#include "quarn/sentence_text.h"
#include "quarn/window_content_fields.h"

#include <cstddef>
#include <string>

namespace quarn {
namespace {

template <std::size_t Dice>
void setDice(WindowContent& content, const std::array<DieFields, Dice>& dice, int inUse,
             int faces) {
    for (std::size_t die = 0; die < Dice; ++die) {
        // Dice past inUse get Use 0: attacker-two-dice marks the third attacker die 0 while still
        // giving it 1..6.
        content.*dice[die].use = static_cast<std::int16_t>(static_cast<int>(die) < inUse ? 1 : 0);
        content.*dice[die].low = std::to_string(1);
        content.*dice[die].high = std::to_string(faces);
    }
}

} // namespace

const DicePreset* findDicePreset(std::string_view name) noexcept {
    for (const DicePreset& preset : dicePresets) {
        if (preset.name == name) {
            return &preset;
        }
    }
    return nullptr;
}

std::string presetNames() {
    std::string names;
    for (const DicePreset& preset : dicePresets) {
        if (!names.empty()) {
            names += ", ";
        }
        names += preset.name;
    }
    return names;
}

void applyDicePreset(const DicePreset& preset, WindowContent& content) {
    setDice(content, attackerDieFields, preset.attackerDice, preset.attackerFaces);
    setDice(content, defenderDieFields, preset.defenderDice, preset.defenderFaces);
    content.*windowContentField("attacker-add-1").text = std::to_string(preset.attackerAdd);
    // Only the first amount of a side is ever set by a preset; the second is reset to 0.
    content.*windowContentField("attacker-add-2").text = std::to_string(0);
    content.*windowContentField("defender-add-1").text = std::to_string(preset.defenderAdd);
    content.*windowContentField("defender-add-2").text = std::to_string(0);
    // A troops value of 1 clears the two-troops option, and 2 sets it.
    content.*windowContentField("two-troops").option = preset.troops == 2;
}

BattleRules presetRules(const DicePreset& preset) noexcept {
    BattleRules rules;
    rules.everyPair = preset.everyPair;
    rules.ties = preset.ties;
    return rules;
}

Message unknownPresetMessage(std::string_view name) {
    return Message("There is no preset \"{name}\"; the presets are {names}.")
        .text("name", shownText(name))
        .text("names", presetNames());
}

} // namespace quarn

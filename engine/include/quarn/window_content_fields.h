#pragma once

// The one list of WindowContent's fields. Everything that goes through the fields one by one
// (gathering the window, reading the settings, the fuzzer's input format, the tests' builders,
// the command line) walks this table, so adding a field to WindowContent means adding its row
// here.

#include "quarn/battle_settings.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>

namespace quarn {

/// What a field holds: a Use box's check state (0 clear, 1 checked, 2 greyed), a box's text,
/// or whether an option button is selected.
enum class FieldKind { CheckState, Text, Option };

/// One field of WindowContent. Exactly one of the three member pointers is set, the one that
/// matches `kind`: `content.*field.text` is the field's text in `content`, and so on.
struct WindowContentField {
    std::string_view name;        ///< in plain words, for command lines and files: "attacker-low-1"
    std::string_view controlName; ///< the window's control, and the member: "txtAttLow1"
    FieldKind kind;
    std::int16_t WindowContent::*checkState = nullptr;
    std::string WindowContent::*text = nullptr;
    bool WindowContent::*option = nullptr;
};

/// A row for a Use box's check state.
constexpr WindowContentField checkStateField(std::string_view name, std::string_view controlName,
                                             std::int16_t WindowContent::*member) noexcept {
    return {name, controlName, FieldKind::CheckState, member, nullptr, nullptr};
}

/// A row for a box's text.
constexpr WindowContentField textField(std::string_view name, std::string_view controlName,
                                       std::string WindowContent::*member) noexcept {
    return {name, controlName, FieldKind::Text, nullptr, member, nullptr};
}

/// A row for an option button's selection.
constexpr WindowContentField optionField(std::string_view name, std::string_view controlName,
                                         bool WindowContent::*member) noexcept {
    return {name, controlName, FieldKind::Option, nullptr, nullptr, member};
}

/// Every field of WindowContent, in the window's order: each attacker die's Use, Low and High,
/// the same for each defender die, the four amounts, then the troop choice. A die's fields are
/// named side-part-die ("defender-high-3"), an amount's side-add-N ("attacker-add-2").
inline constexpr std::array<WindowContentField, 26> windowContentFields{{
    checkStateField("attacker-use-1", "chkAttUse1", &WindowContent::chkAttUse1),
    textField("attacker-low-1", "txtAttLow1", &WindowContent::txtAttLow1),
    textField("attacker-high-1", "txtAttHigh1", &WindowContent::txtAttHigh1),
    checkStateField("attacker-use-2", "chkAttUse2", &WindowContent::chkAttUse2),
    textField("attacker-low-2", "txtAttLow2", &WindowContent::txtAttLow2),
    textField("attacker-high-2", "txtAttHigh2", &WindowContent::txtAttHigh2),
    checkStateField("attacker-use-3", "chkAttUse3", &WindowContent::chkAttUse3),
    textField("attacker-low-3", "txtAttLow3", &WindowContent::txtAttLow3),
    textField("attacker-high-3", "txtAttHigh3", &WindowContent::txtAttHigh3),
    checkStateField("attacker-use-4", "chkAttUse4", &WindowContent::chkAttUse4),
    textField("attacker-low-4", "txtAttLow4", &WindowContent::txtAttLow4),
    textField("attacker-high-4", "txtAttHigh4", &WindowContent::txtAttHigh4),
    checkStateField("defender-use-1", "chkDefUse1", &WindowContent::chkDefUse1),
    textField("defender-low-1", "txtDefLow1", &WindowContent::txtDefLow1),
    textField("defender-high-1", "txtDefHigh1", &WindowContent::txtDefHigh1),
    checkStateField("defender-use-2", "chkDefUse2", &WindowContent::chkDefUse2),
    textField("defender-low-2", "txtDefLow2", &WindowContent::txtDefLow2),
    textField("defender-high-2", "txtDefHigh2", &WindowContent::txtDefHigh2),
    checkStateField("defender-use-3", "chkDefUse3", &WindowContent::chkDefUse3),
    textField("defender-low-3", "txtDefLow3", &WindowContent::txtDefLow3),
    textField("defender-high-3", "txtDefHigh3", &WindowContent::txtDefHigh3),
    textField("attacker-add-1", "txtAttAdd1", &WindowContent::txtAttAdd1),
    textField("attacker-add-2", "txtAttAdd2", &WindowContent::txtAttAdd2),
    textField("defender-add-1", "txtDefAdd1", &WindowContent::txtDefAdd1),
    textField("defender-add-2", "txtDefAdd2", &WindowContent::txtDefAdd2),
    optionField("two-troops", "optTwo", &WindowContent::optTwo),
}};

/// The place in windowContentFields of the row whose name or control name is `name`
/// ("attacker-low-1" or "txtAttLow1"), or windowContentFields.size() when no field has it.
/// Names are compared exactly, case included.
constexpr std::size_t windowContentFieldIndex(std::string_view name) noexcept {
    std::size_t index = 0;
    while (index < windowContentFields.size() && windowContentFields[index].name != name &&
           windowContentFields[index].controlName != name) {
        ++index;
    }
    return index;
}

/// The row whose name or control name is `name` (see windowContentFieldIndex), or nullptr when
/// no field has it.
constexpr const WindowContentField* findWindowContentField(std::string_view name) noexcept {
    const std::size_t index = windowContentFieldIndex(name);
    return index < windowContentFields.size() ? &windowContentFields[index] : nullptr;
}

/// The row named `name` (see windowContentFieldIndex). Throws std::invalid_argument when no
/// field has that name; in a constant expression an unknown name stops the build instead.
constexpr const WindowContentField& windowContentField(std::string_view name) {
    const std::size_t index = windowContentFieldIndex(name);
    if (index >= windowContentFields.size()) {
        throw std::invalid_argument("no field of WindowContent has that name");
    }
    return windowContentFields[index];
}

/// The fields of one die: its Use box's check state, its Low and its High.
struct DieFields {
    std::int16_t WindowContent::*use = nullptr;
    std::string WindowContent::*low = nullptr;
    std::string WindowContent::*high = nullptr;
};

namespace detail {

// The row named side-part-die ("attacker-low-1"), `die` counted from 0.
constexpr const WindowContentField& dieField(std::string_view side, std::string_view part,
                                             std::size_t die) {
    const char digit = static_cast<char>('1' + die);
    for (const WindowContentField& field : windowContentFields) {
        const std::string_view name = field.name;
        if (name.size() == side.size() + part.size() + 3 && name.starts_with(side) &&
            name[side.size()] == '-' && name.substr(side.size() + 1, part.size()) == part &&
            name[side.size() + part.size() + 1] == '-' && name.back() == digit) {
            return field;
        }
    }
    throw std::invalid_argument("a die without its fields"); // stops the build
}

template <std::size_t Dice> constexpr std::array<DieFields, Dice> dieFields(std::string_view side) {
    std::array<DieFields, Dice> dice{};
    for (std::size_t die = 0; die < Dice; ++die) {
        dice[die] = {dieField(side, "use", die).checkState, dieField(side, "low", die).text,
                     dieField(side, "high", die).text};
    }
    return dice;
}

} // namespace detail

/// The fields of attacker dice 1 to 4, taken from windowContentFields: attackerDieFields[0]
/// is die 1.
inline constexpr auto attackerDieFields =
    detail::dieFields<std::tuple_size_v<decltype(BattleSettings::attackerDice)>>("attacker");

/// The fields of defender dice 1 to 3, taken from windowContentFields.
inline constexpr auto defenderDieFields =
    detail::dieFields<std::tuple_size_v<decltype(BattleSettings::defenderDice)>>("defender");

} // namespace quarn

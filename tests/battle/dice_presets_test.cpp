#include "battle_test_support.h"

#include <quarn/battle_dice.h>
#include <quarn/dice_presets.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <string>

namespace quarn {
namespace {

// What each preset must come to, written out apart from the table: the faces of every die in
// use and the amounts added to each side's highest.
struct PresetCase {
    const char* name;
    std::vector<double> attackerHighs; // one per die in use, every Low 1
    std::vector<int> defenderHighs;
    double attackerAdd;
    double defenderAdd;
    TroopMode troops;
};
void PrintTo(const PresetCase& row, std::ostream* out) {
    *out << row.name;
}

const PresetCase presetCases[] = {
    {"standard", {6, 6, 6}, {6, 6}, 0, 0, TroopMode::TwoTroops},
    {"extra-die", {6, 6, 6, 6}, {6, 6, 6}, 0, 0, TroopMode::TwoTroops},
    {"attacker-d8", {8, 8, 8}, {6, 6}, 0, 0, TroopMode::TwoTroops},
    {"both-d8", {8, 8, 8}, {8, 8}, 0, 0, TroopMode::TwoTroops},
    {"defender-plus-one", {6, 6, 6}, {6, 6}, 0, 1, TroopMode::TwoTroops},
    {"attacker-plus-one", {6, 6, 6}, {6, 6}, 1, 0, TroopMode::TwoTroops},
    {"one-troop", {6, 6, 6}, {6, 6}, 0, 0, TroopMode::OneTroop},
};

// A content far from every preset: other dice in use, odd ranges, amounts, one troop.
WindowContent scrambled() {
    WindowContent content = defaultWindowContent();
    test::setUse(content, "attacker-use-1", false);
    test::setUse(content, "attacker-use-4", true);
    test::setUse(content, "defender-use-3", true);
    test::setText(content, "attacker-low-2", "3");
    test::setText(content, "attacker-high-4", "20");
    test::setText(content, "defender-low-1", "1.5");
    test::setText(content, "defender-high-3", "12");
    test::setText(content, "attacker-add-2", "4");
    test::setText(content, "defender-add-1", "-2");
    test::setText(content, "defender-add-2", "7");
    content.optTwo = false;
    return content;
}

class DicePresets : public ::testing::TestWithParam<PresetCase> {};

TEST_P(DicePresets, SetEveryDieAmountAndTroopChoice) {
    const PresetCase& row = GetParam();
    const DicePreset* preset = findDicePreset(row.name);
    ASSERT_NE(preset, nullptr);
    for (WindowContent content : {defaultWindowContent(), scrambled()}) {
        applyDicePreset(*preset, content);
        const BattleSettings settings = readBattleSettings(content);
        const BattleDice dice(content);
        ASSERT_EQ(dice.attackerDiceInUse(), static_cast<int>(row.attackerHighs.size()));
        ASSERT_EQ(dice.defenderDiceInUse(), static_cast<int>(row.defenderHighs.size()));
        for (std::size_t die = 0; die < settings.attackerDice.size(); ++die) {
            const bool inUse = die < row.attackerHighs.size();
            EXPECT_EQ(settings.attackerDice[die].low, inUse ? 1.0 : 0.0) << "attacker die " << die;
            EXPECT_EQ(settings.attackerDice[die].high, inUse ? row.attackerHighs[die] : 0.0)
                << "attacker die " << die;
        }
        for (std::size_t die = 0; die < settings.defenderDice.size(); ++die) {
            const bool inUse = die < row.defenderHighs.size();
            EXPECT_EQ(settings.defenderDice[die].low, inUse ? 1.0 : 0.0) << "defender die " << die;
            EXPECT_EQ(settings.defenderDice[die].high, inUse ? row.defenderHighs[die] : 0)
                << "defender die " << die;
        }
        EXPECT_EQ(settings.attackerAdd1, row.attackerAdd);
        EXPECT_EQ(settings.attackerAdd2, 0.0);
        EXPECT_EQ(settings.defenderAdd1, row.defenderAdd);
        EXPECT_EQ(settings.defenderAdd2, 0.0);
        EXPECT_EQ(settings.troopMode, row.troops);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, DicePresets, ::testing::ValuesIn(presetCases), [](const auto& row) {
    std::string name = row.param.name;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
});

TEST(DicePresets, EachHasItsOwnNameTitleAndCase) {
    std::set<std::string_view> names;
    std::set<std::string_view> titles;
    for (const DicePreset& preset : dicePresets) {
        names.insert(preset.name);
        titles.insert(preset.title);
    }
    EXPECT_EQ(names.size(), dicePresets.size());
    EXPECT_EQ(titles.size(), dicePresets.size());
    for (const DicePreset& preset : dicePresets) {
        EXPECT_TRUE(std::any_of(std::begin(presetCases), std::end(presetCases),
                                [&](const PresetCase& row) { return row.name == preset.name; }))
            << "no case says what " << preset.name << " comes to";
    }
    EXPECT_EQ(dicePresets.front().name, "standard");
}

TEST(DicePresets, StandardIsTheOpeningDiceAndUnknownNamesAreNone) {
    WindowContent content = scrambled();
    applyDicePreset(*findDicePreset("standard"), content);
    EXPECT_EQ(content, defaultWindowContent());
    EXPECT_EQ(findDicePreset("Standard"), nullptr);
    EXPECT_EQ(findDicePreset(""), nullptr);
    EXPECT_EQ(presetNames(), "standard, extra-die, attacker-d8, both-d8, defender-plus-one, "
                             "attacker-plus-one, one-troop");
}

TEST(DicePresets, ADieCheckedAfterwardsIsOfTheSameKind) {
    WindowContent content = scrambled();
    applyDicePreset(*findDicePreset("both-d8"), content);
    test::setUse(content, "attacker-use-4", true);
    test::setUse(content, "defender-use-3", true);
    const BattleSettings settings = readBattleSettings(content);
    EXPECT_EQ(settings.attackerDice[3].high, 8.0);
    EXPECT_EQ(settings.defenderDice[2].high, 8);
}

} // namespace
} // namespace quarn

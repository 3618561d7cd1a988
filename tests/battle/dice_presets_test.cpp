#include "battle_test_support.h"

#include <quarn/battle_dice.h>
#include <quarn/dice_presets.h>
#include <quarn/odds_report.h>
#include <quarn/outcome_counting.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <string>

namespace quarn {
namespace {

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

double attackerShare(const BattleSettings& settings) {
    return summarizeOdds(tallyRolls(settings), settings.troopMode).attackerShare;
}

// A preset sets the whole of the dice, whatever was there before, and each house rule plays
// differently from the standard game.
TEST(DicePresets, SetTheWholeDiceWhateverWasThere) {
    WindowContent standard = defaultWindowContent();
    applyDicePreset(dicePresets.front(), standard);
    const BattleSettings standardSettings = readBattleSettings(standard);
    for (const DicePreset& preset : dicePresets) {
        WindowContent opening = defaultWindowContent();
        WindowContent changed = scrambled();
        applyDicePreset(preset, opening);
        applyDicePreset(preset, changed);
        EXPECT_EQ(changed, opening) << preset.name;
        const BattleSettings settings = readBattleSettings(changed);
        const BattleDice dice(changed);
        EXPECT_EQ(dice.attackerDiceInUse(), preset.attackerDice) << preset.name;
        EXPECT_EQ(dice.defenderDiceInUse(), preset.defenderDice) << preset.name;
        EXPECT_EQ(settings.troopMode == TroopMode::TwoTroops, preset.troops == 2) << preset.name;
        if (preset.name != dicePresets.front().name) {
            EXPECT_NE(attackerShare(settings), attackerShare(standardSettings))
                << preset.name << " plays as the standard game";
        }
    }
}

TEST(DicePresets, EachHasItsOwnNameAndTitle) {
    std::set<std::string_view> names;
    std::set<std::string_view> titles;
    for (const DicePreset& preset : dicePresets) {
        names.insert(preset.name);
        titles.insert(preset.title);
    }
    EXPECT_EQ(names.size(), dicePresets.size());
    EXPECT_EQ(titles.size(), dicePresets.size());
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

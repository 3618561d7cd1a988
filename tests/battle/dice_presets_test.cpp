/*
 * Tests the named dice presets. Applying a preset must replace the whole dice content, whatever
 * was there before. Preset names and titles must be unique, lookup is by exact name, and each
 * house rule must change a whole battle's chances. scrambled() gives a content far from every
 * preset, so any field a preset leaves alone shows up as a difference. conquestChance fights a
 * fixed battle under a preset's dice and rules.
 */
#include "battle_test_support.h"

#include <quarn/battle_dice.h>
#include <quarn/battle_odds.h>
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
    // Die 1 is cleared and dice 4 and 3 are checked, while ranges and amounts get odd values such
    // as 1.5, 20 and -2, so a preset must reset Use boxes as well as figures.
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

// The conquest chance of 10 against 10 under the preset's dice and rules.
double conquestChance(const WindowContent& dice, const DicePreset& preset) {
    // The request is 10 attackers against one territory of 10 defenders, stopping at 1.
    // presetRules supplies the house rules that the dice content alone does not hold.
    return fightBattle(BattleDice(dice, presetRules(preset)), {10, {10}, 1}).winProbability;
}

// A preset sets the whole of the dice, whatever was there before, and each house rule plays
// differently from the standard game in a whole battle.
TEST(DicePresets, SetTheWholeDiceWhateverWasThere) {
    WindowContent standard = defaultWindowContent();
    applyDicePreset(dicePresets.front(), standard);
    // The standard preset's chance is the baseline that every other preset must differ from.
    const double standardChance = conquestChance(standard, dicePresets.front());
    for (const DicePreset& preset : dicePresets) {
        WindowContent opening = defaultWindowContent();
        WindowContent changed = scrambled();
        applyDicePreset(preset, opening);
        applyDicePreset(preset, changed);
        // A preset applied to the opening content and to the scrambled one must give equal
        // contents, which shows that nothing from before survives.
        EXPECT_EQ(changed, opening) << preset.name;
        const BattleSettings settings = readBattleSettings(changed);
        const BattleDice dice(changed);
        EXPECT_EQ(dice.attackerDiceInUse(), preset.attackerDice) << preset.name;
        EXPECT_EQ(dice.defenderDiceInUse(), preset.defenderDice) << preset.name;
        EXPECT_EQ(settings.troopMode == TroopMode::TwoTroops, preset.troops == 2) << preset.name;
        // The front preset is the standard one and would equal the baseline. The comparison is
        // exact, so a house rule whose chance matched the standard's to the last bit would fail
        // here.
        if (preset.name != dicePresets.front().name) {
            EXPECT_NE(conquestChance(changed, preset), standardChance)
                << preset.name << " plays as the standard game";
        }
    }
}

TEST(DicePresets, EachHasItsOwnNameAndTitle) {
    // The sets drop repeats, so their sizes equal the preset count only if no name or title is
    // shared.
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
    // Lookup is case-sensitive, and an empty name finds no preset.
    EXPECT_EQ(findDicePreset("Standard"), nullptr);
    EXPECT_EQ(findDicePreset(""), nullptr);
    EXPECT_EQ(presetNames(), "standard, extra-die, attacker-d8, both-d8, defender-plus-one, "
                             "attacker-plus-one, one-troop, fortified, ties-to-attacker, "
                             "attacker-two-dice");
}

TEST(DicePresets, ADieCheckedAfterwardsIsOfTheSameKind) {
    WindowContent content = scrambled();
    applyDicePreset(*findDicePreset("both-d8"), content);
    test::setUse(content, "attacker-use-4", true);
    test::setUse(content, "defender-use-3", true);
    const BattleSettings settings = readBattleSettings(content);
    // attackerDice[3] is die 4 and defenderDice[2] is die 3 (zero-based). Both were unused under
    // both-d8, so the preset must also set the range of dice left unchecked.
    EXPECT_EQ(settings.attackerDice[3].high, 8.0);
    EXPECT_EQ(settings.defenderDice[2].high, 8);
}

// The online edition's augments: a fortified territory compares every pair of three defender
// dice (its published figure), ties go to the attacker (its published figure), and an attacker
// limited to two dice throws two.
TEST(DicePresets, TheOnlineEditionsAugmentsGiveItsFigures) {
    WindowContent fortified = scrambled();
    const DicePreset& fortifiedPreset = *findDicePreset("fortified");
    applyDicePreset(fortifiedPreset, fortified);
    // This is 31 attackers against 15 defenders, and index 19 is the chance of conquering with 19
    // attackers left.
    EXPECT_NEAR(fightBattle(BattleDice(fortified, presetRules(fortifiedPreset)), {31, {15}, 1})
                    .attackerRemainingWhenConquered[19],
                0.0222128001707278, 1e-15);
    WindowContent ties = scrambled();
    const DicePreset& tiesPreset = *findDicePreset("ties-to-attacker");
    applyDicePreset(tiesPreset, ties);
    EXPECT_NEAR(
        fightBattle(BattleDice(ties, presetRules(tiesPreset)), {301, {800}, 1}).winProbability,
        0.88973326, 5e-9);
    // The attacker-two-dice preset differs from the standard one only in its dice, so its rules
    // are the defaults.
    EXPECT_EQ(presetRules(*findDicePreset("attacker-two-dice")), BattleRules{});
    EXPECT_EQ(presetRules(dicePresets.front()), BattleRules{});
}

} // namespace
} // namespace quarn

/*
 * Tests how window content becomes roll chances. contentWithDiceThrown keeps only as many dice in
 * use as are thrown, and rollChances turns a content into probabilities for one or two troops at
 * stake. BattleDice counts the dice in use, limits the dice thrown by troops, and holds the
 * chances for each pair of dice counts. Rows with a die each side check odds counted face by face,
 * and other rows check the failure kind each bad die gives.
 */
#include "battle_test_support.h"

#include <quarn/battle_dice.h>
#include <quarn/battle_failure.h>
#include <quarn/roll_chances.h>

#include <gtest/gtest.h>

namespace quarn {
namespace {

using test::setText;
using test::setUse;

TEST(ContentWithDiceThrown, KeepsTheFirstDiceInUseInSlotOrder) {
    WindowContent content = defaultWindowContent();
    setUse(content, "attacker-use-2", false);
    setUse(content, "attacker-use-4", true); // in use: dice 1, 3 and 4
    // The thrown dice are taken from the dice in use in slot order, so 2 attacker dice keep slots
    // 1 and 3 and drop 4. Asking for 4 when only 3 are in use throws.
    const WindowContent thrown = contentWithDiceThrown(content, 2, 1);
    EXPECT_EQ(thrown.chkAttUse1, 1);
    EXPECT_EQ(thrown.chkAttUse2, 0);
    EXPECT_EQ(thrown.chkAttUse3, 1);
    EXPECT_EQ(thrown.chkAttUse4, 0);
    EXPECT_EQ(thrown.chkDefUse1, 1);
    EXPECT_EQ(thrown.chkDefUse2, 0);
    EXPECT_FALSE(thrown.optTwo); // the defender throws one die: one troop at stake
    EXPECT_TRUE(contentWithDiceThrown(content, 2, 2).optTwo);
    EXPECT_THROW(contentWithDiceThrown(content, 4, 1), BattleFailure);
}

// Chances that can be checked by hand, on one die of 1..6 each side unless changed.
struct HandChance {
    const char* name;
    std::function<void(WindowContent&)> change;
    // The expected chance that the attacker wins. With one troop at stake the defender's chance is
    // the rest of 1.
    double attackerWins;
};
// Lets gtest name each row by its name instead of printing the struct's bytes.
void PrintTo(const HandChance& row, std::ostream* out) {
    *out << row.name;
}

class RollChancesByHand : public ::testing::TestWithParam<HandChance> {};

TEST_P(RollChancesByHand, MatchesTheCountOfFaces) {
    WindowContent content = defaultWindowContent();
    test::oneDieEach(content);
    GetParam().change(content);
    // One die each side always puts one troop at stake, and the two chances must share all of 1.
    const RollChances chances = rollChances(content);
    EXPECT_EQ(chances.troopMode, TroopMode::OneTroop);
    EXPECT_DOUBLE_EQ(chances.attackerWins, GetParam().attackerWins);
    EXPECT_DOUBLE_EQ(chances.attackerWins + chances.defenderWins, 1.0);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, RollChancesByHand,
    ::testing::Values(
        HandChance{"plain_die_against_die", [](WindowContent&) {}, 15.0 / 36.0},
        // +1 on the attacker's highest: it wins whenever its face is at least the defender's.
        HandChance{"attacker_amount_one",
                   [](WindowContent& c) { setText(c, "attacker-add-1", "1"); }, 21.0 / 36.0},
        // Faces 1.5, 2.5, ..., 5.5 round to the even 2, 2, 4, 4, 6: (2/5)(4/6) + (2/5)(2/6).
        HandChance{"fractional_defender_low",
                   [](WindowContent& c) { setText(c, "defender-low-1", "1.5"); }, 0.4},
        // Faces of 0 or below never count: the attacker's 0 to 2 ranks as 0, 1, 2.
        HandChance{"negative_attacker_faces",
                   [](WindowContent& c) {
                       // Faces -2..2 rank as 0, 0, 0, 1, 2, and the attacker wins only with its 2
                       // against the defender's 1: (1/5)(1/6) = 1/30.
                       setText(c, "attacker-low-1", "-2");
                       setText(c, "attacker-high-1", "2");
                   },
                   1.0 / 30.0}),
    test::RowName{});

TEST(RollChances, TwoAgainstTwoDiceSplitTheClassicWay) {
    WindowContent content = defaultWindowContent();
    // Two dice against two make 6^4 = 1296 rolls, and 295 + 420 + 581 is all 1296.
    const OddsTally tally = tallyWithDiceThrown(content, 2, 2);
    EXPECT_EQ(tally.attackerTakesTwo, 295u);
    EXPECT_EQ(tally.splits, 420u);
    EXPECT_EQ(tally.defenderTakesTwo, 581u);
    const RollChances chances = rollChances(contentWithDiceThrown(content, 2, 2));
    EXPECT_EQ(chances.troopMode, TroopMode::TwoTroops);
    EXPECT_DOUBLE_EQ(chances.attackerTakesTwo, 295.0 / 1296.0);
    EXPECT_DOUBLE_EQ(chances.splits, 420.0 / 1296.0);
    EXPECT_DOUBLE_EQ(chances.defenderTakesTwo, 581.0 / 1296.0);
}

TEST(RollChances, OneTroopCountsPastTheOneRollLimit) {
    // 100^7 rolls: far more than 2^31 defender wins, which only the one-roll report refuses.
    WindowContent content = defaultWindowContent();
    // Turning optTwo off puts one troop at stake, the case that is counted past the limit.
    content.optTwo = false;
    for (const char* die :
         {"attacker-high-1", "attacker-high-2", "attacker-high-3", "attacker-high-4",
          "defender-high-1", "defender-high-2", "defender-high-3"}) {
        setText(content, die, "100");
    }
    // With these two boxes on, 4 attacker and 3 defender dice of 1..100 are in use, giving 100^7
    // rolls.
    setUse(content, "attacker-use-4", true);
    setUse(content, "defender-use-3", true);
    const RollChances chances = rollChances(content);
    // A real share for the defender, and a sum of 1, show the large counts came through whole.
    EXPECT_GT(chances.defenderWins, 0.3);
    EXPECT_DOUBLE_EQ(chances.attackerWins + chances.defenderWins, 1.0);
}

struct FailingDice {
    const char* name;
    std::function<void(WindowContent&)> change;
    BattleFailureKind kind;
};
void PrintTo(const FailingDice& row, std::ostream* out) {
    *out << row.name;
}

class RollChancesFailure : public ::testing::TestWithParam<FailingDice> {};

// FAIL runs only when no BattleFailure is thrown; a thrown failure must carry the row's kind and a
// message.
TEST_P(RollChancesFailure, ThrowsItsKind) {
    WindowContent content = defaultWindowContent();
    GetParam().change(content);
    try {
        (void)rollChances(content);
        FAIL() << "no failure";
    } catch (const BattleFailure& failure) {
        EXPECT_EQ(failure.kind(), GetParam().kind);
        EXPECT_FALSE(failure.message().empty());
    }
}

// Rows: a low of 7 above the high of 6, or 6.5 above 6, leaves no face and gives NoRoll. A high of
// 40000 does not fit in 16 bits and gives Overflow.
INSTANTIATE_TEST_SUITE_P(
    Rows, RollChancesFailure,
    ::testing::Values(FailingDice{"attacker_low_above_high",
                                  [](WindowContent& c) { setText(c, "attacker-low-2", "7"); },
                                  BattleFailureKind::NoRoll},
                      FailingDice{"defender_low_above_high",
                                  [](WindowContent& c) { setText(c, "defender-low-1", "6.5"); },
                                  BattleFailureKind::NoRoll},
                      FailingDice{"defender_high_beyond_16_bits",
                                  [](WindowContent& c) { setText(c, "defender-high-1", "40000"); },
                                  BattleFailureKind::Overflow}),
    test::RowName{});

// Default content has 3 attacker and 2 defender dice in use. The attacker throws at most its
// troops minus one: 10 troops throw 3, 3 throw 2, 1 throws 0.
TEST(BattleDice, CountsAndKeepsEachConfigurationOnce) {
    const BattleDice dice(defaultWindowContent());
    EXPECT_EQ(dice.attackerDiceInUse(), 3);
    EXPECT_EQ(dice.defenderDiceInUse(), 2);
    EXPECT_EQ(dice.attackerDiceThrown(10), 3);
    EXPECT_EQ(dice.attackerDiceThrown(3), 2);
    EXPECT_EQ(dice.attackerDiceThrown(1), 0);
    EXPECT_EQ(dice.defenderDiceThrown(1), 1);
    const RollChances& first = dice.chances(2, 2);
    // A second call for the same counts returns the same object, so chances are kept once per
    // configuration.
    EXPECT_EQ(&dice.chances(2, 2), &first);
    EXPECT_EQ(first, rollChances(contentWithDiceThrown(defaultWindowContent(), 2, 2)));
    EXPECT_THROW(dice.chances(4, 1), BattleFailure);
}

} // namespace
} // namespace quarn

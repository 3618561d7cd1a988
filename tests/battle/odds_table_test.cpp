/*
 * Tests odds tables. Every cell of computeOddsTable must match a separate fightBattle, over each
 * pairing of a dice variant with a table shape. Other tests cover a holding chance far below what
 * 1 minus a double can show, a die without faces reached by only some cells, progress and
 * cancellation, and limits on requests. The TableArmies rows test how a list of numbers and ranges
 * is read, or refused with a sentence naming the defending troops.
 */
#include "battle_test_support.h"

#include <quarn/battle_failure.h>
#include <quarn/battle_odds.h>
#include <quarn/battle_question.h>
#include <quarn/odds_table_text.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quarn {
namespace {

using test::setText;
using test::setUse;
using test::Variant;

// Each variant changes the opening content through test::contentOf, and the variants are crossed
// with every shape.
const Variant tableVariants[] = {
    {"opening_dice", [](WindowContent&) {}},
    {"one_troop", [](WindowContent& c) { c.optTwo = false; }},
    {"eight_sided_attacker",
     [](WindowContent& c) {
         // The attacker's first three dice become 1..8.
         for (const char* die : {"attacker-high-1", "attacker-high-2", "attacker-high-3"}) {
             setText(c, die, "8");
         }
     }},
    {"defender_amount", [](WindowContent& c) { setText(c, "defender-add-1", "1"); }},
    {"four_against_three",
     [](WindowContent& c) {
         setUse(c, "attacker-use-4", true);
         setUse(c, "defender-use-3", true);
     }},
    {"one_die_each", test::oneDieEach},
    // The attacker's highest is always 7: no army of the defender holds once the attack starts.
    {"attacker_always_wins",
     [](WindowContent& c) {
         setText(c, "attacker-low-1", "6");
         setText(c, "attacker-add-1", "1");
     }},
};

struct TableShape {
    const char* name;
    std::vector<int> attackers;
    std::vector<int> defenders;
    int stopAt;
};

// The shapes keep unsorted and repeated armies (17 twice), so the table must keep the rows and
// columns in the order given, duplicates included. The last shape stops at 3.
const TableShape tableShapes[] = {
    {"small_square", {1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 3, 4, 5, 6}, 1},
    {"gaps_and_repeats", {30, 2, 17, 17, 9}, {12, 1, 7}, 1},
    {"stop_at_three", {1, 3, 4, 6, 10, 20}, {1, 2, 5, 9}, 3},
};

// Combine crosses the 7 variants with the 3 shapes, giving 21 tests.
class OddsTables : public ::testing::TestWithParam<std::tuple<Variant, TableShape>> {};

TEST_P(OddsTables, EveryCellIsItsOwnBattle) {
    const auto& [variant, shape] = GetParam();
    const BattleDice dice(test::contentOf(variant));
    const OddsTable table =
        computeOddsTable(dice, {shape.attackers, shape.defenders, shape.stopAt});
    // ASSERT stops the test before the loops below index past a table of the wrong size.
    ASSERT_EQ(table.attackers, shape.attackers);
    ASSERT_EQ(table.defenders, shape.defenders);
    ASSERT_EQ(table.winProbability.size(), shape.attackers.size());
    for (std::size_t r = 0; r < shape.attackers.size(); ++r) {
        ASSERT_EQ(table.winProbability[r].size(), shape.defenders.size());
        for (std::size_t c = 0; c < shape.defenders.size(); ++c) {
            const BattleResult battle =
                fightBattle(dice, {shape.attackers[r], {shape.defenders[c]}, shape.stopAt});
            EXPECT_NEAR(table.winProbability[r][c], battle.winProbability, 1e-13)
                << shape.attackers[r] << " against " << shape.defenders[c];
            // Both chances are compared with fightBattle's win chance.
            EXPECT_NEAR(table.holdProbability[r][c], 1.0 - battle.winProbability, 1e-13)
                << shape.attackers[r] << " against " << shape.defenders[c];
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, OddsTables,
                         ::testing::Combine(::testing::ValuesIn(tableVariants),
                                            ::testing::ValuesIn(tableShapes)),
                         [](const auto& row) {
                             // Test names join variant and shape, for example
                             // opening_dice_small_square.
                             return std::string(std::get<0>(row.param).name) + "_" +
                                    std::get<1>(row.param).name;
                         });

TEST(OddsTable, KeepsTheDigitsOfAChanceCloseToOne) {
    // 200 against 2: the defender's chance is far below what 1 minus a double can show.
    const BattleDice dice(defaultWindowContent());
    const OddsTable table = computeOddsTable(dice, {{200}, {2}, 1});
    const BattleResult battle = fightBattle(dice, {200, {2}, 1});
    // In a double the win chance rounds to exactly 1.0, so the hold chance must be kept on its
    // own, positive and below 1e-20.
    EXPECT_EQ(table.winProbability[0][0], 1.0);
    EXPECT_GT(table.holdProbability[0][0], 0.0);
    EXPECT_LT(table.holdProbability[0][0], 1e-20);
    // The defender holds only if it wins every roll until 1 attacker is left.
    EXPECT_NEAR(table.holdProbability[0][0],
                battle.defenderRemaining[2] + battle.defenderRemaining[1], 1e-30);
}

TEST(OddsTable, FailsOnlyWhenACellReachesADieWithoutFaces) {
    WindowContent content = defaultWindowContent();
    setText(content, "attacker-low-3", "7"); // die 3 has no face: thrown from four attackers on
    const BattleDice dice(content);
    // No cell of 2 or 3 attackers throws die 3, so the die without faces causes no failure here.
    EXPECT_NO_THROW(computeOddsTable(dice, {{2, 3}, {1, 5}, 1}));
    try {
        // Only the row of 4 attackers reaches die 3, and that row alone turns the table into a
        // NoRoll failure.
        computeOddsTable(dice, {{2, 3, 4}, {1, 5}, 1});
        FAIL() << "four attackers throw the die without faces";
    } catch (const BattleFailure& failure) {
        EXPECT_EQ(failure.kind(), BattleFailureKind::NoRoll);
    }
}

TEST(OddsTable, StopsWhenCancelledAndReportsProgress) {
    const BattleDice dice(defaultWindowContent());
    RunProgress progress;
    // The progress pointer can be passed or left out. After a complete run, fractionDone is
    // exactly 1.0.
    computeOddsTable(dice, {{5, 50}, {40}, 1}, &progress);
    EXPECT_EQ(progress.fractionDone(), 1.0);
    RunProgress cancelled;
    // With the cancel requested before the start, the call throws RunCancelled instead of
    // returning a table.
    cancelled.requestCancel();
    EXPECT_THROW(computeOddsTable(dice, {{5, 50}, {40}, 1}, &cancelled), RunCancelled);
}

// Each row reads one text as defending troops. An empty `armies` means the text must be refused,
// and `message` need only appear somewhere in the refusal.
struct ArmiesText {
    const char* name;
    const char* text;
    std::vector<int> armies; // empty: refused
    const char* message;     // part of the refusal
};
void PrintTo(const ArmiesText& row, std::ostream* out) {
    *out << row.name;
}

class TableArmies : public ::testing::TestWithParam<ArmiesText> {};

TEST_P(TableArmies, ReadAsListsAndRanges) {
    const ArmiesText& row = GetParam();
    if (!row.armies.empty()) {
        // The field is passed in, and a refusal reports that same field.
        EXPECT_EQ(readTableArmies(row.text, BattleField::Defenders), row.armies);
        return;
    }
    try {
        readTableArmies(row.text, BattleField::Defenders);
        FAIL() << "read \"" << row.text << "\"";
    } catch (const BattleInputError& error) {
        EXPECT_EQ(error.field(), BattleField::Defenders);
        // Every refusal must contain the row's part, name the defending troops and end with a
        // period.
        EXPECT_NE(error.message().find(row.message), std::string::npos) << error.message();
        EXPECT_NE(error.message().find("defending troops"), std::string::npos) << error.message();
        EXPECT_EQ(error.message().back(), '.');
    }
}

// Returns first..last inclusive, or an empty list when first > last.
std::vector<int> count(int first, int last) {
    std::vector<int> values;
    for (int value = first; value <= last; ++value) {
        values.push_back(value);
    }
    return values;
}

// `first` is taken by value, so the caller's list is not changed.
std::vector<int> join(std::vector<int> first, const std::vector<int>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// The limit of 200 values counts every entry together: "1..150,200..250" gives 201 values and is
// refused. Order and repeats are kept, as in 3, 7, 8, 9, 1. A control character is shown escaped,
// and a huge number is shortened in the refusal.
INSTANTIATE_TEST_SUITE_P(
    Rows, TableArmies,
    ::testing::Values(
        ArmiesText{"range", "1..5", {1, 2, 3, 4, 5}, ""},
        ArmiesText{"list", "1,2,5", {1, 2, 5}, ""},
        ArmiesText{"mixed_with_blanks", " 3 , 7..9,1 ", {3, 7, 8, 9, 1}, ""},
        ArmiesText{"one_value_range", "4..4", {4}, ""},
        ArmiesText{"largest_armies", "9801..10000", count(9801, 10000), ""},
        ArmiesText{"two_hundred_values", "1..100,201..300", join(count(1, 100), count(201, 300)),
                   ""},
        ArmiesText{"too_many_values", "1..201", {}, "at most 200 defending troops"},
        ArmiesText{"too_many_in_a_huge_range", "1..10000", {}, "at most 200 defending troops"},
        ArmiesText{
            "too_many_across_entries", "1..150,200..250", {}, "at most 200 defending troops"},
        ArmiesText{"backwards_range", "30..1", {}, "runs backwards"},
        ArmiesText{"zero", "0..5", {}, "from 1 to 10000, not"},
        ArmiesText{"above_the_largest_army", "10001", {}, "from 1 to 10000, not"},
        ArmiesText{"empty", " ", {}, "Enter the defending troops"},
        ArmiesText{"empty_entry", "1,,3", {}, "whole numbers or ranges"},
        ArmiesText{"fraction", "2.5", {}, "whole numbers or ranges"},
        ArmiesText{"escape_quoted", "1,\x1b[31m", {}, "not \"\\x1B[31m\"."},
        ArmiesText{"open_range", "5..", {}, "whole numbers or ranges"},
        ArmiesText{"huge_number", "99999999999999999999", {}, "not 999999999999..."},
        ArmiesText{"negative", "-3", {}, "whole numbers or ranges"}),
    test::RowName{});

TEST(OddsTable, ReadsTheTextsOfARequestInOrder) {
    // The texts are given in the order attackers, defenders, stop.
    const OddsTableRequest request = readOddsTableRequest("1..3", " 5, 7", "2");
    EXPECT_EQ(request.attackers, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(request.defenders, (std::vector<int>{5, 7}));
    EXPECT_EQ(request.stopAt, 2);
    const auto fieldOf = [](const char* attackers, const char* defenders, const char* stopAt) {
        try {
            readOddsTableRequest(attackers, defenders, stopAt);
        } catch (const BattleInputError& error) {
            return error.field();
        }
        // Chance stands for no refusal, since none of the three texts belongs to that field.
        return BattleField::Chance; // nothing refused
    };
    // The first bad text in the order attackers, defenders, stop is the one refused: "0" attackers
    // is reported before the unreadable "x".
    EXPECT_EQ(fieldOf("0", "x", "0"), BattleField::Attackers);
    EXPECT_EQ(fieldOf("1", "x", "0"), BattleField::Defenders);
    EXPECT_EQ(fieldOf("1", "2", "0"), BattleField::StopAt);
}

TEST(OddsTable, RefusesARequestOutsideItsLimits) {
    const BattleDice dice(defaultWindowContent());
    // computeOddsTable checks the limits itself and throws BattleFailure for empty attackers, 201
    // rows, 10001 defenders or a stop at 0.
    EXPECT_THROW(computeOddsTable(dice, {{}, {1}, 1}), BattleFailure);
    EXPECT_THROW(computeOddsTable(dice, {count(1, 201), {1}, 1}), BattleFailure);
    EXPECT_THROW(computeOddsTable(dice, {{1}, {10001}, 1}), BattleFailure);
    EXPECT_THROW(computeOddsTable(dice, {{3}, {1}, 0}), BattleFailure);
}

} // namespace
} // namespace quarn

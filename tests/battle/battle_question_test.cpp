/*
 * Checks how the text fields, chances and whole questions are read, refused and shown. The field
 * tables feed each text to the reader of its field and expect either the counts it reads as or a
 * BattleInputError, naming that field, whose one-line sentence starts with the expected words. The
 * chance tables do the same for chances and for how a chance is printed in the window and on the
 * command line. The last tests check that answerBattleQuestion gathers the battle, the
 * troops-needed table and the conquest curve from the same calculations, and that several threads
 * can read one BattleDice at once.
 */
#include "battle_test_support.h"

#include <quarn/battle_answer.h>
#include <quarn/battle_dice.h>
#include <quarn/battle_failure.h>
#include <quarn/battle_question.h>
#include <quarn/chance_text.h>
#include <quarn/troops_needed.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace quarn {
namespace {

// A text for one field, and what it reads as or the start of the sentence it is refused with.
struct FieldText {
    // Each name is both the printed parameter and part of the test's name, so it is kept to
    // letters and underscores.
    const char* name;
    BattleField field;
    const char* text;
    std::vector<int> counts; // what it reads as; empty when refused
    // The words the refusal must start with; an empty string in the rows that read.
    const char* refusal;
};
void PrintTo(const FieldText& row, std::ostream* out) {
    *out << row.name;
}

// Wraps the single count of the attackers and stop-at readers in a one-element vector, so every
// field compares with counts the same way. The default branch serves StopAt and any other field.
std::vector<int> readField(BattleField field, const std::string& text) {
    switch (field) {
    case BattleField::Attackers:
        return {readAttackers(text)};
    case BattleField::Defenders:
        return readDefenders(text);
    default:
        return {readStopAt(text)};
    }
}

class FieldTexts : public ::testing::TestWithParam<FieldText> {};

// Each text either reads as exactly the expected counts or is refused with one sentence about the
// right field. An exception of any other type escapes, and gtest reports it as a failure of the
// row.
TEST_P(FieldTexts, ReadOrAreRefusedWithOneSentence) {
    const FieldText& row = GetParam();
    if (!row.counts.empty()) {
        EXPECT_EQ(readField(row.field, row.text), row.counts);
        return;
    }
    try {
        (void)readField(row.field, row.text);
        // FAIL returns from the test, so a text that reads when it should be refused stops here.
        FAIL() << "read";
    } catch (const BattleInputError& error) {
        EXPECT_EQ(error.field(), row.field);
        // rfind with start 0 only matches at position 0, so this is a starts-with test on the
        // message.
        EXPECT_EQ(error.message().rfind(row.refusal, 0), 0u) << error.message();
        EXPECT_TRUE(error.message().ends_with(".")) << error.message();
        EXPECT_EQ(error.message().find('\n'), std::string::npos);
    }
}

// Short names for the table below.
constexpr auto attackers = BattleField::Attackers;
constexpr auto defenders = BattleField::Defenders;
constexpr auto stopAt = BattleField::StopAt;

// The bounds read off the rows: 10000 attackers are read and 10001 are refused, so an army runs
// from 1 to 10000. Over a chain the limit is on the sum: 9999 and 1 are read, 6000 and 5000 are
// refused. Territories are counted from 1 in the messages, a sign or a fraction is refused, and an
// empty slot in a chain is refused for its own territory.
INSTANTIATE_TEST_SUITE_P(
    Rows, FieldTexts,
    ::testing::Values(
        FieldText{"attackers_with_blanks", attackers, " 12 ", {12}, ""},
        FieldText{"largest_army", attackers, "10000", {10000}, ""},
        FieldText{"attackers_empty", attackers, "  ", {}, "Enter the attacking troops"},
        FieldText{"attackers_zero", attackers, "0", {}, "The attacking troops must be from 1"},
        FieldText{
            "attackers_too_many", attackers, "10001", {}, "The attacking troops must be from"},
        FieldText{"attackers_huge", attackers, "99999999999999999999999", {}, "The attacking"},
        FieldText{"attackers_signed", attackers, "+5", {}, "The attacking troops must be a whole"},
        FieldText{
            "attackers_fraction", attackers, "5.5", {}, "The attacking troops must be a whole"},
        // A control character typed or pasted is quoted as an escape: the sentence stays one
        // line and sends nothing a terminal would act on.
        FieldText{"attackers_with_a_line_break",
                  attackers,
                  "5\n6",
                  {},
                  "The attacking troops must be a whole number from 1 to 10000, not \"5\\n6\"."},
        FieldText{"chain_with_an_escape",
                  defenders,
                  "5,\x1b[2J",
                  {},
                  "The defending troops of territory 2 must be a whole number from 1 to 10000, "
                  "not \"\\x1B[2J\"."},
        FieldText{"chain", defenders, "5, 3,2", {5, 3, 2}, ""},
        FieldText{"chain_of_ten_thousand", defenders, "9999,1", {9999, 1}, ""},
        FieldText{"defenders_empty", defenders, "", {}, "Enter the defending troops"},
        FieldText{
            "chain_with_a_gap", defenders, "5,,2", {}, "Enter the defending troops of territory 2"},
        FieldText{"chain_with_a_word", defenders, "5,x", {}, "The defending troops of territory 2"},
        FieldText{"chain_too_large",
                  defenders,
                  "6000,5000",
                  {},
                  "The territories of a chain hold at most 10000"},
        FieldText{"stop_at", stopAt, "3", {3}, ""},
        FieldText{"stop_at_zero", stopAt, "0", {}, "The troops to stop at must be from 1 to 10000"},
        FieldText{"stop_at_beyond_any_army",
                  stopAt,
                  "2000000000",
                  {},
                  "The troops to stop at must be from 1"}),
    test::RowName{});

struct ChanceText {
    const char* name;
    const char* text;
    // A negative chance never matches a chance that reads, so it marks the rows that must be
    // refused.
    double chance; // below 0 when refused
};
void PrintTo(const ChanceText& row, std::ostream* out) {
    *out << row.name;
}

class ChanceTexts : public ::testing::TestWithParam<ChanceText> {};

// EXPECT_EQ asks for the same double, so "95%" must come out as exactly the double 0.95, not a
// neighbouring one.
TEST_P(ChanceTexts, ReadAsAShareOrAPercentage) {
    const ChanceText& row = GetParam();
    if (row.chance >= 0.0) {
        EXPECT_EQ(readChance(row.text), row.chance);
    } else {
        EXPECT_THROW((void)readChance(row.text), BattleInputError);
    }
}

// Shares up to 1 and percentages up to 100 are read, exponents included, and blanks around the
// number or the % sign are allowed. Values above the range, negatives, infinity, NaN, trailing
// text and an empty field are refused.
INSTANTIATE_TEST_SUITE_P(
    Rows, ChanceTexts,
    ::testing::Values(ChanceText{"share", "0.9", 0.9}, ChanceText{"percentage", "95%", 0.95},
                      ChanceText{"percentage_spaced", " 99.5 % ", 0.995},
                      ChanceText{"one", "1", 1.0}, ChanceText{"exponent", "5e-1", 0.5},
                      ChanceText{"above_one", "1.5", -1.0}, ChanceText{"negative", "-0.5", -1.0},
                      ChanceText{"above_a_hundred_percent", "101%", -1.0},
                      ChanceText{"infinity", "inf", -1.0}, ChanceText{"not_a_number", "nan", -1.0},
                      ChanceText{"trailing_text", "0.5x", -1.0}, ChanceText{"empty", "", -1.0}),
    test::RowName{});

// The complement is handed over apart from the chance, so a chance that is 1.0 as a double can
// still be shown as not certain.
struct ShownChance {
    const char* name;
    double chance;
    double complement;
    ChanceStyle style;
    const char* text;
};
void PrintTo(const ShownChance& row, std::ostream* out) {
    *out << row.name;
}

class ShownChances : public ::testing::TestWithParam<ShownChance> {};

// The window shows two decimals with a space before %, the command line three decimals without
// one. A chance of 1.0 whose complement is 5.2e-19 shows as "> 99.99 %", and "100.00 %" appears
// only when the complement is 0.
TEST_P(ShownChances, NeverCallAPossibleOutcomeCertain) {
    const ShownChance& row = GetParam();
    EXPECT_EQ(formatChance(row.chance, row.complement, row.style), row.text);
}

constexpr auto window = ChanceStyle::Window;
constexpr auto commandLine = ChanceStyle::CommandLine;

// The rows pin down the edges. 0.12345 rounds up to 12.35 and 0.00005 up to 0.01 %. A chance below
// the last digit shown prints as "< 0.01 %" or "< 0.001%", and a true 0 prints as "0.000%".
INSTANTIATE_TEST_SUITE_P(
    Rows, ShownChances,
    ::testing::Values(ShownChance{"window_plain", 0.479935, 0.520065, window, "47.99 %"},
                      ShownChance{"command_line_plain", 0.4799352565, 0.5200647435, commandLine,
                                  "47.994%"},
                      ShownChance{"window_rounds_half_up", 0.12345, 0.87655, window, "12.35 %"},
                      ShownChance{"rounded_to_one_but_not_sure", 1.0, 5.2e-19, window, "> 99.99 %"},
                      ShownChance{"nearly_one", 0.999999, 1e-6, commandLine, "> 99.999%"},
                      ShownChance{"tiny", 9.7e-179, 1.0, window, "< 0.01 %"},
                      ShownChance{"tiny_on_the_command_line", 4e-6, 1.0, commandLine, "< 0.001%"},
                      ShownChance{"sure", 1.0, 0.0, window, "100.00 %"},
                      ShownChance{"impossible", 0.0, 1.0, commandLine, "0.000%"},
                      ShownChance{"just_shown", 0.00005, 0.99995, window, "0.01 %"}),
    test::RowName{});

// formatTinyChance keeps two significant digits and drops a trailing zero, so 9.96e-20 rounds up
// into the next power as "1e-19". formatWantedChance prints as many digits as the chance needs and
// no more, so 0.95 gives "95 %" and 1e-10 gives "0.00000001%". 4e-7 falls below the window's
// digits, while 0.0001 is exactly 0.01 % and does not.
TEST(ChanceText, TinyChancesInScientificForm) {
    EXPECT_EQ(formatTinyChance(3.14e-15), "3.1e-15");
    EXPECT_EQ(formatTinyChance(9.96e-20), "1e-19");
    EXPECT_EQ(formatTinyChance(5.2e-300), "5.2e-300");
    EXPECT_EQ(formatTinyChance(0.0), "0");
    EXPECT_TRUE(chanceBelowShownDigits(4e-7, ChanceStyle::Window));
    EXPECT_FALSE(chanceBelowShownDigits(0.0001, ChanceStyle::Window));
    EXPECT_EQ(formatWantedChance(0.95, ChanceStyle::Window), "95 %");
    EXPECT_EQ(formatWantedChance(0.9995, ChanceStyle::CommandLine), "99.95%");
    EXPECT_EQ(formatWantedChance(0.9999999999, ChanceStyle::CommandLine), "99.99999999%");
    EXPECT_EQ(formatWantedChance(1e-10, ChanceStyle::CommandLine), "0.00000001%");
    EXPECT_EQ(formatWantedChance(1.0, ChanceStyle::Window), "100 %");
    EXPECT_EQ(formatDecimal(6.5234, 2), "6.52");
}

// With all three attacker dice switched off, the refusal names the attacker dice field. The
// default content, which has dice on both sides, passes.
TEST(BattleQuestion, ABattleNeedsADieOnEachSide) {
    WindowContent noAttacker = defaultWindowContent();
    for (const char* use : {"attacker-use-1", "attacker-use-2", "attacker-use-3"}) {
        test::setUse(noAttacker, use, false);
    }
    try {
        requireDiceForBattle(noAttacker);
        FAIL() << "accepted";
    } catch (const BattleInputError& error) {
        EXPECT_EQ(error.field(), BattleField::AttackerDice);
    }
    EXPECT_NO_THROW(requireDiceForBattle(defaultWindowContent()));
    // The whole question is refused as a BattleFailure.
    EXPECT_THROW((void)answerBattleQuestion({noAttacker, {5, {3}, 1}}), BattleFailure);
}

TEST(BattleQuestion, TheAnswerHoldsTheBattleTheTableAndTheCurve) {
    const BattleQuestion question{defaultWindowContent(), {12, {10}, 1}};
    RunProgress progress;
    // After a full answer the progress stands exactly at 1.0.
    const BattleAnswer answer = answerBattleQuestion(question, &progress);
    EXPECT_EQ(progress.fractionDone(), 1.0);
    const BattleDice dice(question.dice);
    EXPECT_EQ(answer.result.winProbability, fightBattle(dice, question.request).winProbability);
    // One row of the table for each chance in troopsNeededChances, each matching a search run on
    // its own.
    ASSERT_EQ(answer.troopsNeeded.size(), troopsNeededChances.size());
    for (const TroopsNeeded& row : answer.troopsNeeded) {
        // No stop-at is passed here; the question asks for a stop at 1.
        EXPECT_EQ(row.attackers, attackersNeeded(dice, question.request.defenders, row.chance));
        // Defenders are searched against the question's 12 attackers.
        EXPECT_EQ(row.defenders, defendersNeeded(dice, 12, row.chance));
    }
    // The curve reaches past the army that conquers with 99 %, and past twice the attackers.
    const int mostNeeded = answer.troopsNeeded.back().attackers.value();
    // The curve is indexed by attackers from 0, so index mostNeeded exists only if the size is
    // larger than mostNeeded.
    EXPECT_GT(answer.conquestByAttackers.size(), static_cast<std::size_t>(mostNeeded));
    // 24 is twice the question's 12 attackers.
    EXPECT_GT(answer.conquestByAttackers.size(), 24u);
    // Index 12 is the question's own army, so that point of the curve is the battle's chance of
    // conquest.
    EXPECT_NEAR(answer.conquestByAttackers[12], answer.result.winProbability, 1e-14);
    // A lower bound on the work estimate, with 12 attackers, 10 defenders and maxArmySize.
    EXPECT_GE(battleQuestionWork(question), 12.0 * 10 + 10.0 * maxArmySize);
}

// A top face of 8 on the first attacker die makes these dice differ from the default ones.
TEST(BattleQuestion, OneSetOfDiceServesThreadsAtOnce) {
    WindowContent content = defaultWindowContent();
    test::setText(content, "attacker-high-1", "8");
    const BattleDice shared(content);
    const BattleRequest request{40, {30}, 1};
    std::vector<double> answers(4, 0.0);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < answers.size(); ++i) {
        // Each thread writes only its own slot of answers, and i is captured by value. The shared
        // dice are only read, through a const reference.
        threads.emplace_back([&, i] { answers[i] = fightBattle(shared, request).winProbability; });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    // Dice built fresh must give the same double, so reading from several threads at once changes
    // no result.
    const double alone = fightBattle(BattleDice(content), request).winProbability;
    for (const double answer : answers) {
        EXPECT_EQ(answer, alone);
    }
}

} // namespace
} // namespace quarn

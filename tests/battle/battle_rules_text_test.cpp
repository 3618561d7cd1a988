// The rules of whole battles as typed: every front end reads them here, so that a wrong value
// gets the same sentence on the command line, in a settings file, in the window and on the page.

#include <quarn/battle_question.h>
#include <quarn/battle_rules_text.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace quarn {
namespace {

// Each row reads one text through `read` and says what must follow: with `refusal` null it only
// has to read without throwing, and any check on the value read sits inside the lambda. Otherwise
// it must throw a BattleInputError naming `field` with exactly the sentence `refusal`.
struct RuleText {
    const char* name;
    std::function<void()> read; // reads one text, throwing for a wrong one
    BattleField field;          // the field of a refusal
    const char* refusal;        // the whole sentence, or nullptr when the text reads
};
// GoogleTest finds this overload through argument-dependent lookup, so a failing row prints as its
// name rather than as the raw bytes of a struct holding a std::function.
void PrintTo(const RuleText& row, std::ostream* out) {
    *out << row.name;
}

class RuleTexts : public ::testing::TestWithParam<RuleText> {};

TEST_P(RuleTexts, ReadOrAreRefusedWithOneSentence) {
    const RuleText& row = GetParam();
    // The `field` of a row that reads is not checked, since only a refusal carries a field.
    if (row.refusal == nullptr) {
        EXPECT_NO_THROW(row.read());
        return;
    }
    try {
        row.read();
        // This is reached only when the text read without a throw. An exception of another type is
        // not caught here, and GoogleTest reports it as a failure of this row.
        FAIL() << "read";
    } catch (const BattleInputError& error) {
        EXPECT_EQ(error.field(), row.field);
        // The whole sentence is compared, so any change of wording in the readers has to be
        // matched in these rows.
        EXPECT_EQ(error.message(), row.refusal);
    }
}

// The rows show that blanks around a text or a figure are accepted and that capitals are refused.
// The balance must have exactly four non-empty figures, each in range. The row names become test
// names, so they must stay letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Rows, RuleTexts,
    ::testing::Values(
        RuleText{"troops_three", [] { EXPECT_TRUE(readEveryPair(" 3 ")); }, BattleField::Troops,
                 nullptr},
        RuleText{"troops_two", [] { EXPECT_FALSE(readEveryPair("2")); }, BattleField::Troops,
                 nullptr},
        RuleText{"troops_four", [] { (void)readEveryPair("4"); }, BattleField::Troops,
                 "The troops at stake in a roll of a whole battle must be 1, 2 or 3, not \"4\"."},
        RuleText{"ties_attacker", [] { EXPECT_EQ(readTies("\tattacker "), TieRule::Attacker); },
                 BattleField::Ties, nullptr},
        RuleText{"ties_in_capitals", [] { (void)readTies("Defender"); }, BattleField::Ties,
                 "Ties go to the \"attacker\" or the \"defender\", not \"Defender\"."},
        RuleText{"balanced_on", [] { EXPECT_TRUE(readBalanced(" 1")); }, BattleField::Balanced,
                 nullptr},
        RuleText{"balanced_off", [] { EXPECT_FALSE(readBalanced("0")); }, BattleField::Balanced,
                 nullptr},
        RuleText{"balanced_as_a_word", [] { (void)readBalanced("yes"); }, BattleField::Balanced,
                 "Balanced is \"1\" (on) or \"0\" (off), not \"yes\"."},
        RuleText{"balance_of_the_edition",
                 [] { EXPECT_EQ(readBalance(" 0.05, 1.3,0.1 ,1.8"), BalanceRule{}); },
                 BattleField::Balance, nullptr},
        RuleText{"balance_with_an_empty_figure", [] { (void)readBalance("0.05,,0.1,1.8"); },
                 BattleField::Balance,
                 "The balance takes four numbers separated by commas (cutoff, win power, trim, "
                 "outcome power), not \"0.05,,0.1,1.8\"."},
        RuleText{"balance_of_five_figures", [] { (void)readBalance("0,1,0,1,1"); },
                 BattleField::Balance,
                 "The balance takes four numbers separated by commas (cutoff, win power, trim, "
                 "outcome power), not \"0,1,0,1,1\"."},
        RuleText{"balance_trim_of_a_half", [] { (void)readBalance("0,1,0.5,1"); },
                 BattleField::Balance,
                 "The balance's cutoff and trim must be at least 0 and below 0.5 and its powers "
                 "above 0, not \"0,1,0.5,1\"."},
        RuleText{"balanced_stopping_at_two",
                 [] {
                     // Giving the rules a BalanceRule makes the battle balanced, which refuses a
                     // stop at 2. The last row shows that default BattleRules, with no balance
                     // set, take the same stop.
                     BattleRules rules;
                     rules.balance = BalanceRule{};
                     checkBalancedStop(rules, 2);
                 },
                 BattleField::Balanced,
                 "A balanced battle attacks to the last troop, so it cannot stop at 2."},
        RuleText{"unbalanced_stopping_at_two", [] { checkBalancedStop(BattleRules{}, 2); },
                 BattleField::Balanced, nullptr}),
    [](const ::testing::TestParamInfo<RuleText>& row) { return std::string(row.param.name); });

// What is written reads back as the very figures.
TEST(RuleTexts, WrittenFiguresReadBack) {
    // The third rule holds figures with no short decimal form (0.1 + 0.2, 1/3, 1e-300), so it
    // reads back equal only if balanceText writes enough digits to recover each double exactly.
    for (const BalanceRule& rule : {BalanceRule{}, BalanceRule{0.0, 1.0, 0.0, 1.0},
                                    BalanceRule{0.1 + 0.2, 1.0 / 3.0, 0.49999, 1e-300}}) {
        EXPECT_EQ(readBalance(balanceText(rule)), rule) << balanceText(rule);
    }
    // The default rule is still written in its shortest decimals.
    EXPECT_EQ(balanceText(BalanceRule{}), "0.05,1.3,0.1,1.8");
    for (const TieRule ties : {TieRule::Attacker, TieRule::Defender}) {
        EXPECT_EQ(readTies(tiesText(ties)), ties);
    }
}

} // namespace
} // namespace quarn

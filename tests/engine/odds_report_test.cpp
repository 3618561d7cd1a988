/*
 * Tests the odds report. summarizeOdds turns a tally into total rolls, rolls per 100 defenders and
 * attacker troops lost, or throws a RunFailure of a given kind. composeReport writes the lines for
 * the given TroopMode from the tally and that summary. writeOddsReport and fillResultField put the
 * text into a ResultField of exactly 400 characters. The tallies come from the test helpers
 * oneTroopTally and twoTroopTally.
 */
#include <quarn/odds_report.h>
#include <quarn/run_failure.h>

#include <quarn/test/tallies.h>

#include <gtest/gtest.h>

#include <ostream>

#include <string>

namespace quarn {
namespace {

using test::oneTroopTally;
using test::twoTroopTally;

// 2890 + 2611 + 2275 = 7776 rolls, and 2890 / 7776 gives 37.17%. The blanks before the first two
// line breaks are part of the expected text. The counts 93 and 85 are 92.67 and 85.34 rounded.
const std::string twoTroopReport = "There are 7,776 possible rolls. \r\n"
                                   "The attacker takes two 2,890 times (37.17%).\r\n"
                                   "There are 2,611 splits (33.58%). \r\n"
                                   "The defender takes two 2,275 times (29.26%).\r\n"
                                   "If there are 100 defenders, there will be 93 rolls and the "
                                   "attackers will lose 85 troops.";

// 3667 + 4109 = 7776 rolls; 212 and 112 are 212.05 and 112.05 rounded.
const std::string oneTroopReport = "There are 7,776 possible rolls. \r\n"
                                   "The attacker wins 3,667 times (47.16%).\r\n"
                                   "The defender wins 4,109 times (52.84%).\r\n"
                                   "If there are 100 defenders, there will be 212 rolls and the "
                                   "attackers will lose 112 troops.";

TEST(WriteOddsReport, TwoTroopWorkedExampleIsFollowedBy150Blanks) {
    // 250 characters of text plus 150 blanks make the full 400.
    ASSERT_EQ(twoTroopReport.size(), 250u);
    const ResultField field =
        writeOddsReport(twoTroopTally(2890, 2611, 2275), TroopMode::TwoTroops);
    EXPECT_EQ(field.text(), twoTroopReport + std::string(150, ' '));
}

TEST(WriteOddsReport, OneTroopWorkedExampleIsFollowedBy193Blanks) {
    ASSERT_EQ(oneTroopReport.size(), 207u);
    const ResultField field = writeOddsReport(oneTroopTally(3667, 4109), TroopMode::OneTroop);
    EXPECT_EQ(field.text(), oneTroopReport + std::string(193, ' '));
}

// Each roll removes 2 defenders when the attacker takes two and 1 on a split, so 100 defenders
// last 777600 / 8391 rolls (8391 = 2 * 2890 + 2611). Losses are (2611 + 2 * 2275) * 100 / 8391,
// about 85.34. In one-troop mode the figures are 777600 / 3667 rolls and 4109 * 100 / 3667 losses.
TEST(SummarizeOdds, WorkedExampleFigures) {
    const OddsSummary two = summarizeOdds(twoTroopTally(2890, 2611, 2275), TroopMode::TwoTroops);
    EXPECT_EQ(two.totalRolls, 7776);
    EXPECT_DOUBLE_EQ(two.rollsPer100Defenders, 777600.0 / 8391.0);
    EXPECT_NEAR(two.attackerTroopsLost, 85.3414373, 1e-6);
    const OddsSummary one = summarizeOdds(oneTroopTally(3667, 4109), TroopMode::OneTroop);
    EXPECT_DOUBLE_EQ(one.rollsPer100Defenders, 777600.0 / 3667.0);
    EXPECT_NEAR(one.attackerTroopsLost, 112.0534497, 1e-6);
}

// The one-troop counters are filled with junk, yet the two-troop text does not change.
TEST(ComposeReport, ReadsOnlyTheCountersOfItsMode) {
    OddsTally tally = twoTroopTally(2890, 2611, 2275);
    tally.attackerWins = 5;
    tally.defenderWins = 7;
    const ResultField field = writeOddsReport(tally, TroopMode::TwoTroops);
    EXPECT_EQ(field.text().substr(0, 250), twoTroopReport);
}

// Losses of 0 print through the bare mask as nothing, hence "lose  troops", and zero shares print
// as ".%". 100 defenders taken two at a time last 50 rolls.
TEST(ComposeReport, AttackerAlwaysTakesTwoShowsEmptyTroopCount) {
    const std::string expected = "There are 216 possible rolls. \r\n"
                                 "The attacker takes two 216 times (100.%).\r\n"
                                 "There are 0 splits (.%). \r\n"
                                 "The defender takes two 0 times (.%).\r\n"
                                 "If there are 100 defenders, there will be 50 rolls and the "
                                 "attackers will lose  troops.";
    const OddsTally tally = twoTroopTally(216, 0, 0);
    EXPECT_EQ(
        composeReport(tally, summarizeOdds(tally, TroopMode::TwoTroops), TroopMode::TwoTroops),
        expected);
}

TEST(ComposeReport, AttackerAlwaysWinsOneTroop) {
    const std::string expected = "There are 216 possible rolls. \r\n"
                                 "The attacker wins 216 times (100.%).\r\n"
                                 "The defender wins 0 times (.%).\r\n"
                                 "If there are 100 defenders, there will be 100 rolls and the "
                                 "attackers will lose  troops.";
    const OddsTally tally = oneTroopTally(216, 0);
    EXPECT_EQ(composeReport(tally, summarizeOdds(tally, TroopMode::OneTroop), TroopMode::OneTroop),
              expected);
}

TEST(ComposeReport, LargeFiguresGroupCountsButNotRolls) {
    // 1234 rolls of which 100 are splits: 100 * 1234 / 100 = 1234 rolls per 100 defenders.
    const OddsTally tally = twoTroopTally(0, 100, 1134);
    const std::string text =
        composeReport(tally, summarizeOdds(tally, TroopMode::TwoTroops), TroopMode::TwoTroops);
    EXPECT_NE(text.find("There are 1,234 possible rolls. "), std::string::npos);
    // The roll count uses the bare mask, so it has no group commas.
    EXPECT_NE(text.find("there will be 1234 rolls"), std::string::npos);
}

struct FailureCase {
    const char* name;
    OddsTally tally;
    TroopMode mode;
    FailureKind kind;
};
void PrintTo(const FailureCase& row, std::ostream* out) {
    *out << row.name;
}

class SummarizeOddsFailure : public ::testing::TestWithParam<FailureCase> {};

// Only a RunFailure is caught; any other exception fails the test through gtest itself.
TEST_P(SummarizeOddsFailure, FailsWithItsKind) {
    try {
        summarizeOdds(GetParam().tally, GetParam().mode);
        FAIL() << "expected a failure";
    } catch (const RunFailure& failure) {
        EXPECT_EQ(failure.kind, GetParam().kind);
    }
}

// A tally with no rolls in the chosen mode reports Overflow, and one where the attacker never
// takes a troop reports DivisionByZero. The last row puts counts only into the one-troop counters,
// so the two-troop report sees zero rolls.
INSTANTIATE_TEST_SUITE_P(
    Tallies, SummarizeOddsFailure,
    ::testing::Values(
        FailureCase{"NoRollTwoTroops", OddsTally{}, TroopMode::TwoTroops, FailureKind::Overflow},
        FailureCase{"NoRollOneTroop", OddsTally{}, TroopMode::OneTroop, FailureKind::Overflow},
        FailureCase{"AttackerNeverWinsTwoTroops", twoTroopTally(0, 0, 36), TroopMode::TwoTroops,
                    FailureKind::DivisionByZero},
        FailureCase{"AttackerNeverWinsOneTroop", oneTroopTally(0, 36), TroopMode::OneTroop,
                    FailureKind::DivisionByZero},
        // Each report looks at its own counters only.
        FailureCase{"OneTroopCountersInTwoTroopReport", oneTroopTally(5, 5), TroopMode::TwoTroops,
                    FailureKind::Overflow}),
    [](const auto& row) { return std::string(row.param.name); });

// Shorter text is padded with blanks, and longer text is cut to its first 400 characters.
TEST(FillResultField, AlwaysHoldsExactly400Characters) {
    EXPECT_EQ(fillResultField("").text(), std::string(400, ' '));
    EXPECT_EQ(fillResultField("abc").text(), "abc" + std::string(397, ' '));
    const std::string full(400, 'x');
    EXPECT_EQ(fillResultField(full).text(), full);
    const std::string longer = std::string(399, 'y') + "zzz";
    EXPECT_EQ(fillResultField(longer).text(), longer.substr(0, 400));
}

} // namespace
} // namespace quarn

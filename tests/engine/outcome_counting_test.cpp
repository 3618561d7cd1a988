// The counting tally on battles far too big to visit, against counts worked out another way:
// closed forms, and a sum over both sides' pairs; and the 128-bit counts and how the report
// shows them.

#include <quarn/display_masks.h>
#include <quarn/outcome_counting.h>
#include <quarn/roll_count.h>
#include <quarn/run_command.h>
#include <quarn/run_failure.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

namespace quarn {
namespace {

RollCount power(RollCount base, int exponent) {
    RollCount result = 1;
    for (int i = 0; i < exponent; ++i) {
        result *= base;
    }
    return result;
}

// Four attacker dice of 1..n against one defender die of 1..n, one troop: against a defender
// face d the attacker wins unless all four dice are at most d, n^4 - d^4 rolls.
struct ManyAgainstOneCase {
    const char* name;
    std::int16_t faces;
};
void PrintTo(const ManyAgainstOneCase& row, std::ostream* out) {
    *out << row.name;
}

class FourDiceAgainstOne : public ::testing::TestWithParam<ManyAgainstOneCase> {};

TEST_P(FourDiceAgainstOne, MatchesTheClosedForm) {
    const std::int16_t n = GetParam().faces;
    BattleSettings s;
    for (DieRange& die : s.attackerDice) {
        die = {1.0, static_cast<double>(n)};
    }
    s.defenderDice[0] = {1.0, n};
    s.troopMode = TroopMode::OneTroop;
    RollCount defenderWins = 0;
    for (RollCount d = 1; d <= static_cast<RollCount>(n); ++d) {
        defenderWins += power(d, 4);
    }
    const OddsTally tally = countOutcomes(s);
    EXPECT_EQ(decimalDigits(tally.defenderWins), decimalDigits(defenderWins));
    EXPECT_EQ(decimalDigits(tally.attackerWins),
              decimalDigits(power(static_cast<RollCount>(n), 5) - defenderWins));
    EXPECT_EQ(tally.attackerTakesTwo + tally.splits + tally.defenderTakesTwo, RollCount{0});
}

INSTANTIATE_TEST_SUITE_P(Faces, FourDiceAgainstOne,
                         ::testing::Values(ManyAgainstOneCase{"Six", 6},
                                           ManyAgainstOneCase{"Thousand", 1000},
                                           ManyAgainstOneCase{"Widest", 32766}),
                         [](const auto& row) { return std::string(row.param.name); });

// Two attacker dice against two defender dice, all of 1..n, two troops, by a sum over both
// sides' pairs: a pair (h, s) comes from two rolls when h > s and from one when h == s, and the
// attacker takes two when its highest and its second are both above the defender's.
OddsTally twoAgainstTwoByPairs(std::int64_t n) {
    // beaten[h][s]: the defender's rolls with highest below h and second below s.
    const auto size = static_cast<std::size_t>(n + 1);
    std::vector<std::uint64_t> beaten(size * size, 0);
    const auto at = [size](std::int64_t h, std::int64_t s) {
        return static_cast<std::size_t>(h) * size + static_cast<std::size_t>(s);
    };
    const auto rollsOf = [](std::int64_t h, std::int64_t s) -> std::uint64_t {
        return h > s ? 2 : 1;
    };
    for (std::int64_t h = 1; h <= n; ++h) {
        for (std::int64_t s = 1; s <= n; ++s) {
            // The pairs (h - 1, t) with t below s join those of highest below h - 1: two rolls
            // each, but one for t = h - 1.
            const auto m = static_cast<std::uint64_t>(std::min(h - 1, s - 1));
            const std::uint64_t row =
                m == static_cast<std::uint64_t>(h - 1) && m > 0 ? 2 * m - 1 : 2 * m;
            beaten[at(h, s)] = beaten[at(h - 1, s)] + row;
        }
    }
    OddsTally tally;
    RollCount wonHighest = 0;
    RollCount wonSecond = 0;
    RollCount total = static_cast<RollCount>(n * n) * static_cast<RollCount>(n * n);
    for (std::int64_t h = 1; h <= n; ++h) {
        for (std::int64_t s = 1; s <= h; ++s) {
            const RollCount rolls = rollsOf(h, s);
            tally.attackerTakesTwo += rolls * beaten[at(h, s)];
            wonHighest += rolls * beaten[at(h, h)]; // any defender second is below h then
            // Defender rolls with second below s: all but those with both dice at least s.
            const auto atLeast = static_cast<RollCount>(n - s + 1);
            wonSecond += rolls * (static_cast<RollCount>(n * n) - atLeast * atLeast);
        }
    }
    tally.splits = wonHighest + wonSecond - 2 * tally.attackerTakesTwo;
    tally.defenderTakesTwo = total - wonHighest - wonSecond + tally.attackerTakesTwo;
    return tally;
}

class TwoDiceAgainstTwo : public ::testing::TestWithParam<std::int16_t> {};

TEST_P(TwoDiceAgainstTwo, MatchesTheSumOverPairs) {
    const std::int16_t n = GetParam();
    BattleSettings s;
    s.attackerDice[0] = s.attackerDice[1] = {1.0, static_cast<double>(n)};
    s.defenderDice[0] = s.defenderDice[1] = {1.0, n};
    const OddsTally expected = twoAgainstTwoByPairs(n);
    const OddsTally tally = countOutcomes(s);
    EXPECT_EQ(decimalDigits(tally.attackerTakesTwo), decimalDigits(expected.attackerTakesTwo));
    EXPECT_EQ(decimalDigits(tally.splits), decimalDigits(expected.splits));
    EXPECT_EQ(decimalDigits(tally.defenderTakesTwo), decimalDigits(expected.defenderTakesTwo));
}

INSTANTIATE_TEST_SUITE_P(Faces, TwoDiceAgainstTwo, ::testing::Values(6, 100, 2000),
                         [](const auto& row) { return std::to_string(row.param); });

TEST(CountOutcomes, KnowsNoLimitOnDefenderWinsButOneRunDoes) {
    BattleSettings s;
    s.attackerDice[0] = {1.0, 6.0};
    for (DefenderDieRange& die : s.defenderDice) {
        die = {1.0, 2000};
    }
    s.troopMode = TroopMode::OneTroop;
    const OddsTally tally = countOutcomes(s);
    EXPECT_GT(tally.defenderWins, RollCount{2147483647});
    try {
        tallyRolls(s);
        FAIL() << "expected an overflow";
    } catch (const RunFailure& failure) {
        EXPECT_EQ(failure.kind, FailureKind::Overflow);
    }
}

TEST(CountOutcomes, StopsWhenCancelled) {
    BattleSettings s;
    for (DieRange& die : s.attackerDice) {
        die = {1.0, 32766.0};
    }
    s.defenderDice[0] = {1.0, 32766};
    RunProgress progress;
    progress.requestCancel();
    EXPECT_THROW(countOutcomes(s, &progress), RunCancelled);
}

TEST(RunCommand, ShowsEveryDigitOfAHugeCount) {
    WindowContent content = defaultWindowContent();
    content.chkAttUse4 = content.chkDefUse3 = 1;
    for (std::string* high :
         {&content.txtAttHigh1, &content.txtAttHigh2, &content.txtAttHigh3, &content.txtAttHigh4,
          &content.txtDefHigh1, &content.txtDefHigh2, &content.txtDefHigh3}) {
        *high = "1000";
    }
    const auto result = RunCommand(content);
    ASSERT_TRUE(std::holds_alternative<ResultField>(result));
    EXPECT_EQ(std::get<ResultField>(result).text().substr(0, 55),
              "There are 1,000,000,000,000,000,000,000 possible rolls.");
}

TEST(FormatWithMask, GroupsEveryDigitOfA128BitCount) {
    EXPECT_EQ(formatWithMask(power(10, 21), DisplayMask::GroupedWhole),
              "1,000,000,000,000,000,000,000");
    EXPECT_EQ(formatWithMask(~RollCount{0}, DisplayMask::GroupedWhole),
              "340,282,366,920,938,463,463,374,607,431,768,211,455");
    EXPECT_EQ(formatWithMask(RollCount{0}, DisplayMask::GroupedWhole), "0");
    EXPECT_EQ(formatWithMask(RollCount{0}, DisplayMask::BareWhole), "");
    EXPECT_EQ(formatWithMask(RollCount{1234}, DisplayMask::BareWhole), "1234");
}

// Above 2^53 a count becomes the nearest double, a tie going to the even one.
TEST(NearestDouble, RoundsCountsAboveTwoToThe53rd) {
    const RollCount twoTo53 = RollCount{1} << 53;
    EXPECT_EQ(nearestDouble(twoTo53 - 1), 9007199254740991.0);
    EXPECT_EQ(nearestDouble(twoTo53 + 1), 9007199254740992.0); // tie: to even
    EXPECT_EQ(nearestDouble(twoTo53 + 3), 9007199254740996.0); // tie: to even
    EXPECT_EQ(nearestDouble((RollCount{1} << 100) + (RollCount{1} << 47) + 1),
              0x1.0000000000001p100);
    EXPECT_EQ(nearestDouble((RollCount{1} << 100) + (RollCount{1} << 47) - 1), 0x1p100);
}

} // namespace
} // namespace quarn

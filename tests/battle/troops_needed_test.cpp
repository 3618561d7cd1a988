/*
 * Checks the searches for the smallest attacking and defending armies against the battles they
 * stand for. Each parameter row edits the default window content, builds BattleDice from it and
 * asks attackersNeeded or defendersNeeded. It then fights the answer, and the army one smaller,
 * with fightBattle to see that the chance is reached from the answer on and not before. The
 * multi-chance passes must give, chance by chance, what the single searches give. Separate tests
 * cover a chance of exactly 1, NoRoll failures from dice that only large armies throw,
 * cancellation through RunProgress, and chances outside 0 to 1.
 */
#include "battle_test_support.h"

#include <quarn/battle_failure.h>
#include <quarn/battle_odds.h>
#include <quarn/troops_needed.h>

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace quarn {
namespace {

using test::setText;

// One parameter row. change edits the content before the dice are built, and a defenders list with
// several counts asks about a chain such as 5, then 3, then 2. stopAt goes unchanged to every
// search and battle of the row.
struct NeededCase {
    const char* name;
    std::function<void(WindowContent&)> change;
    std::vector<int> defenders; // the attacker's view; the defender's view faces the answer
    double chance;
    int stopAt;
};
// Lets googletest print a row by its name rather than as raw bytes.
void PrintTo(const NeededCase& row, std::ostream* out) {
    *out << row.name;
}

class TroopsNeeded : public ::testing::TestWithParam<NeededCase> {};

TEST_P(TroopsNeeded, AttackersNeededIsTheFirstBattleThatReachesTheChance) {
    const NeededCase& row = GetParam();
    WindowContent content = defaultWindowContent();
    row.change(content);
    const BattleDice dice(content);
    const std::optional<int> needed = attackersNeeded(dice, row.defenders, row.chance, row.stopAt);
    ASSERT_TRUE(needed.has_value());
    EXPECT_GE(fightBattle(dice, {*needed, row.defenders, row.stopAt}).winProbability, row.chance);
    // One attacker is the smallest army asked about, so only a larger answer has a smaller army
    // that must fall short.
    if (*needed > 1) {
        EXPECT_LT(fightBattle(dice, {*needed - 1, row.defenders, row.stopAt}).winProbability,
                  row.chance);
    }
}

TEST_P(TroopsNeeded, DefendersNeededIsTheFirstDefenceThatHolds) {
    const NeededCase& row = GetParam();
    WindowContent content = defaultWindowContent();
    row.change(content);
    const BattleDice dice(content);
    // The defender search faces three times the first defending count: 30 attackers for the {10}
    // rows and 15 for the {5, 3, 2} chain.
    const int attackers = 3 * row.defenders.front();
    const std::optional<int> needed = defendersNeeded(dice, attackers, row.chance, row.stopAt);
    ASSERT_TRUE(needed.has_value());
    const auto holds = [&](int defenders) {
        // Everything but the attacker's conquest counts as the defence holding.
        return 1.0 - fightBattle(dice, {attackers, {defenders}, row.stopAt}).winProbability;
    };
    EXPECT_GE(holds(*needed), row.chance);
    if (*needed > 1) {
        EXPECT_LT(holds(*needed - 1), row.chance);
    }
}

TEST_P(TroopsNeeded, OnePassForSeveralChancesAnswersEachAsAlone) {
    const NeededCase& row = GetParam();
    WindowContent content = defaultWindowContent();
    row.change(content);
    const BattleDice dice(content);
    // The row's own chance, several fixed ones and 0 go through one pass. For half_against_ten,
    // 0.5 appears twice, so a repeated chance must also be answered alike.
    const std::vector<double> chances{row.chance, 0.3, 0.5, 0.9, 0.99, 0.0};
    const int attackers = 3 * row.defenders.front();
    const auto attackersFound = attackersNeededForChances(dice, row.defenders, chances, row.stopAt);
    const auto defendersFound = defendersNeededForChances(dice, attackers, chances, row.stopAt);
    ASSERT_EQ(attackersFound.size(), chances.size());
    ASSERT_EQ(defendersFound.size(), chances.size());
    // A chance of 1 makes the passes tell an impossible end from a tiny chance, which the
    // plain chances of the other passes cannot: the answers must be the same all the same.
    std::vector<double> withCertainty = chances;
    withCertainty.push_back(1.0);
    const auto defendersWithCertainty =
        defendersNeededForChances(dice, attackers, withCertainty, row.stopAt);
    for (std::size_t i = 0; i < chances.size(); ++i) {
        EXPECT_EQ(attackersFound[i], attackersNeeded(dice, row.defenders, chances[i], row.stopAt))
            << chances[i];
        EXPECT_EQ(defendersFound[i], defendersNeeded(dice, attackers, chances[i], row.stopAt))
            << chances[i];
        EXPECT_EQ(defendersWithCertainty[i], defendersFound[i]) << chances[i];
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, TroopsNeeded,
    ::testing::Values(NeededCase{"half_against_ten", [](WindowContent&) {}, {10}, 0.5, 1},
                      NeededCase{"ninety_nine_percent", [](WindowContent&) {}, {10}, 0.99, 1},
                      NeededCase{"chain_three_quarters", [](WindowContent&) {}, {5, 3, 2}, 0.75, 1},
                      NeededCase{"stop_at_three", [](WindowContent&) {}, {8}, 0.9, 3},
                      NeededCase{
                          "one_troop", [](WindowContent& c) { c.optTwo = false; }, {7}, 0.95, 1},
                      NeededCase{"defender_amount",
                                 [](WindowContent& c) { setText(c, "defender-add-1", "1"); },
                                 {6},
                                 0.5,
                                 1},
                      NeededCase{"low_chance", [](WindowContent&) {}, {20}, 0.1, 1}),
    test::RowName{});

TEST(TroopsNeeded, CertaintyOnlyWhenTheOtherEndCannotHappen) {
    WindowContent sure = defaultWindowContent();
    setText(sure, "attacker-low-1", "6"); // the attacker's highest is always 6 + 1
    setText(sure, "attacker-add-1", "1");
    sure.optTwo = false;
    // With one troop at stake and the attacker's highest always 7, 2 attackers conquer 5 defenders
    // for certain, and the search answers 2 rather than 1.
    EXPECT_EQ(attackersNeeded(BattleDice(sure), std::vector<int>{5}, 1.0), 2);
    // No number of defenders holds for certain against these dice.
    EXPECT_EQ(defendersNeeded(BattleDice(sure), 10, 1.0), std::nullopt);
    // With plain dice either side can always lose: no army is sure, however large.
    const BattleDice plain(defaultWindowContent());
    EXPECT_EQ(attackersNeeded(plain, std::vector<int>{3}, 1.0), std::nullopt);
    EXPECT_EQ(defendersNeeded(plain, 3, 1.0), std::nullopt);
    // A chance of 0 is reached by the smallest army, 1.
    EXPECT_EQ(attackersNeeded(plain, std::vector<int>{3}, 0.0), 1);
    EXPECT_EQ(defendersNeeded(plain, 3, 0.0), 1);
}

TEST(TroopsNeeded, FailsOnADieThatOnlyTheSearchReaches) {
    // A fourth attacker die without a face is thrown from five troops on, a third defender die
    // from three defenders on: a small battle never throws them, the searches do.
    WindowContent content = defaultWindowContent();
    test::setUse(content, "attacker-use-4", true);
    setText(content, "attacker-low-4", "7");
    test::setUse(content, "defender-use-3", true);
    setText(content, "defender-low-3", "7");
    const BattleDice dice(content);
    // Four attackers against two defenders fight without the faceless dice, so any failure below
    // comes from the armies the searches try.
    EXPECT_NO_THROW((void)fightBattle(dice, {4, {2}, 1}));
    const std::vector<double> chances{0.5, 0.99};
    // Passes only when the search throws a BattleFailure of kind NoRoll. Returning normally adds a
    // failure, and another exception type escapes and fails the test.
    const auto failsAsNoRoll = [](auto&& search) {
        try {
            search();
            ADD_FAILURE() << "no failure";
        } catch (const BattleFailure& failure) {
            EXPECT_EQ(failure.kind(), BattleFailureKind::NoRoll) << failure.message();
        }
    };
    failsAsNoRoll([&] { (void)attackersNeededForChances(dice, std::vector<int>{2}, chances); });
    failsAsNoRoll([&] { (void)defendersNeededForChances(dice, 4, chances); });
}

TEST(TroopsNeeded, SearchesStopOnCancel) {
    const BattleDice dice(defaultWindowContent());
    const std::vector<double> chances{0.5, 1.0}; // 1.0 is never reached: the search would go on
    RunProgress cancelled;
    // Cancelling before the call means the search must check the progress while it runs, since
    // 3000 defenders give it a long way to go.
    cancelled.requestCancel();
    EXPECT_THROW(
        (void)attackersNeededForChances(dice, std::vector<int>{3000}, chances, 1, &cancelled),
        RunCancelled);
    EXPECT_THROW((void)defendersNeededForChances(dice, 3000, chances, 1, &cancelled), RunCancelled);
    // A part of a longer run stops when the whole is cancelled.
    RunProgress whole;
    RunProgress part(&whole, 0.5, 0.25);
    part.setFractionDone(0.5);
    // Half of a part placed at 0.5 with a span of 0.25 shows in the whole as 0.5 + 0.25 × 0.5 =
    // 0.625.
    EXPECT_DOUBLE_EQ(whole.fractionDone(), 0.625);
    whole.requestCancel();
    // Cancelling the whole reaches the part handed to the search.
    EXPECT_THROW((void)defendersNeededForChances(dice, 3000, chances, 1, &part), RunCancelled);
}

TEST(TroopsNeeded, RefusesAChanceOutsideZeroToOne) {
    const BattleDice dice(defaultWindowContent());
    // NaN fails every comparison, so it is listed beside the values below 0 and above 1. Both
    // searches must refuse each of them with a BattleFailure.
    for (const double chance : {-0.1, 1.5, std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_THROW(attackersNeeded(dice, std::vector<int>{3}, chance), BattleFailure) << chance;
        EXPECT_THROW(defendersNeeded(dice, 3, chance), BattleFailure) << chance;
    }
}

} // namespace
} // namespace quarn

// The chart of how a battle ends, at every size: its bars keep the battle's chances (all but
// what the note says is left out), never exceed their number, stay in order without gaps, are
// labelled with their real troop counts, and the chance axis has labels that differ.

#include "battle_test_support.h"

#include <quarn/battle_odds.h>
#include <quarn/outcome_chart.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace quarn {
namespace {

struct ChartCase {
    const char* name;
    int attackers;
    std::vector<int> defenders;
    int stopAt;
    bool oneTroop;
};
void PrintTo(const ChartCase& row, std::ostream* out) {
    *out << row.name;
}

const ChartCase chartCases[] = {
    {"ten_against_ten", 10, {10}, 1, false},
    {"one_troop_a_roll_stopping_at_3", 9, {7}, 3, true},
    {"no_attack_at_all", 5, {3}, 5, false},
    {"lopsided_10000_against_1", 10000, {1}, 1, false},
    {"lopsided_1_against_10000", 2, {10000}, 1, false},
    {"thousand_against_thousand", 1000, {1000}, 1, false},
    {"largest_battle", 10000, {10000}, 1, false},
    {"chain_of_three", 20, {5, 3, 2}, 1, false},
    {"chain_stopping_at_3", 30, {4, 6, 2}, 3, false},
    {"chain_of_two_hundred_and_fifty", 2000, std::vector<int>(250, 4), 1, false},
    {"chain_of_ten_thousand", 10000, std::vector<int>(10000, 1), 1, false},
};

class OutcomeChartOfBattles : public ::testing::TestWithParam<ChartCase> {
  protected:
    void SetUp() override {
        const ChartCase& row = GetParam();
        WindowContent content = defaultWindowContent();
        content.optTwo = !row.oneTroop;
        const BattleDice dice(content);
        request_ = {row.attackers, row.defenders, row.stopAt};
        result_ = fightBattle(dice, request_);
        chart_ = buildOutcomeChart(request_, result_);
    }

    BattleRequest request_;
    BattleResult result_;
    OutcomeChart chart_;
};

TEST_P(OutcomeChartOfBattles, KeepsAllButWhatTheNoteLeavesOut) {
    const OutcomeChartLimits limits;
    ASSERT_FALSE(chart_.bars.empty());
    EXPECT_LE(chart_.bars.size(), limits.mostBars);
    EXPECT_LE(chart_.leftOut, limits.leftOut);
    EXPECT_EQ(chart_.note.empty(), chart_.leftOut == 0.0) << chart_.note;

    // The conquests on the chart are the chance of conquest less at most what is left out.
    double conquest = 0.0;
    double all = 0.0;
    for (const OutcomeBar& bar : chart_.bars) {
        all += bar.chance;
        conquest += bar.side == OutcomeSide::AttackerConquers ? bar.chance : 0.0;
    }
    EXPECT_NEAR(all + chart_.leftOut, 1.0, 1e-9);
    EXPECT_LE(conquest, result_.winProbability + 1e-12);
    EXPECT_GE(conquest, result_.winProbability - chart_.leftOut - 1e-12);
}

// From the defender's best to the attacker's best: the defender's bars with fewer troops left
// as they go right, then fewer territories held, then the attacker's with more troops left, each
// bar starting where the one before ended.
TEST_P(OutcomeChartOfBattles, BarsGoInOrderWithoutGapsOrOverlaps) {
    const bool isChain = request_.defenders.size() > 1;
    for (std::size_t index = 0; index < chart_.bars.size(); ++index) {
        const OutcomeBar& bar = chart_.bars[index];
        EXPECT_LE(bar.firstTroops, bar.lastTroops);
        EXPECT_LE(bar.firstConquered, bar.lastConquered);
        if (index == 0) {
            continue;
        }
        const OutcomeBar& before = chart_.bars[index - 1];
        EXPECT_FALSE(before.side == OutcomeSide::AttackerConquers &&
                     bar.side == OutcomeSide::DefenderHolds)
            << "bar " << index;
        if (before.side != bar.side) {
            continue;
        }
        if (!isChain && bar.side == OutcomeSide::DefenderHolds) {
            EXPECT_EQ(bar.lastTroops, before.firstTroops - 1) << "bar " << index;
        } else if (before.lastConquered == bar.firstConquered) {
            EXPECT_EQ(bar.firstTroops, before.lastTroops + 1) << "bar " << index;
        } else {
            EXPECT_GT(bar.firstConquered, before.lastConquered) << "bar " << index;
        }
    }
}

TEST_P(OutcomeChartOfBattles, LabelsNameRealTroopCounts) {
    // A bar of several numbers of territories names them; any other names its troops.
    for (const OutcomeBar& bar : chart_.bars) {
        const bool byTerritories = bar.firstConquered != bar.lastConquered;
        for (int count : byTerritories ? std::vector{bar.firstConquered, bar.lastConquered}
                                       : std::vector{bar.firstTroops, bar.lastTroops}) {
            EXPECT_NE(bar.label.find(std::to_string(count)), std::string::npos) << bar.label;
        }
    }
    std::set<std::string> labels;
    std::set<std::string> axisLabels;
    for (const OutcomeBar& bar : chart_.bars) {
        EXPECT_TRUE(labels.insert(bar.label).second) << "two bars read " << bar.label;
        EXPECT_TRUE(axisLabels.insert(bar.axisLabel).second) << "two ticks read " << bar.axisLabel;
        if (bar.firstTroops == bar.lastTroops && bar.firstConquered == bar.lastConquered &&
            request_.defenders.size() == 1) {
            EXPECT_EQ(bar.axisLabel, bar.label);
        }
    }
}

TEST_P(OutcomeChartOfBattles, ChanceAxisReachesTheHighestBarWithLabelsThatDiffer) {
    const ChanceAxis& axis = chart_.chanceAxis;
    double highest = 0.0;
    for (const OutcomeBar& bar : chart_.bars) {
        highest = std::max(highest, 100.0 * bar.chance);
    }
    EXPECT_GE(axis.top, highest - 1e-9);
    EXPECT_LE(axis.top, 100.0);
    ASSERT_GT(axis.step, 0.0);
    const double ticks = axis.top / axis.step;
    EXPECT_NEAR(ticks, std::round(ticks), 1e-9);
    EXPECT_GE(ticks, 2.0);
    EXPECT_LE(ticks, 10.0);
    std::set<std::string> labels;
    for (int tick = 0; tick <= static_cast<int>(std::round(ticks)); ++tick) {
        char label[64];
        std::snprintf(label, sizeof label, "%.*f", axis.decimals, tick * axis.step);
        EXPECT_TRUE(labels.insert(label).second) << "two labels read " << label;
    }
}

// Every end of the battle, taken from the result and not from the chart, is found in a bar of
// its own side that spans its troops; each bar holds exactly the chances of the ends found in
// it, and only what the note leaves out is in none.
TEST_P(OutcomeChartOfBattles, EachEndOfTheBattleIsInTheBarOfItsSide) {
    const int territories = static_cast<int>(request_.defenders.size());
    std::vector<double> found(chart_.bars.size(), 0.0);
    double inNoBar = 0.0;
    for (const BattleEnding& end : result_.endings) {
        const bool conquers = end.conquered == territories;
        const OutcomeSide side =
            conquers ? OutcomeSide::AttackerConquers : OutcomeSide::DefenderHolds;
        // A single territory that holds is charted by its defenders left.
        const int troops = territories == 1 && !conquers ? end.defenderLeft : end.attackerLeft;
        const auto bar = findOutcomeBar(chart_, side, end.conquered, troops);
        (bar ? found[*bar] : inNoBar) += end.chance;
    }
    for (std::size_t index = 0; index < chart_.bars.size(); ++index) {
        EXPECT_NEAR(found[index], chart_.bars[index].chance, 1e-15 + 1e-9 * found[index])
            << chart_.bars[index].label;
    }
    EXPECT_NEAR(inNoBar, chart_.leftOut, 1e-15 + 1e-9 * inNoBar);
    EXPECT_EQ(
        findOutcomeBar(chart_, OutcomeSide::AttackerConquers, territories, request_.attackers + 1),
        std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Battles, OutcomeChartOfBattles, ::testing::ValuesIn(chartCases),
                         test::RowName{});

TEST(OutcomeChart, SmallBattleShowsEveryOutcomeAsItsOwnBar) {
    const BattleDice dice(defaultWindowContent());
    const BattleRequest request{10, {10}, 1};
    const BattleResult result = fightBattle(dice, request);
    const OutcomeChart chart = buildOutcomeChart(request, result, {0.0, 240});
    // The defender holding with 10..1 troops, the attacker conquering with 2..10.
    ASSERT_EQ(chart.bars.size(), 19u);
    EXPECT_EQ(chart.bars.front().label, "D 10");
    EXPECT_EQ(chart.bars[9].label, "D 1");
    EXPECT_EQ(chart.bars[10].label, "A 2");
    EXPECT_EQ(chart.bars.back().label, "A 10");
    EXPECT_DOUBLE_EQ(chart.bars.front().chance, result.defenderRemaining[10]);
    EXPECT_DOUBLE_EQ(chart.bars.back().chance, result.attackerRemainingWhenConquered[10]);
    EXPECT_EQ(chart.leftOut, 0.0);
    EXPECT_TRUE(chart.note.empty());
}

TEST(OutcomeChart, LargestBattleMergesNeighboursIntoRanges) {
    const BattleDice dice(defaultWindowContent());
    const BattleRequest request{10000, {10000}, 1};
    const OutcomeChart chart = buildOutcomeChart(request, fightBattle(dice, request));
    EXPECT_GT(chart.bars.size(), 50u);
    EXPECT_NE(chart.bars.front().label.find('-'), std::string::npos) << chart.bars.front().label;
    // A tick names the outcome at the bar's left edge: the defender's most troops, the
    // attacker's fewest.
    EXPECT_EQ(chart.bars.front().axisLabel,
              (chart.bars.front().side == OutcomeSide::DefenderHolds ? "D " : "A ") +
                  std::to_string(chart.bars.front().side == OutcomeSide::DefenderHolds
                                     ? chart.bars.front().lastTroops
                                     : chart.bars.front().firstTroops));
    EXPECT_NE(chart.note.find("e-"), std::string::npos) << chart.note;
    EXPECT_EQ(chart.note.find("10.0e"), std::string::npos) << chart.note;
    EXPECT_GT(chart.leftOut, 0.0);
    // Nearly 20,000 outcomes, but those far from the middle are left out.
    EXPECT_GT(chart.bars.front().lastTroops, 100);
    EXPECT_LT(chart.bars.front().lastTroops, 5000);
    EXPECT_LT(chart.bars.back().lastTroops, 5000);
    EXPECT_FALSE(chart.note.empty());
}

// A chain's bars are the ends of attackerEnds: each number of territories taken with each
// number of attacking troops left.
TEST(OutcomeChart, ChainShowsHowTheAttackEnds) {
    const BattleDice dice(defaultWindowContent());
    const BattleRequest request{20, {5, 3, 2}, 1};
    const BattleResult result = fightBattle(dice, request);
    const OutcomeChart chart = buildOutcomeChart(request, result, {0.0, 240});
    double shown = 0.0;
    for (const OutcomeBar& bar : chart.bars) {
        ASSERT_EQ(bar.firstConquered, bar.lastConquered);
        ASSERT_EQ(bar.firstTroops, bar.lastTroops);
        EXPECT_EQ(bar.chance, result.attackerEnds[static_cast<std::size_t>(bar.firstConquered)]
                                                 [static_cast<std::size_t>(bar.firstTroops)]);
        EXPECT_EQ(bar.side == OutcomeSide::AttackerConquers, bar.firstConquered == 3);
        shown += bar.chance;
    }
    EXPECT_NEAR(shown, 1.0, 1e-12);
    EXPECT_EQ(chart.bars.front().label, "0 taken, 1 left");
    EXPECT_EQ(chart.bars.front().axisLabel, "0, 1");
    EXPECT_EQ(chart.bars.back().label,
              "all taken, " + std::to_string(chart.bars.back().lastTroops) + " left");
}

TEST(OutcomeChart, ResultOfAnotherRequestIsRefused) {
    const BattleDice dice(defaultWindowContent());
    const BattleResult result = fightBattle(dice, {10, {10}, 1});
    EXPECT_THROW(buildOutcomeChart({12, {10}, 1}, result), std::invalid_argument);
    EXPECT_THROW(buildOutcomeChart({10, {10, 3}, 1}, result), std::invalid_argument);
    EXPECT_THROW(buildOutcomeChart({10, {}, 1}, result), std::invalid_argument);
}

struct CurveCase {
    const char* name;
    int lastAttackers;
    int chosen;
    std::size_t mostPoints;
};
void PrintTo(const CurveCase& row, std::ostream* out) {
    *out << row.name;
}

class ConquestCurveOfArmies : public ::testing::TestWithParam<CurveCase> {};

TEST_P(ConquestCurveOfArmies, KeepsTheEndsAndTheChosenArmyWithinItsPoints) {
    const CurveCase& row = GetParam();
    std::vector<double> chances(static_cast<std::size_t>(row.lastAttackers) + 1);
    for (std::size_t attackers = 0; attackers < chances.size(); ++attackers) {
        chances[attackers] = static_cast<double>(attackers) / static_cast<double>(chances.size());
    }
    const ConquestCurve curve = buildConquestCurve(chances, row.chosen, row.mostPoints);
    ASSERT_EQ(curve.attackers.size(), curve.chances.size());
    ASSERT_FALSE(curve.attackers.empty());
    EXPECT_LE(curve.attackers.size(), std::max<std::size_t>(row.mostPoints, 3));
    EXPECT_EQ(curve.attackers.front(), 1);
    EXPECT_EQ(curve.attackers.back(), row.lastAttackers);
    EXPECT_EQ(curve.lastAttackers, std::max(2, row.lastAttackers));
    bool hasChosen = false;
    for (std::size_t index = 0; index < curve.attackers.size(); ++index) {
        const int attackers = curve.attackers[index];
        hasChosen = hasChosen || attackers == row.chosen;
        EXPECT_EQ(curve.chances[index], chances[static_cast<std::size_t>(attackers)]);
        if (index > 0) {
            EXPECT_GT(attackers, curve.attackers[index - 1]);
        }
    }
    EXPECT_EQ(hasChosen, row.chosen >= 1 && row.chosen <= row.lastAttackers);
}

const CurveCase curveCases[] = {
    {"few_points_all_kept", 20, 10, 1000},
    {"largest_curve_thinned", 10000, 5000, 1000},
    {"chosen_between_kept_points", 10000, 4321, 1000},
    {"chosen_just_before_the_last", 10000, 9999, 1000},
    {"chosen_beyond_the_curve", 500, 700, 100},
    {"very_few_points", 10000, 17, 3},
};
INSTANTIATE_TEST_SUITE_P(Armies, ConquestCurveOfArmies, ::testing::ValuesIn(curveCases),
                         test::RowName{});

} // namespace
} // namespace quarn

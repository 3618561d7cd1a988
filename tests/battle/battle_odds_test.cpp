/*
 * Checks the battle odds engine against independent figures: published win chances, battles short
 * enough to work out by hand, and a memoised plain recursion over (territory, attacking troops,
 * defending troops) states, run over seven dice variants and four requests. Results from
 * fightBattle are also checked against each other: remaining-troop distributions sum to one and to
 * the expected losses, the listed endings sum to one and run from the attacking side's worst to
 * its best, and the curves from conquestChanceByAttackers and conquestChanceByDefenders match
 * single battles. Further tests cover chances too small for a double, refused requests, dice that
 * cannot be thrown, progress reporting and cancellation.
 */
#include "battle_test_support.h"

#include <quarn/battle_failure.h>
#include <quarn/battle_odds.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <tuple>
#include <vector>

namespace quarn {
namespace {

using test::setText;
using test::setUse;
using test::Variant;

// Adds in order from 0.0, so an empty vector sums to 0.0 and the result stays a double.
double sum(const std::vector<double>& values) {
    return std::accumulate(values.begin(), values.end(), 0.0);
}

// Figures published for three attacker dice of 1..6 against two, two troops at stake.
struct PublishedFigure {
    const char* name;
    int attackers;
    int defenders;
    // The expected chance of conquering the one defended territory with stopAt 1.
    double winProbability;
    // For 0.470251, with six decimals, this is 0.5e-6; for the ten-decimal row it is 0.5e-10.
    double tolerance; // half a unit of the last published digit
};
// Prints only the row name, so a failing row is reported by name and not as raw bytes.
void PrintTo(const PublishedFigure& row, std::ostream* out) {
    *out << row.name;
}

class PublishedFigures : public ::testing::TestWithParam<PublishedFigure> {};

// Each row is checked twice: once by a full battle and once as the last point of the curve over
// attacker counts, which must agree with each other to 1e-14.
TEST_P(PublishedFigures, MatchBothWaysOfWorkingThemOut) {
    const PublishedFigure& row = GetParam();
    const BattleDice dice(defaultWindowContent());
    const BattleResult result = fightBattle(dice, {row.attackers, {row.defenders}, 1});
    EXPECT_NEAR(result.winProbability, row.winProbability, row.tolerance);
    const std::vector<int> defence{row.defenders};
    // The curve runs from 0 to row.attackers troops, so back() is the battle of exactly
    // row.attackers troops against the same defence.
    const std::vector<double> curve = conquestChanceByAttackers(dice, defence, 1, row.attackers);
    EXPECT_NEAR(curve.back(), result.winProbability, 1e-14);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, PublishedFigures,
    ::testing::Values(PublishedFigure{"ten_against_ten", 10, 10, 0.4799352565, 0.5e-10},
                      PublishedFigure{"four_against_three", 4, 3, 0.470251, 0.5e-6},
                      PublishedFigure{"six_against_five", 6, 5, 0.506203, 0.5e-6},
                      PublishedFigure{"two_against_one", 2, 1, 0.416667, 0.5e-6}),
    test::RowName{});

// Battles short enough to work out by hand on the opening dice.
struct HandBattle {
    // Shown in test output in place of the whole row.
    const char* name;
    int attackers;
    std::vector<int> defenders;
    // The side stops rolling once it is down to this many troops or fewer.
    int stopAt;
    // Entry k is the chance of taking at least k + 1 territories; its last entry is the full
    // conquest, whose complement is the holding chance.
    std::vector<double> conquered;
    std::vector<double> attackerRemaining; // empty for a chain
    // Indexed by defending troops left, 0 up to the starting count; empty for a chain.
    std::vector<double> defenderRemaining;
    // Expected troops lost by the attacking side over every ending.
    double attackerLosses;
    double defenderLosses;
};
void PrintTo(const HandBattle& row, std::ostream* out) {
    *out << row.name;
}

class HandBattles : public ::testing::TestWithParam<HandBattle> {};

TEST_P(HandBattles, GiveTheHandFigures) {
    const HandBattle& row = GetParam();
    const BattleResult result =
        fightBattle(BattleDice(defaultWindowContent()), {row.attackers, row.defenders, row.stopAt});
    // ASSERT_EQ inside the lambda only leaves the lambda, so a size mismatch skips the element
    // checks for that vector but the test goes on to the next.
    const auto expectNear = [](const std::vector<double>& actual,
                               const std::vector<double>& expected) {
        ASSERT_EQ(actual.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_NEAR(actual[i], expected[i], 1e-15) << "element " << i;
        }
    };
    expectNear(result.conqueredProbabilities, row.conquered);
    // The holding chance is checked as the complement of the last conquest entry, to the same
    // 1e-15.
    EXPECT_NEAR(result.holdProbability, 1.0 - row.conquered.back(), 1e-15);
    expectNear(result.attackerRemaining, row.attackerRemaining);
    expectNear(result.defenderRemaining, row.defenderRemaining);
    EXPECT_NEAR(result.expectedAttackerLosses, row.attackerLosses, 1e-15);
    EXPECT_NEAR(result.expectedDefenderLosses, row.defenderLosses, 1e-15);
}

constexpr double win = 15.0 / 36.0; // one die against one
// Two dice against two: the three outcomes add up to 1296/1296, so every roll ends in one of them.
constexpr double takesTwo = 295.0 / 1296.0, split = 420.0 / 1296.0, losesTwo = 581.0 / 1296.0;

// Traced for stop_at_cuts_short: 3 troops against 2, one roll; taking two leaves 3 troops and
// conquers, a split leaves 2 against 1 and stops, losing two leaves 1 against 2 and stops, so
// losses are split + 2 losesTwo and defender losses are 2 takesTwo + split.
const HandBattle handBattles[] = {

    // The one troop that must stay behind cannot attack.
    {"one_against_one", 1, {1}, 1, {0.0}, {0.0, 1.0}, {0.0, 1.0}, 0.0, 0.0},
    {"two_against_one", 2, {1}, 1, {win}, {0.0, 1.0 - win, win}, {win, 1.0 - win}, 1.0 - win, win},
    // The conquest leaves two troops; one moves in and cannot attack the second territory.
    {"chain_out_of_reach", 2, {1, 1}, 1, {win, 0.0}, {}, {}, 1.0 - win, win},
    // Stopping at 2, the attacker rolls only once, two dice against two.
    {"stop_at_cuts_short",
     3,
     {2},
     2,
     {takesTwo},
     {0.0, losesTwo, split, takesTwo},
     {takesTwo, split, losesTwo},
     split + 2.0 * losesTwo,
     2.0 * takesTwo + split},
    // Stopping at or above the attackers, no roll at all.
    {"stop_at_above_attackers", 5, {3}, 7, {0.0}, {0, 0, 0, 0, 0, 1}, {0, 0, 0, 1}, 0.0, 0.0}};

// The five hand rows, each named by the row's own name.
INSTANTIATE_TEST_SUITE_P(Rows, HandBattles, ::testing::ValuesIn(handBattles), test::RowName{});

// A plain recursion over the states, memoised, as the reference for chains and variants.
class ReferenceBattle {
  public:
    // Builds its own BattleDice from the window content, so it shares only the dice chances with
    // fightBattle and not its way of summing states.
    ReferenceBattle(const WindowContent& content, BattleRequest request)
        : dice_(content), request_(std::move(request)) {}

    /// The chance of conquering territories k to the last from a troops against d defenders.
    double conquest(std::size_t k, int a, int d) {
        // A territory with no defenders left is taken: on the last one the conquest is complete,
        // otherwise one troop stays behind and the rest face the next territory's full defence.
        if (d == 0) {
            return k + 1 == request_.defenders.size()
                       ? 1.0
                       : conquest(k + 1, a - 1, request_.defenders[k + 1]);
        }
        // Checked after the d == 0 case, so a roll that takes the last defender still counts as a
        // conquest even if it leaves the side at or below stopAt.
        if (a <= request_.stopAt) {
            return 0.0;
        }
        // The key holds the territory index as well, because the same troop counts lead to
        // different chances in different territories of a chain.
        const auto key = std::make_tuple(k, a, d);
        if (const auto found = memo_.find(key); found != memo_.end()) {
            return found->second;
        }
        // The number of dice each side throws follows from its troops, and the chances for that
        // pair of dice sizes decide the next states.
        const RollChances& c =
            dice_.chances(dice_.attackerDiceThrown(a), dice_.defenderDiceThrown(d));
        // In two-troop mode one roll loses two troops between the sides in three ways; otherwise
        // one troop is lost by either side, each weighted by its chance.
        const double value =
            c.troopMode == TroopMode::TwoTroops
                ? c.attackerTakesTwo * conquest(k, a, d - 2) +
                      c.splits * conquest(k, a - 1, d - 1) +
                      c.defenderTakesTwo * conquest(k, a - 2, d)
                : c.attackerWins * conquest(k, a, d - 1) + c.defenderWins * conquest(k, a - 1, d);
        memo_[key] = value;
        return value;
    }

    // Starts at the first territory with the full attacking force and the first defence.
    double conquest() { return conquest(0, request_.attackers, request_.defenders[0]); }

    /// The chance that the attack ends as `ending` says, from a troops against d defenders in
    /// territory k: the sum of its paths, each a product of chances, so that a tiny chance
    /// keeps its digits.
    double endsAs(const BattleEnding& ending, std::size_t k, int a, int d) {
        // Past the last territory the attack can end only as a full conquest with a troops left
        // and none defending.
        if (d == 0 && k + 1 == request_.defenders.size()) {
            return ending.conquered == static_cast<int>(k) + 1 && ending.attackerLeft == a &&
                           ending.defenderLeft == 0
                       ? 1.0
                       : 0.0;
        }
        // Moving on to the next territory costs one troop, as in conquest.
        if (d == 0) {
            return endsAs(ending, k + 1, a - 1, request_.defenders[k + 1]);
        }
        // A stopped attack ends in territory k with k territories taken and the troops of both
        // sides as they stand.
        if (a <= request_.stopAt) {
            return ending.conquered == static_cast<int>(k) && ending.attackerLeft == a &&
                           ending.defenderLeft == d
                       ? 1.0
                       : 0.0;
        }
        // endMemo_ is shared by every call for the same ending and must be cleared before the next
        // one, which endsAs(ending) does.
        const auto key = std::make_tuple(k, a, d);
        if (const auto found = endMemo_.find(key); found != endMemo_.end()) {
            return found->second;
        }
        const RollChances& c =
            dice_.chances(dice_.attackerDiceThrown(a), dice_.defenderDiceThrown(d));
        const double value = c.troopMode == TroopMode::TwoTroops
                                 ? c.attackerTakesTwo * endsAs(ending, k, a, d - 2) +
                                       c.splits * endsAs(ending, k, a - 1, d - 1) +
                                       c.defenderTakesTwo * endsAs(ending, k, a - 2, d)
                                 : c.attackerWins * endsAs(ending, k, a, d - 1) +
                                       c.defenderWins * endsAs(ending, k, a - 1, d);
        endMemo_[key] = value;
        return value;
    }

    // The public entry point that clears the memo first; calling the four-argument overload
    // directly with a new ending would reuse chances of the previous one.
    double endsAs(const BattleEnding& ending) {
        endMemo_.clear(); // the memo holds the chances of one ending
        return endsAs(ending, 0, request_.attackers, request_.defenders[0]);
    }

    /// The chance that not every territory falls, added up from the holding ends only.
    double hold(std::size_t k, int a, int d) {
        // A fully taken chain contributes nothing to holding; an unfinished chain moves on with
        // one troop left behind.
        if (d == 0) {
            return k + 1 == request_.defenders.size()
                       ? 0.0
                       : hold(k + 1, a - 1, request_.defenders[k + 1]);
        }
        // Every way the attack stops counts as a hold, so the holding chance is a sum of small
        // products rather than one minus the conquest, which keeps its digits when it is tiny.
        if (a <= request_.stopAt) {
            return 1.0;
        }
        const auto key = std::make_tuple(k, a, d);
        if (const auto found = holdMemo_.find(key); found != holdMemo_.end()) {
            return found->second;
        }
        const RollChances& c =
            dice_.chances(dice_.attackerDiceThrown(a), dice_.defenderDiceThrown(d));
        const double value =
            c.troopMode == TroopMode::TwoTroops
                ? c.attackerTakesTwo * hold(k, a, d - 2) + c.splits * hold(k, a - 1, d - 1) +
                      c.defenderTakesTwo * hold(k, a - 2, d)
                : c.attackerWins * hold(k, a, d - 1) + c.defenderWins * hold(k, a - 1, d);
        holdMemo_[key] = value;
        return value;
    }

    // The three memos are separate, so conquest, hold and endsAs may be called in any order on one
    // object.
    double hold() { return hold(0, request_.attackers, request_.defenders[0]); }

  private:
    BattleDice dice_;
    BattleRequest request_;
    std::map<std::tuple<std::size_t, int, int>, double> memo_;
    std::map<std::tuple<std::size_t, int, int>, double> holdMemo_;
    // Keyed by (territory, attacking troops, defending troops) like the other two memos.
    std::map<std::tuple<std::size_t, int, int>, double> endMemo_;
};

// Each variant is a name and a change made to a WindowContent; opening_dice changes nothing.
const Variant variants[] = {
    {"opening_dice", [](WindowContent&) {}},
    {"one_troop", [](WindowContent& c) { c.optTwo = false; }},
    {"amounts",
     [](WindowContent& c) {
         setText(c, "attacker-add-1", "1");
         setText(c, "defender-add-2", "2");
     }},
    {"fractional_defender_low", [](WindowContent& c) { setText(c, "defender-low-2", "1.5"); }},
    {"four_against_three_of_eight",
     [](WindowContent& c) {
         setUse(c, "attacker-use-4", true);
         setUse(c, "defender-use-3", true);
         for (const char* die :
              {"attacker-high-1", "attacker-high-2", "attacker-high-3", "attacker-high-4",
               "defender-high-1", "defender-high-2", "defender-high-3"}) {
             setText(c, die, "8");
         }
     }},
    {"one_die_each", test::oneDieEach},
    {"no_defender_die",
     [](WindowContent& c) {
         setUse(c, "defender-use-1", false);
         setUse(c, "defender-use-2", false);
         setText(c, "defender-add-1", "3");
     }},
};

// Each request is {attacking troops, defence of each territory in chain order, stopAt}; the last
// two are chains of three and four territories.
const BattleRequest requests[] = {
    {12, {9}, 1},
    {25, {20}, 4},
    {30, {6, 4, 3}, 1},
    {20, {3, 2, 5, 1}, 2},
};

// Combined below with the seven variants, giving 28 cases per test.
class BattleVariants : public ::testing::TestWithParam<std::tuple<Variant, BattleRequest>> {};

// The full conquest is checked against the recursion, and so is every partial count of
// territories.
TEST_P(BattleVariants, AgreeWithThePlainRecursion) {
    const auto& [variant, request] = GetParam();
    const WindowContent content = test::contentOf(variant);
    const BattleResult result = fightBattle(BattleDice(content), request);
    ReferenceBattle reference(content, request);
    EXPECT_NEAR(result.winProbability, reference.conquest(), 1e-13);
    // At least k + 1 territories: the chain cut after territory k.
    for (std::size_t k = 0; k + 1 < request.defenders.size(); ++k) {
        // Cutting the chain after territory k makes its full conquest equal to taking at least k +
        // 1 territories of the longer chain.
        BattleRequest shorter = request;
        shorter.defenders.resize(k + 1);
        EXPECT_NEAR(result.conqueredProbabilities[k], ReferenceBattle(content, shorter).conquest(),
                    1e-13)
            << "at least " << k + 1;
    }
}

// Checks that chances of taking more territories never rise, and for single territories that the
// distributions are complete and consistent with the expected losses.
TEST_P(BattleVariants, DistributionsAddUpToOneAndToTheLosses) {
    const auto& [variant, request] = GetParam();
    const BattleResult result = fightBattle(BattleDice(test::contentOf(variant)), request);
    for (std::size_t k = 1; k < result.conqueredProbabilities.size(); ++k) {
        EXPECT_LE(result.conqueredProbabilities[k], result.conqueredProbabilities[k - 1]);
    }
    // Chains report no remaining-troop distributions, so the sums below apply to single
    // territories only.
    if (request.defenders.size() > 1) {
        EXPECT_TRUE(result.attackerRemaining.empty());
        EXPECT_TRUE(result.defenderRemaining.empty());
        return;
    }
    const int attackers = request.attackers;
    const int defenders = request.defenders[0];
    // One entry for each count of troops left, 0 up to the starting count.
    ASSERT_EQ(result.attackerRemaining.size(), static_cast<std::size_t>(attackers) + 1);
    ASSERT_EQ(result.defenderRemaining.size(), static_cast<std::size_t>(defenders) + 1);
    EXPECT_NEAR(sum(result.attackerRemaining), 1.0, 1e-14);
    EXPECT_NEAR(sum(result.defenderRemaining), 1.0, 1e-14);
    EXPECT_NEAR(sum(result.attackerRemainingWhenConquered), result.winProbability, 1e-14);
    EXPECT_EQ(result.attackerRemaining[0], 0.0); // one troop always stays behind
    // Zero defenders left means the territory fell, so this entry is the complement of the holding
    // chance.
    EXPECT_NEAR(result.defenderRemaining[0], 1.0 - result.holdProbability, 1e-14);
    // Expected loss is the sum of troops lost times their chance: with 12 troops and 10 left at
    // chance 0.25, that term adds 2 times 0.25, or 0.5.
    double attackerLosses = 0.0;
    for (int a = 0; a <= attackers; ++a) {
        attackerLosses += (attackers - a) * result.attackerRemaining[static_cast<std::size_t>(a)];
    }
    double defenderLosses = 0.0;
    for (int d = 0; d <= defenders; ++d) {
        defenderLosses += (defenders - d) * result.defenderRemaining[static_cast<std::size_t>(d)];
    }
    EXPECT_NEAR(result.expectedAttackerLosses, attackerLosses, 1e-12);
    EXPECT_NEAR(result.expectedDefenderLosses, defenderLosses, 1e-12);
}

TEST_P(BattleVariants, EndingsAgreeWithThePlainRecursion) {
    const auto& [variant, request] = GetParam();
    const WindowContent content = test::contentOf(variant);
    const BattleResult result = fightBattle(BattleDice(content), request);
    ReferenceBattle reference(content, request);
    EXPECT_NEAR(result.holdProbability, reference.hold(), 1e-13);
    EXPECT_NEAR(result.winProbability + result.holdProbability, 1.0, 1e-14);

    // Every ending listed is one the recursion reaches, with its chance; the endings add up to
    // 1 and, summed over the defenders left, give attackerEnds.
    ASSERT_EQ(result.attackerEnds.size(), request.defenders.size() + 1);
    // Rebuilt from the endings with the same shape as attackerEnds, one row per count of
    // territories taken and one column per troops left.
    std::vector<std::vector<double>> fromEndings(
        result.attackerEnds.size(), std::vector<double>(result.attackerEnds[0].size()));
    double total = 0.0;
    for (std::size_t e = 0; e < result.endings.size(); ++e) {
        const BattleEnding& ending = result.endings[e];
        // Each ending needs its own pass through the recursion, since endsAs clears and refills
        // its memo per ending.
        EXPECT_NEAR(ending.chance, reference.endsAs(ending), 1e-13)
            << ending.conquered << " conquered, " << ending.attackerLeft << " v "
            << ending.defenderLeft;
        // Both indices come from the ending itself, so an ending outside the shape of attackerEnds
        // would index out of range here.
        fromEndings[static_cast<std::size_t>(ending.conquered)]
                   [static_cast<std::size_t>(ending.attackerLeft)] += ending.chance;
        total += ending.chance;
        if (e > 0) { // from the attacker's worst to its best
            const BattleEnding& before = result.endings[e - 1];
            EXPECT_LT(std::make_tuple(before.conquered, before.attackerLeft, -before.defenderLeft),
                      std::make_tuple(ending.conquered, ending.attackerLeft, -ending.defenderLeft));
        }
    }
    // The endings are all the ways the attack can end, so their chances must add up to 1.
    EXPECT_NEAR(total, 1.0, 1e-13);
    for (std::size_t k = 0; k < fromEndings.size(); ++k) {
        ASSERT_EQ(result.attackerEnds[k].size(), static_cast<std::size_t>(request.attackers) + 1);
        for (std::size_t i = 0; i < fromEndings[k].size(); ++i) {
            EXPECT_NEAR(result.attackerEnds[k][i], fromEndings[k][i], 1e-15) << k << ", " << i;
        }
    }
    // For one territory, row 1 of attackerEnds holds the endings with it taken and must equal
    // attackerRemainingWhenConquered element by element.
    if (request.defenders.size() == 1) {
        EXPECT_EQ(result.attackerEnds[1], result.attackerRemainingWhenConquered);
    }
}

// Names each case from its variant and request; for example amounts with {20, {3, 2, 5, 1}, 2}
// becomes amounts_20_against_3_2_5_1_stop_2.
INSTANTIATE_TEST_SUITE_P(Rows, BattleVariants,
                         ::testing::Combine(::testing::ValuesIn(variants),
                                            ::testing::ValuesIn(requests)),
                         [](const auto& row) {
                             const BattleRequest& request = std::get<1>(row.param);
                             std::string name = std::string(std::get<0>(row.param).name) + "_" +
                                                std::to_string(request.attackers) + "_against";
                             for (const int d : request.defenders) {
                                 name += "_" + std::to_string(d);
                             }
                             return name + "_stop_" + std::to_string(request.stopAt);
                         });

// Battles whose other end is far too small for 1 minus a double near 1: the chance is added up
// from its own outcomes and keeps its digits, checked against the plain recursion.
struct LopsidedBattle {
    const char* name;
    int attackers;
    int defenders;
};
void PrintTo(const LopsidedBattle& row, std::ostream* out) {
    *out << row.name;
}

class LopsidedBattles : public ::testing::TestWithParam<LopsidedBattle> {};

// The smaller of the holding and conquest chances must lie between 1e-300 and 1e-15, so a result
// taken as 1 minus the other would lose its digits.
TEST_P(LopsidedBattles, KeepTheDigitsOfTheUnlikelyEnd) {
    const LopsidedBattle& row = GetParam();
    const BattleRequest request{row.attackers, {row.defenders}, 1};
    const BattleResult result = fightBattle(BattleDice(defaultWindowContent()), request);
    ReferenceBattle reference(defaultWindowContent(), request);
    const double hold = reference.hold();
    const double conquest = reference.conquest();
    // Whichever end is tiny depends on the row: the large attacking forces make holding tiny, and
    // two troops against hundreds make conquest tiny.
    const double tiny = std::min(hold, conquest);
    ASSERT_GT(tiny, 1e-300);
    ASSERT_LT(tiny, 1e-15);
    // The tolerance is relative to the expected chance, since an absolute one would accept any
    // result for such small values.
    EXPECT_NEAR(result.holdProbability, hold, 1e-9 * hold);
    EXPECT_NEAR(result.winProbability, conquest, 1e-9 * conquest);
    // The two chances must still sum to 1 and neither may go above it.
    EXPECT_NEAR(result.winProbability + result.holdProbability, 1.0, 1e-14);
    EXPECT_LE(result.winProbability, 1.0);
    EXPECT_LE(result.holdProbability, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Rows, LopsidedBattles,
                         ::testing::Values(LopsidedBattle{"hundred_against_ten", 100, 10},
                                           LopsidedBattle{"six_hundred_against_twenty", 600, 20},
                                           LopsidedBattle{"a_thousand_against_thirty", 1000, 30},
                                           LopsidedBattle{"two_against_three_hundred", 2, 300},
                                           LopsidedBattle{"two_against_five_hundred", 2, 500}),
                         test::RowName{});

// The curve over defender counts from 0 to 30 must match a separate battle for every single count.
TEST_P(BattleVariants, ChanceByDefendersIsTheBattleOfEachSize) {
    const auto& [variant, request] = GetParam();
    const BattleDice dice(test::contentOf(variant));
    const int attackers = 3 * request.attackers; // long enough to use every column's steady part
    const std::vector<double> curve =
        conquestChanceByDefenders(dice, attackers, request.stopAt, 30);
    // Index 0 is no defenders at all, which counts as a sure conquest.
    ASSERT_EQ(curve.size(), 31u);
    EXPECT_EQ(curve[0], 1.0);
    for (int d = 1; d <= 30; ++d) {
        EXPECT_NEAR(curve[static_cast<std::size_t>(d)],
                    fightBattle(dice, {attackers, {d}, request.stopAt}).winProbability, 1e-14)
            << d << " defenders";
    }
}

// A chance can round to 0.0 as a double while its end can still happen, so the possible flags must
// follow from the rolls rather than from the chances.
TEST(BattleEnds, PossibleEvenWhenTooRareForADouble) {
    const BattleDice dice(defaultWindowContent());
    const BattleResult sure = fightBattle(dice, {maxArmySize, {1}, 1});
    EXPECT_EQ(sure.holdProbability, 0.0); // near 1e-2000
    EXPECT_TRUE(sure.holdPossible);
    EXPECT_TRUE(sure.winPossible);
    // Two troops against 3000 has a conquest chance below any double yet still reachable.
    const BattleResult hopeless = fightBattle(dice, {2, {3000}, 1});
    EXPECT_EQ(hopeless.winProbability, 0.0);
    EXPECT_TRUE(hopeless.winPossible);
    // An attacker whose 7 beats every defender die never loses a troop: the defender cannot
    // hold, and the attacker cannot fail.
    WindowContent always = defaultWindowContent();
    setText(always, "attacker-low-1", "7");
    setText(always, "attacker-high-1", "7");
    always.optTwo = false;
    for (const char* use : {"attacker-use-2", "attacker-use-3"}) {
        setUse(always, use, false);
    }
    // With the single winning die and one troop lost per roll, 5 troops against 3 always win.
    const BattleResult certain = fightBattle(BattleDice(always), {5, {3}, 1});
    EXPECT_EQ(certain.winProbability, 1.0);
    EXPECT_FALSE(certain.holdPossible);
    EXPECT_TRUE(certain.winPossible);
    // Three troops with stopAt 3 never roll, so the defence always holds and conquest cannot
    // happen.
    const BattleResult noRoll = fightBattle(dice, {3, {4}, 3});
    EXPECT_TRUE(noRoll.holdPossible);
    EXPECT_FALSE(noRoll.winPossible);
}

// The curve for the chain {4, 2, 3} with stopAt 2 is sampled every five troop counts from 0 to 25.
TEST(ConquestChanceByAttackers, EveryElementIsTheBattleOfThatSize) {
    const BattleDice dice(defaultWindowContent());
    const std::vector<int> chain{4, 2, 3};
    const std::vector<double> curve = conquestChanceByAttackers(dice, chain, 2, 25);
    ASSERT_EQ(curve.size(), 26u);
    for (int a = 0; a <= 25; a += 5) {
        // Zero troops is not a valid request, so its expected curve value is taken as 0.0 instead
        // of running a battle.
        const double battle = a == 0 ? 0.0 : fightBattle(dice, {a, chain, 2}).winProbability;
        EXPECT_NEAR(curve[static_cast<std::size_t>(a)], battle, 1e-14) << a << " attackers";
    }
}

// A request that fightBattle must refuse, named for the rule it breaks.
struct BadRequest {
    const char* name;
    BattleRequest request;
};
void PrintTo(const BadRequest& row, std::ostream* out) {
    *out << row.name;
}

class BadRequests : public ::testing::TestWithParam<BadRequest> {};

// Only a BattleFailure of kind InvalidRequest passes; returning normally fails the test.
TEST_P(BadRequests, AreRefusedBeforeAnyWork) {
    try {
        (void)fightBattle(BattleDice(defaultWindowContent()), GetParam().request);
        FAIL() << "no failure";
    } catch (const BattleFailure& failure) {
        EXPECT_EQ(failure.kind(), BattleFailureKind::InvalidRequest);
    }
}

// In chain_above_the_limit each territory is within maxArmySize on its own, but together they go
// above it.
INSTANTIATE_TEST_SUITE_P(
    Rows, BadRequests,
    ::testing::Values(BadRequest{"no_attackers", {0, {3}, 1}},
                      BadRequest{"attackers_above_the_limit", {maxArmySize + 1, {3}, 1}},
                      BadRequest{"no_territory", {5, {}, 1}},
                      BadRequest{"no_defenders", {5, {3, 0}, 1}},
                      BadRequest{"defenders_above_the_limit", {5, {maxArmySize + 1}, 1}},
                      BadRequest{"chain_above_the_limit", {5, {maxArmySize, 1}, 1}},
                      BadRequest{"stop_at_zero", {5, {3}, 0}}),
    test::RowName{});

// A die with an empty face range matters only when its side throws it: small battles still work,
// and larger ones fail with a NoRoll failure naming the die.
TEST(FightBattle, ADieNeverThrownCannotFailIt) {
    WindowContent content = defaultWindowContent();
    setText(content, "attacker-low-2", "7"); // die 2 has no face
    setText(content, "defender-low-2", "7");
    const BattleDice dice(content);
    // Two attackers and one defender throw one die each.
    EXPECT_NEAR(fightBattle(dice, {2, {1}, 1}).winProbability, 15.0 / 36.0, 1e-15);
    // Three troops throw two dice, so the faceless second die must cause the failure.
    try {
        (void)fightBattle(dice, {3, {1}, 1});
        FAIL() << "no failure";
    } catch (const BattleFailure& failure) {
        EXPECT_EQ(failure.kind(), BattleFailureKind::NoRoll);
        EXPECT_NE(failure.message().find("attacker die 2"), std::string::npos) << failure.message();
    }
    // Two defenders throw two dice, so the faceless defending die causes the failure too.
    EXPECT_THROW(fightBattle(dice, {2, {2}, 1}), BattleFailure);
}

// A battle is worked out again only when a chance too small for a double may have hidden an
// end, and then its progress goes on from where it was: it never goes back.
TEST(FightBattle, ProgressNeverGoesBack) {
    // The same single-die setup as in BattleEnds.PossibleEvenWhenTooRareForADouble.
    WindowContent always = defaultWindowContent(); // the attacker's 7 beats every defender die
    setText(always, "attacker-low-1", "7");
    setText(always, "attacker-high-1", "7");
    always.optTwo = false;
    for (const char* use : {"attacker-use-2", "attacker-use-3"}) {
        setUse(always, use, false);
    }
    struct Case {
        const char* name;
        WindowContent dice;
        BattleRequest request;
    };
    // The four cases cover an end that cannot happen, no roll at all, and each end being too rare
    // for a double.
    const Case cases[] = {
        {"the_defender_cannot_hold", always, {50, {30}, 1}},
        {"no_roll_at_all", defaultWindowContent(), {3, {4}, 3}},
        {"holding_too_rare_for_a_double", defaultWindowContent(), {maxArmySize, {1}, 1}},
        {"conquest_too_rare_for_a_double", defaultWindowContent(), {2, {3000}, 1}},
    };
    for (const Case& row : cases) {
        std::vector<double> reported;
        RunProgress progress;
        // The observer gets the address of reported as its context and appends each fraction
        // reported during the run.
        progress.setObserver(
            [](void* context, double fraction) noexcept {
                static_cast<std::vector<double>*>(context)->push_back(fraction);
            },
            &reported);
        (void)fightBattle(BattleDice(row.dice), row.request, &progress);
        // is_sorted allows equal neighbours, so a repeated fraction passes but any step back
        // fails.
        EXPECT_TRUE(std::is_sorted(reported.begin(), reported.end())) << row.name;
        EXPECT_EQ(progress.fractionDone(), 1.0) << row.name;
    }
}

// A finished run leaves progress at 1.0; after requestCancel, the same progress object makes the
// next runs throw RunCancelled.
TEST(FightBattle, StopsWhenCancelledAndReportsProgress) {
    const BattleDice dice(defaultWindowContent());
    RunProgress progress;
    (void)fightBattle(dice, {200, {200}, 1}, &progress);
    EXPECT_EQ(progress.fractionDone(), 1.0);
    progress.requestCancel();
    EXPECT_THROW(fightBattle(dice, {200, {200}, 1}, &progress), RunCancelled);
    // The curve function checks the same cancel request, so a cancelled progress stops it as well.
    EXPECT_THROW(conquestChanceByAttackers(dice, std::vector<int>{200}, 1, 200, &progress),
                 RunCancelled);
}

} // namespace
} // namespace quarn

/*
 * Tests solvePlan and its helpers. On small regions it must give the same best figure as the
 * exhaustive ReferencePlanner under six pairs of move-in rule and goal, and its answer must agree
 * with itself. On chains and single targets it must agree with fightBattle. Other tests check
 * orderings between goals, rules and reinforcement counts, ranked alternatives and placement, the
 * memory estimate and refusal, the PlanProblem raised for each kind of bad region, cancellation,
 * and the search for the fewest reinforcements. Regions are built by regionOf from Land rows, with
 * territory indices in list order.
 */
#include "plan_reference.h"

#include <quarn/army_limits.h>
#include <quarn/battle_odds.h>
#include <quarn/plan_solver.h>
#include <quarn/plan_words.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

namespace quarn {
namespace {

struct Land {
    const char* name;
    int troops;
    bool yours;
};

// A region of territories and borders named by index, with the standard dice.
Region regionOf(std::vector<Land> lands, std::vector<std::pair<int, int>> borders) {
    // Territory fields go name, yours, troops, then no dice and no rules of its own, so the
    // region's dice and rules apply.
    Region region;
    for (const Land& land : lands) {
        region.territories.push_back(
            {land.name, land.yours, land.troops, std::nullopt, std::nullopt});
    }
    region.borders = std::move(borders);
    return region;
}

// Clears the default's chkAttUse2, chkAttUse3, chkDefUse2 and optTwo; the cases built on it are
// the one-die, one-troop ones.
WindowContent oneDieEach() {
    WindowContent dice = defaultWindowContent();
    dice.chkAttUse2 = dice.chkAttUse3 = 0;
    dice.chkDefUse2 = 0;
    dice.optTwo = false;
    return dice;
}

// Three defender dice of 1..6: with every pair compared, a fortified territory.
WindowContent threeDefenderDice() {
    WindowContent dice = defaultWindowContent();
    dice.chkDefUse3 = 1;
    return dice;
}

// Ties go to the defender unless another rule is passed.
BattleRules everyPair(TieRule ties = TieRule::Defender) {
    BattleRules rules;
    rules.everyPair = true;
    rules.ties = ties;
    return rules;
}

// Sets both defender high fields of the default to 8, given as text.
WindowContent eightSidedDefence() {
    WindowContent dice = defaultWindowContent();
    dice.txtDefHigh1 = dice.txtDefHigh2 = "8";
    return dice;
}

struct Case {
    const char* name;
    PlanRequest request;
};

// Lets googletest print a failing parameter by its name rather than as the raw bytes of its
// request.
void PrintTo(const Case& row, std::ostream* out) {
    *out << row.name;
}

// Each region here is small enough for the reference's search over every plan, placement and
// state.
std::vector<Case> smallRegions() {
    std::vector<Case> cases;
    // reinforcements defaults to 0; reinforce stays empty, so every territory of yours is a
    // target.
    const auto add = [&](const char* name, Region region, int reinforcements = 0) {
        PlanRequest request;
        request.region = std::move(region);
        request.reinforcements = reinforcements;
        cases.push_back({name, std::move(request)});
    };
    add("one_target", regionOf({{"North", 5, true}, {"Gate", 3, false}}, {{0, 1}}));
    add("chain_of_two",
        regionOf({{"North", 7, true}, {"Gate", 2, false}, {"Crown", 2, false}}, {{0, 1}, {1, 2}}));
    add("two_targets_from_one",
        regionOf({{"North", 7, true}, {"Gate", 2, false}, {"Marsh", 3, false}}, {{0, 1}, {0, 2}}));
    add("branch_below_a_conquest",
        regionOf({{"North", 8, true}, {"Gate", 2, false}, {"Crown", 1, false}, {"Marsh", 2, false}},
                 {{0, 1}, {1, 2}, {1, 3}}));
    // Ford can be attacked from West or East, and Hill from East or Ford, so several plans
    // compete.
    add("two_ways_in",
        regionOf({{"West", 4, true}, {"East", 3, true}, {"Ford", 2, false}, {"Hill", 2, false}},
                 {{0, 2}, {1, 2}, {2, 3}, {1, 3}}));
    // Three reinforcements over West and East give four placements for each plan.
    add("reinforcements_on_two",
        regionOf({{"West", 2, true}, {"East", 3, true}, {"Ford", 2, false}, {"Hill", 1, false}},
                 {{0, 2}, {1, 3}, {2, 3}}),
        3);
    // Only Keep defends with eight-sided dice, and it can be attacked from North or from a
    // conquered Gate.
    Region fortified = regionOf({{"North", 7, true}, {"Gate", 2, false}, {"Keep", 2, false}},
                                {{0, 1}, {0, 2}, {1, 2}});
    fortified.territories[2].dice = eightSidedDefence();
    add("fortified_territory", std::move(fortified));
    Region single = regionOf({{"North", 6, true}, {"Gate", 2, false}, {"Crown", 2, false}},
                             {{0, 1}, {0, 2}, {1, 2}});
    single.dice = oneDieEach();
    add("one_die_each_one_troop", std::move(single), 1);
    Region walled = regionOf({{"North", 9, true}, {"Gate", 2, false}, {"Keep", 4, false}},
                             {{0, 1}, {0, 2}, {1, 2}});
    walled.territories[2].dice = threeDefenderDice();
    walled.territories[2].rules = everyPair();
    add("fortified_every_pair_compared", std::move(walled));
    // Ties go to the attacker across the region except at Crown, which gets a default BattleRules
    // of its own.
    Region generous =
        regionOf({{"North", 6, true}, {"Gate", 3, false}, {"Crown", 2, false}}, {{0, 1}, {1, 2}});
    generous.rules.ties = TieRule::Attacker;
    generous.territories[2].rules = BattleRules{};
    add("ties_to_the_attacker_but_one", std::move(generous), 1);
    return cases;
}

struct RuleAndGoal {
    MoveInRule rule;
    PlanGoal goal;
};

class AgreesWithReference : public ::testing::TestWithParam<Case> {};

// Every move-in rule and both goals give the best figure that the plain recursion over the
// whole region finds by trying every plan and placement.
TEST_P(AgreesWithReference, OnEveryRuleAndGoal) {
    // Six combinations rather than every pairing: AllButOne is tried only with All, and One only
    // with Count.
    for (const RuleAndGoal variant : {RuleAndGoal{MoveInRule::Best, PlanGoal::All},
                                      {MoveInRule::Best, PlanGoal::Count},
                                      {MoveInRule::AllButOne, PlanGoal::All},
                                      {MoveInRule::One, PlanGoal::Count},
                                      {MoveInRule::Dice, PlanGoal::All},
                                      {MoveInRule::Dice, PlanGoal::Count}}) {
        PlanRequest request = GetParam().request;
        request.moveIn = variant.rule;
        request.goal = variant.goal;
        // The reference is built per variant because the rule and goal live in the request it
        // copies.
        const test::ReferenceValue expected = test::ReferencePlanner(request).best();
        const PlanAnswer answer = solvePlan(request);
        // Rule times ten plus goal names the failing variant in one number.
        SCOPED_TRACE(static_cast<int>(variant.rule) * 10 + static_cast<int>(variant.goal));
        // Only the figure that the goal ranks first is compared.
        if (variant.goal == PlanGoal::All) {
            EXPECT_NEAR(answer.winProbability, expected.win, 1e-12);
        } else {
            EXPECT_NEAR(answer.expectedConquered, expected.count, 1e-12);
        }
        // The figures of the answer describe one play: its distribution of conquests agrees
        // with its two headline figures.
        const double sum = std::accumulate(answer.conquered.begin(), answer.conquered.end(), 0.0);
        EXPECT_NEAR(sum, 1.0, 1e-12);
        EXPECT_NEAR(answer.conquered.back(), answer.winProbability, 1e-12);
        double expectedCount = 0.0;
        for (std::size_t k = 0; k < answer.conquered.size(); ++k) {
            expectedCount += static_cast<double>(k) * answer.conquered[k];
        }
        EXPECT_NEAR(expectedCount, answer.expectedConquered, 1e-12);
        // By linearity of expectation, the chances of each territory being taken add up to the
        // expected number taken.
        const double taken =
            std::accumulate(answer.takenProbability.begin(), answer.takenProbability.end(), 0.0);
        EXPECT_NEAR(taken, answer.expectedConquered, 1e-12);
        const int placed =
            std::accumulate(answer.best.placement.begin(), answer.best.placement.end(), 0);
        EXPECT_EQ(placed, request.reinforcements);
        // One move-in entry per step of the best plan.
        EXPECT_EQ(answer.best.steps.size(), answer.moveIn.size());
    }
}

// Test names end in the case name, so each name must be a valid identifier.
INSTANTIATE_TEST_SUITE_P(SmallRegions, AgreesWithReference, ::testing::ValuesIn(smallRegions()),
                         [](const auto& row) { return std::string(row.param.name); });

// One territory is the battle; a chain moved into with all but one is the battle library's
// chain, conquest by conquest and loss by loss.
TEST(PlanSolver, GivesTheBattleLibrarysChainAndBattle) {
    // Home with 20 troops attacks a path of targets, each bordering the one before, so the only
    // acyclic plan takes them in order.
    for (const std::vector<int>& chain :
         {std::vector<int>{7}, std::vector<int>{5, 3, 2}, std::vector<int>{1, 1, 1, 1}}) {
        std::vector<Land> lands{{"Home", 20, true}};
        std::vector<std::pair<int, int>> borders;
        for (std::size_t k = 0; k < chain.size(); ++k) {
            lands.push_back({"Target", chain[k], false});
            borders.emplace_back(static_cast<int>(k), static_cast<int>(k) + 1);
        }
        PlanRequest request;
        request.region = regionOf(lands, borders);
        request.moveIn = MoveInRule::AllButOne;
        const PlanAnswer answer = solvePlan(request);

        const BattleDice dice(defaultWindowContent());
        const BattleResult battle = fightBattle(dice, {20, chain, 1});
        EXPECT_NEAR(answer.winProbability, battle.winProbability, 1e-12);
        EXPECT_NEAR(answer.expectedAttackerLosses, battle.expectedAttackerLosses, 1e-10);
        EXPECT_NEAR(answer.expectedDefenderLosses, battle.expectedDefenderLosses, 1e-10);
        // fightBattle reports the chance of at least k conquests at index k-1, so conquered is
        // summed from the top down. For {5, 3, 2}, k = 3 compares conquered[3] and k = 2 compares
        // conquered[3] + conquered[2].
        double atLeast = 0.0;
        for (std::size_t k = chain.size(); k >= 1; --k) {
            atLeast += answer.conquered[k];
            EXPECT_NEAR(atLeast, battle.conqueredProbabilities[k - 1], 1e-12) << k;
        }
    }
}

// A region of one territory of theirs is one battle: under every rule of its rolls, the region's
// or the territory's own, its figures are the battle library's for the same dice and rules.
TEST(PlanSolver, RollsUnderTheRulesOfTheBattleLibrary) {
    struct Rule {
        const char* name;
        WindowContent dice;
        BattleRules rules;
    };
    for (const Rule& row : std::vector<Rule>{
             {"standard", defaultWindowContent(), {}},
             {"every_pair_compared", defaultWindowContent(), everyPair()},
             {"ties_to_the_attacker", defaultWindowContent(), {false, TieRule::Attacker, {}}},
             {"fortified", threeDefenderDice(), everyPair()},
             {"fortified_ties_to_the_attacker", threeDefenderDice(), everyPair(TieRule::Attacker)},
             {"one_troop_ties_to_the_attacker", oneDieEach(), {false, TieRule::Attacker, {}}},
         }) {
        const BattleDice dice(row.dice, row.rules);
        const BattleResult battle = fightBattle(dice, {11, {7}, 1});
        PlanRequest byRegion;
        byRegion.region = regionOf({{"North", 11, true}, {"Gate", 7, false}}, {{0, 1}});
        byRegion.region.dice = row.dice;
        byRegion.region.rules = row.rules;
        PlanRequest byTerritory;
        byTerritory.region = regionOf({{"North", 11, true}, {"Gate", 7, false}}, {{0, 1}});
        byTerritory.region.territories[1].dice = row.dice;
        byTerritory.region.territories[1].rules = row.rules;
        // The same dice and rules, set once on the whole region and once on Gate alone, must both
        // match a plain battle of 11 against 7.
        for (const PlanRequest& request : {byRegion, byTerritory}) {
            const PlanAnswer answer = solvePlan(request);
            EXPECT_NEAR(answer.winProbability, battle.winProbability, 1e-12) << row.name;
            EXPECT_NEAR(answer.expectedAttackerLosses, battle.expectedAttackerLosses, 1e-10)
                << row.name;
            EXPECT_NEAR(answer.expectedDefenderLosses, battle.expectedDefenderLosses, 1e-10)
                << row.name;
        }
    }
    // The rules change the answer: a fortified territory is harder to take than the same
    // territory with three dice and two pairs compared.
    PlanRequest twoPairs;
    twoPairs.region = regionOf({{"North", 11, true}, {"Gate", 7, false}}, {{0, 1}});
    twoPairs.region.territories[1].dice = threeDefenderDice();
    PlanRequest fortified = twoPairs;
    fortified.region.territories[1].rules = everyPair();
    // An exact inequality is enough here: the check is only that everyPair changes the result for
    // three defender dice.
    EXPECT_NE(solvePlan(fortified).winProbability, solvePlan(twoPairs).winProbability);
}

// Home borders all three; Ash and Birch also border each other, so Birch may be attacked from a
// conquered Ash.
PlanRequest threeTargetsFromOne(int troops, int reinforcements = 0) {
    PlanRequest request;
    request.region = regionOf(
        {{"Home", troops, true}, {"Ash", 3, false}, {"Birch", 2, false}, {"Cedar", 4, false}},
        {{0, 1}, {0, 2}, {0, 3}, {1, 2}});
    request.reinforcements = reinforcements;
    return request;
}

// Properties that need no second solver.
TEST(PlanSolver, KeepsTheOrderOfGoalsRulesAndReinforcements) {
    for (const int troops : {4, 9, 15}) {
        PlanRequest all = threeTargetsFromOne(troops);
        PlanRequest count = all;
        count.goal = PlanGoal::Count;
        const PlanAnswer forAll = solvePlan(all);
        const PlanAnswer forCount = solvePlan(count);
        // Aiming at the count can't raise the win chance above that of the plan aimed at winning,
        // nor lower the expected count below it.
        EXPECT_LE(forCount.winProbability, forAll.winProbability);
        EXPECT_GE(forCount.expectedConquered, forAll.expectedConquered - 1e-12);
        // Each fixed rule restricts the troops moved to part of Best's range of one to all but
        // one, so it must not win more often.
        for (const MoveInRule rule : {MoveInRule::AllButOne, MoveInRule::One, MoveInRule::Dice}) {
            PlanRequest fixed = all;
            fixed.moveIn = rule;
            EXPECT_LE(solvePlan(fixed).winProbability, forAll.winProbability + 1e-15);
        }
        double before = 0.0;
        // Each extra reinforcement, up to four, must not lower the win chance.
        for (int r = 0; r <= 4; ++r) {
            const double now = solvePlan(threeTargetsFromOne(troops, r)).winProbability;
            EXPECT_GE(now, before);
            before = now;
        }
    }
}

// The alternatives are other plans, worse or equal, best first; a reinforcement on a territory
// that attacks nothing changes nothing.
TEST(PlanSolver, RanksAlternativesAndPlacesWhereItHelps) {
    PlanRequest request;
    // Quiet borders only East, one of yours, so it attacks nothing; Ford can be attacked from West
    // or East, and Hill from East or Ford.
    request.region = regionOf({{"West", 3, true},
                               {"East", 3, true},
                               {"Quiet", 5, true},
                               {"Ford", 3, false},
                               {"Hill", 2, false}},
                              {{0, 3}, {1, 3}, {1, 4}, {3, 4}, {2, 1}});
    request.reinforcements = 4;
    const PlanAnswer answer = solvePlan(request);
    ASSERT_EQ(answer.alternatives.size(), 3u);
    double previous = answer.winProbability;
    for (const PlanChoice& other : answer.alternatives) {
        EXPECT_LE(other.winProbability, previous);
        previous = other.winProbability;
        // Another plan: its arrows differ from the best's as a set, whatever their order.
        std::vector<PlanStep> mine = other.steps;
        std::vector<PlanStep> best = answer.best.steps;
        const auto byTerritory = [](const PlanStep& a, const PlanStep& b) {
            return a.territory < b.territory;
        };
        std::sort(mine.begin(), mine.end(), byTerritory);
        std::sort(best.begin(), best.end(), byTerritory);
        EXPECT_NE(mine, best);
    }
    EXPECT_EQ(answer.best.placement[2], 0) << "Quiet attacks nothing";

    // Forcing all four reinforcements onto Quiet must leave the win chance exactly as it is with
    // none.
    request.reinforce = {2};
    request.reinforcements = 4;
    PlanRequest without = request;
    without.reinforcements = 0;
    EXPECT_EQ(solvePlan(request).winProbability, solvePlan(without).winProbability);
}

// A placement places every reinforcement, even where more troops change no figure a double can
// hold: a territory that takes its neighbour all but for certain.
TEST(PlanSolver, PlacesEveryReinforcement) {
    for (const int reinforcements : {1, 6}) {
        PlanRequest request;
        request.region = regionOf({{"North", 212, true}, {"Gate", 1, false}}, {{0, 1}});
        request.reinforcements = reinforcements;
        const PlanAnswer answer = solvePlan(request);
        // North is the only territory of yours, so every reinforcement must land there.
        EXPECT_EQ(answer.best.placement[0], reinforcements);
    }
}

// Memory is counted before any work: a star of five that players meet fits the bound, a chain of
// eleven large territories does not and is refused in one sentence with the estimate.
TEST(PlanSolver, CountsItsMemoryBeforeWorking) {
    // Y is the only territory of yours, with five of theirs around it, each reachable only from Y.
    PlanRequest star;
    star.region = regionOf({{"Y", 40, true},
                            {"A", 10, false},
                            {"B", 10, false},
                            {"C", 10, false},
                            {"D", 10, false},
                            {"E", 9, false}},
                           {{0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}});
    star.reinforcements = 10;
    const PlanWork fits = estimatePlanWork(star);
    // The star needs more than 100 MiB but stays under maxPlanMemory, and checkPlanWork accepts
    // the estimate.
    EXPECT_GT(fits.memory, 100.0 * 1024 * 1024);
    EXPECT_LE(fits.memory, maxPlanMemory);
    EXPECT_NO_THROW(checkPlanWork(star, fits));

    PlanRequest chain;
    chain.region = regionOf({{"Y", 540, true}}, {});
    // A path of eleven territories at maxArmySize, each attacked from the one before.
    for (int t = 1; t <= 11; ++t) {
        chain.region.territories.push_back(
            {"T" + std::to_string(t), false, maxArmySize, std::nullopt, std::nullopt});
        chain.region.borders.emplace_back(t - 1, t);
    }
    chain.reinforcements = 10;
    const PlanWork over = estimatePlanWork(chain);
    EXPECT_GT(over.memory, maxPlanMemory);
    // checkPlanWork must throw TooBig, and its English sentence must give the estimate in MiB.
    try {
        checkPlanWork(chain, over);
        ADD_FAILURE() << "the chain was accepted";
    } catch (const PlanFailure& failure) {
        EXPECT_EQ(failure.problem(), PlanProblem::TooBig);
        const std::string sentence = planFailureSentence(failure).english();
        EXPECT_NE(sentence.find("MiB of memory"), std::string::npos) << sentence;
    }
}

TEST(PlanSolver, RefusesRegionsItCannotPlan) {
    struct Bad {
        const char* name;
        Region region;
        PlanProblem problem;
    };
    // Island has no border, so nothing can attack it.
    Region unreachable =
        regionOf({{"North", 5, true}, {"Gate", 3, false}, {"Island", 2, false}}, {{0, 1}});
    Region tooMany;
    // One more than maxRegionTerritories: indices 0 to the limit inclusive, only the first one
    // yours, joined in a path.
    for (int t = 0; t <= maxRegionTerritories; ++t) {
        tooMany.territories.push_back(
            {"T" + std::to_string(t), t == 0, 2, std::nullopt, std::nullopt});
        if (t > 0) {
            tooMany.borders.emplace_back(t - 1, t);
        }
    }
    Region zeroTroops = regionOf({{"North", 5, true}, {"Gate", 0, false}}, {{0, 1}});
    // The second border joins Gate to itself.
    Region selfBorder = regionOf({{"North", 5, true}, {"Gate", 3, false}}, {{0, 1}, {1, 1}});
    Region noneOfTheirs = regionOf({{"North", 5, true}, {"South", 3, true}}, {{0, 1}});
    // Both sides at maxArmySize, which must be refused as TooBig.
    Region huge = regionOf({{"North", maxArmySize, true}, {"Gate", maxArmySize, false}}, {{0, 1}});
    Region balanced = regionOf({{"North", 5, true}, {"Gate", 3, false}}, {{0, 1}});
    // A balance rule is refused whether it is set on the region or only on the attacked territory.
    balanced.rules.balance = BalanceRule{};
    Region balancedTerritory = regionOf({{"North", 5, true}, {"Gate", 3, false}}, {{0, 1}});
    balancedTerritory.territories[1].rules = BattleRules{true, TieRule::Defender, BalanceRule{}};
    for (const Bad& bad : std::vector<Bad>{
             {"unreachable", unreachable, PlanProblem::Unreachable},
             {"too many territories", tooMany, PlanProblem::TooManyTerritories},
             {"no troops", zeroTroops, PlanProblem::BadTroops},
             {"border to itself", selfBorder, PlanProblem::BadBorder},
             {"nothing to take", noneOfTheirs, PlanProblem::NoTerritory},
             {"over the limits", huge, PlanProblem::TooBig},
             {"balanced", balanced, PlanProblem::Balanced},
             {"balanced territory", balancedTerritory, PlanProblem::Balanced},
         }) {
        PlanRequest request;
        request.region = bad.region;
        // Each region must throw PlanFailure with the expected problem and a sentence ending in a
        // full stop; planning without a throw fails the test.
        try {
            (void)solvePlan(request);
            ADD_FAILURE() << bad.name << " was planned";
        } catch (const PlanFailure& failure) {
            EXPECT_EQ(failure.problem(), bad.problem) << bad.name << ": " << failure.message();
            EXPECT_EQ(planFailureSentence(failure).english().back(), '.') << bad.name;
        }
    }
}

TEST(PlanSolver, StopsWhenCancelled) {
    RunProgress progress;
    // Cancelling before the call must make solvePlan throw RunCancelled rather than return.
    progress.requestCancel();
    EXPECT_THROW((void)solvePlan(threeTargetsFromOne(12), &progress), RunCancelled);
}

TEST(PlanSolver, FindsTheFewestReinforcementsForAChance) {
    const PlanRequest request = threeTargetsFromOne(6);
    // r is the fewest reinforcements that reach 0.8: r reaches it, r - 1 does not, and all r go to
    // Home, the only territory of yours.
    const ReinforcementsNeeded needed = reinforcementsNeeded(request, 0.8);
    ASSERT_TRUE(needed.reinforcements.has_value());
    const int r = *needed.reinforcements;
    EXPECT_GE(solvePlan(threeTargetsFromOne(6, r)).winProbability, 0.8);
    EXPECT_LT(solvePlan(threeTargetsFromOne(6, r - 1)).winProbability, 0.8);
    EXPECT_EQ(needed.answer->best.placement[0], r);

    // Past the limits the search goes as far as they allow, not to the last number doubled: one
    // troop and 798 reinforcements against 9,999 make 8,000,000 states, 799 more than that.
    PlanRequest far;
    far.region = regionOf({{"Home", 1, true}, {"Gate", 9999, false}}, {{0, 1}});
    // No count within the limits reaches 0.99 against 9,999, so no value comes back and the search
    // reports where it stopped.
    const ReinforcementsNeeded none = reinforcementsNeeded(far, 0.99);
    EXPECT_FALSE(none.reinforcements.has_value());
    EXPECT_EQ(none.searchedUpTo, 798);
}

} // namespace
} // namespace quarn

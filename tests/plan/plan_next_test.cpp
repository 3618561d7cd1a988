/*
 * Checks the next-move part of solvePlan's answer on six small regions, each under every move-in
 * rule and both goals. Expected figures come from a one-step expansion: after() and movedIn()
 * build the positions that a roll outcome or a move-in leads to, and referenceBest() values them
 * with the independent planner. Wherever a roll leaves a conquest waiting, the count gets one
 * more. FollowTheNextMove reuses the same helpers and the same expansion, but lets solvePlan
 * choose each move and memoises by position. All three parameterised tests therefore share one
 * notion of what a position is worth.
 */
#include "plan_reference.h"

#include <quarn/battle_dice.h>
#include <quarn/plan_solver.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <tuple>
#include <vector>

// The next move from any position: every roll that can be made now and every move-in of a
// conquest waiting, each weighed against the independent planner of plan_reference.h, and the
// play that follows the first of them at every step, evaluated exactly by a recursion of its own.

namespace quarn {
namespace {

// A territory of a test region as a case writes it: its name, the troops it holds, and whether the
// player owns it.
struct Land {
    const char* name;
    int troops;
    bool yours;
};

// Builds a request whose territories keep the order of `lands`, so the index pairs in `borders`
// refer to places in that list. The two optional fields of each territory start empty, and
// reinforcements default to none.
PlanRequest requestOf(std::vector<Land> lands, std::vector<std::pair<int, int>> borders,
                      int reinforcements = 0) {
    PlanRequest request;
    for (const Land& land : lands) {
        request.region.territories.push_back(
            {land.name, land.yours, land.troops, std::nullopt, std::nullopt});
    }
    request.region.borders = std::move(borders);
    request.reinforcements = reinforcements;
    return request;
}

// A named position; the name becomes the test's suffix through the instantiation lambda, and it is
// all that PrintTo shows.
struct Case {
    const char* name;
    PlanRequest request;
};

// GoogleTest finds this overload for Case, so a failing parameter is printed as its name rather
// than as the raw bytes of the request.
void PrintTo(const Case& row, std::ostream* out) {
    *out << row.name;
}

// The positions the parameterised tests run on. In each one, territory 0 is yours and the first
// border joins it to a territory of theirs; the move-in test relies on this when it stages a
// conquest.
std::vector<Case> positions() {
    std::vector<Case> cases;
    cases.push_back(
        {"home_against_ash_and_birch",
         requestOf({{"Home", 6, true}, {"Ash", 3, false}, {"Birch", 4, false}}, {{0, 1}, {0, 2}})});
    cases.push_back(
        {"home_against_three",
         requestOf({{"Home", 5, true}, {"Ash", 2, false}, {"Birch", 2, false}, {"Cedar", 3, false}},
                   {{0, 1}, {0, 2}, {0, 3}})});
    cases.push_back({"chain_with_a_side_way",
                     requestOf({{"North", 6, true}, {"Gate", 2, false}, {"Crown", 2, false}},
                               {{0, 1}, {1, 2}, {0, 2}})});
    cases.push_back(
        {"two_of_yours",
         requestOf({{"West", 3, true}, {"East", 4, true}, {"Ford", 2, false}, {"Hill", 2, false}},
                   {{0, 2}, {1, 2}, {1, 3}, {2, 3}})});
    cases.push_back({"reinforcements_to_place",
                     requestOf({{"West", 2, true}, {"East", 2, true}, {"Ford", 2, false}},
                               {{0, 2}, {1, 2}}, 2)});
    PlanRequest fortified = requestOf({{"North", 5, true}, {"Gate", 1, false}, {"Keep", 2, false}},
                                      {{0, 1}, {1, 2}, {0, 2}});
    // Keep (index 2) gets a dice window of its own: the defaults, with the first two defender high
    // texts set to "8". diceOf picks this content whenever Keep is attacked, and after() drops it
    // once Keep is taken.
    fortified.region.territories[2].dice = defaultWindowContent();
    fortified.region.territories[2].dice->txtDefHigh1 = "8";
    fortified.region.territories[2].dice->txtDefHigh2 = "8";
    cases.push_back({"fortified_keep", std::move(fortified)});
    return cases;
}

// All four move-in rules; the roll test and the move-in test loop over each of them, together with
// both goals.
constexpr MoveInRule everyRule[] = {MoveInRule::Best, MoveInRule::Dice, MoveInRule::AllButOne,
                                    MoveInRule::One};

// The figure a goal ranks plans by: the chance of taking everything for All, and the expected
// number of territories taken otherwise.
double figureOf(PlanGoal goal, double win, double count) {
    return goal == PlanGoal::All ? win : count;
}

// True while some territory is not yours; a position with none of theirs left is won, with nothing
// more to take.
bool anyTheirs(const PlanRequest& request) {
    return std::any_of(request.region.territories.begin(), request.region.territories.end(),
                       [](const RegionTerritory& t) { return !t.yours; });
}

// The BattleDice for an attack on `territory`: its own dice window when it has one, and the
// region's otherwise. Instances are built once and kept in a static map for the whole run, keyed
// by the two defender high texts, which are the only dice fields the positions here set
// differently.
const BattleDice& diceOf(const PlanRequest& request, int territory) {
    static std::map<std::string, std::unique_ptr<BattleDice>> made;
    const RegionTerritory& t = request.region.territories[static_cast<std::size_t>(territory)];
    const WindowContent& content = t.dice ? *t.dice : request.region.dice;
    const std::string key = content.txtDefHigh1 + "/" + content.txtDefHigh2;
    // The first look-up of a key leaves an empty pointer, so each BattleDice is made once. Because
    // unique_ptr holds it, its address does not change as the map grows, and the returned
    // reference stays valid.
    auto& slot = made[key];
    if (!slot) {
        slot = std::make_unique<BattleDice>(content);
    }
    return *slot;
}

// One outcome of a roll: its chance, the troops lost by each side.
struct Outcome {
    double chance;
    int attackerLoss;
    int defenderLoss;
};

// The outcomes of one roll, with their chances. In TwoTroops mode two troops are at stake and
// there are three outcomes, best for the attacker first: defender loses 2, each loses 1, attacker
// loses 2. Otherwise one troop is at stake and there are two outcomes.
std::vector<Outcome> outcomes(const RollChances& roll) {
    if (roll.troopMode == TroopMode::TwoTroops) {
        return {{roll.attackerTakesTwo, 0, 2}, {roll.splits, 1, 1}, {roll.defenderTakesTwo, 2, 0}};
    }
    return {{roll.attackerWins, 0, 1}, {roll.defenderWins, 1, 0}};
}

// The position after `outcome` of `from` attacking `attack`: the troops changed, and a conquest
// waiting when the defenders are gone.
PlanRequest after(const PlanRequest& position, int from, int attack, const Outcome& outcome,
                  int attackerDice) {
    // The successor is a fresh position to play from. Placement has already been made, so it
    // carries no reinforcements and no placement choice.
    PlanRequest next = position;
    next.reinforcements = 0;
    next.reinforce.clear();
    auto& territories = next.region.territories;
    territories[static_cast<std::size_t>(from)].troops -= outcome.attackerLoss;
    RegionTerritory& target = territories[static_cast<std::size_t>(attack)];
    target.troops -= outcome.defenderLoss;
    // When the defenders are wiped out, the target becomes yours with 0 troops and loses its own
    // dice. A conquest then waits that records the attacker dice thrown, which the Dice move-in
    // rule reads later. For example, Gate at 2 hit by an outcome where the defender loses 2 drops
    // to 0, and PendingConquest{from, attack, 3} is recorded for a three-die attack. The clamp
    // keeps troops from going below 0.
    if (target.troops <= 0) {
        target.troops = 0;
        target.yours = true;
        target.dice.reset();
        next.conquest = PendingConquest{from, attack, attackerDice};
    }
    return next;
}

// Resolves the waiting conquest: `troops` leave the attacking territory and become the whole
// garrison of the taken one, which held 0. The position must have a conquest waiting, because it
// is dereferenced.
PlanRequest movedIn(const PlanRequest& position, int troops) {
    PlanRequest next = position;
    const PendingConquest conquest = *position.conquest;
    next.conquest.reset();
    next.region.territories[static_cast<std::size_t>(conquest.from)].troops -= troops;
    next.region.territories[static_cast<std::size_t>(conquest.to)].troops = troops;
    return next;
}

// Whether the move-in rule lets `moved` of `troops` move in after a roll of `dice` dice.
bool allows(MoveInRule rule, int troops, int dice, int moved) {
    // Callers only try counts from 1 to troops-1, so at least one troop always stays behind. Dice
    // requires at least as many troops as dice thrown, capped at troops-1. With 5 troops after a
    // three-die roll, 3 or 4 may move; with 3 troops, min(3, 2) = 2 is the only choice.
    switch (rule) {
    case MoveInRule::Best:
        return true;
    case MoveInRule::AllButOne:
        return moved == troops - 1;
    case MoveInRule::One:
        return moved == 1;
    case MoveInRule::Dice:
        return moved >= std::min(dice, troops - 1);
    }
    return false;
}

// The best figures of a position by the independent planner: a conquest waiting takes its best
// move-in; a region with nothing of theirs left is taken.
test::ReferenceValue referenceBest(const PlanRequest& position) {
    // Each allowed count is valued by recursing on the position after it. best starts at -1, so
    // the first allowed count is always taken, and the strict comparison keeps the smaller count
    // on ties. All ranks by win chance first and then count; Count ranks by count first and then
    // win chance.
    if (position.conquest) {
        const PendingConquest conquest = *position.conquest;
        const int troops =
            position.region.territories[static_cast<std::size_t>(conquest.from)].troops;
        test::ReferenceValue best{-1.0, -1.0};
        for (int moved = 1; moved < troops; ++moved) {
            if (!allows(position.moveIn, troops, conquest.dice, moved)) {
                continue;
            }
            const test::ReferenceValue value = referenceBest(movedIn(position, moved));
            const bool better =
                position.goal == PlanGoal::All
                    ? std::tie(value.win, value.count) > std::tie(best.win, best.count)
                    : std::tie(value.count, value.win) > std::tie(best.count, best.win);
            if (better) {
                best = value;
            }
        }
        return best;
    }
    // A won position has a certain win and nothing more to take; the conquest that led here is
    // counted by the caller, not here.
    if (!anyTheirs(position)) {
        return {1.0, 0.0};
    }
    // Otherwise the independent planner values the position from scratch.
    return test::ReferencePlanner(position).best();
}

// Parameterised by Case; each test below runs once for every position in positions().
class NextMove : public ::testing::TestWithParam<Case> {};

// Every roll that can be made now is listed once, best first, with the figures of making it and
// then playing the best plan from whatever it leaves, as the independent planner finds them; the
// first is never below the position's own figure.
TEST_P(NextMove, WeighsEveryRollNowAgainstTheIndependentPlanner) {
    // Each position is tried under all four rules and both goals. The trace number puts the rule
    // in the tens and the goal in the units, so a failure names its combination.
    for (const MoveInRule rule : everyRule) {
        for (const PlanGoal goal : {PlanGoal::All, PlanGoal::Count}) {
            PlanRequest request = GetParam().request;
            request.moveIn = rule;
            request.goal = goal;
            SCOPED_TRACE(static_cast<int>(rule) * 10 + static_cast<int>(goal));
            const PlanAnswer answer = solvePlan(request);
            // With no conquest waiting, the answer weighs rolls, so no move-in options may be
            // given.
            ASSERT_TRUE(answer.nextWeighed);
            EXPECT_TRUE(answer.nextMoveInOptions.empty());

            // Rolls are weighed from the position after the best plan's placement, so the test
            // rebuilds that position by adding answer.best.placement to each territory in turn.
            PlanRequest placed = request;
            placed.reinforcements = 0;
            for (std::size_t t = 0; t < placed.region.territories.size(); ++t) {
                placed.region.territories[t].troops += answer.best.placement[t];
            }
            std::vector<std::pair<int, int>> expectedRolls;
            // Each border is tried in both directions. A roll exists when a territory of yours
            // with at least 2 troops borders one of theirs; in home_against_ash_and_birch that
            // gives (0, 1) and (0, 2).
            for (const auto& [a, b] : placed.region.borders) {
                for (const auto& [from, attack] : {std::pair{a, b}, std::pair{b, a}}) {
                    const auto& f = placed.region.territories[static_cast<std::size_t>(from)];
                    const auto& t = placed.region.territories[static_cast<std::size_t>(attack)];
                    if (f.yours && !t.yours && f.troops >= 2) {
                        expectedRolls.emplace_back(from, attack);
                    }
                }
            }
            std::vector<std::pair<int, int>> listed;
            for (const NextRoll& roll : answer.nextOptions) {
                listed.emplace_back(roll.from, roll.attack);
            }
            // nextOptions is ordered by figure, not by index, so both lists are sorted before they
            // are compared; the equality check also catches a roll listed twice.
            std::sort(expectedRolls.begin(), expectedRolls.end());
            std::sort(listed.begin(), listed.end());
            EXPECT_EQ(listed, expectedRolls);
            ASSERT_FALSE(answer.nextOptions.empty());

            // The best roll must be at least the position's own figure, with a small allowance for
            // rounding.
            const double own = figureOf(goal, answer.winProbability, answer.expectedConquered);
            EXPECT_GE(figureOf(goal, answer.nextOptions.front().winProbability,
                               answer.nextOptions.front().expectedConquered),
                      own - 1e-12);
            // The start value, twice the territory count, is above any win chance and any expected
            // count, so only the order among the options is checked: each figure must not exceed
            // the one before it.
            double previous = 2.0 * static_cast<double>(placed.region.territories.size());
            for (const NextRoll& roll : answer.nextOptions) {
                const double figure = figureOf(goal, roll.winProbability, roll.expectedConquered);
                EXPECT_LE(figure, previous + 1e-15);
                previous = figure;
                const auto& from = placed.region.territories[static_cast<std::size_t>(roll.from)];
                // The dice are those of the attacked territory. The attacker dice follow the
                // attacker's troops, and the defender dice follow the defender's.
                const BattleDice& dice = diceOf(placed, roll.attack);
                const int attackerDice = dice.attackerDiceThrown(from.troops);
                const int defenders =
                    placed.region.territories[static_cast<std::size_t>(roll.attack)].troops;
                test::ReferenceValue expected;
                // The roll's expected figures: the sum, over outcomes, of each outcome's chance
                // times the reference value of the position it leaves. An outcome that takes the
                // territory adds one to the count, because referenceBest values only what follows
                // the conquest.
                for (const Outcome& outcome :
                     outcomes(dice.chances(attackerDice, dice.defenderDiceThrown(defenders)))) {
                    // Outcomes that cannot happen are skipped, so no position they would lead to
                    // is planned.
                    if (outcome.chance == 0.0) {
                        continue;
                    }
                    const PlanRequest next =
                        after(placed, roll.from, roll.attack, outcome, attackerDice);
                    const test::ReferenceValue value = referenceBest(next);
                    expected.win += outcome.chance * value.win;
                    expected.count += outcome.chance * (value.count + (next.conquest ? 1.0 : 0.0));
                }
                EXPECT_NEAR(roll.winProbability, expected.win, 1e-12);
                EXPECT_NEAR(roll.expectedConquered, expected.count, 1e-12);
            }
        }
    }
}

// A conquest waiting: every number the rule allows, best first, each with the figures of the
// best plan after it (the conquest just made not counted); the answer is the position after the
// first.
TEST_P(NextMove, WeighsEveryMoveInOfAConquestWaiting) {
    for (const MoveInRule rule : everyRule) {
        for (const PlanGoal goal : {PlanGoal::All, PlanGoal::Count}) {
            PlanRequest request = GetParam().request;
            request.moveIn = rule;
            request.goal = goal;
            // Reinforcements are cleared because a conquest waiting alongside reinforcements left
            // is refused, as RefusesAConquestTheRegionCannotHold expects.
            request.reinforcements = 0;
            // The first territory of yours has just taken the first of theirs it borders.
            const auto& [a, b] = request.region.borders.front();
            const int from = request.region.territories[static_cast<std::size_t>(a)].yours ? a : b;
            const int to = from == a ? b : a;
            // Two extra troops keep the attacker at 4 or more in every case, so each rule allows
            // at least one count. For example, Home at 6 becomes 8: under Dice with 2 dice the
            // counts 2 to 7 are allowed, and under AllButOne only 7.
            request.region.territories[static_cast<std::size_t>(from)].troops += 2;
            request.region.territories[static_cast<std::size_t>(to)].yours = true;
            // The taken territory is left as after() would leave it: yours, with 0 troops and no
            // dice of its own.
            request.region.territories[static_cast<std::size_t>(to)].troops = 0;
            request.region.territories[static_cast<std::size_t>(to)].dice.reset();
            // The conquest is made with 2 dice, the same number passed to allows() below.
            request.conquest = PendingConquest{from, to, 2};
            const int troops = request.region.territories[static_cast<std::size_t>(from)].troops;
            SCOPED_TRACE(static_cast<int>(rule) * 10 + static_cast<int>(goal));

            const PlanAnswer answer = solvePlan(request);
            ASSERT_TRUE(answer.nextWeighed);
            EXPECT_TRUE(answer.nextOptions.empty());
            std::vector<int> numbers;
            for (const NextMoveIn& option : answer.nextMoveInOptions) {
                numbers.push_back(option.troops);
                // Each option's figures must be those of the best plan after moving in that many
                // troops, with nothing added for the conquest just made.
                const test::ReferenceValue expected =
                    referenceBest(movedIn(request, option.troops));
                EXPECT_NEAR(option.winProbability, expected.win, 1e-12) << option.troops;
                EXPECT_NEAR(option.expectedConquered, expected.count, 1e-12) << option.troops;
            }
            std::sort(numbers.begin(), numbers.end());
            std::vector<int> allowed;
            // The counts the rule allows, from 1 to troops-1; the listed options must cover
            // exactly these, each once.
            for (int moved = 1; moved < troops; ++moved) {
                if (allows(rule, troops, 2, moved)) {
                    allowed.push_back(moved);
                }
            }
            EXPECT_EQ(numbers, allowed);
            // The first option is the best one: no option may rank above it, and the answer's own
            // figures must equal the first option's.
            const NextMoveIn& first = answer.nextMoveInOptions.front();
            for (const NextMoveIn& option : answer.nextMoveInOptions) {
                EXPECT_LE(figureOf(goal, option.winProbability, option.expectedConquered),
                          figureOf(goal, first.winProbability, first.expectedConquered));
            }
            EXPECT_NEAR(answer.winProbability, first.winProbability, 1e-12);
            EXPECT_NEAR(answer.expectedConquered, first.expectedConquered, 1e-12);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(SmallRegions, NextMove, ::testing::ValuesIn(positions()),
                         [](const auto& row) { return std::string(row.param.name); });

// The figures of one play, evaluated exactly.
struct Played {
    double win = 0.0;
    double count = 0.0;
};

// Evaluates the play that, at every position, re-plans and makes the first roll of nextOptions,
// and after every conquest moves in the first number of nextMoveInOptions: a recursion over the
// positions it reaches, which asks the planner only which move to make.
class FollowTheNextMove {
  public:
    // Values a position under the play that follows the advice, memoised by keyOf. If a conquest
    // is waiting, the first move-in option is taken; a won position is worth {1, 0}. Otherwise the
    // first roll's outcomes are expanded and weighted by their chances. Every roll outcome removes
    // at least one troop and every move-in clears the conquest, so the recursion ends and never
    // revisits a position still being valued.
    Played from(const PlanRequest& position) {
        const std::string key = keyOf(position);
        if (const auto found = memo_.find(key); found != memo_.end()) {
            return found->second;
        }
        Played played;
        if (position.conquest) {
            const PlanAnswer answer = solvePlan(position);
            played = from(movedIn(position, answer.nextMoveInOptions.front().troops));
        } else if (!anyTheirs(position)) {
            played = {1.0, 0.0};
        } else {
            const PlanAnswer answer = solvePlan(position);
            // If no roll is left while territories of theirs remain, the value stays {0, 0}: the
            // region is lost and nothing more is taken.
            if (!answer.nextOptions.empty()) {
                const NextRoll& roll = answer.nextOptions.front();
                const auto& territories = position.region.territories;
                const BattleDice& dice = diceOf(position, roll.attack);
                const int attackerDice = dice.attackerDiceThrown(
                    territories[static_cast<std::size_t>(roll.from)].troops);
                const int defenders = territories[static_cast<std::size_t>(roll.attack)].troops;
                for (const Outcome& outcome :
                     outcomes(dice.chances(attackerDice, dice.defenderDiceThrown(defenders)))) {
                    if (outcome.chance == 0.0) {
                        continue;
                    }
                    const PlanRequest next =
                        after(position, roll.from, roll.attack, outcome, attackerDice);
                    const Played then = from(next);
                    played.win += outcome.chance * then.win;
                    // As in the expected figures of the first test, a conquest made by this roll
                    // adds one to the count.
                    played.count += outcome.chance * (then.count + (next.conquest ? 1.0 : 0.0));
                }
            }
        }
        // Each value is stored only once it is computed, so a position reached by several paths is
        // valued once.
        memo_[key] = played;
        return played;
    }

  private:
    // The key holds the owner and troops of each territory, plus the waiting conquest. It leaves
    // out the rule, goal, dice and reinforcements, which stay fixed for one follower because each
    // combination uses a fresh instance.
    static std::string keyOf(const PlanRequest& position) {
        std::string key;
        for (const RegionTerritory& t : position.region.territories) {
            key += (t.yours ? "y" : "t") + std::to_string(t.troops) + ",";
        }
        if (position.conquest) {
            key += "c" + std::to_string(position.conquest->from) + "-" +
                   std::to_string(position.conquest->to) + ":" +
                   std::to_string(position.conquest->dice);
        }
        return key;
    }

    std::map<std::string, Played> memo_;
};

// Re-planning after each roll never does worse than the plan it replaces: the player who follows
// the next move at every step reaches at least the figure printed at the start, and at least the
// figure printed for the first roll.
TEST_P(NextMove, FollowedAtEveryStepReachesThePrintedFigure) {
    // Only the Best and Dice rules are followed here.
    for (const MoveInRule rule : {MoveInRule::Best, MoveInRule::Dice}) {
        for (const PlanGoal goal : {PlanGoal::All, PlanGoal::Count}) {
            PlanRequest request = GetParam().request;
            request.moveIn = rule;
            request.goal = goal;
            SCOPED_TRACE(static_cast<int>(rule) * 10 + static_cast<int>(goal));
            const PlanAnswer start = solvePlan(request);
            PlanRequest placed = request;
            placed.reinforcements = 0;
            for (std::size_t t = 0; t < placed.region.territories.size(); ++t) {
                placed.region.territories[t].troops += start.best.placement[t];
            }
            // A fresh follower for each combination, so its memo never mixes rules or goals. Play
            // starts from the position after placement, the same position the rolls were weighed
            // from.
            const Played played = FollowTheNextMove().from(placed);
            // front() needs at least one roll; every position here has one, as the first test
            // asserts.
            const NextRoll& first = start.nextOptions.front();
            EXPECT_GE(figureOf(goal, played.win, played.count),
                      figureOf(goal, first.winProbability, first.expectedConquered) - 1e-12);
            EXPECT_GE(figureOf(goal, played.win, played.count),
                      figureOf(goal, start.winProbability, start.expectedConquered) - 1e-12);
        }
    }
}

// The examples of a player at the table: the figures printed at the start, and the first roll.
TEST(NextMove, GivesTheFirstRollOfKnownRegions) {
    // The 5e-6 tolerance matches figures given to five decimals. Home borders two territories of
    // theirs, so two rolls are listed.
    const PlanAnswer two = solvePlan(positions()[0].request);
    EXPECT_NEAR(two.winProbability, 0.25278, 5e-6);
    ASSERT_EQ(two.nextOptions.size(), 2u);
    EXPECT_GE(two.nextOptions.front().winProbability, two.winProbability - 1e-12);

    // Home borders all three territories of theirs, so three rolls are listed.
    const PlanAnswer three = solvePlan(positions()[1].request);
    EXPECT_NEAR(three.winProbability, 0.06410, 5e-6);
    EXPECT_EQ(three.nextOptions.size(), 3u);

    // Nothing left to roll: every territory of yours holds one troop.
    PlanRequest stuck = requestOf({{"Home", 1, true}, {"Ash", 2, false}}, {{0, 1}});
    // With no roll possible, the answer is still weighed: nothing is listed and there is no chance
    // of winning.
    const PlanAnswer none = solvePlan(stuck);
    EXPECT_TRUE(none.nextWeighed);
    EXPECT_TRUE(none.nextOptions.empty());
    EXPECT_EQ(none.winProbability, 0.0);

    // The last territory taken: every move-in takes everything.
    PlanRequest last = requestOf({{"Home", 4, true}, {"Ash", 0, true}}, {{0, 1}});
    // Ash was the only territory of theirs and is now taken. Home's 4 troops allow moving in 1, 2
    // or 3, and each of these leaves the region won.
    last.conquest = PendingConquest{0, 1, 3};
    const PlanAnswer done = solvePlan(last);
    ASSERT_EQ(done.nextMoveInOptions.size(), 3u);
    for (const NextMoveIn& option : done.nextMoveInOptions) {
        EXPECT_EQ(option.winProbability, 1.0);
        EXPECT_EQ(option.expectedConquered, 0.0);
    }
}

// Each row differs in one field from the conquest {0, 1, 3} with Home at 5, Ash at 0 and no
// reinforcements, and each row must be refused as BadConquest.
TEST(NextMove, RefusesAConquestTheRegionCannotHold) {
    struct Bad {
        const char* name;
        PendingConquest conquest;
        int toTroops;
        int fromTroops;
        int reinforcements;
    };
    // Home (yours) borders Ash (taken, yours) and Birch (theirs).
    for (const Bad& bad : std::vector<Bad>{
             {"to holds troops", {0, 1, 3}, 2, 5, 0},
             {"to is theirs", {0, 2, 3}, 1, 5, 0},
             {"from is theirs", {2, 1, 3}, 0, 5, 0},
             {"no border", {3, 1, 3}, 0, 5, 0},
             {"one troop left", {0, 1, 3}, 0, 1, 0},
             {"four dice", {0, 1, 4}, 0, 5, 0},
             {"no dice", {0, 1, 0}, 0, 5, 0},
             {"reinforcements left", {0, 1, 3}, 0, 5, 2},
             {"no such territory", {0, 9, 3}, 0, 5, 0},
         }) {
        // Far is yours and borders only Birch, so a conquest from Far to Ash crosses no border.
        PlanRequest request = requestOf({{"Home", bad.fromTroops, true},
                                         {"Ash", bad.toTroops, true},
                                         {"Birch", 2, false},
                                         {"Far", 3, true}},
                                        {{0, 1}, {0, 2}, {3, 2}}, bad.reinforcements);
        request.conquest = bad.conquest;
        // If a plan is returned, the test fails. A PlanFailure must name BadConquest, and any
        // other exception escapes and fails the test.
        try {
            (void)solvePlan(request);
            ADD_FAILURE() << bad.name << " was planned";
        } catch (const PlanFailure& failure) {
            EXPECT_EQ(failure.problem(), PlanProblem::BadConquest)
                << bad.name << ": " << failure.message();
        }
    }
    // Without a conquest waiting, no territory holds 0 troops.
    PlanRequest empty =
        requestOf({{"Home", 5, true}, {"Ash", 0, true}, {"Birch", 2, false}}, {{0, 1}, {0, 2}});
    // Ash at 0 must be refused with a PlanFailure; which problem it names is not checked.
    EXPECT_THROW((void)solvePlan(empty), PlanFailure);
}

} // namespace
} // namespace quarn

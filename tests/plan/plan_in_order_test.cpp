// The plan played in order, as its words say: an evaluation apart from the library's, of the
// whole region step by step, that follows the printed steps and move-ins to the letter.

#include <quarn/battle_dice.h>
#include <quarn/plan_solver.h>
#include <quarn/plan_words.h>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace quarn {
namespace {

// One row of a test region: name, starting troops and whether the territory is yours.
struct Land {
    const char* name;
    int troops;
    bool yours;
};

// Border pairs index lands in the order given; reinforcements default to none.
PlanRequest requestOf(std::vector<Land> lands, std::vector<std::pair<int, int>> borders,
                      int reinforcements = 0) {
    PlanRequest request;
    for (const Land& land : lands) {
        RegionTerritory territory;
        territory.name = land.name;
        territory.troops = land.troops;
        territory.yours = land.yours;
        request.region.territories.push_back(std::move(territory));
    }
    request.region.borders = std::move(borders);
    request.reinforcements = reinforcements;
    return request;
}

// win is the chance every step's territory is conquered; count is the expected number of
// conquests.
struct Figures {
    double win = 0.0;
    double count = 0.0;
};

// Plays the steps in their order over the whole region: each battle to its end, the move-in
// read from the advice as its words say it.
class WordsFollowed {
  public:
    // Holds references, so the request and answer must outlive the object. Dice come from each
    // territory's own dice or else the region's, and BattleDice is built from dice alone, without
    // rules.
    WordsFollowed(const PlanRequest& request, const PlanAnswer& answer)
        : request_(request), answer_(answer) {
        for (const RegionTerritory& territory : request.region.territories) {
            dice_.push_back(std::make_unique<BattleDice>(territory.dice ? *territory.dice
                                                                        : request.region.dice));
        }
    }

    // The troop vector tracks only your troops: yours start with their troops plus the best
    // placement, theirs 0 until taken, so an untaken territory reads as having nothing to attack
    // with.
    Figures play() {
        std::vector<int> troops;
        for (std::size_t t = 0; t < request_.region.territories.size(); ++t) {
            const RegionTerritory& territory = request_.region.territories[t];
            troops.push_back(territory.yours ? territory.troops + answer_.best.placement[t] : 0);
        }
        return step(0, troops, -1);
    }

  private:
    // The number the advice moves in after a conquest leaving `after`, `dice` thrown.
    int movedIn(const MoveInAdvice& advice, int after, int dice) {
        // One troop must stay behind; under the Dice rule at least as many as the dice thrown move
        // in, capped by most. Example: 7 troops after the conquest with 3 dice gives most 6 and
        // least 3.
        const int most = after - 1;
        const int least = request_.moveIn == MoveInRule::Dice ? std::min(dice, most) : 1;
        int moved = -1;
        // The One and AllButOne rules fix the count and ignore the advice.
        if (request_.moveIn == MoveInRule::One) {
            moved = 1;
        } else if (request_.moveIn == MoveInRule::AllButOne) {
            moved = most;
        } else {
            switch (advice.pattern) {
            case MoveInPattern::AllButOne:
                moved = most;
                break;
            case MoveInPattern::NoChoice:
                EXPECT_EQ(least, most) << "a choice said to be none";
                moved = advice.allSame ? advice.moveLow : most;
                break;
            case MoveInPattern::Keep:
                // Keep leaves keepHigh behind, raised to least when keepCapped. Example: after 7,
                // keepHigh 5 moves 2, which is below 3, so 3 move.
                moved = advice.keepCapped && after - advice.keepHigh < least
                            ? least
                            : after - advice.keepHigh;
                break;
            case MoveInPattern::Move:
                moved = advice.moveLow;
                break;
            case MoveInPattern::Varies:
                // A later matching range overrides an earlier one; with no match moved stays -1
                // and fails the check below.
                for (const KeepRange& range : advice.keeps) {
                    if (after >= range.fromTroops && after <= range.toTroops) {
                        moved = after - range.kept;
                    }
                }
                break;
            }
        }
        EXPECT_GE(moved, least) << "after " << after;
        EXPECT_LE(moved, most) << "after " << after;
        // The clamp keeps play going with a legal count even after a failed check.
        return std::clamp(moved, 1, std::max(1, most));
    }

    // From step k on, with `troops` in each territory of yours and `defenders` left in step k's
    // territory (-1: its battle has not begun).
    Figures step(std::size_t k, const std::vector<int>& troops, int defenders) {
        const auto& steps = answer_.best.steps;
        // Past the last step everything was taken: win 1, and no further conquests to count.
        if (k == steps.size()) {
            return {1.0, 0.0};
        }
        // The state is the step, your troops and the defenders left, memoised for this object's
        // one answer.
        const auto key = std::tuple{k, troops, defenders};
        if (const auto found = memo_.find(key); found != memo_.end()) {
            return found->second;
        }
        const auto from = static_cast<std::size_t>(steps[k].from);
        const auto to = static_cast<std::size_t>(steps[k].territory);
        // -1 means the battle starts against the territory's full troops.
        const int left = defenders < 0 ? request_.region.territories[to].troops : defenders;
        Figures value;
        if (troops[from] < 2) { // not taken, or nothing to attack with: this one stays theirs
            const Figures rest = step(k + 1, troops, -1);
            // One territory stays theirs, so all cannot be won; the conquests still come from the
            // rest.
            value = {0.0, rest.count};
        } else {
            // Dice of the territory attacked; the attacker throws by troops[from], the defender by
            // left.
            const BattleDice& dice = *dice_[to];
            const int attackerDice = dice.attackerDiceThrown(troops[from]);
            const RollChances& roll = dice.chances(attackerDice, dice.defenderDiceThrown(left));
            // The battle has no stop: it goes on until the defenders are gone or the attacker
            // drops below 2 troops.
            const auto outcome = [&](double chance, int attackerLoses, int defenderLoses) {
                if (chance == 0.0) {
                    return;
                }
                std::vector<int> after = troops;
                after[from] -= attackerLoses;
                Figures there;
                if (left - defenderLoses > 0) {
                    there = step(k, after, left - defenderLoses);
                } else {
                    // A conquest moves troops from `from` into `to` as the advice says and counts
                    // one conquest.
                    const int moved = movedIn(answer_.moveIn[k], after[from], attackerDice);
                    after[from] -= moved;
                    after[to] = moved;
                    const Figures rest = step(k + 1, after, -1);
                    there = {rest.win, rest.count + 1.0};
                }
                value.win += chance * there.win;
                value.count += chance * there.count;
            };
            // Two-troop rolls have three outcomes, one-troop rolls two; every outcome removes
            // troops, so the recursion ends.
            if (roll.troopMode == TroopMode::TwoTroops) {
                outcome(roll.attackerTakesTwo, 0, 2);
                outcome(roll.splits, 1, 1);
                outcome(roll.defenderTakesTwo, 2, 0);
            } else {
                outcome(roll.attackerWins, 0, 1);
                outcome(roll.defenderWins, 1, 0);
            }
        }
        memo_.emplace(key, value);
        return value;
    }

    const PlanRequest& request_;
    const PlanAnswer& answer_;
    std::vector<std::unique_ptr<BattleDice>> dice_;
    std::map<std::tuple<std::size_t, std::vector<int>, int>, Figures> memo_;
};

struct Case {
    const char* name;
    PlanRequest request;
};

// Every sentence of the steps followed to the letter gives the figures printed beside them, on
// every move-in rule and goal; the best play, asking again at every roll, never does worse.
TEST(PlanInOrder, FollowingTheWordsGivesTheirFigures) {
    std::vector<Case> cases{
        {"two_from_one",
         requestOf({{"Home", 6, true}, {"Ash", 3, false}, {"Birch", 4, false}}, {{0, 1}, {0, 2}})},
        {"three_from_one",
         requestOf({{"Home", 5, true}, {"Ash", 2, false}, {"Birch", 2, false}, {"Cedar", 3, false}},
                   {{0, 1}, {0, 2}, {0, 3}})},
        {"branch_below_a_conquest",
         requestOf(
             {{"North", 9, true}, {"Gate", 2, false}, {"Crown", 1, false}, {"Marsh", 2, false}},
             {{0, 1}, {1, 2}, {1, 3}})},
        {"two_ways_in_reinforced",
         requestOf({{"West", 2, true}, {"East", 3, true}, {"Ford", 2, false}, {"Hill", 1, false}},
                   {{0, 2}, {1, 3}, {2, 3}}, 3)},
        {"two_troops_each_time", requestOf({{"Home", 2, true}, {"Ash", 1, false}}, {{0, 1}})},
        {"keep_for_a_big_one",
         requestOf(
             {{"Home", 14, true}, {"Ash", 2, false}, {"Birch", 6, false}, {"Cedar", 1, false}},
             {{0, 1}, {0, 2}, {1, 3}})},
    };
    for (const Case& row : cases) {
        // Every move-in rule and goal is tried on each case.
        for (const MoveInRule rule : {MoveInRule::Best, MoveInRule::Dice, MoveInRule::AllButOne}) {
            for (const PlanGoal goal : {PlanGoal::All, PlanGoal::Count}) {
                PlanRequest request = row.request;
                request.moveIn = rule;
                request.goal = goal;
                const PlanAnswer answer = solvePlan(request);
                SCOPED_TRACE(std::string(row.name) + " rule " +
                             std::to_string(static_cast<int>(rule)) + " goal " +
                             std::to_string(static_cast<int>(goal)));
                // movedIn reads moveIn[k] for step k, so each step needs its own advice.
                ASSERT_EQ(answer.moveIn.size(), answer.best.steps.size());
                const Figures followed = WordsFollowed(request, answer).play();
                EXPECT_NEAR(followed.win, answer.inOrder.winProbability, 1e-12);
                EXPECT_NEAR(followed.count, answer.inOrder.expectedConquered, 1e-12);
                // A fixed order of battles can do no better than choosing again after every roll,
                // for the goal being optimised.
                if (goal == PlanGoal::All) {
                    EXPECT_LE(answer.inOrder.winProbability, answer.winProbability + 1e-12);
                } else {
                    EXPECT_LE(answer.inOrder.expectedConquered, answer.expectedConquered + 1e-12);
                }
            }
        }
    }
}

// The figures of the examples the simple way: attacking Ash to its end and then Birch; and a
// conquest that leaves two troops every time is a fact of the rules, not advice.
TEST(PlanInOrder, GivesTheSimpleWaysFiguresAndSaysWhenThereIsNoChoice) {
    const PlanAnswer two = solvePlan(
        requestOf({{"Home", 6, true}, {"Ash", 3, false}, {"Birch", 4, false}}, {{0, 1}, {0, 2}}));
    // The adaptive best is 0.25278, the fixed order Ash then Birch 0.19903; 5e-6 matches the five
    // decimals.
    EXPECT_NEAR(two.winProbability, 0.25278, 5e-6);
    EXPECT_NEAR(two.inOrder.winProbability, 0.19903, 5e-6);

    // A win leaves Home with 2 troops and one must stay, so exactly 1 moves in whatever the advice
    // says.
    const PlanRequest forced = requestOf({{"Home", 2, true}, {"Ash", 1, false}}, {{0, 1}});
    const PlanAnswer answer = solvePlan(forced);
    ASSERT_EQ(answer.moveIn.size(), 1u);
    EXPECT_EQ(answer.moveIn[0].pattern, MoveInPattern::NoChoice);
    EXPECT_EQ(moveInWords(forced.region, MoveInRule::Best, answer.moveIn[0]),
              "after taking Ash, 1 troop moves in from Home: the rules allow no other number");
}

} // namespace
} // namespace quarn

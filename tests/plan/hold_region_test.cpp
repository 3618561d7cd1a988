/*
 * Checks solveHold against ReferenceHold on a table of small regions, and against fightBattle
 * where the region comes down to one or several attackers against a single territory. The question
 * is the opponent's chance of taking any territory of yours after both sides place reinforcements.
 * ReferenceHold answers it as a min-max: value() tries every placement of yours, bestReply() tries
 * every reply of theirs, breakWith() adds both to the starting troops, and play() recurses over
 * rolls. All of these share one memo keyed by the whole troop vector. Further tests check how
 * reinforcements move the chance, that territories no enemy borders change nothing, the smallest
 * reinforcement count for a target, refusal of each malformed request with its HoldProblem, and a
 * cancel requested before the call.
 */
#include <quarn/army_limits.h>
#include <quarn/battle_dice.h>
#include <quarn/battle_odds.h>
#include <quarn/hold_region.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace quarn {
namespace {

// An independent answer for small regions, written apart from the library: a plain recursion
// over the troops of every territory of the region, every roll of every pair tried at each
// state, and every placement of yours (on any territory the request allows) against every reply
// of theirs (on any of theirs that borders one of yours). It shares only the chances of one roll
// with the library.
class ReferenceHold {
  public:
    explicit ReferenceHold(const HoldRequest& request) : request_(request) {
        const auto& all = request.region.territories;
        for (const RegionTerritory& territory : all) {
            // Indexed like territories; only a territory of yours may override the region's dice
            // or rules, because play() looks up the dice of the territory under attack, which is
            // always one of yours.
            dice_.push_back(std::make_unique<BattleDice>(
                territory.yours && territory.dice ? *territory.dice : request.region.dice,
                territory.yours && territory.rules ? *territory.rules : request.region.rules));
        }
        // mine_ lists where your reinforcements may go, and theirs_ where theirs may go: only
        // enemy territories that border one of yours, since troops placed anywhere else can never
        // roll against a territory of yours in play().
        for (int t = 0; t < static_cast<int>(all.size()); ++t) {
            if (all[static_cast<std::size_t>(t)].yours) {
                if (request.reinforce.empty()) {
                    mine_.push_back(t);
                }
            } else if (bordersYours(t)) {
                theirs_.push_back(t);
            }
        }
        // A non-empty reinforce list replaces the default as it stands; its entries are not
        // checked to name territories of yours.
        if (!request.reinforce.empty()) {
            mine_ = request.reinforce;
        }
    }

    // The opponent's chance of breaking in with these troops added to each territory.
    double breakWith(const std::vector<int>& added) const {
        // `added` needs one entry per territory; each entry of troops is the starting troops plus
        // what was placed, e.g. 3 troops with 2 placed gives 5.
        std::vector<int> troops;
        for (std::size_t t = 0; t < added.size(); ++t) {
            troops.push_back(request_.region.territories[t].troops + added[t]);
        }
        return play(troops);
    }

    // The best reply to `mine` (troops added to yours): its chance.
    double bestReply(std::vector<int> added) const {
        // Chances are never negative, so 0 is a safe start; spread adds their reinforcements on
        // top of your placement, so each vector passed to breakWith carries both sides' troops.
        double best = 0.0;
        spread(theirs_, request_.theirReinforcements, added,
               [&](const std::vector<int>& both) { best = std::max(best, breakWith(both)); });
        return best;
    }

    // The value of the game: the smallest over your placements of the best reply.
    double value() const {
        // 2.0 lies above any chance, so the first placement tried replaces it; spread always
        // visits at least once, so the result is always a real chance.
        double best = 2.0;
        std::vector<int> none(request_.region.territories.size(), 0);
        spread(mine_, request_.reinforcements, none,
               [&](const std::vector<int>& added) { best = std::min(best, bestReply(added)); });
        return best;
    }

  private:
    // Borders are unordered pairs, so both directions are checked; each call scans the whole list.
    bool borders(int a, int b) const {
        for (const auto& [x, y] : request_.region.borders) {
            if ((x == a && y == b) || (x == b && y == a)) {
                return true;
            }
        }
        return false;
    }
    bool bordersYours(int t) const {
        const auto& all = request_.region.territories;
        for (int y = 0; y < static_cast<int>(all.size()); ++y) {
            if (all[static_cast<std::size_t>(y)].yours && borders(t, y)) {
                return true;
            }
        }
        return false;
    }

    // Visits every way of splitting `count` troops over the territories in `over`, added onto a
    // copy of `added`: each territory but the last takes 0 to what is left, the last takes the
    // rest. Example: two territories and count 2 visit +0/+2, +1/+1 and +2/+0. An empty list or a
    // zero count gives one visit with `added` unchanged.
    template <class Visit>
    static void spread(const std::vector<int>& over, int count, std::vector<int> added,
                       Visit visit) {
        if (over.empty() || count == 0) {
            visit(added);
            return;
        }
        // A generic lambda that passes itself in to recurse; it undoes each change after the
        // visits below it, so every choice starts from the same vector.
        const auto place = [&](const auto& self, std::size_t at, int left) -> void {
            const auto t = static_cast<std::size_t>(over[at]);
            if (at + 1 == over.size()) {
                added[t] += left;
                visit(added);
                added[t] -= left;
                return;
            }
            for (int here = 0; here <= left; ++here) {
                added[t] += here;
                self(self, at + 1, left - here);
                added[t] -= here;
            }
        };
        place(place, 0, count);
    }

    // The opponent's greatest chance of taking at least one territory of yours from these troops.
    // After every roll it picks the attacking pair afresh, taking the highest expected value over
    // all pairs. troops is changed and restored in place, and results are memoised on the whole
    // vector.
    double play(std::vector<int>& troops) const {
        if (const auto found = memo_.find(troops); found != memo_.end()) {
            return found->second;
        }
        const auto& all = request_.region.territories;
        double best = 0.0;
        for (int from = 0; from < static_cast<int>(all.size()); ++from) {
            const auto f = static_cast<std::size_t>(from);
            // Territories of yours never attack, and one of theirs with stopAt troops or fewer may
            // not roll; when no pair can roll, best stays 0 and the region holds.
            if (all[f].yours || troops[f] <= request_.stopAt) {
                continue;
            }
            for (int at = 0; at < static_cast<int>(all.size()); ++at) {
                const auto a = static_cast<std::size_t>(at);
                if (!all[a].yours || !borders(from, at)) {
                    continue;
                }
                // Dice and rules come from the territory attacked; the number of dice each side
                // throws comes from its current troops.
                const BattleDice& dice = *dice_[a];
                const RollChances& roll = dice.chances(dice.attackerDiceThrown(troops[f]),
                                                       dice.defenderDiceThrown(troops[a]));
                double chance = 0.0;
                // share is the chance of this outcome, lost the attacker's loss, taken the
                // defender's. A defender left with no troops is a fall, which ends the game as a
                // break; otherwise the roll is applied, play recurses, and the troops are
                // restored, so the memo below stores the state this call began with.
                const auto outcome = [&](double share, int lost, int taken) {
                    // Outcomes the dice cannot produce have zero share and are skipped, so no
                    // recursion reaches states they would create.
                    if (share == 0.0) {
                        return;
                    }
                    if (troops[a] <= taken) {
                        chance += share;
                        return;
                    }
                    troops[f] -= lost;
                    troops[a] -= taken;
                    chance += share * play(troops);
                    troops[f] += lost;
                    troops[a] += taken;
                };
                // With three troops compared, entry k is the chance the attacker loses k of the
                // three and the defender 3 - k. Otherwise five outcomes cover one-troop and
                // two-troop rolls. Every outcome removes at least one troop, so the recursion
                // ends.
                if (roll.threeTroops) {
                    for (int k = 0; k <= 3; ++k) {
                        outcome(roll.attackerLosesOfThree[static_cast<std::size_t>(k)], k, 3 - k);
                    }
                } else {
                    outcome(roll.attackerWins, 0, 1);
                    outcome(roll.defenderWins, 1, 0);
                    outcome(roll.attackerTakesTwo, 0, 2);
                    outcome(roll.splits, 1, 1);
                    outcome(roll.defenderTakesTwo, 2, 0);
                }
                // The attacker takes the pair with the highest chance of breaking in.
                best = std::max(best, chance);
            }
        }
        memo_[troops] = best;
        return best;
    }

    HoldRequest request_;
    std::vector<std::unique_ptr<BattleDice>> dice_;
    std::vector<int> mine_;
    std::vector<int> theirs_;
    // Mutable so the const queries can fill it; it persists across calls on one object, so
    // breakWith and bestReply after value() reuse its states.
    mutable std::map<std::vector<int>, double> memo_;
};

// One row of a test region: name, starting troops and whether the territory is yours.
struct Land {
    const char* name;
    int troops;
    bool yours;
};

// Border pairs index lands in the order given; dice and rules stay unset on every territory, so
// the region's apply.
Region regionOf(const std::vector<Land>& lands, std::vector<std::pair<int, int>> borders) {
    Region region;
    for (const Land& land : lands) {
        RegionTerritory territory;
        territory.name = land.name;
        territory.troops = land.troops;
        territory.yours = land.yours;
        region.territories.push_back(std::move(territory));
    }
    region.borders = std::move(borders);
    return region;
}

// Default window content with both txtDefHigh fields set to "8"; used for the fortified case and
// one battle row.
WindowContent eightSided() {
    WindowContent dice = defaultWindowContent();
    dice.txtDefHigh1 = dice.txtDefHigh2 = "8";
    return dice;
}

struct Case {
    const char* name;
    HoldRequest request;
};

// Google Test calls this to print a parameter, so a failing case shows its name rather than raw
// bytes.
void PrintTo(const Case& row, std::ostream* out) {
    *out << row.name;
}

std::vector<Case> smallRegions() {
    std::vector<Case> cases;
    // Returns a pointer into cases that is valid only until the next add, since push_back may
    // reallocate; each use below follows its own add directly.
    const auto add = [&](const char* name, Region region, int reinforcements, int theirs) {
        HoldRequest request;
        request.region = std::move(region);
        request.reinforcements = reinforcements;
        request.theirReinforcements = theirs;
        cases.push_back({name, std::move(request)});
        return &cases.back().request;
    };
    // No reinforcements on either side: both placements are all zeros and only the battle itself
    // is compared.
    add("one against one", regionOf({{"Gate", 3, true}, {"Birch", 5, false}}, {{0, 1}}), 0, 0);
    add("two against two, both placing",
        regionOf({{"Gate", 3, true}, {"Crown", 2, true}, {"Birch", 4, false}, {"Ash", 2, false}},
                 {{0, 2}, {1, 2}, {1, 3}}),
        2, 2);
    add("one of theirs on one troop takes the reply",
        regionOf({{"Gate", 2, true}, {"Birch", 3, false}, {"Ash", 1, false}}, {{0, 1}, {0, 2}}), 1,
        2);
    Region fortified =
        regionOf({{"Gate", 3, true}, {"Crown", 3, true}, {"Birch", 5, false}}, {{0, 2}, {1, 2}});
    // Only Crown gets the eight-sided dice; Gate keeps the region's.
    fortified.territories[1].dice = eightSided();
    add("a fortified territory", std::move(fortified), 2, 1);
    Region everyPairHere =
        regionOf({{"Gate", 4, true}, {"Crown", 4, true}, {"Birch", 6, false}}, {{0, 2}, {1, 2}});
    WindowContent threeDice = defaultWindowContent();
    // Crown gets its own dice with chkDefUse3 set and its own rules with everyPair, while Gate
    // keeps the region's.
    threeDice.chkDefUse3 = 1;
    everyPairHere.territories[1].dice = threeDice;
    everyPairHere.territories[1].rules = BattleRules{};
    everyPairHere.territories[1].rules->everyPair = true;
    add("a territory of its own rules", std::move(everyPairHere), 1, 1);
    Region twoDiceHere =
        regionOf({{"Gate", 4, true}, {"Crown", 3, true}, {"Birch", 6, false}}, {{0, 2}, {1, 2}});
    twoDiceHere.territories[0].dice = defaultWindowContent();
    twoDiceHere.territories[0].dice->chkAttUse3 = 0; // an attacker limited to two dice here
    add("an attacker limited to two dice against one", std::move(twoDiceHere), 1, 2);
    // The arrow applies the change to the request just added, before any later add can move it.
    add("every pair compared",
        regionOf({{"Gate", 4, true}, {"Birch", 6, false}, {"Ash", 3, false}}, {{0, 1}, {0, 2}}), 1,
        1)
        ->region.rules.everyPair = true;
    add("ties to the attacker",
        regionOf({{"Gate", 3, true}, {"Crown", 2, true}, {"Birch", 4, false}}, {{0, 2}, {1, 2}}), 1,
        1)
        ->region.rules.ties = TieRule::Attacker;
    // Theirs with 2 troops or fewer may not roll, so Ash with 3 and Birch with 4 can both attack.
    add("a stop at 2",
        regionOf({{"Gate", 3, true}, {"Birch", 4, false}, {"Ash", 3, false}}, {{0, 1}, {0, 2}}), 1,
        1)
        ->stopAt = 2;
    // Hill borders only Gate and no enemy, and Ash borders only Birch, so the reference places
    // your 2 on Hill alone and their 1 on Birch alone.
    HoldRequest* far =
        add("reinforcements allowed only far away",
            regionOf({{"Gate", 2, true}, {"Hill", 1, true}, {"Birch", 4, false}, {"Ash", 2, false}},
                     {{0, 2}, {1, 0}, {2, 3}}),
            2, 1);
    far->reinforce = {1};
    return cases;
}

class HoldAgreesWithReference : public testing::TestWithParam<Case> {};

TEST_P(HoldAgreesWithReference, ValuePlacementAndReply) {
    const HoldRequest& request = GetParam().request;
    const ReferenceHold reference(request);
    const HoldAnswer answer = solveHold(request);
    // The library's value must match the reference's min-max to 1e-12.
    EXPECT_NEAR(answer.breakProbability, reference.value(), 1e-12);
    EXPECT_NEAR(answer.holdProbability + answer.breakProbability, 1.0, 1e-15);
    // The placement given reaches the value, and the reply given is the best against it.
    std::vector<int> both = answer.best.placement;
    for (std::size_t t = 0; t < both.size(); ++t) {
        both[t] += answer.best.theirPlacement[t];
    }
    EXPECT_NEAR(reference.breakWith(both), answer.breakProbability, 1e-12);
    // The reply given must also be the best one: no other reply to this placement does better.
    EXPECT_NEAR(reference.bestReply(answer.best.placement), answer.breakProbability, 1e-12);
    // Every reinforcement of each side is placed, none dropped.
    EXPECT_EQ(std::accumulate(answer.best.placement.begin(), answer.best.placement.end(), 0),
              request.reinforcements);
    EXPECT_EQ(
        std::accumulate(answer.best.theirPlacement.begin(), answer.best.theirPlacement.end(), 0),
        request.theirReinforcements);
    // Every alternative is worth what it says, no better than the best.
    for (const HoldChoice& other : answer.alternatives) {
        // Each alternative is worth its stated chance against the best reply to it.
        EXPECT_NEAR(reference.bestReply(other.placement), other.breakProbability, 1e-12);
        EXPECT_GE(other.breakProbability, answer.breakProbability);
    }
    // The best play ends in a fall of one of yours, rolled from one of theirs, as often as it
    // breaks in.
    const auto sum = [](const std::vector<double>& list) {
        return std::accumulate(list.begin(), list.end(), 0.0);
    };
    // Under best play the game ends in exactly one fall, so the chances per fallen territory and
    // per attacking territory each add up to the break chance.
    EXPECT_NEAR(sum(answer.fallProbability), answer.breakProbability, 1e-12);
    EXPECT_NEAR(sum(answer.breakFromProbability), answer.breakProbability, 1e-12);
    // The first attack goes from a territory of theirs into one of yours.
    ASSERT_TRUE(answer.firstAttack.has_value());
    EXPECT_FALSE(
        request.region.territories[static_cast<std::size_t>(answer.firstAttack->from)].yours);
    EXPECT_TRUE(
        request.region.territories[static_cast<std::size_t>(answer.firstAttack->attack)].yours);
}

// Each row of smallRegions becomes its own test.
INSTANTIATE_TEST_SUITE_P(SmallRegions, HoldAgreesWithReference, testing::ValuesIn(smallRegions()));

// One of theirs against one of yours is the battle: the hold question's chance is the battle's
// chance of holding, stop and rules included.
TEST(HoldRegion, OneAgainstOneIsTheBattle) {
    struct Row {
        int attackers;
        int defenders;
        int stopAt;
        bool everyPair;
        bool eightSided;
    };
    // Rows vary the size, the stop, the eight-sided dice and every-pair rules.
    for (const Row& row : std::vector<Row>{{12, 10, 1, false, false},
                                           {30, 25, 1, false, true},
                                           {20, 8, 4, false, false},
                                           {15, 12, 1, true, false}}) {
        BattleRules rules;
        rules.everyPair = row.everyPair;
        WindowContent content = row.eightSided ? eightSided() : defaultWindowContent();
        const HoldRequest request =
            severalAttackersRequest(content, rules, {row.attackers}, row.defenders, row.stopAt);
        const BattleDice dice(content, rules);
        // The same dice and rules fought as a plain battle to the same stop.
        const BattleResult battle =
            fightBattle(dice, BattleRequest{row.attackers, {row.defenders}, row.stopAt});
        const HoldAnswer answer = solveHold(request);
        // The attacker count identifies the failing row.
        EXPECT_NEAR(answer.holdProbability, battle.holdProbability, 1e-12) << row.attackers;
        EXPECT_NEAR(answer.breakProbability, battle.winProbability, 1e-12) << row.attackers;
    }
}

// Two attackers against one: never below either alone, nor below the first fought out and then
// the second, and a second attacker that cannot roll changes nothing.
TEST(HoldRegion, SeveralAttackersAgainstOne) {
    const WindowContent content = defaultWindowContent();
    const BattleDice dice(content);
    const int defenders = 14;
    const double together =
        solveHold(severalAttackersRequest(content, {}, {12, 9}, defenders)).breakProbability;
    const BattleResult first = fightBattle(dice, BattleRequest{12, {defenders}, 1});
    const BattleResult second = fightBattle(dice, BattleRequest{9, {defenders}, 1});
    // The two attacking in turn: the first wins outright, or leaves `left` defenders with chance
    // defenderRemaining[left], against which the second then fights.
    double inTurn = first.winProbability;
    for (int left = 1; left <= defenders; ++left) {
        inTurn += first.defenderRemaining[static_cast<std::size_t>(left)] *
                  fightBattle(dice, BattleRequest{9, {left}, 1}).winProbability;
    }
    // Playing them in turn is one of the choices the joint attack has, and it picks again after
    // every roll, so together can be no lower.
    EXPECT_GE(together, inTurn - 1e-12);
    EXPECT_GT(together, std::max(first.winProbability, second.winProbability));
    // Comparing to the first alone checks that a second attacker of 1 troop adds nothing.
    EXPECT_NEAR(
        solveHold(severalAttackersRequest(content, {}, {12, 1}, defenders)).breakProbability,
        first.winProbability, 1e-12);
    // The reference brute force must agree with the library here too.
    const ReferenceHold reference(severalAttackersRequest(content, {}, {12, 9}, defenders));
    EXPECT_NEAR(together, reference.value(), 1e-12);
}

TEST(HoldRegion, MoreReinforcementsHelpTheirSide) {
    const Region region =
        regionOf({{"Gate", 3, true}, {"Crown", 4, true}, {"Birch", 5, false}, {"Ash", 3, false}},
                 {{0, 2}, {1, 2}, {1, 3}});
    // previous starts at 0, so the first check always passes; 1e-15 absorbs rounding.
    double previous = 0.0;
    for (int yours = 0; yours <= 5; ++yours) {
        HoldRequest request;
        request.region = region;
        request.reinforcements = yours;
        request.theirReinforcements = 3;
        const double hold = solveHold(request).holdProbability;
        EXPECT_GE(hold, previous - 1e-15) << yours;
        previous = hold;
    }
    // Now the hold chance may only fall as their reinforcements grow, starting from 1.
    previous = 1.0;
    for (int theirs = 0; theirs <= 5; ++theirs) {
        HoldRequest request;
        request.region = region;
        request.reinforcements = 3;
        request.theirReinforcements = theirs;
        const double hold = solveHold(request).holdProbability;
        EXPECT_LE(hold, previous + 1e-15) << theirs;
        previous = hold;
    }
}

// A territory of yours that no enemy borders changes nothing, and nor do reinforcements that
// may go there only; a region no territory of theirs borders is safe.
TEST(HoldRegion, WhatNoEnemyBordersChangesNothing) {
    HoldRequest request;
    // Gate against Birch alone gives the chance the larger region must match.
    request.region = regionOf({{"Gate", 5, true}, {"Birch", 7, false}}, {{0, 1}});
    request.theirReinforcements = 2;
    const double alone = solveHold(request).holdProbability;
    // Hill borders only Gate, and your 4 reinforcements may go only there.
    request.region =
        regionOf({{"Gate", 5, true}, {"Birch", 7, false}, {"Hill", 3, true}}, {{0, 1}, {0, 2}});
    request.reinforcements = 4;
    request.reinforce = {2};
    const HoldAnswer answer = solveHold(request);
    EXPECT_DOUBLE_EQ(answer.holdProbability, alone);
    // No enemy borders Hill, so it can never fall.
    EXPECT_EQ(answer.fallProbability[2], 0.0);

    HoldRequest safe;
    // Gate borders nothing; Birch and Ash border only each other.
    safe.region = regionOf({{"Gate", 5, true}, {"Birch", 7, false}, {"Ash", 3, false}}, {{1, 2}});
    safe.reinforcements = 2;
    safe.theirReinforcements = 3;
    const HoldAnswer safeAnswer = solveHold(safe);
    EXPECT_TRUE(safeAnswer.safe);
    // Exactly 1.0, not merely near it.
    EXPECT_EQ(safeAnswer.holdProbability, 1.0);
    EXPECT_FALSE(safeAnswer.firstAttack.has_value());
}

TEST(HoldRegion, FewestReinforcementsForAChance) {
    HoldRequest request;
    request.region =
        regionOf({{"Gate", 3, true}, {"Crown", 3, true}, {"Birch", 8, false}}, {{0, 2}, {1, 2}});
    request.theirReinforcements = 2;
    // The smallest count of your reinforcements giving a hold chance of at least 0.5 against their
    // 2.
    const HoldReinforcementsNeeded needed = holdReinforcementsNeeded(request, 0.5);
    ASSERT_TRUE(needed.reinforcements.has_value());
    const int count = *needed.reinforcements;
    // A positive count keeps count - 1 a valid request for the minimality check below.
    ASSERT_GT(count, 0);
    request.reinforcements = count;
    EXPECT_GE(solveHold(request).holdProbability, 0.5);
    // The answer returned with the count equals a fresh solve with that count.
    EXPECT_DOUBLE_EQ(needed.answer->holdProbability, solveHold(request).holdProbability);
    // One fewer falls short, so the count is the smallest.
    request.reinforcements = count - 1;
    EXPECT_LT(solveHold(request).holdProbability, 0.5);
}

TEST(HoldRegion, RefusesWhatItCannotAnswer) {
    const Region region = regionOf({{"Gate", 3, true}, {"Birch", 5, false}}, {{0, 1}});
    struct Row {
        const char* name;
        HoldProblem problem;
        // Each spoiler is a captureless lambda, which converts to a plain function pointer.
        void (*spoil)(HoldRequest&);
    };
    // Each row spoils one thing in an otherwise valid two-territory request and names the problem
    // expected.
    const std::vector<Row> rows{
        {"no territory of yours", HoldProblem::NoTerritory,
         [](HoldRequest& r) { r.region.territories[0].yours = false; }},
        {"no troops", HoldProblem::BadTroops,
         [](HoldRequest& r) { r.region.territories[1].troops = 0; }},
        {"a border to itself", HoldProblem::BadBorder,
         [](HoldRequest& r) { r.region.borders.emplace_back(1, 1); }},
        {"their reinforcements below 0", HoldProblem::BadReinforcements,
         [](HoldRequest& r) { r.theirReinforcements = -1; }},
        {"their reinforcements too many", HoldProblem::BadReinforcements,
         [](HoldRequest& r) { r.theirReinforcements = maxArmySize + 1; }},
        {"yours placed on theirs", HoldProblem::BadReinforcements,
         [](HoldRequest& r) { r.reinforce = {1}; }},
        {"balanced battles", HoldProblem::Balanced,
         [](HoldRequest& r) { r.region.rules.balance = BalanceRule{}; }},
        {"no attacker die", HoldProblem::NoDice,
         [](HoldRequest& r) {
             r.region.dice.chkAttUse1 = r.region.dice.chkAttUse2 = r.region.dice.chkAttUse3 = 0;
         }},
        {"beyond the limits", HoldProblem::TooBig,
         [](HoldRequest& r) {
             // Nine territories of 20 troops with 10 reinforcements per side, expected to exceed
             // the solver's limits.
             r.region = regionOf({{"A", 20, true},
                                  {"B", 20, true},
                                  {"C", 20, true},
                                  {"D", 20, true},
                                  {"E", 20, false},
                                  {"F", 20, false},
                                  {"G", 20, false},
                                  {"H", 20, false},
                                  {"I", 20, false}},
                                 {{0, 4}, {1, 5}, {2, 6}, {3, 7}, {3, 8}});
             r.reinforcements = r.theirReinforcements = 10;
         }},
    };
    for (const Row& row : rows) {
        HoldRequest request;
        request.region = region;
        row.spoil(request);
        // Returning normally at all fails the row.
        try {
            (void)solveHold(request);
            ADD_FAILURE() << row.name << ": answered";
        } catch (const HoldFailure& failure) {
            // The message is printed with the row name when the problem differs.
            EXPECT_EQ(failure.problem(), row.problem) << row.name << ": " << failure.message();
            EXPECT_FALSE(failure.message().empty());
        }
    }
}

TEST(HoldRegion, StopsAtACancel) {
    HoldRequest request;
    request.region = regionOf({{"Gate", 30, true}, {"Birch", 30, false}}, {{0, 1}});
    RunProgress progress;
    // The cancel is requested before the call, so solveHold must throw RunCancelled rather than
    // return.
    progress.requestCancel();
    EXPECT_THROW((void)solveHold(request, &progress), RunCancelled);
}

} // namespace
} // namespace quarn

/*
 * Checks the battle rules in three ways: against published figures, through refusals of settings
 * and dice out of range, and against an evaluation of its own. That evaluation works by brute
 * force. everyRoll lists every roll of a side, referenceRoll turns each pair of rolls into losses,
 * and referenceBattle recurses over those losses with a memo. referenceChain then carries the
 * attackers left from one territory on to the next and applies referenceBalance to each battle's
 * ends when the rules are balanced. SmallBattles draws small random dice for each of the eight
 * rule combinations and checks that fightBattle's endings, the conquest curves and the odds table
 * all match that reference.
 */
#include "battle_test_support.h"

#include <quarn/battle_failure.h>
#include <quarn/battle_luck.h>
#include <quarn/battle_odds.h>
#include <quarn/odds_table.h>
#include <quarn/roll_chances.h>
#include <quarn/troops_needed.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace quarn {
namespace {

using test::setText;
using test::setUse;

// The opening dice (three attacker and two defender dice of 1..6, two troops) with a third
// defender die of 1..6: a fortified territory.
WindowContent fortified() {
    // Starts from the opening dice and switches on a third defender die of 1..6.
    WindowContent content = defaultWindowContent();
    setUse(content, "defender-use-3", true);
    setText(content, "defender-low-3", "1");
    setText(content, "defender-high-3", "6");
    return content;
}

// Rules that compare every pair of dice, up to three.
BattleRules everyPair() {
    BattleRules rules;
    rules.everyPair = true;
    return rules;
}

// Adds the default BalanceRule to the rules given, so it can be stacked, as in
// balanced(everyPair()).
BattleRules balanced(BattleRules rules = {}) {
    rules.balance = BalanceRule{};
    return rules;
}

// The figures the online edition publishes, with its attacking troops counted without the one
// that stays behind.
TEST(PublishedFigures, OneStandardRollLosingTwo) {
    // chances takes the numbers of dice thrown (here three against two), as the refusal test below
    // shows by counting 300^3 rolls for three dice.
    const BattleDice dice(defaultWindowContent(), everyPair());
    EXPECT_NEAR(dice.chances(3, 2).defenderTakesTwo, 0.292566872427984, 1e-15);
    // With two defender dice at most two pairs are compared, so no roll takes three troops.
    EXPECT_FALSE(dice.chances(3, 2).threeTroops);
}

TEST(PublishedFigures, ThreeHundredAgainstEightHundredWithTiesToTheAttacker) {
    BattleRules rules;
    rules.ties = TieRule::Attacker;
    const BattleDice dice(defaultWindowContent(), rules);
    // Under the edition's count the battle is 300 against 800; with the troop that stays behind it
    // becomes 301.
    EXPECT_NEAR(fightBattle(dice, {301, {800}, 1}).winProbability, 0.88973326, 5e-9);
}

TEST(PublishedFigures, ThirtyAgainstFifteenFortifiedConqueringWithTwelveLost) {
    const BattleDice exact(fortified(), everyPair());
    // 31 attackers with 12 lost leave 19, the index read here; the balanced rules give a different
    // figure for the same battle.
    EXPECT_NEAR(fightBattle(exact, {31, {15}, 1}).attackerRemainingWhenConquered[19],
                0.0222128001707278, 1e-15);
    const BattleDice balancedDice(fortified(), balanced(everyPair()));
    EXPECT_NEAR(fightBattle(balancedDice, {31, {15}, 1}).attackerRemainingWhenConquered[19],
                0.0100282888709122, 1e-15);
}

TEST(PublishedFigures, FewestAttackersForEightyPercentBalancedConquestOfFifty) {
    const BattleDice dice(defaultWindowContent(), balanced());
    const std::vector<int> fifty{50};
    EXPECT_EQ(attackersNeeded(dice, fifty, 0.8), 50);
}

TEST(BalancedBattles, RefuseAStopAboveOneAndFiguresOutOfRange) {
    const std::vector<int> ten{10};
    const BattleDice dice(defaultWindowContent(), balanced());
    // Under balance only a stop at 1 is accepted, in the battle, in the search and in the odds
    // table alike.
    EXPECT_THROW((void)fightBattle(dice, {20, ten, 2}), BattleFailure);
    EXPECT_THROW((void)attackersNeeded(dice, ten, 0.5, 3), BattleFailure);
    EXPECT_THROW((void)computeOddsTable(dice, {{5}, {5}, 2}), BattleFailure);
    // Each rule changes one value of the baseline {0.05, 1.3, 0.1, 1.8}. Building the dice must
    // not throw, since that happens outside EXPECT_THROW; the refusal must come from fightBattle.
    for (const BalanceRule& rule :
         {BalanceRule{0.5, 1.3, 0.1, 1.8}, BalanceRule{-0.01, 1.3, 0.1, 1.8},
          BalanceRule{0.05, 0.0, 0.1, 1.8}, BalanceRule{0.05, 1.3, 0.5, 1.8},
          BalanceRule{0.05, 1.3, 0.1, -1.0}}) {
        BattleRules rules;
        rules.balance = rule;
        const BattleDice out(defaultWindowContent(), rules);
        EXPECT_THROW((void)fightBattle(out, {20, ten, 1}), BattleFailure);
    }
}

TEST(BalancedBattles, KeepTheEndsADistribution) {
    // The edition's figures, and powers so large that the powers themselves leave the doubles.
    BattleRules steep = balanced(everyPair());
    // Powers of 1e300 and 1000 push pow beyond the range of a double.
    steep.balance = BalanceRule{0.05, 1e300, 0.1, 1000.0};
    for (const BattleRules& rules : {balanced(everyPair()), steep}) {
        const BattleDice dice(fortified(), rules);
        for (const BattleRequest& request :
             {BattleRequest{31, {15}, 1}, BattleRequest{12, {4, 3}, 1},
              BattleRequest{3, {40}, 1}}) {
            const BattleResult result = fightBattle(dice, request);
            double total = 0.0;
            for (const BattleEnding& end : result.endings) {
                // isfinite catches the inf or NaN that such powers could leave in an ending.
                EXPECT_TRUE(std::isfinite(end.chance));
                total += end.chance;
            }
            EXPECT_NEAR(total, 1.0, 1e-12);
            EXPECT_NEAR(result.winProbability + result.holdProbability, 1.0, 1e-12);
        }
    }
}

TEST(RuleRolls, RefuseDiceTooLargeToEnumerateBeforeAnyWork) {
    WindowContent content = fortified();
    for (const char* field : {"attacker-high-1", "attacker-high-2", "attacker-high-3"}) {
        // Attacker dice of 1..300 against the three defender dice of fortified.
        setText(content, field, "300");
    }
    const BattleDice dice(content, everyPair());
    try {
        (void)dice.chances(3, 3);
        // 300^3 is 2.7e7 rolls of the attacking side alone. The request must be refused as
        // InvalidRequest before that count is walked.
        FAIL() << "counted 2.7e7 rolls of a side";
    } catch (const BattleFailure& failure) {
        EXPECT_EQ(failure.kind(), BattleFailureKind::InvalidRequest);
    }
    // Under the one-roll calculator's rules the same dice are counted as Run counts them.
    EXPECT_NO_THROW((void)BattleDice(content).chances(3, 2));
}

// An independent evaluation of the rules as the user guide writes them: every face of every
// die thrown visited, a whole battle by plain recursion, a chain battle after battle, and the
// four steps of a balanced battle on a list of its ends.
struct Die {
    // The faces run from low to high, both included, each equally likely.
    int low;
    int high;
};
struct SmallDice {
    std::vector<Die> attacker; // in slot order, all in use
    std::vector<Die> defender;
    // The attacker's amounts may be fractional.
    double attackerAdd1, attackerAdd2;
    int defenderAdd1, defenderAdd2; // whole numbers: Run rounds the defender's second
    // Copied into optTwo, which lets two troops be at stake when both sides throw at least two
    // dice.
    bool twoTroops;
};

// "attacker-low-" and the die's number, counted from 0.
std::string fieldName(const char* start, std::size_t die) {
    // Works for dice 0 to 8 only, since '1' + die is a single character; die 0 gives
    // "attacker-low-1".
    std::string name(start);
    name.push_back(static_cast<char>('1' + die));
    return name;
}

// Starts from a default-built WindowContent and fills only the slots in use. std::to_string writes
// the amounts with six decimals, as in "0.500000" or "-1.000000".
WindowContent contentOf(const SmallDice& dice) {
    WindowContent content;
    for (std::size_t i = 0; i < dice.attacker.size(); ++i) {
        setUse(content, fieldName("attacker-use-", i).c_str(), true);
        setText(content, fieldName("attacker-low-", i).c_str(),
                std::to_string(dice.attacker[i].low).c_str());
        setText(content, fieldName("attacker-high-", i).c_str(),
                std::to_string(dice.attacker[i].high).c_str());
    }
    for (std::size_t i = 0; i < dice.defender.size(); ++i) {
        setUse(content, fieldName("defender-use-", i).c_str(), true);
        setText(content, fieldName("defender-low-", i).c_str(),
                std::to_string(dice.defender[i].low).c_str());
        setText(content, fieldName("defender-high-", i).c_str(),
                std::to_string(dice.defender[i].high).c_str());
    }
    setText(content, "attacker-add-1", std::to_string(dice.attackerAdd1).c_str());
    setText(content, "attacker-add-2", std::to_string(dice.attackerAdd2).c_str());
    setText(content, "defender-add-1", std::to_string(dice.defenderAdd1).c_str());
    setText(content, "defender-add-2", std::to_string(dice.defenderAdd2).c_str());
    content.optTwo = dice.twoTroops;
    return content;
}

// Every roll of these dice, each face list sorted from the highest.
std::vector<std::vector<int>> everyRoll(const std::vector<Die>& dice) {
    // Begins with one empty roll, so that each die multiplies the list: dice 1..3 and 2..4 give 3
    // × 3 = 9 rolls.
    std::vector<std::vector<int>> rolls{{}};
    for (const Die& die : dice) {
        std::vector<std::vector<int>> longer;
        for (const std::vector<int>& roll : rolls) {
            for (int face = die.low; face <= die.high; ++face) {
                longer.push_back(roll);
                longer.back().push_back(face);
            }
        }
        rolls = longer;
    }
    for (std::vector<int>& roll : rolls) {
        // Sorting through reverse iterators puts the highest face first. Equal rolls stay as
        // separate entries, so each entry is equally likely.
        std::sort(roll.rbegin(), roll.rend());
    }
    return rolls;
}

// The chance of each pair of losses (the attacker's, the defender's) in one roll with these
// dice thrown.
std::map<std::pair<int, int>, double> referenceRoll(const SmallDice& dice, std::size_t attackerDice,
                                                    std::size_t defenderDice,
                                                    const BattleRules& rules) {
    // The first dice by slot, as many as the side throws.
    const std::vector<Die> attacker(dice.attacker.begin(),
                                    dice.attacker.begin() + static_cast<long>(attackerDice));
    const std::vector<Die> defender(dice.defender.begin(),
                                    dice.defender.begin() + static_cast<long>(defenderDice));
    // With every pair compared, as many pairs as the smaller side throws, up to 3. Otherwise two
    // pairs only with two troops at stake and at least two dice on each side, else one.
    std::size_t pairs = 1;
    if (rules.everyPair) {
        pairs = std::min<std::size_t>({3, attackerDice, defenderDice});
    } else if (dice.twoTroops && attackerDice >= 2 && defenderDice >= 2) {
        pairs = 2;
    }
    std::map<std::pair<int, int>, double> losses;
    const auto attackerRolls = everyRoll(attacker);
    const auto defenderRolls = everyRoll(defender);
    // Each pair of rolls has weight 1 / all, so the losses add up to 1.
    const double all = static_cast<double>(attackerRolls.size() * defenderRolls.size());
    for (const auto& a : attackerRolls) {
        for (const auto& d : defenderRolls) {
            int lost = 0;
            for (std::size_t pair = 0; pair < pairs; ++pair) {
                // Pair i compares the i-th highest face of each side.
                double mine = a[pair];
                double theirs = d[pair];
                // Amounts apply only to the first and second pairs; a third pair is compared bare.
                if (pair == 0) {
                    mine += dice.attackerAdd1;
                    theirs += dice.defenderAdd1;
                } else if (pair == 1) {
                    mine += dice.attackerAdd2;
                    theirs += dice.defenderAdd2;
                }
                // Ties go to the defender unless the rules give them to the attacker.
                const bool attackerTakes =
                    mine > theirs || (mine == theirs && rules.ties == TieRule::Attacker);
                lost += attackerTakes ? 0 : 1;
            }
            // The key is (attacker's losses, defender's losses); with two pairs and one lost by
            // the attacker it is (1, 1).
            losses[{lost, static_cast<int>(pairs) - lost}] += 1.0 / all;
        }
    }
    return losses;
}

using Ends = std::map<std::pair<int, int>, double>; // (attackers left, defenders left)

// Every end of one battle fought to the last troop, by plain recursion.
Ends referenceBattle(const SmallDice& dice, const BattleRules& rules, int attackers, int defenders,
                     std::map<std::pair<int, int>, Ends>& known) {
    // An attacker with one troop left cannot attack, and no defenders left means a conquest;
    // either is an end with chance 1.
    if (attackers <= 1 || defenders == 0) {
        return {{{attackers, defenders}, 1.0}};
    }
    // The memo is keyed by (attackers, defenders) and is fresh for each territory of a chain.
    if (const auto found = known.find({attackers, defenders}); found != known.end()) {
        return found->second;
    }
    // One troop stays behind, so 3 attackers with three dice in use throw only 2. The defender
    // throws up to its troops.
    const std::size_t attackerDice =
        std::min<std::size_t>(dice.attacker.size(), static_cast<std::size_t>(attackers - 1));
    const std::size_t defenderDice =
        std::min<std::size_t>(dice.defender.size(), static_cast<std::size_t>(defenders));
    Ends ends;
    // Every roll costs at least one troop, since at least one pair is compared, so the recursion
    // always ends.
    for (const auto& [lost, chance] : referenceRoll(dice, attackerDice, defenderDice, rules)) {
        for (const auto& [end, p] :
             referenceBattle(dice, rules, attackers - lost.first, defenders - lost.second, known)) {
            ends[end] += chance * p;
        }
    }
    known[{attackers, defenders}] = ends;
    return ends;
}

// The four steps of a balanced battle, on its ends from the attacker's best to the defender's.
std::vector<double> referenceBalance(std::vector<double> ends, std::size_t conquests,
                                     const BalanceRule& rule) {
    // Both helpers work on the half-open range [from, to) of ends.
    const auto sum = [&](std::size_t from, std::size_t to) {
        return std::accumulate(ends.begin() + static_cast<long>(from),
                               ends.begin() + static_cast<long>(to), 0.0);
    };
    const auto scale = [&](std::size_t from, std::size_t to, double factor) {
        for (std::size_t i = from; i < to; ++i) {
            ends[i] *= factor;
        }
    };
    // The first conquests entries are conquests and the rest are holds.
    const std::size_t all = ends.size();
    double p = sum(0, conquests);
    double q = sum(conquests, all);
    // Step 1: a side at or below the cutoff is dropped, and the other side is scaled back up to 1.
    if (p <= rule.cutoff) {
        scale(0, conquests, 0.0);
        scale(conquests, all, 1.0 / q);
    } else if (q <= rule.cutoff) {
        scale(conquests, all, 0.0);
        scale(0, conquests, 1.0 / p);
    }
    p = sum(0, conquests);
    q = sum(conquests, all);
    // Step 2: the sides are reweighted by the power. With power 2, p = 0.6 and q = 0.4, newP =
    // 0.36 / 0.52 ≈ 0.692.
    const double newP =
        std::pow(p, rule.winPower) / (std::pow(p, rule.winPower) + std::pow(q, rule.winPower));
    // Each side is scaled to its new total only if it has any weight, which avoids 0 / 0.
    if (p > 0.0) {
        scale(0, conquests, newP / p);
    }
    if (q > 0.0) {
        scale(conquests, all, (1.0 - newP) / q);
    }
    // Step 3: trim is taken from the attacker's best ends downward and spills into the next end
    // when one holds less. The same is then done from the defender's best ends upward.
    double top = rule.trim;
    for (std::size_t i = 0; i < all && top > 0.0; ++i) {
        const double taken = std::min(top, ends[i]);
        ends[i] -= taken;
        top -= taken;
    }
    double bottom = rule.trim;
    for (std::size_t i = all; i-- > 0 && bottom > 0.0;) {
        const double taken = std::min(bottom, ends[i]);
        ends[i] -= taken;
        bottom -= taken;
    }
    // After trimming the ends are rescaled to add up to 1.
    scale(0, all, 1.0 / sum(0, all));
    // Step 4: within each side every end is raised to the outcome power, then the side is rescaled
    // to the total it had. A side with nothing is skipped.
    for (const auto& [from, to] :
         {std::pair{std::size_t{0}, conquests}, std::pair{conquests, all}}) {
        const double side = sum(from, to);
        if (side > 0.0) {
            for (std::size_t i = from; i < to; ++i) {
                ends[i] = std::pow(ends[i], rule.outcomePower);
            }
            scale(from, to, side / sum(from, to));
        }
    }
    return ends;
}

// Every end of a chain: (territories conquered, attackers left, defenders left).
using ChainEnds = std::map<std::tuple<int, int, int>, double>;

// k is the territory under attack, and attackers are those that attack it.
ChainEnds referenceChain(const SmallDice& dice, const BattleRules& rules,
                         const std::vector<int>& defenders, std::size_t k, int attackers) {
    std::map<std::pair<int, int>, Ends> known;
    Ends battle = referenceBattle(dice, rules, attackers, defenders[k], known);
    if (rules.balance) {
        // For 3 attackers against 2 the order is (3,0), (2,0), (1,0), (0,0), (1,1), (1,2), with 4
        // conquest slots. Holds always leave one attacker, since the recursion stops there.
        std::vector<std::pair<int, int>> order; // conquests with most left first, then holds
        for (int left = attackers; left >= 0; --left) {
            order.emplace_back(left, 0);
        }
        for (int left = 1; left <= defenders[k]; ++left) {
            order.emplace_back(1, left);
        }
        std::vector<double> chances;
        for (const auto& end : order) {
            chances.push_back(battle.contains(end) ? battle[end] : 0.0);
        }
        chances =
            referenceBalance(chances, static_cast<std::size_t>(attackers) + 1, *rules.balance);
        battle.clear();
        for (std::size_t i = 0; i < order.size(); ++i) {
            // Slots left at zero are dropped, so the map keeps only possible ends.
            if (chances[i] > 0.0) {
                battle[order[i]] = chances[i];
            }
        }
    }
    ChainEnds ends;
    const int n = static_cast<int>(defenders.size());
    for (const auto& [end, chance] : battle) {
        const auto [attackerLeft, defenderLeft] = end;
        // Defenders left means the chain stopped here, after k territories conquered.
        if (defenderLeft > 0) {
            ends[{static_cast<int>(k), attackerLeft, defenderLeft}] += chance;
        } else if (static_cast<int>(k) + 1 == n) {
            ends[{n, attackerLeft, 0}] += chance;
        } else {
            for (const auto& [later, p] :
                 referenceChain(dice, rules, defenders, k + 1, attackerLeft - 1)) {
                ends[later] += chance * p;
            }
        }
    }
    return ends;
}

SmallDice randomDice(std::mt19937& random) {
    // Each die gets low 1 or 2 and 2 to 5 faces; each side gets 1 to 3 dice.
    const auto pick = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    SmallDice dice;
    const auto die = [&] {
        const int low = pick(1, 2);
        return Die{low, low + pick(1, 4)};
    };
    for (int i = pick(1, 3); i > 0; --i) {
        dice.attacker.push_back(die());
    }
    for (int i = pick(1, 3); i > 0; --i) {
        dice.defender.push_back(die());
    }
    // 0.0 is listed twice, so it is drawn twice as often as each other amount.
    const double attackerAmounts[] = {0.0, 0.0, 1.0, 0.5, -1.0};
    dice.attackerAdd1 = attackerAmounts[pick(0, 4)];
    dice.attackerAdd2 = attackerAmounts[pick(0, 4)];
    // The defender's amounts are whole numbers from -1 to 1, in line with SmallDice.
    dice.defenderAdd1 = pick(-1, 1);
    dice.defenderAdd2 = pick(-1, 1);
    dice.twoTroops = pick(0, 1) == 1;
    return dice;
}

// The text for SCOPED_TRACE, so a failing trial shows the dice and armies it drew.
std::string describe(const SmallDice& dice, const BattleRules& rules, int attackers,
                     const std::vector<int>& defenders) {
    std::ostringstream text;
    text << "attacker";
    for (const Die& die : dice.attacker) {
        text << ' ' << die.low << ".." << die.high;
    }
    text << " defender";
    for (const Die& die : dice.defender) {
        text << ' ' << die.low << ".." << die.high;
    }
    text << " amounts " << dice.attackerAdd1 << ',' << dice.attackerAdd2 << ' ' << dice.defenderAdd1
         << ',' << dice.defenderAdd2 << (dice.twoTroops ? " two troops" : " one troop")
         << (rules.everyPair ? ", every pair" : "")
         << (rules.ties == TieRule::Attacker ? ", ties to the attacker" : "")
         << (rules.balance ? ", balanced" : "") << "; " << attackers << " against";
    for (const int d : defenders) {
        text << ' ' << d;
    }
    return text.str();
}

struct Combination {
    const char* name;
    bool everyPair;
    TieRule ties;
    bool balanced;
};

void PrintTo(const Combination& row, std::ostream* out) {
    *out << row.name;
}

class SmallBattles : public ::testing::TestWithParam<Combination> {};

TEST_P(SmallBattles, AgreeWithThePlainRecursionOverTheRules) {
    const Combination& row = GetParam();
    BattleRules rules;
    rules.everyPair = row.everyPair;
    rules.ties = row.ties;
    if (row.balanced) {
        rules.balance = BalanceRule{};
    }
    // A fixed seed for each combination, offset by 2, 4 and 8 for the three switches, so each
    // combination draws its own reproducible dice.
    std::mt19937 random(20261213u + static_cast<unsigned>(row.everyPair) * 2u +
                        static_cast<unsigned>(row.ties == TieRule::Attacker) * 4u +
                        static_cast<unsigned>(row.balanced) * 8u);
    for (int trial = 0; trial < 12; ++trial) {
        const SmallDice small = randomDice(random);
        // Armies from 2 to 9, with 1 to 6 defenders.
        const int attackers = std::uniform_int_distribution<int>(2, 9)(random);
        std::vector<int> defenders{std::uniform_int_distribution<int>(1, 6)(random)};
        // Trials 2, 5, 8 and 11 add a second territory of 1 to 3 defenders, making a chain.
        if (trial % 3 == 2) {
            defenders.push_back(std::uniform_int_distribution<int>(1, 3)(random));
        }
        SCOPED_TRACE(describe(small, rules, attackers, defenders));
        const BattleDice dice(contentOf(small), rules);
        const BattleResult result = fightBattle(dice, {attackers, defenders, 1});
        const ChainEnds expected = referenceChain(small, rules, defenders, 0, attackers);
        ChainEnds found;
        // Endings are summed by (conquered, attackers left, defenders left), so two endings with
        // the same key merge.
        for (const BattleEnding& end : result.endings) {
            found[{end.conquered, end.attackerLeft, end.defenderLeft}] += end.chance;
        }
        double expectedWin = 0.0;
        for (const auto& [end, chance] : expected) {
            // found[end] inserts a zero for an end the program never gave, so that end fails
            // against its expected chance.
            EXPECT_NEAR(found[end], chance, 1e-12)
                << std::get<0>(end) << " conquered, " << std::get<1>(end) << " left, "
                << std::get<2>(end) << " defending";
            // Only ends with every territory conquered count as a win.
            expectedWin += std::get<0>(end) == static_cast<int>(defenders.size()) ? chance : 0.0;
        }
        // An ending the reference lacks is allowed only with a chance below 1e-12.
        for (const auto& [end, chance] : found) {
            EXPECT_TRUE(expected.contains(end) || chance < 1e-12)
                << std::get<0>(end) << " conquered, " << std::get<1>(end) << " left";
        }
        EXPECT_NEAR(result.winProbability, expectedWin, 1e-12);
        // The searches and the table answer from the same battles.
        const std::vector<double> byAttackers =
            conquestChanceByAttackers(dice, defenders, 1, attackers);
        EXPECT_NEAR(byAttackers.back(), expectedWin, 1e-12);
        if (defenders.size() == 1) {
            // A one-cell table, for the trial's attackers against its single territory.
            const OddsTable table = computeOddsTable(dice, {{attackers}, defenders, 1});
            EXPECT_NEAR(table.winProbability[0][0], expectedWin, 1e-12);
            EXPECT_NEAR(conquestChanceByDefenders(dice, attackers, 1, defenders[0]).back(),
                        expectedWin, 1e-12);
        }
    }
}

// All eight combinations of every pair, ties and balance.
INSTANTIATE_TEST_SUITE_P(
    EveryCombination, SmallBattles,
    ::testing::Values(Combination{"Standard", false, TieRule::Defender, false},
                      Combination{"EveryPair", true, TieRule::Defender, false},
                      Combination{"TiesToAttacker", false, TieRule::Attacker, false},
                      Combination{"EveryPairTiesToAttacker", true, TieRule::Attacker, false},
                      Combination{"Balanced", false, TieRule::Defender, true},
                      Combination{"BalancedEveryPair", true, TieRule::Defender, true},
                      Combination{"BalancedTiesToAttacker", false, TieRule::Attacker, true},
                      Combination{"BalancedEveryPairTiesToAttacker", true, TieRule::Attacker,
                                  true}),
    test::RowName{});

} // namespace
} // namespace quarn

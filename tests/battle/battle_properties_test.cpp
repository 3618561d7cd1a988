// Properties that every answer must have, checked over a generated table of variants: dice of
// several ranges, amounts, one or two troops at stake, single battles and chains, stop at.

#include "battle_test_support.h"

#include <quarn/battle_dice.h>
#include <quarn/battle_odds.h>
#include <quarn/dice_text.h>
#include <quarn/troops_needed.h>

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <vector>

namespace quarn {
namespace {

// Dice as the command line gives them; the troops at stake are a column of their own.
struct DiceCase {
    const char* name;
    const char* attacker;
    const char* defender;
    const char* attackerAdd;
    const char* defenderAdd;
    bool moreDiceNeverHurt; // equal ranges, nothing added: a die more only helps its side
};

const DiceCase diceCases[] = {
    {"opening_dice", "3d6", "2d6", "0,0", "0,0", true},
    {"one_die_each", "d6", "d6", "0,0", "0,0", true},
    {"four_against_three_of_eight", "4d8", "3d8", "0,0", "0,0", true},
    {"eight_sided_attacker", "3d8", "2d6", "0,0", "0,0", true},
    {"wide_dice", "3x1..60", "2x1..60", "0,0", "0,0", true},
    {"defender_adds_one", "3d6", "2d6", "0,0", "1,0", false},
    {"attacker_adds_half_to_second", "3d6", "2d6", "0,0.5", "0,0", false},
    {"fractional_defender_low", "3d6", "1..6,1.5..6", "0,0", "0,0", false},
    {"uneven_ranges", "1..6,2..4,1..10", "1..8,0.5..3", "0,0", "0,-0.5", false},
    {"negative_faces", "-2..2,1..6", "1..6", "1,0", "0,0", false},
};

struct TroopsCase {
    const char* name;
    const char* troops;
};
const TroopsCase troopsCases[] = {{"two_troops", "2"}, {"one_troop", "1"}};

struct RequestCase {
    const char* name;
    BattleRequest request;
};
const RequestCase requestCases[] = {
    {"two_against_one", {2, {1}, 1}},
    {"ten_against_ten", {10, {10}, 1}},
    {"stop_at_three", {15, {8}, 3}},
    {"stop_at_above_attackers", {4, {3}, 6}},
    {"chain_of_three", {20, {4, 3, 2}, 1}},
    {"chain_stop_at_two", {25, {3, 1, 5, 2}, 2}},
    {"chain_of_singles", {12, {1, 1, 1, 1, 1, 1}, 1}},
    {"lopsided_attack", {120, {6}, 1}},
    {"long_defence", {3, {40}, 1}},
};

void PrintTo(const DiceCase& row, std::ostream* out) {
    *out << row.name;
}
void PrintTo(const TroopsCase& row, std::ostream* out) {
    *out << row.name;
}
void PrintTo(const RequestCase& row, std::ostream* out) {
    *out << row.name;
}

using Row = std::tuple<DiceCase, TroopsCase, RequestCase>;

std::string rowName(const ::testing::TestParamInfo<Row>& row) {
    const auto& [dice, troops, request] = row.param;
    return std::string(dice.name) + "_" + troops.name + "_" + request.name;
}

WindowContent contentOf(const DiceCase& dice, const TroopsCase& troops) {
    return contentFromDiceOptions(
        {dice.attacker, dice.defender, dice.attackerAdd, dice.defenderAdd, troops.troops});
}

double sum(std::span<const double> values) {
    return std::accumulate(values.begin(), values.end(), 0.0);
}

// Every element a chance (no negative or NaN one, none above 1 but by rounding: a sure conquest
// added up from thousands of states can be 1 + 1e-15) and all adding up to 1.
void expectDistribution(std::span<const double> chances, const char* what) {
    for (std::size_t i = 0; i < chances.size(); ++i) {
        EXPECT_TRUE(chances[i] >= 0.0 && chances[i] <= 1.0 + 1e-12)
            << what << "[" << i << "] is " << chances[i];
    }
    EXPECT_NEAR(sum(chances), 1.0, 1e-12) << what;
}

class BattleProperties : public ::testing::TestWithParam<Row> {
  protected:
    void SetUp() override {
        const auto& [diceCase, troops, requestCase] = GetParam();
        dice_.emplace(contentOf(diceCase, troops));
        request_ = requestCase.request;
    }

    const BattleDice& dice() const { return *dice_; }
    const BattleRequest& request() const { return request_; }
    double defenders() const {
        return std::accumulate(request_.defenders.begin(), request_.defenders.end(), 0.0);
    }
    BattleResult fight(int attackers, std::vector<int> defenders) const {
        return fightBattle(*dice_, {attackers, std::move(defenders), request_.stopAt});
    }

  private:
    std::optional<BattleDice> dice_;
    BattleRequest request_;
};

TEST_P(BattleProperties, EveryDistributionIsChancesAddingUpToOne) {
    const BattleResult result = fightBattle(dice(), request());
    EXPECT_TRUE(result.winProbability >= 0.0 && result.winProbability <= 1.0);
    EXPECT_TRUE(result.holdProbability >= 0.0 && result.holdProbability <= 1.0);
    EXPECT_NEAR(result.winProbability + result.holdProbability, 1.0, 1e-12);
    std::vector<double> ends;
    for (const std::vector<double>& row : result.attackerEnds) {
        ends.insert(ends.end(), row.begin(), row.end());
    }
    expectDistribution(ends, "attackerEnds");
    std::vector<double> endings;
    for (const BattleEnding& ending : result.endings) {
        endings.push_back(ending.chance);
    }
    expectDistribution(endings, "endings");
    for (const double atLeast : result.conqueredProbabilities) {
        EXPECT_TRUE(atLeast >= 0.0 && atLeast <= 1.0) << atLeast;
    }
    EXPECT_TRUE(result.expectedAttackerLosses >= 0.0 &&
                result.expectedAttackerLosses <= request().attackers + 1e-12);
    EXPECT_TRUE(result.expectedDefenderLosses >= 0.0 &&
                result.expectedDefenderLosses <= defenders() + 1e-12);
    if (request().defenders.size() == 1) {
        expectDistribution(result.attackerRemaining, "attackerRemaining");
        expectDistribution(result.defenderRemaining, "defenderRemaining");
    }
}

// The first territory of the row's defence alone: the single battle's own figures agree with
// those it has as a chain of one (how the attack ends, the territories conquered) and with the
// curves by attackers (a chain's) and by defenders (a single territory's).
TEST_P(BattleProperties, OneTerritoryAnswersAsTheSingleBattle) {
    const int attackers = request().attackers;
    const int defenders = request().defenders.front();
    const BattleResult single = fight(attackers, {defenders});
    ASSERT_EQ(single.conqueredProbabilities.size(), 1u);
    EXPECT_EQ(single.conqueredProbabilities[0], single.winProbability);
    ASSERT_EQ(single.attackerEnds.size(), 2u);
    EXPECT_EQ(single.attackerEnds[1], single.attackerRemainingWhenConquered);
    // Held, by the attackers left where the attack stopped.
    EXPECT_NEAR(sum(single.attackerEnds[0]), single.holdProbability, 1e-14);
    EXPECT_NEAR(single.defenderRemaining[0], single.winProbability, 1e-14);

    const std::vector<int> chain{defenders};
    EXPECT_NEAR(conquestChanceByAttackers(dice(), chain, request().stopAt, attackers).back(),
                single.winProbability, 1e-14);
    EXPECT_NEAR(conquestChanceByDefenders(dice(), attackers, request().stopAt, defenders).back(),
                single.winProbability, 1e-14);
}

// The chances of the search: below 1/2 the chance of conquest reaches the chance asked, from
// 1/2 on the chance of the other end stays within 1 minus the chance (so that it keeps its
// digits near certainty).
bool conquers(const BattleResult& result, double chance) {
    return chance < 0.5 ? result.winProbability >= chance : result.holdProbability <= 1.0 - chance;
}
bool holds(const BattleResult& result, double chance) {
    return chance < 0.5 ? result.holdProbability >= chance : result.winProbability <= 1.0 - chance;
}

constexpr double chancesAsked[] = {0.0, 0.3, 0.5, 0.75, 0.9, 0.99, 0.999999};

TEST_P(BattleProperties, NeededIsTheSmallestArmyThatReachesTheChance) {
    for (const double chance : chancesAsked) {
        const std::optional<int> attackers =
            attackersNeeded(dice(), request().defenders, chance, request().stopAt);
        if (attackers) {
            EXPECT_TRUE(conquers(fight(*attackers, request().defenders), chance))
                << *attackers << " attackers, chance " << chance;
            if (*attackers > 1) {
                EXPECT_FALSE(conquers(fight(*attackers - 1, request().defenders), chance))
                    << *attackers - 1 << " attackers, chance " << chance;
            }
        } else {
            EXPECT_FALSE(conquers(fight(maxArmySize, request().defenders), chance))
                << "the largest army, chance " << chance;
        }

        const int attacking = request().attackers;
        const std::optional<int> defenders =
            defendersNeeded(dice(), attacking, chance, request().stopAt);
        if (defenders) {
            EXPECT_TRUE(holds(fight(attacking, {*defenders}), chance))
                << *defenders << " defenders, chance " << chance;
            if (*defenders > 1) {
                EXPECT_FALSE(holds(fight(attacking, {*defenders - 1}), chance))
                    << *defenders - 1 << " defenders, chance " << chance;
            }
        } else {
            EXPECT_FALSE(holds(fight(attacking, {maxArmySize}), chance))
                << "the largest defence, chance " << chance;
        }
    }
}

TEST_P(BattleProperties, TroopsNeededNeverFallAsTheChanceRises) {
    std::vector<double> chances;
    for (int percent = 0; percent <= 100; percent += 5) {
        chances.push_back(percent / 100.0);
    }
    chances.insert(chances.end() - 1, {0.99, 0.999, 0.999999});
    const auto expectRising = [](const std::vector<std::optional<int>>& needed, const char* what) {
        constexpr int none = maxArmySize + 1;
        for (std::size_t i = 1; i < needed.size(); ++i) {
            EXPECT_LE(needed[i - 1].value_or(none), needed[i].value_or(none))
                << what << ", chance " << i;
        }
    };
    expectRising(attackersNeededForChances(dice(), request().defenders, chances, request().stopAt),
                 "attackers");
    expectRising(defendersNeededForChances(dice(), request().attackers, chances, request().stopAt),
                 "defenders");
}

INSTANTIATE_TEST_SUITE_P(Rows, BattleProperties,
                         ::testing::Combine(::testing::ValuesIn(diceCases),
                                            ::testing::ValuesIn(troopsCases),
                                            ::testing::ValuesIn(requestCases)),
                         rowName);

// On dice where a die more never hurts its side, more attacking troops never lower the chance of
// conquest and more defending troops in any territory never raise it.
class MoreTroops : public BattleProperties {};

TEST_P(MoreTroops, NeverHurtTheirSide) {
    constexpr double rounding = 1e-15;
    double before = 0.0;
    for (int attackers = 1; attackers <= request().attackers + 6; ++attackers) {
        const double chance = fight(attackers, request().defenders).winProbability;
        EXPECT_GE(chance, before - rounding) << attackers << " attackers";
        before = chance;
    }
    for (std::size_t k = 0; k < request().defenders.size(); ++k) {
        std::vector<int> defence = request().defenders;
        before = 1.0;
        for (int extra = 0; extra <= 6; ++extra, ++defence[k]) {
            const double chance = fight(request().attackers, defence).winProbability;
            EXPECT_LE(chance, before + rounding)
                << defence[k] << " defenders in territory " << k + 1;
            before = chance;
        }
    }
}

std::vector<DiceCase> diceWhereMoreNeverHurts() {
    std::vector<DiceCase> cases;
    for (const DiceCase& dice : diceCases) {
        if (dice.moreDiceNeverHurt) {
            cases.push_back(dice);
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Rows, MoreTroops,
                         ::testing::Combine(::testing::ValuesIn(diceWhereMoreNeverHurts()),
                                            ::testing::ValuesIn(troopsCases),
                                            ::testing::ValuesIn(requestCases)),
                         rowName);

} // namespace
} // namespace quarn

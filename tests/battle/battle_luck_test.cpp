/*
 * Checks battleLuck, which ranks one ending of an attack against all others, by comparing it with
 * an independent enumeration of every ending and its chance, for each pairing of dice variant and
 * battle. Endings the enumeration never reaches, or reaches only with zero chance, must be refused
 * with BattleFailure, and so must a table of impossible outcomes whose messages are matched.
 * Further tables check how readAttackOutcome reads and refuses typed outcomes, and how
 * describeLuck turns the better, same and worse shares into a sentence. Two last tests cover
 * outcomes too rare for a double and ends that balancing removes.
 */
#include "battle_test_support.h"

#include <quarn/battle_failure.h>
#include <quarn/battle_odds.h>
#include <quarn/battle_question.h>
#include <quarn/luck_words.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace quarn {
namespace {

using test::setText;
using test::Variant;

using Ending = std::tuple<int, int, int>; // conquered, attacker left, defender left

// Every end of an attack and its chance, by following the rolls from each state: the rules
// written out once more, apart from the library's passes.
class ReferenceEndings {
  public:
    ReferenceEndings(const WindowContent& content, BattleRequest request)
        : dice_(content), request_(std::move(request)) {}

    // Starts at the first territory of the chain with all attackers and that territory's
    // defenders, at chance 1. The map sums the chances of all roll paths that reach the same
    // ending.
    std::map<Ending, double> endings() {
        std::map<Ending, double> all;
        spread(0, request_.attackers, request_.defenders[0], 1.0, all);
        return all;
    }

  private:
    // k is the index of the territory under attack, a the attacking troops, d its defenders left
    // and p the chance of the path so far.
    void spread(std::size_t k, int a, int d, double p, std::map<Ending, double>& all) {
        // A territory is taken when its defenders reach zero. After the last territory, the ending
        // counts every territory conquered with all troops still held. Otherwise one troop stays
        // in the taken territory and the rest attack the next: with defenders {3, 2, 4}, taking
        // the first with 8 left goes on with 7 against 2.
        if (d == 0) {
            if (k + 1 == request_.defenders.size()) {
                all[{static_cast<int>(k) + 1, a, 0}] += p;
            } else {
                spread(k + 1, a - 1, request_.defenders[k + 1], p, all);
            }
            return;
        }
        // Because the conquest test comes first, an ending with no defender left is recorded as a
        // conquest, never as a stop. A stop records the troops and defenders as they stand.
        if (a <= request_.stopAt) {
            all[{static_cast<int>(k), a, d}] += p;
            return;
        }
        const RollChances& c =
            dice_.chances(dice_.attackerDiceThrown(a), dice_.defenderDiceThrown(d));
        // In two-troop mode one roll removes two troops in total: two defenders, one from each
        // side, or two attackers. Otherwise exactly one troop falls, on one side or the other.
        if (c.troopMode == TroopMode::TwoTroops) {
            spread(k, a, d - 2, p * c.attackerTakesTwo, all);
            spread(k, a - 1, d - 1, p * c.splits, all);
            spread(k, a - 2, d, p * c.defenderTakesTwo, all);
        } else {
            spread(k, a, d - 1, p * c.attackerWins, all);
            spread(k, a - 1, d, p * c.defenderWins, all);
        }
    }

    BattleDice dice_;
    BattleRequest request_;
};

// Better for the attacker, written as the rule reads: more territories, then more troops
// left, then fewer defenders left.
bool better(const Ending& x, const Ending& y) {
    const auto& [xk, xa, xd] = x;
    const auto& [yk, ya, yd] = y;
    if (xk != yk) {
        return xk > yk;
    }
    if (xa != ya) {
        return xa > ya;
    }
    return xd < yd;
}

struct LuckBattle {
    const char* name;
    BattleRequest request;
};
void PrintTo(const LuckBattle& row, std::ostream* out) {
    *out << row.name;
}

// Each variant edits the default window content before the dice are built, and every variant runs
// with every battle below.
const Variant luckVariants[] = {
    {"opening_dice", [](WindowContent&) {}},
    {"one_troop", [](WindowContent& c) { c.optTwo = false; }},
    {"defender_amount", [](WindowContent& c) { setText(c, "defender-add-1", "1"); }},
    {"one_die_each", test::oneDieEach},
};

// As the row names read, rows give the attackers, the defenders of each territory in the chain,
// and the troop count at which the attack stops.
const LuckBattle luckBattles[] = {
    {"seven_against_five", {7, {5}, 1}},
    {"twelve_against_nine_stop_three", {12, {9}, 3}},
    {"chain", {11, {3, 2, 4}, 1}},
    {"chain_stop_two", {14, {2, 5, 1}, 2}},
};

class LuckOfEveryEnding : public ::testing::TestWithParam<std::tuple<Variant, LuckBattle>> {};

TEST_P(LuckOfEveryEnding, RanksItAmongTheReferenceEndings) {
    const auto& [variant, battle] = GetParam();
    const WindowContent content = test::contentOf(variant);
    const std::map<Ending, double> reference = ReferenceEndings(content, battle.request).endings();
    const BattleDice dice(content);
    for (const auto& [ending, chance] : reference) {
        // Zero-chance endings are left to RefusesWhatNoRollEndsIn, which expects them refused.
        if (chance == 0.0) {
            continue;
        }
        const auto& [k, a, d] = ending;
        double betterChance = 0.0;
        double worseChance = 0.0;
        // Every other ending lands in exactly one sum, since better() orders all three numbers;
        // the ending itself is excluded from both.
        for (const auto& [other, otherChance] : reference) {
            if (better(other, ending)) {
                betterChance += otherChance;
            } else if (other != ending) {
                worseChance += otherChance;
            }
        }
        const BattleLuck luck = battleLuck(dice, battle.request, {k, a, d});
        EXPECT_NEAR(luck.sameProbability, chance, 1e-13) << k << " " << a << " " << d;
        EXPECT_NEAR(luck.betterProbability, betterChance, 1e-13) << k << " " << a << " " << d;
        EXPECT_NEAR(luck.worseProbability, worseChance, 1e-13) << k << " " << a << " " << d;
        // Since better, same and worse sum to 1, this is the worse share plus half the same share.
        // For example, better 0.3 and same 0.4 give 100 * (1 - 0.3 - 0.2) = 50.
        EXPECT_NEAR(luck.percentile, 100.0 * (1.0 - betterChance - chance / 2.0), 1e-11);
    }
}

TEST_P(LuckOfEveryEnding, RefusesWhatNoRollEndsIn) {
    const auto& [variant, battle] = GetParam();
    const WindowContent content = test::contentOf(variant);
    const std::map<Ending, double> reference = ReferenceEndings(content, battle.request).endings();
    const BattleDice dice(content);
    const int territories = static_cast<int>(battle.request.defenders.size());
    // The grid runs one past every real limit (attackers + 1, defenders + 1, and up to one
    // defender after the whole chain), so overcounts are refused too. Every cell the reference
    // gives no positive chance must throw.
    for (int k = 0; k <= territories; ++k) {
        for (int a = 0; a <= battle.request.attackers + 1; ++a) {
            const int most =
                k < territories ? battle.request.defenders[static_cast<std::size_t>(k)] : 0;
            for (int d = 0; d <= most + 1; ++d) {
                const auto found = reference.find({k, a, d});
                if (found != reference.end() && found->second > 0.0) {
                    continue;
                }
                EXPECT_THROW(battleLuck(dice, battle.request, {k, a, d}), BattleFailure)
                    << k << " " << a << " " << d;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, LuckOfEveryEnding,
                         ::testing::Combine(::testing::ValuesIn(luckVariants),
                                            ::testing::ValuesIn(luckBattles)),
                         [](const auto& row) {
                             // Test names join the two row names, as in one_troop_chain.
                             return std::string(std::get<0>(row.param).name) + "_" +
                                    std::get<1>(row.param).name;
                         });

TEST(BattleLuck, TheBestEndIsTheLuckiestAndTheWorstTheLeastLucky) {
    const BattleDice dice(defaultWindowContent());
    const BattleRequest request{10, {10}, 1};
    const BattleResult result = fightBattle(dice, request);
    // Taking the territory without losing a troop has nothing better, so its percentile loses only
    // half its own chance.
    const BattleLuck best = battleLuck(dice, request, {1, 10, 0});
    EXPECT_EQ(best.betterProbability, 0.0);
    EXPECT_NEAR(best.percentile, 100.0 * (1.0 - best.sameProbability / 2.0), 1e-12);
    // Halting at the stop with all ten defenders standing has nothing worse.
    const BattleLuck worst = battleLuck(dice, request, {0, 1, 10});
    EXPECT_NEAR(worst.betterProbability + worst.sameProbability, 1.0, 1e-14);
    EXPECT_LT(worst.percentile, 1.0);
    // Every conquest is better than every hold: a conquest with the fewest troops left ranks
    // just above the chance of holding.
    const BattleLuck narrow = battleLuck(dice, request, {1, 2, 0});
    // Better plus same must then add up every conquest's chance, which fightBattle reports as
    // winProbability.
    EXPECT_NEAR(narrow.betterProbability + narrow.sameProbability, result.winProbability, 1e-14);
}

struct ImpossibleOutcome {
    const char* name;
    BattleRequest request;
    AttackOutcome outcome;
    const char* reason; // part of the sentence
};
void PrintTo(const ImpossibleOutcome& row, std::ostream* out) {
    *out << row.name;
}

class ImpossibleOutcomes : public ::testing::TestWithParam<ImpossibleOutcome> {};

TEST_P(ImpossibleOutcomes, AreRefusedWithTheirReason) {
    const ImpossibleOutcome& row = GetParam();
    // A normal return fails the row; the refusal must be an InvalidRequest whose message contains
    // reason.
    try {
        battleLuck(BattleDice(defaultWindowContent()), row.request, row.outcome);
        FAIL() << "accepted";
    } catch (const BattleFailure& failure) {
        EXPECT_EQ(failure.kind(), BattleFailureKind::InvalidRequest);
        EXPECT_NE(failure.message().find(row.reason), std::string::npos) << failure.message();
    }
}

// For instance, with 10 attackers against {2, 2}, taking the first territory leaves one troop
// behind, so at most 9 can remain after both. With stopAt 3, a conquest needs a roll made with
// more than 3 troops, while 5 troops left cannot be a stop.
INSTANTIATE_TEST_SUITE_P(
    Rows, ImpossibleOutcomes,
    ::testing::Values(
        ImpossibleOutcome{
            "more_attackers_left_than_there_were", {10, {10}, 1}, {1, 11, 0}, "only 10 troops"},
        ImpossibleOutcome{
            "more_defenders_left_than_there_were", {10, {10}, 1}, {0, 1, 11}, "only 10 troops"},
        ImpossibleOutcome{
            "no_defender_left_without_conquest", {10, {10}, 1}, {0, 1, 0}, "was conquered"},
        ImpossibleOutcome{
            "defenders_left_after_conquest", {10, {10}, 1}, {1, 5, 3}, "no defender is left"},
        ImpossibleOutcome{
            "more_territories_than_the_chain", {10, {3, 3}, 1}, {3, 5, 0}, "from 0 to 2"},
        ImpossibleOutcome{"no_troop_left_behind", {10, {10}, 1}, {0, 0, 4}, "stays behind"},
        ImpossibleOutcome{
            "conquest_without_troops_above_stop", {10, {10}, 3}, {1, 3, 0}, "more than 3 troops"},
        ImpossibleOutcome{
            "stopped_with_troops_to_go_on", {10, {10}, 3}, {0, 5, 4}, "cannot stop with 5"},
        ImpossibleOutcome{
            "troops_left_after_conquests", {10, {2, 2}, 1}, {2, 10, 0}, "at most 9 troops"},
        ImpossibleOutcome{
            "defender_of_the_next_territory", {10, {2, 3}, 1}, {1, 1, 4}, "territory 2 had only 3"},
        ImpossibleOutcome{
            "no_roll_ends_that_way", {10, {10}, 5}, {0, 1, 10}, "cannot happen on these dice"},
        ImpossibleOutcome{"bad_request", {0, {10}, 1}, {0, 1, 10}, "attackers must be"}),
    test::RowName{});

// As the rows read, the texts give attacker left, defender left and conquered, in that order.
struct OutcomeText {
    const char* name;
    AttackOutcomeTexts texts;
    std::size_t territories;
    AttackOutcome outcome; // when read
    BattleField refused;   // Chance: not refused
    const char* says;      // part of the refusal
};
void PrintTo(const OutcomeText& row, std::ostream* out) {
    *out << row.name;
}

class OutcomeTexts : public ::testing::TestWithParam<OutcomeText> {};

TEST_P(OutcomeTexts, ReadWithTheirDefaults) {
    const OutcomeText& row = GetParam();
    // Rows whose refused field is Chance must read; all others must throw a BattleInputError
    // naming that field, with a message containing says.
    if (row.refused == BattleField::Chance) {
        const AttackOutcome read = readAttackOutcome(row.texts, row.territories);
        EXPECT_EQ(read.conquered, row.outcome.conquered);
        EXPECT_EQ(read.attackerLeft, row.outcome.attackerLeft);
        EXPECT_EQ(read.defenderLeft, row.outcome.defenderLeft);
        return;
    }
    try {
        readAttackOutcome(row.texts, row.territories);
        FAIL() << "read";
    } catch (const BattleInputError& error) {
        EXPECT_EQ(error.field(), row.refused);
        EXPECT_NE(error.message().find(row.says), std::string::npos) << error.message();
    }
}

// Serves as the refused column of rows that are expected to read.
constexpr auto read = BattleField::Chance;

// Defaults seen here: no defender text means none left, and so a conquest of the whole chain. A
// single territory with defenders left is a hold, while a chain with defenders left needs the
// conquered count. Surrounding spaces are accepted, and a long number is quoted in the refusal cut
// to twelve digits and three dots.
INSTANTIATE_TEST_SUITE_P(
    Rows, OutcomeTexts,
    ::testing::Values(
        OutcomeText{"conquest_by_default", {"5", {}, {}}, 1, {1, 5, 0}, read, ""},
        OutcomeText{"no_defender_left_is_a_conquest", {" 5 ", "0", {}}, 1, {1, 5, 0}, read, ""},
        OutcomeText{"defenders_left_is_a_hold", {"1", "4", {}}, 1, {0, 1, 4}, read, ""},
        OutcomeText{"whole_chain_by_default", {"3", {}, {}}, 3, {3, 3, 0}, read, ""},
        OutcomeText{"chain_with_conquered_given", {"1", "2", "1"}, 3, {1, 1, 2}, read, ""},
        OutcomeText{"chain_stopped_needs_conquered",
                    {"1", "2", {}},
                    3,
                    {},
                    BattleField::Conquered,
                    "how many territories"},
        OutcomeText{"attacker_left_missing",
                    {"", {}, {}},
                    1,
                    {},
                    BattleField::AttackerLeft,
                    "Enter the attacking troops left: a whole number from 0 to 10000."},
        OutcomeText{"defender_left_negative",
                    {"2", "-1", {}},
                    1,
                    {},
                    BattleField::DefenderLeft,
                    "not \"-1\""},
        OutcomeText{"conquered_huge",
                    {"2", {}, "123456789012345"},
                    2,
                    {},
                    BattleField::Conquered,
                    "from 0 to 10000, not 123456789012..."}),
    test::RowName{});

// Each sentence against the shares it is made from: "luckier than X %" only when X % of the
// outcomes are worse, "less lucky than Y %" only when Y % are better.
struct LuckWords {
    const char* name;
    double better;
    double same;
    double worse;
    ChanceStyle style;
    const char* words;
};
void PrintTo(const LuckWords& row, std::ostream* out) {
    *out << row.name;
}

class LuckInWords : public ::testing::TestWithParam<LuckWords> {};

TEST_P(LuckInWords, SayNoMoreThanTheShares) {
    const LuckWords& row = GetParam();
    BattleLuck luck;
    luck.betterProbability = row.better;
    luck.sameProbability = row.same;
    luck.worseProbability = row.worse;
    // The percentile is built as the first test expects of battleLuck, worse share plus half the
    // same share, so only the shares decide the sentence.
    luck.percentile = 100.0 * (row.worse + row.same / 2.0);
    EXPECT_EQ(describeLuck(luck, row.style), row.words);
}

// These rows show the stated percentage as the worse share, or the better share when that is
// larger, cut down to a whole percent, so 1 - 1e-9 reads 99 and never 100. An even split reads
// luckier. A same share of at least 0.99, a same share of exactly 1, and a zero chance each get
// their own sentence. Window puts a space before %, CommandLine does not.
INSTANTIATE_TEST_SUITE_P(
    Rows, LuckInWords,
    ::testing::Values(
        // Ten against ten, a conquest keeping 5: the percentile is 75.4, the worse share 70.98 %.
        LuckWords{"conquest_keeping_half", 0.2115, 0.0787, 0.7098, ChanceStyle::Window,
                  "The attacker was luckier than 70 % of attacks."},
        LuckWords{"command_line_sign", 0.2115, 0.0787, 0.7098, ChanceStyle::CommandLine,
                  "The attacker was luckier than 70% of attacks."},
        // Two against one, conquered without a loss: the best outcome, shared by 41.7 %.
        LuckWords{"best_outcome_shared_by_many", 0.0, 0.4167, 0.5833, ChanceStyle::Window,
                  "The attacker was luckier than 58 % of attacks."},
        LuckWords{"unlucky", 0.914, 0.05, 0.036, ChanceStyle::Window,
                  "The attacker was less lucky than 91 % of attacks."},
        LuckWords{"almost_everything_worse", 0.0, 1e-9, 1.0 - 1e-9, ChanceStyle::Window,
                  "The attacker was luckier than 99 % of attacks."},
        LuckWords{"as_many_better_as_worse", 0.3, 0.4, 0.3, ChanceStyle::CommandLine,
                  "The attacker was luckier than 30% of attacks."},
        LuckWords{"nearly_everyone_ends_so", 0.004, 0.992, 0.004, ChanceStyle::Window,
                  "At least 99 % of attacks end this way: the attacker was neither lucky nor "
                  "unlucky."},
        LuckWords{"the_only_outcome", 0.0, 1.0, 0.0, ChanceStyle::Window,
                  "Every attack ends this way: the attacker was neither lucky nor unlucky."},
        LuckWords{"too_rare_for_a_double", 1.0, 0.0, 0.0, ChanceStyle::Window,
                  "This outcome can happen, but its chance is too small to work out, so it is "
                  "too rare to rank."}),
    test::RowName{});

// An end too rare for a double is listed and judged as one that can happen, not refused.
TEST(BattleLuck, AnOutcomeTooRareForADoubleIsJudged) {
    const BattleDice dice(defaultWindowContent());
    // Ten thousand attackers worn down to the stop by one defender has a chance too small for a
    // double, so its same share is 0. The ending is still accepted because a roll path reaches it.
    const BattleRequest request{10000, {1}, 1};
    const BattleLuck worst = battleLuck(dice, request, {0, 1, 1});
    EXPECT_EQ(worst.sameProbability, 0.0);
    EXPECT_EQ(worst.worseProbability, 0.0);
    EXPECT_NEAR(worst.betterProbability, 1.0, 1e-12);
    EXPECT_NE(describeLuck(worst, ChanceStyle::Window).find("too rare to rank"), std::string::npos);
    // An outcome that cannot happen at all is still refused.
    EXPECT_THROW(battleLuck(dice, request, {0, 2, 1}), BattleFailure);
}

// An end that the rolls reach but balancing trims away is refused as balancing's doing, not as
// one no roll reaches.
TEST(BattleLuck, AnEndBalancingRemovesIsSaidToBeBalancings) {
    // A default BalanceRule is enough for balancing to remove the flawless conquest that the same
    // dice allow without rules.
    BattleRules rules;
    rules.balance = BalanceRule{};
    const BattleRequest request{10, {10}, 1};
    const AttackOutcome flawless{1, 10, 0};
    EXPECT_NO_THROW(battleLuck(BattleDice(defaultWindowContent()), request, flawless));
    try {
        battleLuck(BattleDice(defaultWindowContent(), rules), request, flawless);
        FAIL() << "accepted";
    } catch (const BattleFailure& failure) {
        EXPECT_EQ(failure.kind(), BattleFailureKind::InvalidRequest);
        EXPECT_NE(failure.message().find("balancing leaves this end no chance"), std::string::npos)
            << failure.message();
    }
}

} // namespace
} // namespace quarn

/*
 * Checks that the four roll-enumeration entry points give exactly the same outcome tally for each
 * battle setting, or all throw a RunFailure of kind Overflow. Each case starts from
 * standardBattle, or from a single-die duel, and applies its change lambda. The parameterised test
 * crosses every implementation with every case, so the implementations must agree with each other
 * as well as with the expected numbers. Smaller tests pin the pieces the enumeration is built
 * from: ranking faces, resolving one roll with ties going to the defending side, counting an
 * outcome up to the int32 limit, and counting rolls as a product.
 */
#include <quarn/fast_enumeration.h>
#include <quarn/outcome_counting.h>
#include <quarn/roll_enumeration.h>
#include <quarn/run_failure.h>

#include <quarn/test/tallies.h>

#include <gtest/gtest.h>

#include <ostream>

#include <array>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace quarn {
namespace {

using test::oneTroopTally;
using test::twoTroopTally;

// Three attacker dice and two defender dice of 1 to 6, no amounts, two troops.
BattleSettings standardBattle() {
    // Dice not assigned here keep BattleSettings' default range, which is out of use: assigning {}
    // to a die removes it from the roll, as OneDefenderDie shows.
    BattleSettings s;
    for (std::size_t die = 0; die < 3; ++die) {
        s.attackerDice[die] = {1.0, 6.0};
    }
    // Defending dice take their High as an integer (duel passes it as std::int16_t), while their
    // Low stays a double and may be fractional.
    s.defenderDice[0] = {1.0, 6};
    s.defenderDice[1] = {1.0, 6};
    return s;
}

// One row of the parameterised test. change edits a fresh copy of the settings, and expected holds
// either the exact tally or nothing, meaning every implementation must throw an Overflow.
struct EnumerationCase {
    const char* name;
    std::function<void(BattleSettings&)> change;
    std::optional<OddsTally> expected; // no tally: the run ends with an overflow
};
// Lets GoogleTest print a failing row by its name rather than as raw bytes.
void PrintTo(const EnumerationCase& row, std::ostream* out) {
    *out << row.name;
}

// The counts in each tally add up to the number of rolls, which is the product of each die's face
// count. The defaults give 2890 + 2611 + 2275 = 7776 = 6^5, seven six-sided dice give 279936 =
// 6^7, and eight-sided defending dice give 216 × 64 = 13824.
const EnumerationCase enumerationCases[] = {
    {"DefaultsTwoTroops", [](BattleSettings&) {}, twoTroopTally(2890, 2611, 2275)},
    {"DefaultsOneTroop", [](BattleSettings& s) { s.troopMode = TroopMode::OneTroop; },
     oneTroopTally(3667, 4109)},
    {"SevenSixSidedDiceTwoTroops",
     [](BattleSettings& s) {
         // standardBattle leaves the fourth attacking die and the third defending die out of use,
         // so switching them on makes seven dice.
         s.attackerDice[3] = {1.0, 6.0};
         s.defenderDice[2] = {1.0, 6};
     },
     twoTroopTally(86247, 87365, 106324)},
    {"SevenSixSidedDiceOneTroop",
     [](BattleSettings& s) {
         s.attackerDice[3] = {1.0, 6.0};
         s.defenderDice[2] = {1.0, 6};
         s.troopMode = TroopMode::OneTroop;
     },
     oneTroopTally(112751, 167185)},
    {"EightSidedDefenders",
     [](BattleSettings& s) { s.defenderDice[0].high = s.defenderDice[1].high = 8; },
     twoTroopTally(2890, 4771, 6163)},
    {"EightSidedAttackers",
     [](BattleSettings& s) {
         // Only High changes, so each attacking die runs from 1 to 8 and the rolls number 8^3 ×
         // 6^2 = 18432, the sum of the tally.
         for (std::size_t die = 0; die < 3; ++die)
             s.attackerDice[die].high = 8.0;
     },
     twoTroopTally(11740, 4417, 2275)},
    {"AttackerHighestPlusOneTwoTroops", [](BattleSettings& s) { s.attackerAdd1 = 1.0; },
     twoTroopTally(3970, 2377, 1429)},
    {"AttackerHighestPlusOneOneTroop",
     [](BattleSettings& s) {
         s.attackerAdd1 = 1.0;
         s.troopMode = TroopMode::OneTroop;
     },
     oneTroopTally(5593, 2183)},
    {"DefenderHighestPlusOneOneTroop",
     [](BattleSettings& s) {
         s.defenderAdd1 = 1.0;
         s.troopMode = TroopMode::OneTroop;
     },
     oneTroopTally(2172, 5604)},
    {"DefenderHighestPlusHalfChangesNothing",
     [](BattleSettings& s) {
         // A half added to the defending highest face changes no outcome. Ties already go to the
         // defending side, and half a face never closes a gap of one whole face, so the tally
         // equals DefaultsOneTroop.
         s.defenderAdd1 = 0.5;
         s.troopMode = TroopMode::OneTroop;
     },
     oneTroopTally(3667, 4109)},
    {"DefenderSecondPlusHalfRoundsToEven", [](BattleSettings& s) { s.defenderAdd2 = 0.5; },
     twoTroopTally(2476, 2587, 2713)},
    {"DefenderSecondMinusHalf", [](BattleSettings& s) { s.defenderAdd2 = -0.5; },
     twoTroopTally(3127, 2797, 1852)},
    {"AttackerSecondPlusHalfKeepsItsFraction", [](BattleSettings& s) { s.attackerAdd2 = 0.5; },
     twoTroopTally(3355, 2977, 1444)},
    {"AttackerLowAboveHigh",
     [](BattleSettings& s) {
         // A die whose Low exceeds its High has no face, so the battle has no roll and every count
         // stays zero.
         s.attackerDice[0] = {6.0, 1.0};
     },
     OddsTally{}},
    {"DefenderLowAboveHigh",
     [](BattleSettings& s) {
         s.defenderDice[0] = {6.0, 1};
     },
     OddsTally{}},
    {"DefenderSecondDieLowAboveHigh",
     [](BattleSettings& s) {
         s.defenderDice[1] = {6.0, 1};
     },
     OddsTally{}},
    {"OneAttackerDieNeverTakesTheSecond",
     [](BattleSettings& s) { s.attackerDice[1] = s.attackerDice[2] = {}; },
     twoTroopTally(0, 55, 161)},
    {"OneDefenderDie", [](BattleSettings& s) { s.defenderDice[1] = {}; },
     twoTroopTally(855, 441, 0)},
    {"NoDiceOneTroop",
     [](BattleSettings& s) {
         // With no die in use, the empty product still gives one roll in which both sides show
         // zero. The tie goes to the defending side, hence the single count.
         s = BattleSettings{};
         s.troopMode = TroopMode::OneTroop;
     },
     oneTroopTally(0, 1)},
    {"NoDiceTwoTroops", [](BattleSettings& s) { s = BattleSettings{}; }, twoTroopTally(0, 0, 1)},
    {"TwoAgainstTwo", [](BattleSettings& s) { s.attackerDice[2] = {}; },
     twoTroopTally(295, 420, 581)},
    {"TwoAgainstOneOneTroop",
     [](BattleSettings& s) {
         s.attackerDice[2] = {};
         s.defenderDice[1] = {};
         s.troopMode = TroopMode::OneTroop;
     },
     oneTroopTally(125, 91)},
    {"OneAgainstOneOneTroop",
     [](BattleSettings& s) {
         // One die against one: of the 36 face pairs, the attacking die is strictly higher in 15.
         // The 6 ties and the 15 lower rolls go to the defending side, giving 21.
         s.attackerDice[1] = s.attackerDice[2] = {};
         s.defenderDice[1] = {};
         s.troopMode = TroopMode::OneTroop;
     },
     oneTroopTally(15, 21)},
};

// Settings of a single attacker die against a single defender die, one troop.
BattleSettings duel(DieRange attacker, int defenderDie, double defenderLow, std::int16_t high) {
    // Starts from a fresh BattleSettings rather than standardBattle, so every die except the two
    // named stays at its default and out of use.
    BattleSettings s;
    s.attackerDice[0] = attacker;
    // defenderDie counts from 1, so 3 selects defenderDice[2].
    s.defenderDice[static_cast<std::size_t>(defenderDie - 1)] = {defenderLow, high};
    s.troopMode = TroopMode::OneTroop;
    return s;
}

const EnumerationCase duelCases[] = {
    {"NegativeFacesRankAsZero",
     [](BattleSettings& s) {
         // Faces run from -2 to 2, five in all. The faces that rank as zero, together with the
         // face 1, lose to the defending 1, and only the face 2 wins, giving 1 against 4.
         s = duel({-2.0, 2.0}, 1, 1.0, 1);
     },
     oneTroopTally(1, 4)},
    {"HalfLowOnFirstDieRoundsEachCounter",
     [](BattleSettings& s) {
         // The first defending die steps its counter through 0.5, 1.5 … 5.5 and rounds each value
         // to even, giving faces 0, 2, 2, 4, 4, 6. A die of 1 to 6 beats these 6 + 4 + 4 + 2 + 2 +
         // 0 = 18 times out of 36.
         s = duel({1.0, 6.0}, 1, 0.5, 6);
     },
     oneTroopTally(18, 18)},
    {"HalfLowOnThirdDieRoundsTheStartOnly",
     [](BattleSettings& s) {
         // On the third defending die only the start is rounded, 0.5 to 0, and the counter then
         // steps by whole numbers up to 6. That gives seven faces and 42 rolls, beaten 6 + 5 + 4 +
         // 3 + 2 + 1 + 0 = 21 times.
         s = duel({1.0, 6.0}, 3, 0.5, 6);
     },
     oneTroopTally(21, 21)},
    {"OneAndAHalfLowOnFirstDie",
     [](BattleSettings& s) {
         // The counter values 1.5 to 5.5 round to 2, 2, 4, 4, 6: five faces and 30 rolls, beaten 4
         // + 4 + 2 + 2 = 12 times.
         s = duel({1.0, 6.0}, 1, 1.5, 6);
     },
     oneTroopTally(12, 18)},
    {"OneAndAHalfLowOnThirdDie",
     [](BattleSettings& s) {
         // The start 1.5 rounds to 2, then the faces run 2 to 6: five faces, beaten 4 + 3 + 2 + 1
         // = 10 times out of 30.
         s = duel({1.0, 6.0}, 3, 1.5, 6);
     },
     oneTroopTally(10, 20)},
    {"AttackerAtTheTop",
     [](BattleSettings& s) {
         // 32767 is the top of std::int16_t. This single face beats every defending face from 1 to
         // 6.
         s = duel({32767.0, 32767.0}, 1, 1.0, 6);
     },
     oneTroopTally(6, 0)},
    {"AttackerPastTheTop",
     [](BattleSettings& s) {
         // A High of 32768 puts a face beyond std::int16_t, so the run ends with an overflow.
         s = duel({32767.0, 32768.0}, 1, 1.0, 6);
     },
     std::nullopt},
    {"DefenderFirstDieAtTheTop",
     [](BattleSettings& s) {
         s = duel({1.0, 6.0}, 1, 32767.0, 32767);
     },
     oneTroopTally(0, 6)},
    {"DefenderThirdDieCounterPassesTheTop",
     [](BattleSettings& s) {
         // The first die at this range succeeds, but the third die's whole-number counter passes
         // 32767 after its one face, and that is expected to overflow.
         s = duel({1.0, 6.0}, 3, 32767.0, 32767);
     },
     std::nullopt},
    {"DefenderSecondAmountOverflowsInOneTroopBattles",
     [](BattleSettings& s) {
         // The overflow is expected even in one-troop battles, where the second-highest faces do
         // not decide the outcome.
         s.defenderAdd2 = 40000.0;
         s.troopMode = TroopMode::OneTroop;
     },
     std::nullopt},
    {"DefenderThirdDieStartOverflows",
     [](BattleSettings& s) {
         s.defenderDice[2] = {40000.0, 6};
     },
     std::nullopt},
    {"NoAttackerRollMeansNoThirdDieStart",
     [](BattleSettings& s) {
         // With the first attacking die empty there is no roll, so the out-of-range start of the
         // third defending die is never reached. The next case expects the same for an
         // out-of-range attacking face.
         s.defenderDice[2] = {40000.0, 6};
         s.attackerDice[0] = {6.0, 1.0};
     },
     OddsTally{}},
    {"NoAttackerRollMeansNoAttackerFace",
     [](BattleSettings& s) {
         s.attackerDice[1] = {40000.0, 40000.0};
         s.attackerDice[0] = {6.0, 1.0};
     },
     OddsTally{}},
    // Outer counters beyond 2^53 no longer move; with no roll inside they must not be spun.
    {"NoAttackerRollUnderAStuckCounter",
     [](BattleSettings& s) {
         s.attackerDice[3] = {-1e300, 1e300};
         s.attackerDice[0] = {6.0, 1.0};
     },
     OddsTally{}},
    {"NoDefenderRollUnderAStuckCounter",
     [](BattleSettings& s) {
         s.defenderDice[1] = {-1e300, 5};
         s.defenderDice[0] = {6.0, 1};
     },
     OddsTally{}},
    {"ThirdDieOverflowsEvenWithoutDefenderRolls",
     [](BattleSettings& s) {
         // The first defending die is empty here, yet the third die still overflows. Among these
         // cases, only an empty attacking die prevents the overflow.
         s.defenderDice[0] = {6.0, 1};
         s.defenderDice[2] = {32767.0, 32767};
     },
     std::nullopt},
    {"DefenderFaceBelowSixteenBits",
     [](BattleSettings& s) {
         s.defenderDice[1] = {-32769.0, 1};
     },
     std::nullopt},
};

using Enumerate = OddsTally (*)(const BattleSettings&);
// Each wrapper adapts an entry point to the Enumerate signature, so the implementations table can
// hold plain function pointers.
OddsTally fastOnAllCores(const BattleSettings& s) {
    return enumerateRolls(s);
}
OddsTally fastOnOneThread(const BattleSettings& s) {
    return enumerateRolls(s, {1, nullptr});
}
OddsTally counting(const BattleSettings& s) {
    return tallyRolls(s);
}

struct Implementation {
    const char* name;
    Enumerate enumerate;
};
void PrintTo(const Implementation& row, std::ostream* out) {
    *out << row.name;
}
const Implementation implementations[] = {
    {"Plain", &enumerateRollsPlain},
    {"Counting", &counting},
    {"FastOneThread", &fastOnOneThread},
    {"FastAllCores", &fastOnAllCores},
};

class EnumerateRolls
    : public ::testing::TestWithParam<std::tuple<Implementation, EnumerationCase>> {};

TEST_P(EnumerateRolls, CountsEveryRollOrOverflows) {
    const auto& [implementation, c] = GetParam();
    BattleSettings settings = standardBattle();
    c.change(settings);
    // settings is a fresh copy in each test, so change may edit it freely.
    if (c.expected) {
        EXPECT_EQ(implementation.enumerate(settings), *c.expected);
    } else {
        // Uses try/catch rather than EXPECT_THROW so the failure's kind is checked, not only its
        // type.
        try {
            implementation.enumerate(settings);
            FAIL() << "expected an overflow";
        } catch (const RunFailure& failure) {
            EXPECT_EQ(failure.kind, FailureKind::Overflow);
        }
    }
}

// GoogleTest parameter names must be unique and use only letters, digits and underscores, so the
// two row names are joined with "_".
std::string caseName(const ::testing::TestParamInfo<EnumerateRolls::ParamType>& info) {
    return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(Battles, EnumerateRolls,
                         ::testing::Combine(::testing::ValuesIn(implementations),
                                            ::testing::ValuesIn(enumerationCases)),
                         caseName);
INSTANTIATE_TEST_SUITE_P(Duels, EnumerateRolls,
                         ::testing::Combine(::testing::ValuesIn(implementations),
                                            ::testing::ValuesIn(duelCases)),
                         caseName);

TEST(RankDice, KeepsTheTopTwoFacesAboveZero) {
    struct Case {
        const char* name;
        std::vector<std::int16_t> faces;
        RankedPair expected;
    };
    // Faces of zero or below never rank. The pair is filled with 0 when fewer than two faces are
    // positive.
    const Case cases[] = {
        {"FourDiceOneUnused", {3, 5, 1, 0}, {5, 3}},
        {"TopTwoTied", {6, 6, 2}, {6, 6}},
        {"NoDieInUse", {0, 0, 0}, {0, 0}},
        {"NegativeFaceNeverEnters", {-3, 4, 0}, {4, 0}},
        {"HighestLast", {2, 1, 6, 5}, {6, 5}},
        {"OnlyNegativeFaces", {-1, -2, -3}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rankDice(c.faces), c.expected);
    }
}

TEST(ResolveRoll, TiesGoToTheDefender) {
    // The arguments are the attacking highest and second, then the defending highest and second.
    // Equal faces go to the defending side, while a fractional amount breaks a tie, as 6.5 beats
    // 6.
    EXPECT_EQ(resolveRoll(6, 5, 6, 4, TroopMode::TwoTroops),
              BattleOutcome::DefenderHighestAttackerSecond);
    EXPECT_EQ(resolveRoll(6.5, 5, 6, 5, TroopMode::TwoTroops),
              BattleOutcome::AttackerHighestDefenderSecond);
    EXPECT_EQ(resolveRoll(6, 5.5, 5, 5, TroopMode::TwoTroops), BattleOutcome::AttackerTakesTwo);
    EXPECT_EQ(resolveRoll(6, 5, 6, 5, TroopMode::TwoTroops), BattleOutcome::DefenderTakesTwo);
    // In one-troop mode only the highest faces count, so a defending second of 9 changes nothing.
    EXPECT_EQ(resolveRoll(6, 0, 6, 9, TroopMode::OneTroop), BattleOutcome::DefenderWins);
    EXPECT_EQ(resolveRoll(7, 0, 6, 9, TroopMode::OneTroop), BattleOutcome::AttackerWins);
}

TEST(CountOutcome, DefenderWinsOverflowsPastItsLimit) {
    OddsTally tally;
    // One below the int32 maximum still takes one more count; the next count must throw instead of
    // wrapping.
    tally.defenderWins = std::numeric_limits<std::int32_t>::max() - 1;
    countOutcome(tally, BattleOutcome::DefenderWins);
    EXPECT_EQ(tally.defenderWins, std::numeric_limits<std::int32_t>::max());
    try {
        countOutcome(tally, BattleOutcome::DefenderWins);
        FAIL() << "expected an overflow";
    } catch (const RunFailure& failure) {
        EXPECT_EQ(failure.kind, FailureKind::Overflow);
    }
    // Both mixed outcomes are counted in the one splits field, and counting still works after the
    // failed attempt.
    countOutcome(tally, BattleOutcome::AttackerHighestDefenderSecond);
    countOutcome(tally, BattleOutcome::DefenderHighestAttackerSecond);
    EXPECT_EQ(tally.splits, 2);
}

TEST(CountRolls, IsTheProductOfEachDiesPasses) {
    // 7776 = 6^5. The duels give 6 × 6 = 36, then 6 × 7 = 42 because the third die has faces 0 to
    // 6, and 0 for an empty attacking die.
    EXPECT_EQ(countRolls(standardBattle()), 7776.0);
    EXPECT_EQ(countRolls(duel({1.0, 6.0}, 1, 0.5, 6)), 36.0);
    EXPECT_EQ(countRolls(duel({1.0, 6.0}, 3, 0.5, 6)), 42.0);
    EXPECT_EQ(countRolls(duel({6.0, 1.0}, 1, 1.0, 6)), 0.0);
}

} // namespace
} // namespace quarn

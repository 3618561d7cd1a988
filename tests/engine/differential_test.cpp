// The counting tally and the fast enumeration against the plain loop nest, on many generated
// battles that are rich in the rules that are easy to get wrong: dice out of use, Low above High,
// fractional and negative defender Lows, ranges at the 16-bit edges, halfway and huge amounts.
// Every battle must give the same tally by counting, by the fast enumeration on one thread, on
// two threads and without AVX2, and in the plain loop nest, or fail in all of them with the same
// kind. A failing battle prints its seed and number, so it can be run again.

#include <quarn/battle_settings.h>
#include <quarn/fast_enumeration.h>
#include <quarn/outcome_counting.h>
#include <quarn/roll_count.h>
#include <quarn/roll_enumeration.h>
#include <quarn/run_failure.h>
#include <quarn/window_content_fields.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define QUARN_SANITIZED_BUILD 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUARN_SANITIZED_BUILD 1
#endif
#endif

namespace quarn {
namespace {

#ifdef QUARN_SANITIZED_BUILD
constexpr int battlesPerTest = 1500; // the sanitizers make every run several times slower
#else
constexpr int battlesPerTest = 3000;
#endif
// Keeps the plain loop nest quick: a few thousand battles run in a second or two.
constexpr double maxRollsPerBattle = 50000.0;

// Passes of a loop from `low` while not above `high`, at least 1: a die with no face still
// lets the plain loop nest spin through the dice around it.
double passesOrOne(double low, double high) {
    return low <= high ? std::floor(high - low) + 1.0 : 1.0;
}

// Whether the plain loop nest ends quickly on these settings, whether or not they have rolls.
bool quickToRun(const BattleSettings& s) {
    double passes = 1.0;
    for (const DieRange& die : s.attackerDice) {
        passes *= passesOrOne(die.low, die.high);
    }
    for (const DefenderDieRange& die : s.defenderDice) {
        passes *= passesOrOne(die.low, die.high);
    }
    return passes <= maxRollsPerBattle;
}

constexpr std::uint64_t settingsSeed = 0x5eed'0001'd1ce'0001;
constexpr std::uint64_t textsSeed = 0x5eed'0002'd1ce'0002;

// A run's answer: its tally or the kind of its failure.
using Outcome = std::variant<OddsTally, FailureKind>;

template <typename Enumerate> Outcome outcomeOf(Enumerate enumerate) {
    try {
        return enumerate();
    } catch (const RunFailure& failure) {
        return failure.kind;
    }
}

std::string describe(const Outcome& outcome) {
    std::ostringstream out;
    if (const auto* tally = std::get_if<OddsTally>(&outcome)) {
        out << "tally {10: " << decimalDigits(tally->attackerWins)
            << ", 20: " << decimalDigits(tally->defenderWins)
            << ", 11: " << decimalDigits(tally->attackerTakesTwo)
            << ", 12+21: " << decimalDigits(tally->splits)
            << ", 22: " << decimalDigits(tally->defenderTakesTwo) << "}";
    } else {
        out << "failure " << failureKindName(std::get<FailureKind>(outcome));
    }
    return out.str();
}

std::string describe(const BattleSettings& s) {
    std::ostringstream out;
    out.precision(17);
    for (std::size_t d = 0; d < 4; ++d) {
        out << "attacker" << d + 1 << " " << s.attackerDice[d].low << ".." << s.attackerDice[d].high
            << "; ";
    }
    for (std::size_t d = 0; d < 3; ++d) {
        out << "defender" << d + 1 << " " << s.defenderDice[d].low << ".." << s.defenderDice[d].high
            << "; ";
    }
    out << "amounts " << s.attackerAdd1 << ", " << s.attackerAdd2 << ", " << s.defenderAdd1 << ", "
        << s.defenderAdd2 << "; "
        << (s.troopMode == TroopMode::TwoTroops ? "two troops" : "one troop");
    return out.str();
}

// Runs one battle in every way (counting, the fast enumeration on one thread, on two threads
// and without AVX2, the plain loop nest) and reports any disagreement with what reproduces it.
void expectSameOutcome(const BattleSettings& settings, const std::string& origin) {
    const Outcome plain = outcomeOf([&] { return enumerateRollsPlain(settings); });
    const Outcome counted = outcomeOf([&] { return tallyRolls(settings); });
    EXPECT_EQ(describe(counted), describe(plain))
        << "counting, " << origin << "\n  " << describe(settings);
    const Outcome oneThread = outcomeOf([&] { return enumerateRolls(settings, {1, nullptr}); });
    const Outcome twoThreads = outcomeOf([&] { return enumerateRolls(settings, {2, nullptr}); });
    const Outcome narrowVectors = outcomeOf([&] {
        return enumerateRolls(settings, {1, nullptr, false});
    });
    EXPECT_EQ(describe(oneThread), describe(plain))
        << "one thread, " << origin << "\n  " << describe(settings);
    EXPECT_EQ(describe(twoThreads), describe(plain))
        << "two threads, " << origin << "\n  " << describe(settings);
    EXPECT_EQ(describe(narrowVectors), describe(plain))
        << "without AVX2, " << origin << "\n  " << describe(settings);
}

std::string originOf(std::uint64_t seed, int battle) {
    std::ostringstream out;
    out << "seed 0x" << std::hex << seed << std::dec << ", battle " << battle;
    return out.str();
}

// Draws battle settings by hand, the way a caller of the engine could build them.
class SettingsMaker {
  public:
    explicit SettingsMaker(std::uint64_t seed) : random_(seed) {}

    BattleSettings make() {
        BattleSettings s;
        for (DieRange& die : s.attackerDice) {
            die = attackerDie();
        }
        for (std::size_t d = 0; d < 3; ++d) {
            s.defenderDice[d] = defenderDie(d == 2);
        }
        s.attackerAdd1 = amount();
        s.attackerAdd2 = amount();
        s.defenderAdd1 = amount();
        s.defenderAdd2 = chance(4) ? secondAmountNearAnEdge() : amount();
        s.troopMode = chance(2) ? TroopMode::TwoTroops : TroopMode::OneTroop;
        return s;
    }

  private:
    int between(int low, int high) { return std::uniform_int_distribution(low, high)(random_); }
    bool chance(int oneIn) { return between(1, oneIn) == 1; }
    template <typename T, std::size_t N> T pick(const std::array<T, N>& values) {
        return values[static_cast<std::size_t>(between(0, static_cast<int>(N) - 1))];
    }

    DieRange attackerDie() {
        switch (between(0, 29)) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 4:
            return {}; // not in use
        case 5: {
            const double low = between(-3, 9);
            return {low, low - between(1, 4)}; // no face at all
        }
        case 6:
        case 7:
        case 8:
            return pick(std::array<DieRange, 10>{{{32767, 32767},
                                                  {32766, 32767},
                                                  {32767, 32768},
                                                  {32768, 32768},
                                                  {-32768, -32767},
                                                  {-32769, -32768},
                                                  {-32768, -32768},
                                                  {40000, 40000},
                                                  {-40000, -39999},
                                                  {32765, 32767}}});
        default: {
            const double low = between(-3, 8);
            return {low, low + between(0, 7)};
        }
        }
    }

    DefenderDieRange defenderDie(bool third) {
        switch (between(0, 29)) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 4:
            return {}; // not in use
        case 5: {
            const int low = between(-2, 9);
            return {low + fraction(), static_cast<std::int16_t>(low - between(1, 3))};
        }
        case 6:
        case 7:
        case 8: {
            std::array<DefenderDieRange, 12> edges{{{32767.0, 32767},
                                                    {32766.5, 32767},
                                                    {32765.0, 32767},
                                                    {32766.49999999999, 32767},
                                                    {32767.5, 32767},
                                                    {-32768.0, -32766},
                                                    {-32768.5, -32767},
                                                    {-32768.50001, -32767},
                                                    {-32769.0, -32768},
                                                    {40000.0, 6},
                                                    {-40000.0, 3},
                                                    {-3.5, 32767}}};
            DefenderDieRange die = pick(edges);
            if (die.high == 32767 && die.low < 0) {
                // Only the third die runs a 16-bit counter that cannot reach past 32767 quickly;
                // on the others keep the range short.
                die = third ? DefenderDieRange{32766.4, 32767} : DefenderDieRange{-3.5, 2};
            }
            return die;
        }
        default: {
            const int low = between(-3, 8);
            return {low + fraction(), static_cast<std::int16_t>(low + between(0, 7))};
        }
        }
    }

    // Fractions a Low may carry; the two around one half round differently.
    double fraction() {
        if (chance(2)) {
            return 0.0;
        }
        return pick(std::array<double, 8>{0.5, -0.5, 0.49999999999999994, 0.5000000000000001, 0.25,
                                          0.75, -0.25, 1e-9});
    }

    double amount() {
        switch (between(0, 5)) {
        case 0:
        case 1:
            return 0.0;
        case 2:
            return between(-8, 8);
        case 3:
            return between(-16, 16) / 2.0; // halfway values
        case 4:
            return std::uniform_real_distribution(-8.0, 8.0)(random_);
        default:
            return pick(std::array<double, 14>{0.5, -0.5, 1.5, 2.5, -1.5, 40000.0, -40000.0,
                                               32767.0, -32768.0, 0.49999999999999994, 1e300,
                                               -1e300, 65535.5, -65536.0});
        }
    }

    // Amounts that push only the highest or the lowest second faces past a 16-bit edge.
    double secondAmountNearAnEdge() {
        const double halves = pick(std::array<double, 4>{0.0, 0.5, -0.5, 0.49999999999999994});
        return chance(2) ? 32767.0 - between(0, 8) + halves : -32768.0 - between(-8, 0) + halves;
    }

    std::mt19937_64 random_;
};

TEST(DifferentialTest, GeneratedSettingsGiveThePlainOutcome) {
    SettingsMaker maker(settingsSeed);
    int compared = 0;
    for (int battle = 0; compared < battlesPerTest; ++battle) {
        const BattleSettings settings = maker.make();
        if (!quickToRun(settings)) {
            continue;
        }
        ++compared;
        expectSameOutcome(settings, originOf(settingsSeed, battle));
        if (HasFailure()) {
            return; // the first disagreement says enough
        }
    }
}

// Draws window contents: check states, and texts the lenient number reading must cope with.
class ContentMaker {
  public:
    explicit ContentMaker(std::uint64_t seed) : random_(seed) {}

    WindowContent make() {
        WindowContent c;
        for (const DieFields& die : attackerDieFields) {
            makeDie(c, die, false);
        }
        for (const DieFields& die : defenderDieFields) {
            makeDie(c, die, true);
        }
        for (const WindowContentField& field : windowContentFields) {
            if (field.name.find("-add-") != std::string_view::npos) {
                c.*field.text = chance(2) ? std::string("0") : chance(2) ? amountText() : oddText();
            }
        }
        c.optTwo = chance(2);
        return c;
    }

  private:
    void makeDie(WindowContent& c, const DieFields& die, bool defender) {
        // Mostly checked; a greyed box (2) does not put its die in use either.
        c.*die.use = static_cast<std::int16_t>(chance(3) ? between(0, 2) : 1);
        const int low = between(-3, 8);
        c.*die.low = chance(10) ? oddText() : numberText(low + fractionText(defender));
        c.*die.high = chance(10) ? oddText() : numberText(low + between(chance(10) ? -1 : 0, 6));
    }

    int between(int low, int high) { return std::uniform_int_distribution(low, high)(random_); }
    bool chance(int oneIn) { return between(1, oneIn) == 1; }
    template <std::size_t N> std::string pick(const std::array<const char*, N>& texts) {
        return texts[static_cast<std::size_t>(between(0, static_cast<int>(N) - 1))];
    }

    double fractionText(bool defender) {
        if (!defender || chance(2)) {
            return between(0, 3) == 0 ? 0.5 : 0.0; // an attacker's value is rounded down
        }
        return chance(2) ? 0.5 : 0.49999999999999994;
    }

    std::string numberText(double value) {
        std::ostringstream out;
        out.precision(17);
        out << pick(std::array{"", "", " ", "\t", "+"}) << value
            << pick(std::array{"", "", "", "abc", ",5", "e0", " 7"});
        return out.str();
    }

    std::string amountText() {
        return pick(std::array{"0.5", "-0.5", "1.5", "2.5", "-1.5", ".5", "5.", "1e1", "-2.5e0",
                               "40000", "-40000", "32767", "32767.5", "0.49999999999999994",
                               "1e400", "-1e400", "3,5"});
    }

    std::string oddText() {
        return pick(std::array{"", "abc", "-", "+", ".", "e5", "1e", "0x10", "32767", "-32768",
                               "32768", "-32769", "32766.5", "-32768.5", "1,000", "7"});
    }

    std::mt19937_64 random_;
};

TEST(DifferentialTest, SettingsReadFromWindowTextsGiveThePlainOutcome) {
    ContentMaker maker(textsSeed);
    int compared = 0;
    for (int battle = 0; compared < battlesPerTest / 3; ++battle) {
        BattleSettings settings;
        try {
            settings = readBattleSettings(maker.make());
        } catch (const RunFailure&) {
            continue; // a defender High that does not fit: the run ends before any roll
        }
        if (!quickToRun(settings)) {
            continue;
        }
        ++compared;
        expectSameOutcome(settings, originOf(textsSeed, battle));
        if (HasFailure()) {
            return;
        }
    }
}

// Large battles that take the fast enumeration's other paths: more defender rolls than it
// keeps at once (about four million), which it makes piece by piece and shares out between
// threads even though the attacker has only a few rolls; so many attacker rolls that pieces
// of work begin partway along a line of attacker die 1; and so many rolls, nearly all won by
// the defender, that its 16-bit counters must be emptied within one piece of work.
struct BattleCase {
    const char* name;
    BattleSettings settings;
};
void PrintTo(const BattleCase& row, std::ostream* out) {
    *out << row.name;
}

// Two attacker rolls against 160 x 162 x 164 = 4,250,880 defender rolls.
BattleSettings manyDefenderRolls(TroopMode mode) {
    BattleSettings s;
    s.attackerDice[0] = {150.0, 151.0};
    s.attackerDice[1] = {149.0, 149.0};
    s.defenderDice[0] = {0.5, 160}; // faces 0, 2, 2, 4, 4, ... 160
    s.defenderDice[1] = {1.0, 162};
    s.defenderDice[2] = {-2.5, 161}; // faces -2 to 161
    s.attackerAdd2 = 0.5;
    s.defenderAdd1 = -0.5;
    s.defenderAdd2 = mode == TroopMode::TwoTroops ? 0.5 : -1.5;
    s.troopMode = mode;
    return s;
}

// 2,401 attacker rolls against 4,096 defender rolls that win nearly every comparison.
BattleSettings defenderWinsNearlyAll(TroopMode mode) {
    BattleSettings s;
    for (DieRange& die : s.attackerDice) {
        die = {1.0, 7.0};
    }
    for (DefenderDieRange& die : s.defenderDice) {
        die = {1.0, 16};
    }
    s.defenderAdd1 = 2.0;
    s.defenderAdd2 = 8.0;
    s.troopMode = mode;
    return s;
}

// 297 x 15 x 15 x 14 = 935,550 attacker rolls, die 1 with negative and repeated faces,
// against 6 defender rolls.
BattleSettings manyAttackerRolls(TroopMode mode) {
    BattleSettings s;
    s.attackerDice[0] = {-6.5, 290.0}; // faces -6, -6, -4, -4, -4, -2, ... 290
    s.attackerDice[1] = {-2.0, 12.0};
    s.attackerDice[2] = {0.0, 14.0};
    s.attackerDice[3] = {3.0, 16.0};
    s.defenderDice[0] = {0.5, 3}; // faces 0, 2, 2
    s.defenderDice[2] = {5.0, 6};
    s.attackerAdd1 = 0.5;
    s.attackerAdd2 = -1.5;
    s.defenderAdd2 = 2.5;
    s.troopMode = mode;
    return s;
}

// 160,000 attacker rolls against 32 defender rolls that win nearly every comparison: the
// counters of each vector of attacker rolls must be emptied within one piece of work.
BattleSettings fewDefenderRollsWinNearlyAll(TroopMode mode) {
    BattleSettings s;
    for (DieRange& die : s.attackerDice) {
        die = {1.0, 20.0};
    }
    s.defenderDice[0] = {20.0, 51};
    s.attackerAdd1 = 0.5; // a highest of 20 beats the defender's 20
    s.defenderAdd2 = 30.0;
    s.troopMode = mode;
    return s;
}

class LargeBattle : public ::testing::TestWithParam<BattleCase> {};

TEST_P(LargeBattle, GivesThePlainOutcome) {
    const BattleSettings& s = GetParam().settings;
    expectSameOutcome(s, GetParam().name);
}

std::string battleCaseName(const ::testing::TestParamInfo<BattleCase>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(
    Battles, LargeBattle,
    ::testing::Values(
        BattleCase{"ManyDefenderRollsTwoTroops", manyDefenderRolls(TroopMode::TwoTroops)},
        BattleCase{"ManyDefenderRollsOneTroop", manyDefenderRolls(TroopMode::OneTroop)},
        BattleCase{"ManyAttackerRollsTwoTroops", manyAttackerRolls(TroopMode::TwoTroops)},
        BattleCase{"ManyAttackerRollsOneTroop", manyAttackerRolls(TroopMode::OneTroop)},
        BattleCase{"FewDefenderRollsWinNearlyAllTwoTroops",
                   fewDefenderRollsWinNearlyAll(TroopMode::TwoTroops)},
        BattleCase{"FewDefenderRollsWinNearlyAllOneTroop",
                   fewDefenderRollsWinNearlyAll(TroopMode::OneTroop)},
        BattleCase{"DefenderWinsNearlyAllTwoTroops", defenderWinsNearlyAll(TroopMode::TwoTroops)},
        BattleCase{"DefenderWinsNearlyAllOneTroop", defenderWinsNearlyAll(TroopMode::OneTroop)}),
    battleCaseName);

// Battles of thousands of millions of rolls, too many for the plain loop nest, that the fast
// enumeration still visits in well under a second on all cores: the counting must give its
// tally (or its failure).
// Four attacker and three defender dice of 1..20: 1.28 thousand million rolls.
BattleSettings sevenDiceOfTwenty(TroopMode mode) {
    BattleSettings s;
    for (DieRange& die : s.attackerDice) {
        die = {1.0, 20.0};
    }
    for (DefenderDieRange& die : s.defenderDice) {
        die = {1.0, 20};
    }
    s.attackerAdd2 = 0.5;
    s.defenderAdd1 = -0.5;
    s.defenderAdd2 = 1.5;
    s.troopMode = mode;
    return s;
}

// Negative and repeated faces on every die, and amounts that move every comparison: about five
// thousand million rolls with two troops, a few hundred million with one.
BattleSettings unevenDice(TroopMode mode) {
    BattleSettings s;
    s.attackerDice = {{{-3.0, 17.0}, {0.0, 20.0}, {2.0, 22.0}, {1.0, 19.0}}};
    s.defenderDice = {{{0.5, 30}, {-2.5, 28}, {1.5, 33}}};
    s.attackerAdd1 = 0.5;
    s.attackerAdd2 = -1.5;
    s.defenderAdd1 = 1.0;
    s.defenderAdd2 = mode == TroopMode::TwoTroops ? 2.5 : -0.5;
    s.troopMode = mode;
    if (mode == TroopMode::OneTroop) {
        s.attackerDice[3] = {1.0, 1.0}; // keeps defenderWins below its limit
    }
    return s;
}

class BigBattle : public ::testing::TestWithParam<BattleCase> {};

TEST_P(BigBattle, CountingGivesTheFastEnumerationsOutcome) {
#ifdef QUARN_SANITIZED_BUILD
    GTEST_SKIP() << "thousands of millions of rolls take minutes under the sanitizers";
#endif
    const BattleSettings& s = GetParam().settings;
    const Outcome counted = outcomeOf([&] { return tallyRolls(s); });
    const Outcome visited = outcomeOf([&] { return enumerateRolls(s); });
    EXPECT_EQ(describe(counted), describe(visited)) << describe(s);
}

INSTANTIATE_TEST_SUITE_P(
    Battles, BigBattle,
    ::testing::Values(
        BattleCase{"SevenDiceOfTwentyTwoTroops", sevenDiceOfTwenty(TroopMode::TwoTroops)},
        BattleCase{"SevenDiceOfTwentyOneTroop", sevenDiceOfTwenty(TroopMode::OneTroop)},
        BattleCase{"UnevenDiceTwoTroops", unevenDice(TroopMode::TwoTroops)},
        BattleCase{"UnevenDiceOneTroop", unevenDice(TroopMode::OneTroop)}),
    battleCaseName);

// Rolls of attacker die 1 alone, from `low` to `high`, against three defender dice of 1 to 64,
// one troop: 8,192 attacker faces times 262,144 defender rolls make 2^31 rolls.
BattleSettings justOverTwoBillionRolls(double low, double high) {
    BattleSettings s;
    s.attackerDice[0] = {low, high};
    for (DefenderDieRange& die : s.defenderDice) {
        die = {1.0, 64};
    }
    s.troopMode = TroopMode::OneTroop;
    return s;
}

// The attacker wins with face a exactly when every defender die shows less than a.
std::int64_t attackerWinsOf(const BattleSettings& s) {
    std::int64_t wins = 0;
    for (double a = s.attackerDice[0].low; a <= s.attackerDice[0].high; a += 1.0) {
        const auto below = static_cast<std::int64_t>(std::clamp(a - 1.0, 0.0, 64.0));
        wins += below * below * below;
    }
    return wins;
}

struct LimitCase {
    const char* name;
    BattleSettings settings;
    std::int64_t expectedDefenderWins; // past 2,147,483,647 the run overflows
};
void PrintTo(const LimitCase& row, std::ostream* out) {
    *out << row.name;
}

const LimitCase limitCases[] = {
    // Faces -8189 to 2: only face 2 against three 1s wins, so the defender wins 2^31 - 1 times.
    {"ReachesTheLimit", justOverTwoBillionRolls(-8189.0, 2.0),
     std::int64_t{std::numeric_limits<std::int32_t>::max()}},
    // Faces -8190 to 1 never win: the very last of the 2^31 rolls passes the limit.
    {"PassesTheLimitAtTheLastRoll", justOverTwoBillionRolls(-8190.0, 1.0),
     std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1},
};

// The ways of tallying a run that must stop at the limit: counting, and the fast enumeration.
struct Tallier {
    const char* name;
    OddsTally (*tally)(const BattleSettings&);
    bool slowUnderSanitizers;
};
void PrintTo(const Tallier& row, std::ostream* out) {
    *out << row.name;
}
const Tallier talliers[] = {
    {"Counting", [](const BattleSettings& s) { return tallyRolls(s); }, false},
    {"FastOneThread",
     [](const BattleSettings& s) {
         return enumerateRolls(s, {1, nullptr});
     },
     false},
    {"FastAllCores",
     [](const BattleSettings& s) {
         return enumerateRolls(s, {0, nullptr});
     },
     true},
};

class DefenderWinsLimit : public ::testing::TestWithParam<std::tuple<LimitCase, Tallier>> {};

TEST_P(DefenderWinsLimit, OverflowsOnlyPastTwoBillion) {
    const auto& [c, tallier] = GetParam();
#ifdef QUARN_SANITIZED_BUILD
    if (tallier.slowUnderSanitizers) {
        GTEST_SKIP() << "two billion rolls take seconds under the sanitizers; one thread suffices";
    }
#endif
    const double rolls = countRolls(c.settings);
    ASSERT_EQ(rolls, 2147483648.0);
    const std::int64_t attackerWins = attackerWinsOf(c.settings);
    ASSERT_EQ(static_cast<std::int64_t>(rolls) - attackerWins, c.expectedDefenderWins);

    OddsTally exact;
    exact.attackerWins = static_cast<RollCount>(attackerWins);
    exact.defenderWins = static_cast<RollCount>(c.expectedDefenderWins);
    EXPECT_EQ(describe(countOutcomes(c.settings)), describe(exact)) << "no limit when counting";

    const Outcome outcome = outcomeOf([&] { return tallier.tally(c.settings); });
    if (c.expectedDefenderWins > std::numeric_limits<std::int32_t>::max()) {
        EXPECT_EQ(describe(outcome), describe(FailureKind::Overflow));
    } else {
        EXPECT_EQ(describe(outcome), describe(exact));
    }
}

std::string limitCaseName(const ::testing::TestParamInfo<DefenderWinsLimit::ParamType>& info) {
    return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(TwoBillionRolls, DefenderWinsLimit,
                         ::testing::Combine(::testing::ValuesIn(limitCases),
                                            ::testing::ValuesIn(talliers)),
                         limitCaseName);

} // namespace
} // namespace quarn

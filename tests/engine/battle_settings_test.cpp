/*
 * Checks how window texts become battle settings: readNumber turns a text into a finite double,
 * roundToInt16 turns a double into a 16-bit whole number, and readBattleSettings applies them box
 * by box. Each parameterised suite pairs a named row with its expected value, and the row's name
 * labels both the test instance and any failure message. The plain tests start from
 * defaultWindowContent and change one or two boxes, so every expectation is a difference from the
 * defaults.
 */
#include <quarn/battle_settings.h>
#include <quarn/run_failure.h>

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <limits>
#include <string>

namespace quarn {
namespace {

// What a number past the double range reads as: readNumber clamps to it instead of giving
// infinity, as "1e400" and 400 nines show.
constexpr double largest = std::numeric_limits<double>::max();

// The expected value is compared with EXPECT_EQ, so a decimal such as 2.7 must be exactly the
// double that the reader produces.
struct NumberCase {
    const char* name;
    std::string text;
    double expected;
};
// gtest calls this to print a parameter; printing only the name keeps failure messages readable.
void PrintTo(const NumberCase& row, std::ostream* out) {
    *out << row.name;
}

class ReadNumber : public ::testing::TestWithParam<NumberCase> {};

TEST_P(ReadNumber, ReadsTheLongestLeadingNumber) {
    const double value = readNumber(GetParam().text);
    // No text may give infinity or NaN, not even "inf", "nan" or an exponent far past the range.
    EXPECT_TRUE(std::isfinite(value));
    EXPECT_EQ(value, GetParam().expected);
}

// Reading stops at the first character that cannot extend the number: "1,500" gives 1 and "1.2.3"
// gives 1.2. "1e" and "4e+" keep only the part before the e because the exponent has no digits. A
// sign must be followed directly by a digit or point, so "- 5" gives 0. "0x10" gives 0, and values
// below the smallest subnormal give 0.
INSTANTIATE_TEST_SUITE_P(
    Texts, ReadNumber,
    ::testing::Values(
        NumberCase{"Empty", "", 0.0}, NumberCase{"OnlyBlanks", "   ", 0.0},
        NumberCase{"Letters", "abc", 0.0}, NumberCase{"Whole", "6", 6.0},
        NumberCase{"LeadingBlank", " 2", 2.0}, NumberCase{"TrailingBlank", "2 ", 2.0},
        NumberCase{"LeadingTab", "\t7", 7.0}, NumberCase{"Fraction", "2.7", 2.7},
        NumberCase{"NegativeHalf", "-2.5", -2.5}, NumberCase{"PlusSign", "+3", 3.0},
        NumberCase{"TrailingPoint", "5.", 5.0}, NumberCase{"LeadingPoint", ".5", 0.5},
        NumberCase{"LonePoint", ".", 0.0}, NumberCase{"LoneSign", "-", 0.0},
        NumberCase{"BlankAfterSign", "- 5", 0.0}, NumberCase{"LettersAfter", "12abc", 12.0},
        NumberCase{"CommaStopsTheNumber", "1,500", 1.0},
        NumberCase{"SecondPointStops", "1.2.3", 1.2}, NumberCase{"HexPrefix", "0x10", 0.0},
        NumberCase{"Exponent", "1e3", 1000.0}, NumberCase{"NegativeExponent", "25E-1", 2.5},
        NumberCase{"BareE", "1e", 1.0}, NumberCase{"ESignWithoutDigits", "4e+", 4.0},
        NumberCase{"Infinity", "inf", 0.0}, NumberCase{"NotANumber", "nan", 0.0},
        NumberCase{"TooLarge", "1e400", largest},
        NumberCase{"TooLargeNegative", "-1e400", -largest},
        NumberCase{"TooManyDigits", std::string(400, '9'), largest},
        NumberCase{"TooSmall", "1e-400", 0.0},
        NumberCase{"SmallestSubnormal", "4.9e-324", std::numeric_limits<double>::denorm_min()},
        NumberCase{"RoundsDownToLargest", "1.7976931348623158e308", largest},
        NumberCase{"RoundsUpPastLargest", "1.7976931348623159e308", largest},
        NumberCase{"HugeExponent", "1e99999999999999999999", largest},
        NumberCase{"NonAsciiAfter", "3\xC3\xA9", 3.0}),
    [](const auto& row) { return std::string(row.param.name); });

struct RoundCase {
    const char* name;
    double value;
    // One flag per row, so that overflowing rows can sit beside exact ones in a single table.
    int expected; // ignored when overflowing
    bool overflows;
};
void PrintTo(const RoundCase& row, std::ostream* out) {
    *out << row.name;
}

class RoundToInt16 : public ::testing::TestWithParam<RoundCase> {};

TEST_P(RoundToInt16, RoundsHalfToEvenWithinSixteenBits) {
    const RoundCase& c = GetParam();
    // FAIL sits inside the try, so it only runs when no RunFailure was thrown; a thrown one must
    // also be of the Overflow kind.
    if (c.overflows) {
        try {
            roundToInt16(c.value);
            FAIL() << "expected an overflow";
        } catch (const RunFailure& failure) {
            EXPECT_EQ(failure.kind, FailureKind::Overflow);
        }
    } else {
        EXPECT_EQ(roundToInt16(c.value), c.expected);
    }
}

// Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. Hence -32768.5 fits
// as -32768, while 32767.5 becomes 32768 and overflows, and -32768.51 becomes -32769 and
// overflows.
INSTANTIATE_TEST_SUITE_P(
    Values, RoundToInt16,
    ::testing::Values(
        RoundCase{"TwoAndAHalf", 2.5, 2, false}, RoundCase{"ThreeAndAHalf", 3.5, 4, false},
        RoundCase{"MinusTwoAndAHalf", -2.5, -2, false}, RoundCase{"BelowHalf", 2.49999, 2, false},
        RoundCase{"AboveHalf", 2.50001, 3, false}, RoundCase{"Top", 32767.0, 32767, false},
        RoundCase{"TopPlusFraction", 32767.4, 32767, false},
        RoundCase{"Bottom", -32768.0, -32768, false},
        RoundCase{"BottomHalfGoesToEven", -32768.5, -32768, false},
        RoundCase{"TopHalfGoesPastTheTop", 32767.5, 0, true},
        RoundCase{"PastTheTop", 32768.0, 0, true}, RoundCase{"PastTheBottom", -32769.0, 0, true},
        RoundCase{"JustPastBottomHalf", -32768.51, 0, true}, RoundCase{"Huge", 1e300, 0, true},
        RoundCase{"NotANumber", std::nan(""), 0, true},
        RoundCase{"Infinite", std::numeric_limits<double>::infinity(), 0, true}),
    [](const auto& row) { return std::string(row.param.name); });

// In the defaults, dice out of use read as 0..0, the amounts are 0, and the two-troops button is
// set.
TEST(ReadBattleSettings, DefaultsGiveThreeAttackerAndTwoDefenderDice) {
    const BattleSettings s = readBattleSettings(defaultWindowContent());
    for (std::size_t die = 0; die < 3; ++die) {
        EXPECT_EQ(s.attackerDice[die].low, 1.0);
        EXPECT_EQ(s.attackerDice[die].high, 6.0);
    }
    EXPECT_EQ(s.attackerDice[3].low, 0.0); // not in use: its "1" and "6" are not read
    EXPECT_EQ(s.attackerDice[3].high, 0.0);
    for (std::size_t die = 0; die < 2; ++die) {
        EXPECT_EQ(s.defenderDice[die].low, 1.0);
        EXPECT_EQ(s.defenderDice[die].high, 6);
    }
    EXPECT_EQ(s.defenderDice[2].low, 0.0);
    EXPECT_EQ(s.defenderDice[2].high, 0);
    EXPECT_EQ(s.attackerAdd1, 0.0);
    EXPECT_EQ(s.defenderAdd2, 0.0);
    EXPECT_EQ(s.troopMode, TroopMode::TwoTroops);
}

// One text in every box of die 1 on both sides and in the four amount boxes.
struct SidesCase {
    const char* name;
    std::string text;
    double attackerValue, defenderLow;
    int defenderHigh;
    double amount;
};
void PrintTo(const SidesCase& row, std::ostream* out) {
    *out << row.name;
}

class ReadBattleSettingsSides : public ::testing::TestWithParam<SidesCase> {};

// For "2.7" the attacker values round down to 2, the defender Low stays 2.7, and the defender High
// rounds to 3. For "-2.5" the attacker gets -3, because rounding goes down and not toward zero,
// while the defender High goes to the even -2. The amounts keep the text's value unchanged.
TEST_P(ReadBattleSettingsSides, ReadEachSideByItsOwnRule) {
    const SidesCase& c = GetParam();
    WindowContent content = defaultWindowContent();
    content.txtAttLow1 = content.txtAttHigh1 = c.text;
    content.txtDefLow1 = content.txtDefHigh1 = c.text;
    content.txtAttAdd1 = content.txtAttAdd2 = content.txtDefAdd1 = content.txtDefAdd2 = c.text;
    const BattleSettings s = readBattleSettings(content);
    EXPECT_EQ(s.attackerDice[0].low, c.attackerValue);
    EXPECT_EQ(s.attackerDice[0].high, c.attackerValue);
    EXPECT_EQ(s.defenderDice[0].low, c.defenderLow);
    EXPECT_EQ(s.defenderDice[0].high, c.defenderHigh);
    EXPECT_EQ(s.attackerAdd1, c.amount);
    EXPECT_EQ(s.attackerAdd2, c.amount);
    EXPECT_EQ(s.defenderAdd1, c.amount);
    EXPECT_EQ(s.defenderAdd2, c.amount);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ReadBattleSettingsSides,
    ::testing::Values(SidesCase{"Blank", "", 0.0, 0.0, 0, 0.0},
                      SidesCase{"LeadingBlank", " 2", 2.0, 2.0, 2, 2.0},
                      SidesCase{"Fraction", "2.7", 2.0, 2.7, 3, 2.7},
                      SidesCase{"NegativeHalf", "-2.5", -3.0, -2.5, -2, -2.5},
                      SidesCase{"PositiveHalf", "2.5", 2.0, 2.5, 2, 2.5},
                      SidesCase{"ThreeAndAHalf", "3.5", 3.0, 3.5, 4, 3.5},
                      SidesCase{"Letters", "abc", 0.0, 0.0, 0, 0.0},
                      SidesCase{"DefenderTop", "32767", 32767.0, 32767.0, 32767, 32767.0},
                      SidesCase{"DefenderBottom", "-32768", -32768.0, -32768.0, -32768, -32768.0}),
    [](const auto& row) { return std::string(row.param.name); });

// Only a check state of 1 puts a die in use. A greyed box (2) or an empty one (0) leaves the die
// at 0..0 without reading its texts, so "40000" in defender die 2's High raises no overflow.
TEST(ReadBattleSettings, OnlyACheckedUseBoxPutsADieInUse) {
    WindowContent content = defaultWindowContent();
    content.chkAttUse1 = 2; // greyed
    content.chkDefUse2 = 0;
    content.txtAttHigh1 = content.txtDefHigh2 = "40000"; // never read
    const BattleSettings s = readBattleSettings(content);
    EXPECT_EQ(s.attackerDice[0].low, 0.0);
    EXPECT_EQ(s.attackerDice[0].high, 0.0);
    EXPECT_EQ(s.defenderDice[1].low, 0.0);
    EXPECT_EQ(s.defenderDice[1].high, 0);
}

// The reader neither reorders nor checks a range: Low 6 over High 1 is passed on as is. A blank
// defender High reads as 0 while its Low keeps the default 1.
TEST(ReadBattleSettings, LowAboveHighAndBlankHighArePassedOn) {
    WindowContent content = defaultWindowContent();
    content.txtAttLow1 = "6";
    content.txtAttHigh1 = "1";
    content.txtDefHigh1 = "";
    const BattleSettings s = readBattleSettings(content);
    EXPECT_EQ(s.attackerDice[0].low, 6.0);
    EXPECT_EQ(s.attackerDice[0].high, 1.0);
    EXPECT_EQ(s.defenderDice[0].low, 1.0);
    EXPECT_EQ(s.defenderDice[0].high, 0);
}

// Each text rounds outside 16 bits (32767.5 goes to 32768), so it overflows while die 1 is in use;
// unchecking the die stops its High being read. An attacker High has no such limit and keeps
// 40000.
TEST(ReadBattleSettings, DefenderHighBeyondSixteenBitsOverflowsOnlyWhenInUse) {
    for (const char* text : {"40000", "-40000", "32768", "-32769", "32767.5"}) {
        WindowContent content = defaultWindowContent();
        content.txtDefHigh1 = text;
        try {
            readBattleSettings(content);
            // ADD_FAILURE rather than FAIL, so the loop still runs the unchecked case and the
            // remaining texts.
            ADD_FAILURE() << text << " should overflow";
        } catch (const RunFailure& failure) {
            EXPECT_EQ(failure.kind, FailureKind::Overflow) << text;
        }
        content.chkDefUse1 = 0;
        EXPECT_NO_THROW(readBattleSettings(content)) << text;
    }
    WindowContent attacker = defaultWindowContent();
    attacker.txtAttHigh1 = "40000";
    EXPECT_EQ(readBattleSettings(attacker).attackerDice[0].high, 40000.0);
}

// The troop mode depends only on optTwo: false gives OneTroop and true gives TwoTroops.
TEST(ReadBattleSettings, TroopModeFollowsTheTwoTroopsButton) {
    WindowContent content = defaultWindowContent();
    content.optTwo = false;
    EXPECT_EQ(readBattleSettings(content).troopMode, TroopMode::OneTroop);
    content.optTwo = true;
    EXPECT_EQ(readBattleSettings(content).troopMode, TroopMode::TwoTroops);
}

} // namespace
} // namespace quarn

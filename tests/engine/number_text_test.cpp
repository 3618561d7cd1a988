/*
 * Checks readDouble against std::from_chars and writeDouble against printf's %.*g, through fixed
 * cases and 200,000 random bit patterns each, and also covers writeWholeDouble and indifference to
 * the C locale. readBoth runs both readers on the same characters from the same starting value.
 * expectSameReading then requires the same stop position, the same error code and bit-identical
 * values, except that any NaN matches any NaN.
 */
#include "quarn/number_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>

namespace quarn {
namespace {

// Both readings of one text: ours and the standard library's, which this toolchain has.
struct BothReadings {
    std::from_chars_result ours;
    double oursValue;
    std::from_chars_result standard;
    double standardValue;
};

BothReadings readBoth(const std::string& text) {
    // from_chars leaves the value alone when it fails, so both values start at this sentinel; on a
    // failed read they must both still hold it, which also catches readDouble writing a value it
    // should not.
    constexpr double untouched = -7.25;
    BothReadings both{{}, untouched, {}, untouched};
    const char* first = text.data();
    const char* last = first + text.size();
    both.ours = readDouble(first, last, both.oursValue);
    // general accepts fixed and scientific forms but not hex, which is why "0x10" stops after the
    // 0.
    both.standard = std::from_chars(first, last, both.standardValue, std::chars_format::general);
    return both;
}

void expectSameReading(const std::string& text) {
    const BothReadings both = readBoth(text);
    EXPECT_EQ(both.ours.ptr - text.data(), both.standard.ptr - text.data()) << text;
    EXPECT_EQ(both.ours.ec, both.standard.ec) << text;
    // A NaN never compares equal, not even to itself, so NaNs are matched by kind only.
    if (std::isnan(both.standardValue)) {
        EXPECT_TRUE(std::isnan(both.oursValue)) << text;
    } else {
        // Comparing bits tells -0 from 0, which == would treat as equal (the NegativeZero case).
        EXPECT_EQ(std::bit_cast<std::uint64_t>(both.oursValue),
                  std::bit_cast<std::uint64_t>(both.standardValue))
            << text;
    }
}

struct ReadCase {
    const char* name;
    std::string text;
};
void PrintTo(const ReadCase& row, std::ostream* out) {
    *out << row.name;
}

class ReadDouble : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadDouble, ReadsAsTheStandardFromChars) {
    expectSameReading(GetParam().text);
}

// Fixed texts at the edges: a leading plus or blank reads nothing, "1e" and "4e+" stop before the
// e, out-of-range values report result_out_of_range, and the last case sits just past a halfway
// point, so its tiny tail decides the rounding.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadDouble,
    testing::Values(ReadCase{"Whole", "42"}, ReadCase{"Fraction", "0.1"},
                    ReadCase{"Negative", "-2.5"}, ReadCase{"NegativeZero", "-0"},
                    ReadCase{"LeadingPoint", ".5"}, ReadCase{"TrailingPoint", "5."},
                    ReadCase{"LonePoint", "."}, ReadCase{"Empty", ""}, ReadCase{"LoneMinus", "-"},
                    ReadCase{"PlusIsNoNumber", "+1"}, ReadCase{"BlankIsNoNumber", " 1"},
                    ReadCase{"StopsAtLetters", "12abc"}, ReadCase{"BareE", "1e"},
                    ReadCase{"ESignWithoutDigits", "4e+"}, ReadCase{"HexStopsAtX", "0x10"},
                    ReadCase{"Infinity", "inf"}, ReadCase{"LongInfinity", "-INFINITY"},
                    ReadCase{"NotANumber", "nan"}, ReadCase{"NotANumberWithPayload", "nan(abc)"},
                    ReadCase{"Overflow", "1e400"}, ReadCase{"NegativeOverflow", "-1e400"},
                    ReadCase{"RoundsUpPastLargest", "1.7976931348623159e308"},
                    ReadCase{"RoundsDownToLargest", "1.7976931348623158e308"},
                    ReadCase{"HugeExponent", "1e99999999999999999999"},
                    ReadCase{"FourHundredNines", std::string(400, '9')},
                    ReadCase{"Underflow", "1e-400"},
                    ReadCase{"UnderflowFromLongFraction", "0." + std::string(400, '0') + "1"},
                    ReadCase{"ZeroWithHugeNegativeExponent", "0.000e-999999"},
                    ReadCase{"SmallestSubnormal", "4.9e-324"},
                    ReadCase{"BelowHalfSubnormal", "2e-324"},
                    ReadCase{"AboveHalfSubnormal", "3e-324"}, ReadCase{"Subnormal", "1e-310"},
                    ReadCase{"HalfwayNeedsEveryDigit",
                             "9007199254740993.00000000000000000000000000000000000001"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(ReadDouble, ReadsRandomNumbersAsTheStandardFromChars) {
    // A fixed seed keeps every run reading the same texts.
    std::mt19937_64 random(15);
    for (int i = 0; i < 200000; ++i) {
        // Random bits cover NaNs, infinities and subnormals as well as ordinary values.
        const auto value = std::bit_cast<double>(random());
        char text[64];
        const int digits = 1 + static_cast<int>(random() % 20);
        const int length = std::snprintf(text, sizeof text, "%.*g", digits, value);
        // Cut short as well, to read numbers that stop early ("1.5e", "-").
        const auto kept = static_cast<std::size_t>(length) - random() % 3 * (random() % 4);
        expectSameReading(std::string(text, kept < sizeof text ? kept : 0));
    }
}

struct WriteCase {
    const char* name;
    double value;
    int digits;
    const char* expected;
};
void PrintTo(const WriteCase& row, std::ostream* out) {
    *out << row.name;
}

class WriteDouble : public testing::TestWithParam<WriteCase> {};

TEST_P(WriteDouble, WritesAsPrintfG) {
    EXPECT_EQ(writeDouble(GetParam().value, GetParam().digits), GetParam().expected);
}

// printf's %g switches to an exponent when the exponent is below -4 or at least the digit count.
// So 1e-5 and 1e17 take one, and 12345678901234567 (exponent 16, below 17) stays plain and rounds
// to ...568.
INSTANTIATE_TEST_SUITE_P(
    Cases, WriteDouble,
    testing::Values(
        WriteCase{"Half", 0.5, 17, "0.5"}, WriteCase{"Zero", 0.0, 17, "0"},
        WriteCase{"NegativeZero", -0.0, 17, "-0"}, WriteCase{"Whole", 10.0, 17, "10"},
        WriteCase{"Chance", 0.47993525647768021, 17, "0.47993525647768021"},
        WriteCase{"TenthShowsItsError", 0.1, 17, "0.10000000000000001"},
        WriteCase{"SmallTakesAnExponent", 1e-5, 17, "1.0000000000000001e-05"},
        WriteCase{"LargeTakesAnExponent", 1e17, 17, "1e+17"},
        WriteCase{"LastPlainBeforeExponent", 12345678901234567.0, 17, "12345678901234568"},
        WriteCase{"FewDigitsRound", 2.0 / 3.0, 3, "0.667"},
        WriteCase{"Largest", std::numeric_limits<double>::max(), 17, "1.7976931348623157e+308"},
        WriteCase{"Subnormal", std::numeric_limits<double>::denorm_min(), 17,
                  "4.9406564584124654e-324"},
        WriteCase{"Infinity", std::numeric_limits<double>::infinity(), 17, "inf"},
        WriteCase{"NegativeInfinity", -std::numeric_limits<double>::infinity(), 17, "-inf"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(WriteDouble, WritesRandomNumbersAsPrintfG) {
    std::mt19937_64 random(15);
    for (int i = 0; i < 200000; ++i) {
        const auto value = std::bit_cast<double>(random());
        // Even passes use 17 digits and odd passes use 1 to 17.
        const int digits = i % 2 == 0 ? 17 : 1 + static_cast<int>(random() % 17);
        char expected[64];
        std::snprintf(expected, sizeof expected, "%.*g", digits, value);
        // ASSERT stops at the first mismatch rather than reporting thousands, and prints the digit
        // count used.
        ASSERT_EQ(writeDouble(value, digits), expected) << digits;
    }
}

// Only 1 to 17 digits are accepted; 0 and 18 are the nearest values outside that range.
TEST(WriteDouble, RefusesDigitsItCannotWrite) {
    EXPECT_THROW(static_cast<void>(writeDouble(1.0, 0)), std::invalid_argument);
    EXPECT_THROW(static_cast<void>(writeDouble(1.0, 18)), std::invalid_argument);
}

TEST(WriteWholeDouble, WritesEveryDigit) {
    EXPECT_EQ(writeWholeDouble(0.0), "0");
    EXPECT_EQ(writeWholeDouble(-12.0), "-12");
    EXPECT_EQ(writeWholeDouble(1e20), "100000000000000000000");
    // 2^70 is 1180591620717411303424 exactly, more digits than any precision-limited writing
    // keeps.
    EXPECT_EQ(writeWholeDouble(std::ldexp(1.0, 70)), "1180591620717411303424");
    char largest[400];
    std::snprintf(largest, sizeof largest, "%.0f", std::numeric_limits<double>::max());
    // The largest double has 309 digits, so the buffer holds it together with its terminator.
    EXPECT_EQ(writeWholeDouble(std::numeric_limits<double>::max()), largest);
}

TEST(WriteWholeDouble, RefusesWhatIsNotAWholeNumber) {
    EXPECT_THROW(static_cast<void>(writeWholeDouble(0.5)), std::invalid_argument);
    EXPECT_THROW(static_cast<void>(writeWholeDouble(std::numeric_limits<double>::infinity())),
                 std::invalid_argument);
    EXPECT_THROW(static_cast<void>(writeWholeDouble(std::nan(""))), std::invalid_argument);
}

// Only the C locale is switched here, because that is what printf-based number text would follow.
TEST(NumberText, IgnoresTheUsersLocale) {
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr)
        << "de_DE.UTF-8 is not installed; scripts/setup.sh generates it";
    char printed[16];
    std::snprintf(printed, sizeof printed, "%.1f", 1234.5);
    const std::string written = writeDouble(1234.5, 17);
    const std::string text = "1234.5";
    double read = 0.0;
    const auto result = readDouble(text.data(), text.data() + text.size(), read);
    // Restores "C" before any check below, so that a failing ASSERT cannot leave the German locale
    // to later tests.
    std::setlocale(LC_ALL, "C");
    ASSERT_STREQ(printed, "1234,5"); // the switch took
    EXPECT_EQ(written, "1234.5");
    EXPECT_EQ(result.ptr, text.data() + text.size());
    EXPECT_EQ(read, 1234.5);
}

} // namespace
} // namespace quarn

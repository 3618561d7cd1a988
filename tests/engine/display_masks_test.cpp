/*
 * Tests formatWithMask against a table of value, mask and expected text, against whole 64-bit
 * counts, and again while the user's locale is German. Each MaskCase row becomes one parameterized
 * test named by its name field, through PrintTo and the instantiation's name lambda. The
 * GermanLocale guard must stay alive through the checks, so that they run while C's and C++'s own
 * formatting write a comma for the point.
 */
#include <quarn/display_masks.h>

#include <gtest/gtest.h>

#include <ostream>

#include <clocale>
#include <cstdio>
#include <iomanip>
#include <locale>
#include <sstream>
#include <string>

namespace quarn {
namespace {

struct MaskCase {
    const char* name;
    double value;
    const char* mask;
    const char* expected;
};
// Makes gtest print a failing row by its name rather than as raw bytes.
void PrintTo(const MaskCase& row, std::ostream* out) {
    *out << row.name;
}

class FormatWithMask : public ::testing::TestWithParam<MaskCase> {};

TEST_P(FormatWithMask, WritesWhatTheMaskShows) {
    EXPECT_EQ(formatWithMask(GetParam().value, GetParam().mask), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Values, FormatWithMask,
    ::testing::Values(
        MaskCase{"GroupedZero", 0.0, "#,##0", "0"}, MaskCase{"Grouped999", 999.0, "#,##0", "999"},
        MaskCase{"Grouped1000", 1000.0, "#,##0", "1,000"},
        MaskCase{"Grouped7776", 7776.0, "#,##0", "7,776"},
        MaskCase{"GroupedMillions", 1234567.0, "#,##0", "1,234,567"},
        MaskCase{"GroupedRounds", 999.5, "#,##0", "1,000"},
        MaskCase{"PercentWorkedExample", 0.3716563786, "#.##%", "37.17%"},
        MaskCase{"PercentOneDecimal", 0.125, "#.##%", "12.5%"},
        MaskCase{"PercentNoLeadingZero", 0.0625, "#.##%", "6.25%"},
        MaskCase{"PercentHalf", 0.5, "#.##%", "50.%"},
        MaskCase{"PercentWhole", 0.25, "#.##%", "25.%"},
        MaskCase{"PercentAll", 1.0, "#.##%", "100.%"},
        MaskCase{"PercentTenth", 0.001, "#.##%", ".1%"},
        MaskCase{"PercentZero", 0.0, "#.##%", ".%"},
        MaskCase{"PercentTiny", 0.0000499, "#.##%", ".%"},
        MaskCase{"PercentSmallest", 0.00005, "#.##%", ".01%"},
        MaskCase{"PercentHalfwayGoesUp", 0.03125, "#.##%", "3.13%"},
        MaskCase{"PercentJustBelowHalfway", 0.0312499999, "#.##%", "3.12%"},
        MaskCase{"BareRoundsUp", 92.6707, "#", "93"},
        MaskCase{"BareRoundsDown", 212.0534, "#", "212"},
        MaskCase{"BareNoGroups", 1234.2, "#", "1234"}, MaskCase{"BareSmallIsEmpty", 0.4, "#", ""},
        MaskCase{"BareZeroIsEmpty", 0.0, "#", ""}, MaskCase{"BareHalfwayGoesUp", 212.5, "#", "213"},
        MaskCase{"BareHuge", 1e20, "#", "100000000000000000000"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(FormatWithMask, CountsKeepEveryDigit) {
    // 9007199254740993 is 2^53 + 1, which no double holds, so the final 3 shows that whole counts
    // never pass through a double.
    EXPECT_EQ(formatWithMask(std::int64_t{9007199254740993}, "#,##0"), "9,007,199,254,740,993");
    EXPECT_EQ(formatWithMask(std::int64_t{0}, "#"), "");
}

// Switches the C and C++ locales to one that writes 1.234,5 for as long as it lives.
class GermanLocale {
  public:
    static constexpr const char* name = "de_DE.UTF-8";

    // setlocale returns null when the locale is not installed, and the C++ global locale is
    // switched only after the C one took.
    GermanLocale() : switched_(std::setlocale(LC_ALL, name) != nullptr) {
        if (switched_) {
            std::locale::global(std::locale(name));
        }
    }
    // Restores both locales even when the switch failed, so no later test runs German.
    ~GermanLocale() {
        std::setlocale(LC_ALL, "C");
        std::locale::global(std::locale::classic());
    }
    // A copy would reset the locales when it died, while the original was still meant to hold
    // them.
    GermanLocale(const GermanLocale&) = delete;
    GermanLocale& operator=(const GermanLocale&) = delete;

    bool switched() const noexcept { return switched_; }

  private:
    bool switched_;
};

TEST(FormatWithMask, IgnoresTheUsersLocale) {
    const GermanLocale german;
    // Stops the test rather than letting the checks below pass in the C locale, where they would
    // prove nothing.
    ASSERT_TRUE(german.switched())
        << GermanLocale::name << " is not installed; scripts/setup.sh generates it";
    // The switch took: C's and C++'s own formatting now write a comma for the point and a dot
    // between groups.
    char printed[16];
    std::snprintf(printed, sizeof printed, "%.1f", 1234.5);
    ASSERT_STREQ(printed, "1234,5");
    std::ostringstream streamed;
    // The stream takes the global C++ locale, which groups thousands as well, unlike snprintf.
    streamed << std::fixed << std::setprecision(1) << 1234.5;
    ASSERT_EQ(streamed.str(), "1.234,5");

    EXPECT_EQ(formatWithMask(7776.0, "#,##0"), "7,776");
    EXPECT_EQ(formatWithMask(std::int64_t{1234567}, "#,##0"), "1,234,567");
    EXPECT_EQ(formatWithMask(0.3716563786, "#.##%"), "37.17%");
    EXPECT_EQ(formatWithMask(1234.2, "#"), "1234");
}

} // namespace
} // namespace quarn

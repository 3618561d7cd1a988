/*
 * Writes chances and decimals as text in two styles: Window with two decimals and " %", the other
 * style with three and "%". formatChance rounds a chance to a percent, but never lets the rounding
 * hide whether an outcome can or cannot happen; it uses the complement to tell a certain outcome
 * from a near-certain one. shownComplement and formatTinyChance handle a chance too small for a
 * double, and formatWantedChance writes the chances a user asked for without needless zeros.
 */
#include "quarn/chance_text.h"

#include "quarn/number_text.h"

#include <cmath>
#include <limits>
#include <string_view>

namespace quarn {
namespace {

int decimalsOf(ChanceStyle style) noexcept {
    return style == ChanceStyle::Window ? 2 : 3;
}

std::string_view signSeparator(ChanceStyle style) noexcept {
    return style == ChanceStyle::Window ? " %" : "%";
}

// The smallest and largest percentages that the decimals of the style can show apart from 0
// and 100: "0.01" and "99.99" for two decimals.
std::string lowestShown(ChanceStyle style) {
    // Two decimals give "0.01" and three give "0.001"; highestShown gives "99.99" and "99.999" in
    // the same way.
    return "0." + std::string(static_cast<std::size_t>(decimalsOf(style)) - 1, '0') + "1";
}

std::string highestShown(ChanceStyle style) {
    return "99." + std::string(static_cast<std::size_t>(decimalsOf(style)), '9');
}

} // namespace

std::string formatDecimal(double value, int decimals) {
    if (!std::isfinite(value)) {
        return value > 0 ? "inf" : (value < 0 ? "-inf" : "nan");
    }
    return writeFixedDouble(value, decimals);
}

std::string formatChance(double chance, double complement, ChanceStyle style) {
    const int decimals = decimalsOf(style);
    const std::string percent = formatDecimal(100.0 * chance, decimals);
    const std::string zero = formatDecimal(0.0, decimals);
    const std::string hundred = formatDecimal(100.0, decimals);
    // A complement above 0 means the other side can happen, so a percent that rounds to 100 reads
    // "> 99.99 %" in Window style; with a complement of 0, "100.00 %" is exact.
    if (complement > 0.0 && (chance >= 1.0 || percent == hundred)) {
        return "> " + highestShown(style) + std::string(signSeparator(style));
    }
    // In Window style, a chance of 0.00004 rounds to "0.00" and so reads "< 0.01 %"; a chance of
    // exactly 0 reads "0.00 %".
    if (chance > 0.0 && percent == zero) {
        return "< " + lowestShown(style) + std::string(signSeparator(style));
    }
    return percent + std::string(signSeparator(style));
}

bool chanceBelowShownDigits(double chance, ChanceStyle style) noexcept {
    // True when the percent would round to zero; in Window style that is any chance above 0 and
    // below 5e-5.
    return chance > 0.0 && 100.0 * chance < 0.5 * std::pow(10.0, -decimalsOf(style));
}

double shownComplement(double complement, bool possible) noexcept {
    // A complement that is 0 but can still happen becomes the smallest positive double, so the > 0
    // tests in formatChance see it.
    return complement == 0.0 && possible ? std::numeric_limits<double>::denorm_min() : complement;
}

std::string formatTinyChance(double chance, bool possible) {
    if (chance == 0.0 && possible) {
        return "< 1e-307";
    }
    if (!(chance > 0.0) || !std::isfinite(chance)) {
        return chance == 0.0 ? "0" : formatDecimal(chance, 0);
    }
    // One decimal of mantissa: 0.000123 gives 1.2e-4, while 0.000999 rounds to a mantissa of 10,
    // which is brought back to 1 with exponent -3, and its ".0" is dropped, giving "1e-3".
    int exponent = static_cast<int>(std::floor(std::log10(chance)));
    double mantissa = std::round(chance / std::pow(10.0, exponent) * 10.0) / 10.0;
    if (mantissa >= 10.0) {
        mantissa /= 10.0;
        ++exponent;
    } else if (mantissa < 1.0) { // log10 a hair too high
        mantissa *= 10.0;
        --exponent;
    }
    std::string digits = formatDecimal(mantissa, 1);
    if (digits.ends_with(".0")) {
        digits.resize(digits.size() - 2);
    }
    return digits + "e" + std::to_string(exponent);
}

std::string formatWantedChance(double chance, ChanceStyle style) {
    // Up to six decimals, without trailing zeros: 95, 99.5, 99.95; more where six would make a
    // chance below 1 read 100 or one above 0 read 0.
    std::string text;
    // For 0.999999999, six decimals give "100.000000", trimmed to "100" for a chance below 1, so
    // the loop goes on to seven decimals and "99.9999999"; past 17 decimals the last text is kept.
    for (int decimals = 6; decimals <= 17; ++decimals) {
        text = formatDecimal(100.0 * chance, decimals);
        while (text.ends_with('0') && text.find('.') != std::string::npos) {
            text.pop_back();
        }
        if (text.ends_with('.')) {
            text.pop_back();
        }
        if ((chance >= 1.0 || text != "100") && (chance <= 0.0 || text != "0")) {
            break;
        }
    }
    return text + std::string(signSeparator(style));
}

} // namespace quarn

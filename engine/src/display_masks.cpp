#include "quarn/display_masks.h"

#include "quarn/number_text.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace quarn {
namespace {

// The whole number nearest to `value`, a value exactly halfway going away from zero. Both the
// fraction and the comparison are exact in doubles, so nothing but the true value decides.
double roundHalfAwayFromZero(double value) noexcept {
    const double magnitude = std::fabs(value);
    const double below = std::floor(magnitude);
    const double rounded = magnitude - below >= 0.5 ? below + 1.0 : below;
    return std::copysign(rounded, value);
}

// value * scale rounded to a whole number, judged on the exact product: the product is split
// into its rounded double and the exact rounding error, which decides a seeming tie.
double roundScaledHalfAwayFromZero(double value, double scale) noexcept {
    const double product = value * scale;
    if (!std::isfinite(product)) {
        return product;
    }
    const double error = std::fma(value, scale, -product);
    const double magnitude = std::fabs(product);
    const double below = std::floor(magnitude);
    const double fraction = magnitude - below;
    const double errorTowardMagnitude = product >= 0 ? error : -error;
    // A fraction above one half means the exact value is above it too, and one below means
    // below (rounding is monotone and b + 0.5 is a double); only a seeming tie needs the error.
    const bool up = fraction > 0.5 || (fraction == 0.5 && errorTowardMagnitude >= 0.0);
    const double rounded = up ? below + 1.0 : below;
    return std::copysign(rounded, product);
}

std::string digitsOfWholeNumber(double wholeMagnitude) {
    if (wholeMagnitude < 9.0e18) {
        return std::to_string(static_cast<unsigned long long>(wholeMagnitude));
    }
    return writeWholeDouble(wholeMagnitude);
}

std::string withGroups(const std::string& digits) {
    std::string grouped;
    const std::size_t count = digits.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0 && (count - i) % 3 == 0) {
            grouped += ',';
        }
        grouped += digits[i];
    }
    return grouped;
}

std::string nonFiniteText(double value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    return value > 0 ? "Infinity" : "-Infinity";
}

std::string formatWhole(double rounded, DisplayMask mask) {
    if (rounded == 0.0) {
        return mask == DisplayMask::BareWhole ? std::string{} : std::string{"0"};
    }
    const std::string sign = rounded < 0 ? "-" : "";
    const std::string digits = digitsOfWholeNumber(std::fabs(rounded));
    return sign + (mask == DisplayMask::GroupedWhole ? withGroups(digits) : digits);
}

std::string formatPercent(double value) {
    // Hundredths of a percent: the share times 10,000.
    const double hundredths = roundScaledHalfAwayFromZero(value, 10000.0);
    if (!std::isfinite(hundredths)) {
        return nonFiniteText(hundredths) + "%";
    }
    std::string text = hundredths < 0 ? "-" : "";
    const double magnitude = std::fabs(hundredths);
    const double decimalPart = std::fmod(magnitude, 100.0);
    const double whole = (magnitude - decimalPart) / 100.0;
    const auto decimals = static_cast<int>(decimalPart);
    if (whole > 0.0) {
        text += digitsOfWholeNumber(whole);
    }
    text += '.';
    if (decimals != 0) {
        text += static_cast<char>('0' + decimals / 10);
        if (decimals % 10 != 0) {
            text += static_cast<char>('0' + decimals % 10);
        }
    }
    text += '%';
    return text;
}

} // namespace

DisplayMask displayMaskFromText(std::string_view maskText) {
    if (maskText == "#,##0") {
        return DisplayMask::GroupedWhole;
    }
    if (maskText == "#.##%") {
        return DisplayMask::Percent;
    }
    if (maskText == "#") {
        return DisplayMask::BareWhole;
    }
    throw std::invalid_argument("unknown display mask");
}

std::string formatWithMask(double value, DisplayMask mask) {
    if (!std::isfinite(value)) {
        return mask == DisplayMask::Percent ? nonFiniteText(value) + "%" : nonFiniteText(value);
    }
    if (mask == DisplayMask::Percent) {
        return formatPercent(value);
    }
    return formatWhole(roundHalfAwayFromZero(value), mask);
}

std::string formatWithMask(std::int64_t value, DisplayMask mask) {
    if (mask == DisplayMask::Percent) {
        return formatPercent(static_cast<double>(value));
    }
    if (value == 0) {
        return mask == DisplayMask::BareWhole ? std::string{} : std::string{"0"};
    }
    // Unsigned magnitude, so that the most negative value needs no special case.
    const auto magnitude =
        value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    const std::string digits = std::to_string(magnitude);
    return (value < 0 ? "-" : "") +
           (mask == DisplayMask::GroupedWhole ? withGroups(digits) : digits);
}

std::string formatWithMask(RollCount value, DisplayMask mask) {
    if (mask == DisplayMask::Percent) {
        return formatPercent(nearestDouble(value));
    }
    if (value == 0) {
        return mask == DisplayMask::BareWhole ? std::string{} : std::string{"0"};
    }
    const std::string digits = decimalDigits(value);
    return mask == DisplayMask::GroupedWhole ? withGroups(digits) : digits;
}

std::string formatWithMask(double value, std::string_view maskText) {
    return formatWithMask(value, displayMaskFromText(maskText));
}

std::string formatWithMask(std::int64_t value, std::string_view maskText) {
    return formatWithMask(value, displayMaskFromText(maskText));
}

} // namespace quarn

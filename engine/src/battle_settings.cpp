#include "quarn/battle_settings.h"

#include "quarn/number_text.h"
#include "quarn/run_failure.h"
#include "quarn/window_content_fields.h"

#include <cmath>
#include <limits>
#include <string>

namespace quarn {
namespace {

bool isBlank(char c) noexcept {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
bool isDigit(char c) noexcept {
    return c >= '0' && c <= '9';
}

// Where the longest leading number ends; the text from `begin` holds the unsigned part.
struct NumberExtent {
    std::size_t end = 0;         // one past the last character of the number
    std::size_t mantissaEnd = 0; // one past the digits and point, before any exponent
    bool hasDigits = false;
};

NumberExtent scanUnsignedNumber(std::string_view text, std::size_t begin) noexcept {
    NumberExtent extent;
    std::size_t i = begin;
    while (i < text.size() && isDigit(text[i])) {
        ++i;
        extent.hasDigits = true;
    }
    if (i < text.size() && text[i] == '.') {
        std::size_t j = i + 1;
        bool fractionDigits = false;
        while (j < text.size() && isDigit(text[j])) {
            ++j;
            fractionDigits = true;
        }
        // "5." is 5 and ".5" is 0.5, but a lone "." is no number.
        if (extent.hasDigits || fractionDigits) {
            i = j;
            extent.hasDigits = true;
        }
    }
    extent.mantissaEnd = i;
    extent.end = i;
    if (extent.hasDigits && i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
            ++j;
        }
        if (j < text.size() && isDigit(text[j])) {
            while (j < text.size() && isDigit(text[j])) {
                ++j;
            }
            extent.end = j; // an "e" without digits after it is not part of the number
        }
    }
    return extent;
}

// Rough decimal magnitude of an unsigned number text: positive means at least 1. Only used to
// tell an overflow from an underflow when the exact conversion reports "out of range".
bool magnitudeAtLeastOne(std::string_view number, std::size_t mantissaEnd) noexcept {
    long long exponent = 0;
    if (mantissaEnd < number.size()) {
        std::size_t j = mantissaEnd + 1;
        bool negative = false;
        if (number[j] == '+' || number[j] == '-') {
            negative = number[j] == '-';
            ++j;
        }
        for (; j < number.size(); ++j) {
            if (exponent < 1'000'000'000) {
                exponent = exponent * 10 + (number[j] - '0');
            }
        }
        if (negative) {
            exponent = -exponent;
        }
    }
    // Position of the first nonzero digit relative to the point.
    long long integerDigits = 0;
    bool seenNonzero = false;
    long long leadingFractionZeros = 0;
    bool inFraction = false;
    for (std::size_t j = 0; j < mantissaEnd; ++j) {
        const char c = number[j];
        if (c == '.') {
            inFraction = true;
        } else if (!inFraction) {
            if (c != '0' || seenNonzero) {
                seenNonzero = true;
                ++integerDigits;
            }
        } else if (!seenNonzero) {
            if (c == '0') {
                ++leadingFractionZeros;
            } else {
                seenNonzero = true;
            }
        }
    }
    const long long magnitude =
        integerDigits > 0 ? integerDigits + exponent : exponent - leadingFractionZeros;
    return magnitude > 0;
}

double readAttackerValue(const std::string& text) {
    return std::floor(readNumber(text));
}

constexpr auto attackerAdd1 = windowContentField("attacker-add-1").text;
constexpr auto attackerAdd2 = windowContentField("attacker-add-2").text;
constexpr auto defenderAdd1 = windowContentField("defender-add-1").text;
constexpr auto defenderAdd2 = windowContentField("defender-add-2").text;
constexpr auto twoTroops = windowContentField("two-troops").option;

} // namespace

double readNumber(std::string_view text) noexcept {
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i])) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const NumberExtent extent = scanUnsignedNumber(text, i);
    if (!extent.hasDigits) {
        return 0.0;
    }
    const std::string_view number = text.substr(i, extent.end - i);
    double value = 0.0;
    const auto [ptr, ec] = readDouble(number.data(), number.data() + number.size(), value);
    if (ec == std::errc::result_out_of_range) {
        value = magnitudeAtLeastOne(number, extent.mantissaEnd - i)
                    ? std::numeric_limits<double>::max()
                    : 0.0;
    }
    return negative ? -value : value;
}

std::int16_t roundToInt16(double value) {
    // Checked before converting: a double outside the 16-bit range must never reach the cast.
    // -32768.5 rounds to the even -32768; 32767.5 rounds to the even 32768, which overflows.
    if (!(value >= -32768.5 && value < 32767.5)) {
        throw RunFailure{FailureKind::Overflow};
    }
    const double below = std::floor(value);
    const double fraction = value - below; // exact for doubles of this size
    double rounded = below;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(below, 2.0) != 0.0)) {
        rounded = below + 1.0;
    }
    return static_cast<std::int16_t>(rounded);
}

WindowContent defaultWindowContent() {
    // Copied from strings rather than literals, which GCC 12 wrongly warns about at -O3.
    const std::string low = "1";
    const std::string high = "6";
    const std::string amount = "0";
    WindowContent content;
    const auto setDie = [&](const DieFields& die, bool inUse) {
        content.*die.use = inUse ? 1 : 0;
        content.*die.low = low;
        content.*die.high = high;
    };
    for (std::size_t die = 0; die < attackerDieFields.size(); ++die) {
        setDie(attackerDieFields[die], die < 3); // dice 1 to 3 in use
    }
    for (std::size_t die = 0; die < defenderDieFields.size(); ++die) {
        setDie(defenderDieFields[die], die < 2); // dice 1 and 2 in use
    }
    for (std::string WindowContent::*add :
         {attackerAdd1, attackerAdd2, defenderAdd1, defenderAdd2}) {
        content.*add = amount;
    }
    content.*twoTroops = true;
    return content;
}

BattleSettings readBattleSettings(const WindowContent& content) {
    BattleSettings settings;

    // Attacker dice 1 to 4; only a box in the checked state puts its die in use.
    for (std::size_t die = 0; die < attackerDieFields.size(); ++die) {
        const DieFields& fields = attackerDieFields[die];
        if (content.*fields.use == 1) {
            settings.attackerDice[die].low = readAttackerValue(content.*fields.low);
            settings.attackerDice[die].high = readAttackerValue(content.*fields.high);
        }
    }

    // Defender dice 3, 2, 1: an overflowing High stops the reading before the dice after it.
    for (std::size_t die = defenderDieFields.size(); die-- > 0;) {
        const DieFields& fields = defenderDieFields[die];
        if (content.*fields.use == 1) {
            settings.defenderDice[die].low = readNumber(content.*fields.low);
            settings.defenderDice[die].high = roundToInt16(readNumber(content.*fields.high));
        }
    }

    settings.attackerAdd1 = readNumber(content.*attackerAdd1);
    settings.attackerAdd2 = readNumber(content.*attackerAdd2);
    settings.defenderAdd1 = readNumber(content.*defenderAdd1);
    settings.defenderAdd2 = readNumber(content.*defenderAdd2);
    settings.troopMode = content.*twoTroops ? TroopMode::TwoTroops : TroopMode::OneTroop;
    return settings;
}

} // namespace quarn

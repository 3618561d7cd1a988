#include "quarn/number_text.h"

#include <fast_float/fast_float.h>
#include <fmt/format.h>

#include <cmath>
#include <iterator>
#include <stdexcept>

namespace quarn {
namespace {

// Whether the number's digits before its exponent are all zeros: only then is a zero result
// exact rather than an underflow.
bool digitsAreAllZero(const char* first, const char* end) noexcept {
    for (const char* c = first; c != end && *c != 'e' && *c != 'E'; ++c) {
        if (*c >= '1' && *c <= '9') {
            return false;
        }
    }
    return true;
}

bool startsWithDigitOrPoint(const char* first, const char* last) noexcept {
    if (first != last && *first == '-') {
        ++first;
    }
    return first != last && ((*first >= '0' && *first <= '9') || *first == '.');
}

} // namespace

std::from_chars_result readDouble(const char* first, const char* last, double& value) noexcept {
    double read = 0.0;
    const fast_float::from_chars_result result =
        fast_float::from_chars(first, last, read, fast_float::chars_format::general);
    if (result.ec != std::errc{}) {
        return {result.ptr, result.ec};
    }
    // The library rounds an out-of-range number to an infinity or a zero without saying so;
    // a written "inf" is no overflow.
    const bool numeric = startsWithDigitOrPoint(first, result.ptr);
    if (numeric && (std::isinf(read) || (read == 0.0 && !digitsAreAllZero(first, result.ptr)))) {
        return {result.ptr, std::errc::result_out_of_range};
    }
    value = read;
    return {result.ptr, std::errc{}};
}

std::string writeDouble(double value, int significantDigits) {
    if (significantDigits < 1 || significantDigits > 17) {
        throw std::invalid_argument("writeDouble takes 1 to 17 significant digits");
    }
    // {fmt} ignores the locale unless asked and rounds exactly, as the "C" locale's printf.
    std::string text;
    fmt::format_to(std::back_inserter(text), "{:.{}g}", value, significantDigits);
    return text;
}

std::string writeWholeDouble(double value) {
    if (!std::isfinite(value) || std::trunc(value) != value) {
        throw std::invalid_argument("writeWholeDouble takes a whole number");
    }
    std::string text;
    fmt::format_to(std::back_inserter(text), "{:.0f}", value);
    return text;
}

std::string writeFixedDouble(double value, int decimals) {
    if (decimals < 0 || decimals > 30) {
        throw std::invalid_argument("writeFixedDouble takes 0 to 30 decimals");
    }
    std::string text;
    fmt::format_to(std::back_inserter(text), "{:.{}f}", value, decimals);
    return text;
}

std::string writeShortestDouble(double value) {
    std::string text;
    fmt::format_to(std::back_inserter(text), "{}", value);
    return text;
}

} // namespace quarn

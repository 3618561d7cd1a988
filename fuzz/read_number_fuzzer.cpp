// Fuzzes readNumber with arbitrary bytes. Every text must read as a finite number, and a text
// that holds nothing but a plain number (blanks, an optional sign, digits with an optional
// fraction, the optional exponent we accept, blanks) must read exactly as strtod reads the
// same number: both round correctly, so they agree to the last bit. strtod's infinity for a
// number beyond the double range is our largest finite double of the same sign.

#include <quarn/battle_settings.h>

#include <clocale>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace {

bool isPlainBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::size_t skipDigits(std::string_view text, std::size_t i) {
    while (i < text.size() && isDigit(text[i])) {
        ++i;
    }
    return i;
}

// The text between the blanks at both ends when it is a plain number, else nothing.
std::optional<std::string_view> plainNumber(std::string_view text) {
    while (!text.empty() && isPlainBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isPlainBlank(text.back())) {
        text.remove_suffix(1);
    }
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    const std::size_t wholeEnd = skipDigits(text, i);
    std::size_t end = wholeEnd;
    bool digits = wholeEnd > i;
    if (end < text.size() && text[end] == '.') {
        const std::size_t fractionEnd = skipDigits(text, end + 1);
        digits = digits || fractionEnd > end + 1;
        end = fractionEnd;
    }
    if (!digits) {
        return std::nullopt;
    }
    if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
        std::size_t j = end + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
            ++j;
        }
        const std::size_t exponentEnd = skipDigits(text, j);
        if (exponentEnd == j) {
            return std::nullopt;
        }
        end = exponentEnd;
    }
    if (end != text.size()) {
        return std::nullopt;
    }
    return text;
}

double strtodReading(std::string_view number) {
    const std::string copy(number); // strtod needs the terminating NUL
    const double value = std::strtod(copy.c_str(), nullptr);
    if (std::isinf(value)) {
        return std::copysign(std::numeric_limits<double>::max(), value);
    }
    return value;
}

[[noreturn]] void fail(const char* what, std::string_view text, double got, double expected) {
    std::fprintf(stderr, "readNumber: %s\n  text (%zu bytes): \"%.*s\"\n  got %a, expected %a\n",
                 what, text.size(), static_cast<int>(text.size()), text.data(), got, expected);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::setlocale(LC_ALL, "C"); // strtod must read "." as the decimal point
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const double value = quarn::readNumber(text);
    if (!std::isfinite(value)) {
        fail("not finite", text, value, 0.0);
    }
    if (const std::optional<std::string_view> number = plainNumber(text)) {
        const double expected = strtodReading(*number);
        if (value != expected) {
            fail("differs from strtod", text, value, expected);
        }
        // Nothing after a number can change it unless it continues the number.
        const double followed = quarn::readNumber(std::string(*number) + ",x 7");
        if (followed != value) {
            fail("changed by the text after it", text, followed, value);
        }
    }
    return 0;
}

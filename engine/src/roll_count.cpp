#include "quarn/roll_count.h"

#include <algorithm>

namespace quarn {

std::string decimalDigits(RollCount count) {
    std::string digits;
    do {
        digits += static_cast<char>('0' + static_cast<int>(count % 10));
        count /= 10;
    } while (count != 0);
    std::reverse(digits.begin(), digits.end());
    return digits;
}

double nearestDouble(RollCount count) noexcept {
    // The compiler's conversion rounds to nearest, ties to even, like every conversion of an
    // integer to a double.
    return static_cast<double>(count);
}

} // namespace quarn

#pragma once

#include <charconv>
#include <string>

namespace quarn {

/// Reads the longest decimal number at the start of [first, last) as std::from_chars with
/// std::chars_format::general does, on every toolchain (some standard libraries have no
/// floating-point from_chars): no blanks, no leading '+', "inf", "infinity" and "nan" in any
/// case. Returns the end of the number and std::errc{} with the nearest double in `value`;
/// std::errc::invalid_argument with `ptr == first` when no number starts there; and
/// std::errc::result_out_of_range, `value` left as it was, when the number rounds to an
/// infinity or to zero from digits that are not all zero. Never throws.
std::from_chars_result readDouble(const char* first, const char* last, double& value) noexcept;

/// Writes `value` as std::printf's "%.*g" writes it with `significantDigits` digits in the "C"
/// locale, whatever the user's locale ("0.47993525647768021", "1e-05", "inf", "nan"); 17 digits
/// read back as the very double. Throws std::invalid_argument when `significantDigits` is not
/// 1 to 17.
std::string writeDouble(double value, int significantDigits);

/// Writes the exact digits of a whole number held in a double, as "%.0f" writes them in the "C"
/// locale ("-12", "100000000000000000000"), whatever the user's locale. Throws
/// std::invalid_argument when `value` is not a whole number (a fraction, an infinity or NaN).
std::string writeWholeDouble(double value);

/// Writes `value` with `decimals` digits after the point, as "%.*f" writes it in the "C" locale
/// ("47.99", "0.000"), rounding the exact value of the double, whatever the user's locale.
/// Throws std::invalid_argument when `decimals` is not 0 to 30.
std::string writeFixedDouble(double value, int decimals);

/// Writes `value` in the shortest form that reads back as the very double ("7", "1.5",
/// "1e+20"), whatever the user's locale. Never throws but for memory.
std::string writeShortestDouble(double value);

} // namespace quarn

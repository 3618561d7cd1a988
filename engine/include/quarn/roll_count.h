#pragma once

#include <string>

namespace quarn {

/// An exact count of rolls. A run has at most 65,536 faces on each of seven dice, about 2^112
/// rolls, so 128 bits hold every count a run can reach; sums and differences of counts wrap
/// modulo 2^128 like any unsigned type, which keeps a result exact whenever it fits.
__extension__ typedef unsigned __int128 RollCount;

/// The decimal digits of a count, with no sign and no separator ("0" for none).
std::string decimalDigits(RollCount count);

/// The double nearest to a count: exact up to 2^53, rounded to the nearest double (a tie going
/// to the even one) above it.
double nearestDouble(RollCount count) noexcept;

} // namespace quarn

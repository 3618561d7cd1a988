#pragma once

#include "quarn/roll_count.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace quarn {

/// The three display masks of the report. The masks always use "," between digit groups and
/// "." as the decimal point, whatever the user's locale.
enum class DisplayMask {
    GroupedWhole, ///< "#,##0": 7776 -> "7,776"; 0 -> "0"
    Percent,      ///< "#.##%": 0.3716 -> "37.16%", 0.5 -> "50.%", 0 -> ".%"
    BareWhole,    ///< "#": 92.67 -> "93", 1234.2 -> "1234", 0 -> ""
};

/// The mask for one of the texts "#,##0", "#.##%" and "#".
/// Throws std::invalid_argument for any other text.
DisplayMask displayMaskFromText(std::string_view maskText);

/// Writes a value with a mask. The value is first rounded to what the mask can show (a whole
/// number, or whole hundredths of a percent), judged on its exact double value; a value exactly
/// halfway goes away from zero (212.5 -> "213", 0.03125 -> "3.13%"). Never fails; a value that
/// is not finite, which no report produces, is written as "NaN", "Infinity" or "-Infinity".
std::string formatWithMask(double value, DisplayMask mask);
std::string formatWithMask(std::int64_t value, DisplayMask mask);
/// A count with every digit, however large ("#,##0": 10^21 -> "1,000,000,000,000,000,000,000");
/// the percent mask writes the count's nearest double.
std::string formatWithMask(RollCount value, DisplayMask mask);
std::string formatWithMask(double value, std::string_view maskText);
std::string formatWithMask(std::int64_t value, std::string_view maskText);

} // namespace quarn

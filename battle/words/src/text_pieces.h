#pragma once

// Small pieces of reading text that the question's readers share.

#include "quarn/sentence_text.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarn::detail {

/// The text without blanks (space, tab, line breaks) at either end.
std::string_view trimmed(std::string_view text) noexcept;

/// The pieces between commas, blanks kept; one piece for a text without a comma.
std::vector<std::string_view> splitAtCommas(std::string_view text);

/// A text that is nothing but a decimal number (an optional sign, digits with an optional
/// fraction, an optional exponent), read exactly as strtod reads it in the "C" locale; nullopt
/// for any other text, "inf" and "nan" included.
std::optional<double> readPlainNumber(std::string_view text);

using quarn::shownText;

/// Whether the text is one or more digits and nothing else.
bool isDigits(std::string_view text) noexcept;

} // namespace quarn::detail

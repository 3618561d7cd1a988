#pragma once

// Small pieces of reading text that the question's readers share.

#include "quarn/shown_text.h"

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

/// The text with its first letter, if it is a lower-case ASCII letter, in upper case: a line of
/// a message turned into a sentence.
std::string capitalised(std::string text);

/// A sentence as a clause that follows a colon: its final full stop dropped and its first
/// letter in lower case, unless the first word is a name in capitals ("LOW..HIGH").
std::string asClause(std::string sentence);

/// Whether the text is one or more digits and nothing else.
bool isDigits(std::string_view text) noexcept;

} // namespace quarn::detail

#pragma once

// Small pieces of reading text that the question's readers share.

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

/// The text as a sentence may quote it: each control character (a line break, a tab, an escape)
/// written as \n, \r, \t or \xNN, so that a refusal stays one line whatever was typed and
/// sends nothing to a terminal that it would act on.
std::string shownText(std::string_view text);

/// The text with its first letter, if it is a lower-case ASCII letter, in upper case: a line of
/// a message turned into a sentence.
std::string capitalised(std::string text);

/// Whether the text is one or more digits and nothing else.
bool isDigits(std::string_view text) noexcept;

} // namespace quarn::detail

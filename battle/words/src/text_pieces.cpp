/*
 * Small text helpers that the battle question's readers and messages share: trimming blanks,
 * splitting at commas, checking and reading numbers of a strict form, shaping sentences and
 * clauses, naming JSON kinds, and echoing typed text in printable form.
 */
#include "text_pieces.h"

#include "quarn/battle_settings.h"

#include <algorithm>

namespace quarn::detail {
namespace {

// Only these four characters count as blanks; form feed and vertical tab are kept by trimmed.
bool isBlank(char c) noexcept {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isDigit(char c) noexcept {
    return c >= '0' && c <= '9';
}

} // namespace

std::string_view trimmed(std::string_view text) noexcept {
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Empty pieces are kept. "a,,b" gives "a", "" and "b", a trailing comma adds an empty last piece,
// and an empty text gives one empty piece.
std::vector<std::string_view> splitAtCommas(std::string_view text) {
    std::vector<std::string_view> pieces;
    while (true) {
        const std::size_t comma = text.find(',');
        pieces.push_back(text.substr(0, comma));
        if (comma == std::string_view::npos) {
            return pieces;
        }
        text.remove_prefix(comma + 1);
    }
}

bool isDigits(std::string_view text) noexcept {
    return !text.empty() && std::all_of(text.begin(), text.end(), isDigit);
}

// The scan only checks the form; the value comes from readNumber once the whole text has matched.
// ".5" and "5." pass, since mantissa digits are counted on both sides of the point. ".", "1e" and
// any text with blanks fail.
std::optional<double> readPlainNumber(std::string_view text) {
    std::size_t at = 0;
    const auto digits = [&] {
        const std::size_t start = at;
        while (at < text.size() && isDigit(text[at])) {
            ++at;
        }
        return at - start;
    };
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        ++at;
    }
    std::size_t mantissaDigits = digits();
    if (at < text.size() && text[at] == '.') {
        ++at;
        mantissaDigits += digits();
    }
    if (mantissaDigits == 0) {
        return std::nullopt;
    }
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
            ++at;
        }
        if (digits() == 0) {
            return std::nullopt;
        }
    }
    // Anything left over, such as "inf", "0x1" or "7 ", makes the text refused.
    if (at != text.size()) {
        return std::nullopt;
    }
    // The engine's own reading, which reads such a text exactly as strtod does.
    return readNumber(text);
}

} // namespace quarn::detail

namespace quarn {

std::string lineAsSentence(std::string line) {
    // Only an ASCII lowercase first letter is raised, and the period is appended whatever the line
    // already ends with.
    if (!line.empty() && line.front() >= 'a' && line.front() <= 'z') {
        line.front() = static_cast<char>(line.front() - 'a' + 'A');
    }
    return line + ".";
}

std::string sentenceAsClause(std::string sentence) {
    if (sentence.ends_with('.')) {
        sentence.pop_back();
    }
    // The first letter is lowered only when the second is lowercase, so "Attacker die" becomes
    // "attacker die" but "OK" stays as it is.
    if (sentence.size() > 1 && sentence[0] >= 'A' && sentence[0] <= 'Z' && sentence[1] >= 'a' &&
        sentence[1] <= 'z') {
        sentence[0] = static_cast<char>(sentence[0] - 'A' + 'a');
    }
    return sentence;
}

Message jsonKindName(std::string_view typeName) {
    if (typeName == "number") {
        return Message("number");
    }
    if (typeName == "string") {
        return Message("string");
    }
    if (typeName == "array") {
        return Message("array");
    }
    if (typeName == "object") {
        return Message("object");
    }
    if (typeName == "boolean") {
        return Message("boolean");
    }
    // Any other name, an unknown one included, gives "null".
    return Message("null");
}

std::string shownText(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Printable ASCII and every byte from 0x80 up pass through unchanged. Newline, carriage
        // return and tab get their escapes, and other control bytes become \xHH: 0x7F gives 7 and
        // F, so it reads "\x7F".
        if (byte >= 0x20 && byte != 0x7F) {
            shown += c;
        } else if (c == '\n') {
            shown += "\\n";
        } else if (c == '\r') {
            shown += "\\r";
        } else if (c == '\t') {
            shown += "\\t";
        } else {
            constexpr char hex[] = "0123456789ABCDEF";
            shown += "\\x";
            shown += hex[byte / 16];
            shown += hex[byte % 16];
        }
    }
    return shown;
}

} // namespace quarn

/*
 * Localises figures written in English notation by swapping '.' and ',' for the language's decimal
 * point and group separator. It does so only when isFigure accepts the text; anything else passes
 * through unchanged. Languages are matched by their base code, as catalogueOf does.
 */
#include "quarn/sentence_language.h"

#include "catalogues.h"

#include <algorithm>
#include <cctype>

namespace quarn {
namespace {

std::string localised(std::string_view figure, const SentenceLanguage& language) {
    std::string text(figure);
    for (char& c : text) {
        // Each character is mapped once from its original value, so the two marks can swap. For
        // example "1,234.5" with decimal ',' and group '.' becomes "1.234,5".
        c = c == '.' ? language.decimalPoint : c == ',' ? language.groupSeparator : c;
    }
    return text;
}

bool isDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

} // namespace

const SentenceLanguage* findSentenceLanguage(std::string_view code) {
    const std::string_view base = code.substr(0, code.find_first_of("-_"));
    for (const SentenceLanguage& language : sentenceLanguages()) {
        if (language.code == base) {
            return &language;
        }
    }
    return nullptr;
}

// Accepts an optional "< " or "> ", a sign, digits with optional comma grouping, an optional
// decimal part, an optional e-exponent and an optional "%" or " %". For example "< 5 %",
// "-1,234.56e-3" and "12%" pass, while ".5", "1.", "1e" and "1,23" fail.
bool isFigure(std::string_view text) {
    if (text.starts_with("< ") || text.starts_with("> ")) {
        text.remove_prefix(2);
    }
    if (text.ends_with(" %")) {
        text.remove_suffix(2);
    } else if (text.ends_with('%')) {
        text.remove_suffix(1);
    }
    if (text.starts_with('-') || text.starts_with('+')) {
        text.remove_prefix(1);
    }
    // Only the first 'e' splits off the exponent. The exponent needs at least one digit after an
    // optional sign.
    if (const std::size_t e = text.find('e'); e != std::string_view::npos) {
        std::string_view exponent = text.substr(e + 1);
        if (exponent.starts_with('-') || exponent.starts_with('+')) {
            exponent.remove_prefix(1);
        }
        if (exponent.empty() || !std::all_of(exponent.begin(), exponent.end(), isDigit)) {
            return false;
        }
        text = text.substr(0, e);
    }
    // Digits in groups of three after commas, then at most one point with digits after it.
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view decimals =
        point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
    // The whole part must start with a digit, so ",123" fails, and a point must have digits after
    // it.
    if (whole.empty() || !isDigit(whole.front()) ||
        (point != std::string_view::npos && decimals.empty()) ||
        !std::all_of(decimals.begin(), decimals.end(), isDigit)) {
        return false;
    }
    std::size_t digitsInGroup = 0;
    bool grouped = false;
    for (const char c : whole) {
        if (c == ',') {
            // The first group holds one to three digits and each later group exactly three. For
            // example "12,345,678" passes, "1234,567" fails at the comma, and "1,23" fails at the
            // end check below.
            if (digitsInGroup == 0 || (grouped && digitsInGroup != 3) || digitsInGroup > 3) {
                return false;
            }
            grouped = true;
            digitsInGroup = 0;
        } else if (isDigit(c)) {
            ++digitsInGroup;
        } else {
            return false;
        }
    }
    return !grouped || digitsInGroup == 3;
}

std::string figureInLanguage(std::string_view figure, std::string_view code) {
    const SentenceLanguage* language = findSentenceLanguage(code);
    // An unknown language or a text that is not a figure is returned unchanged.
    return language != nullptr && isFigure(figure) ? localised(figure, *language)
                                                   : std::string(figure);
}

} // namespace quarn

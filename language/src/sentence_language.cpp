#include "quarn/sentence_language.h"

#include "catalogues.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <vector>

namespace quarn {
namespace {

// A pattern taken apart: literal text and numbered gaps, never two gaps side by side.
struct Token {
    std::string_view literal; // empty for a gap
    int gap = 0;              // 1..9 for a gap, 0 for literal text
    bool figureOnly = false;
    bool typed = false; // between double quotes: what the user typed, kept as it is
};

struct ParsedPattern {
    std::vector<Token> english;
    std::vector<Token> translated;
    std::size_t literalLength = 0; // how much of a text the pattern pins down: the most wins
    std::array<bool, 10> typed{};  // by gap number: what the user typed, kept as it is
};

std::vector<Token> tokensOf(std::string_view pattern) {
    std::vector<Token> tokens;
    std::size_t start = 0;
    std::size_t at = 0;
    while ((at = pattern.find('{', at)) != std::string_view::npos) {
        const bool figure = at + 1 < pattern.size() && pattern[at + 1] == '#';
        const std::size_t digit = at + (figure ? 2 : 1);
        if (digit + 1 < pattern.size() && pattern[digit] >= '1' && pattern[digit] <= '9' &&
            pattern[digit + 1] == '}') {
            if (at > start) {
                tokens.push_back({pattern.substr(start, at - start)});
            }
            tokens.push_back({{}, pattern[digit] - '0', figure});
            start = at = digit + 2;
        } else {
            ++at;
        }
    }
    if (start < pattern.size()) {
        tokens.push_back({pattern.substr(start)});
    }
    for (std::size_t k = 1; k + 1 < tokens.size(); ++k) {
        tokens[k].typed = tokens[k].gap != 0 && tokens[k - 1].literal.ends_with('"') &&
                          tokens[k + 1].literal.starts_with('"');
    }
    return tokens;
}

struct ParsedLanguage {
    const SentenceLanguage* language = nullptr;
    std::vector<ParsedPattern> patterns;
};

const std::vector<ParsedLanguage>& parsedLanguages() {
    static const std::vector<ParsedLanguage> parsed = [] {
        std::vector<ParsedLanguage> languages;
        for (const SentenceLanguage& language : sentenceLanguages()) {
            ParsedLanguage entry{&language, {}};
            for (const SentencePattern& pattern : language.patterns) {
                ParsedPattern parts{tokensOf(pattern.english), tokensOf(pattern.translated)};
                for (const Token& token : parts.english) {
                    parts.literalLength += token.literal.size();
                    parts.typed[static_cast<std::size_t>(token.gap)] = token.typed;
                }
                entry.patterns.push_back(std::move(parts));
            }
            languages.push_back(std::move(entry));
        }
        return languages;
    }();
    return parsed;
}

const ParsedLanguage* findParsed(std::string_view code) {
    const SentenceLanguage* language = findSentenceLanguage(code);
    for (const ParsedLanguage& parsed : parsedLanguages()) {
        if (parsed.language == language) {
            return &parsed;
        }
    }
    return nullptr;
}

using Captures = std::array<std::string_view, 10>;

// How many ends of gaps all the patterns together may try on one text, and one pattern alone.
// Every sentence of the sweep test reads with 100 and 10; a text that quotes a long paste full
// of the patterns' words gives up instead of trying every way to cut it, and what is left of it
// stays as it is.
constexpr int mostTries = 50000;
constexpr int mostTriesOfOnePattern = 1000;

// One reading of a text in a language: the language, the tries left, and where to collect
// what no pattern matches (or null).
struct Reading {
    const ParsedLanguage& language;
    int triesLeft = mostTries;
    std::vector<std::string>* missing = nullptr;
};

// Whether text[at..] matches tokens[index..], each gap taking as little as it can.
bool matches(const std::vector<Token>& tokens, std::size_t index, std::string_view text,
             std::size_t at, Captures& captures, int& triesLeft) {
    if (index == tokens.size()) {
        return at == text.size();
    }
    const Token& token = tokens[index];
    if (token.gap == 0) {
        return text.substr(at).starts_with(token.literal) &&
               matches(tokens, index + 1, text, at + token.literal.size(), captures, triesLeft);
    }
    const auto fits = [&](std::size_t end) {
        if (--triesLeft < 0) {
            return false;
        }
        const std::string_view part = text.substr(at, end - at);
        // What the user typed may be nothing at all: "not \"\"".
        if ((part.empty() && !token.typed) || (token.figureOnly && !isFigure(part))) {
            return false;
        }
        captures[static_cast<std::size_t>(token.gap)] = part;
        return true;
    };
    if (index + 1 == tokens.size()) {
        return fits(text.size());
    }
    const std::string_view next = tokens[index + 1].literal;
    for (std::size_t end = text.find(next, token.typed ? at : at + 1);
         end != std::string_view::npos && triesLeft > 0; end = text.find(next, end + 1)) {
        if (fits(end) && matches(tokens, index + 1, text, end, captures, triesLeft)) {
            return true;
        }
    }
    return false;
}

std::string localised(std::string_view figure, const SentenceLanguage& language) {
    std::string text(figure);
    for (char& c : text) {
        c = c == '.' ? language.decimalPoint : c == ',' ? language.groupSeparator : c;
    }
    return text;
}

std::optional<std::string> wholeInLanguage(std::string_view text, Reading& reading);

// A gap's text in the language: a figure written its way, a sentence of the catalogue
// translated, anything else (a name) as it is.
std::string gapInLanguage(std::string_view part, Reading& reading) {
    if (isFigure(part)) {
        return localised(part, *reading.language.language);
    }
    return wholeInLanguage(part, reading).value_or(std::string(part));
}

std::optional<std::string> patternInLanguage(std::string_view text, Reading& reading);

// A list the libraries join with ", " ("Gate from North, Crown from Gate"), when each of its
// items is a sentence of the catalogue: item by item, so that no pattern swallows the commas.
std::optional<std::string> listInLanguage(std::string_view text, Reading& reading) {
    if (text.find(", ") == std::string_view::npos) {
        return std::nullopt;
    }
    std::string result;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(", ", start);
        const auto item = patternInLanguage(text.substr(start, end - start), reading);
        if (!item) {
            return std::nullopt;
        }
        result += *item;
        if (end == std::string_view::npos) {
            return result;
        }
        result += ", ";
        start = end + 2;
    }
}

std::optional<std::string> wholeInLanguage(std::string_view text, Reading& reading) {
    if (auto list = listInLanguage(text, reading)) {
        return list;
    }
    return patternInLanguage(text, reading);
}

std::optional<std::string> patternInLanguage(std::string_view text, Reading& reading) {
    const ParsedPattern* best = nullptr;
    Captures bestCaptures{};
    for (const ParsedPattern& pattern : reading.language.patterns) {
        Captures captures{};
        // No one pattern may take the tries of all the others.
        int triesLeft = std::min(reading.triesLeft, mostTriesOfOnePattern);
        const int given = triesLeft;
        const bool found = (best == nullptr || pattern.literalLength > best->literalLength) &&
                           matches(pattern.english, 0, text, 0, captures, triesLeft);
        reading.triesLeft -= given - std::max(triesLeft, 0);
        if (found) {
            best = &pattern;
            bestCaptures = captures;
        }
    }
    if (best == nullptr) {
        return std::nullopt;
    }
    std::string result;
    for (const Token& token : best->translated) {
        if (token.gap == 0) {
            result += token.literal;
            continue;
        }
        const auto gap = static_cast<std::size_t>(token.gap);
        result += best->typed[gap] ? std::string(bestCaptures[gap])
                                   : gapInLanguage(bestCaptures[gap], reading);
    }
    return result;
}

// The ends of the sentences of a line: after ". ", "! " or "? ".
std::vector<std::string_view> sentencesOf(std::string_view line) {
    std::vector<std::string_view> sentences;
    std::size_t start = 0;
    for (std::size_t at = 0; at + 1 < line.size(); ++at) {
        if ((line[at] == '.' || line[at] == '!' || line[at] == '?') && line[at + 1] == ' ') {
            sentences.push_back(line.substr(start, at + 1 - start));
            start = at + 2;
        }
    }
    sentences.push_back(line.substr(start));
    return sentences;
}

bool isSpace(char c) {
    return c == ' ' || c == '\n' || c == '\t';
}

// Reads `text` in the language: whole, else line by line, else sentence by sentence.
std::string walk(std::string_view text, Reading& reading) {
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && isSpace(text[first])) {
        ++first;
    }
    while (last > first && isSpace(text[last - 1])) {
        --last;
    }
    const std::string_view core = text.substr(first, last - first);
    std::string result(text.substr(0, first));
    if (core.empty()) {
        return std::string(text);
    }
    if (auto whole = wholeInLanguage(core, reading)) {
        result += *whole;
    } else if (core.find('\n') != std::string_view::npos) {
        std::size_t start = 0;
        while (true) {
            const std::size_t end = core.find('\n', start);
            result += walk(core.substr(start, end - start), reading);
            if (end == std::string_view::npos) {
                break;
            }
            result += '\n';
            start = end + 1;
        }
    } else if (const auto sentences = sentencesOf(core); sentences.size() > 1) {
        for (std::size_t k = 0; k < sentences.size(); ++k) {
            if (k > 0) {
                result += ' ';
            }
            result += walk(sentences[k], reading);
        }
    } else if (isFigure(core)) {
        result += localised(core, *reading.language.language);
    } else {
        if (reading.missing != nullptr) {
            reading.missing->emplace_back(core);
        }
        result += core;
    }
    result += text.substr(last);
    return result;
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
    if (whole.empty() || !isDigit(whole.front()) ||
        (point != std::string_view::npos && decimals.empty()) ||
        !std::all_of(decimals.begin(), decimals.end(), isDigit)) {
        return false;
    }
    std::size_t digitsInGroup = 0;
    bool grouped = false;
    for (const char c : whole) {
        if (c == ',') {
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
    return language != nullptr && isFigure(figure) ? localised(figure, *language)
                                                   : std::string(figure);
}

std::string inLanguage(std::string_view text, std::string_view code) {
    const ParsedLanguage* language = findParsed(code);
    if (language == nullptr) {
        return std::string(text);
    }
    Reading reading{*language};
    return walk(text, reading);
}

std::vector<std::string> untranslatedParts(std::string_view text, std::string_view code) {
    std::vector<std::string> missing;
    if (const ParsedLanguage* language = findParsed(code)) {
        Reading reading{*language, mostTries, &missing};
        walk(text, reading);
    }
    return missing;
}

} // namespace quarn

/*
 * Turns command-line dice texts into a WindowContent, and reads counts and chances typed on the
 * command line. contentFromDiceOptions starts from defaultWindowContent. For each option present,
 * it writes check states, Low/High texts, added amounts or the troop choice into fields looked up
 * by built names such as "defender-low-2". Each malformed or out-of-range text throws a
 * CommandLineError that names its option. Low and High texts are stored as typed, without being
 * read as numbers.
 */
#include "quarn/dice_options.h"

#include "quarn/number_text.h"
#include "quarn/window_content_fields.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>

namespace quarn {
namespace {

// The result views the caller's buffer, so it must not outlive the text it was made from.
std::string_view trimmed(std::string_view text) noexcept {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Always returns at least one part and keeps empty ones: "" gives {""}, and "1..6,,2..4" gives
// three parts with an empty middle one. Parts are not trimmed.
std::vector<std::string> splitAtCommas(std::string_view text) {
    std::vector<std::string> parts;
    std::size_t begin = 0;
    while (true) {
        const std::size_t comma = text.find(',', begin);
        parts.emplace_back(text.substr(begin, comma - begin));
        if (comma == std::string_view::npos) {
            return parts;
        }
        begin = comma + 1;
    }
}

void setField(WindowContent& content, const std::string& name, const std::string& text) {
    // windowContentField(name).text is a pointer to a member, which .* applies to content.
    content.*windowContentField(name).text = text;
}

void setUse(WindowContent& content, const std::string& name, bool inUse) {
    content.*windowContentField(name).checkState = inUse ? 1 : 0;
}

// Puts the dice of one side in use, "LOW..HIGH" each, and the rest out of use.
void fillDice(WindowContent& content, const std::string& list, const std::string& side,
              int diceOnSide) {
    const std::string option = "--" + side;
    std::vector<std::string> entries;
    const std::string_view whole = trimmed(list);
    // A blank list or "none" leaves entries empty, so every die of the side is put out of use
    // below.
    if (!whole.empty() && whole != "none") {
        entries = splitAtCommas(list);
    }
    if (static_cast<int>(entries.size()) > diceOnSide) {
        throw CommandLineError(option + ": " + std::to_string(entries.size()) +
                               " dice given, but the " + side + " has at most " +
                               std::to_string(diceOnSide));
    }
    // Example: "1..6, 2..5" with three dice puts dice 1 and 2 in use and die 3 out of use. Die 2
    // gets Low " 2" and High "5", with the whitespace kept.
    for (int die = 1; die <= diceOnSide; ++die) {
        const std::string number = std::to_string(die);
        const bool inUse = die <= static_cast<int>(entries.size());
        setUse(content, side + "-use-" + number, inUse);
        if (!inUse) {
            continue;
        }
        const std::string& entry = entries[static_cast<std::size_t>(die - 1)];
        // The first ".." ends the Low text, so "1.5..6" is 1.5 to 6.
        const std::size_t dots = entry.find("..");
        // An empty entry, as from a doubled comma, has no ".." and is refused. The text on either
        // side is not checked, so "..6" passes with an empty Low.
        if (dots == std::string::npos || trimmed(entry).empty()) {
            throw CommandLineError(option + ": die " + number + " is \"" + entry +
                                   "\", not LOW..HIGH such as 1..6");
        }
        setField(content, side + "-low-" + number, entry.substr(0, dots));
        setField(content, side + "-high-" + number, entry.substr(dots + 2));
    }
}

// "1" sets add-1 to "1" and add-2 to "0". "1,0,2" or a blank list is refused.
void fillAmounts(WindowContent& content, const std::string& list, const std::string& side) {
    const std::vector<std::string> entries = splitAtCommas(list);
    if (entries.size() > 2 || trimmed(list).empty()) {
        throw CommandLineError("--" + side + "-add: \"" + list +
                               "\" is not HIGHEST,SECOND such as 1,0");
    }
    setField(content, side + "-add-1", entries[0]);
    setField(content, side + "-add-2", entries.size() == 2 ? entries[1] : "0");
}

} // namespace

WindowContent contentFromDiceOptions(const DiceOptions& options) {
    WindowContent content = defaultWindowContent();
    // Four dice on the attacking side and three on the defending side bound how many entries each
    // list may hold.
    if (options.attacker) {
        fillDice(content, *options.attacker, "attacker", 4);
    }
    if (options.defender) {
        fillDice(content, *options.defender, "defender", 3);
    }
    if (options.attackerAdd) {
        fillAmounts(content, *options.attackerAdd, "attacker");
    }
    if (options.defenderAdd) {
        fillAmounts(content, *options.defenderAdd, "defender");
    }
    if (options.troops) {
        const std::string_view troops = trimmed(*options.troops);
        if (troops != "1" && troops != "2") {
            throw CommandLineError("--troops must be 1 or 2, not \"" + *options.troops + "\"");
        }
        content.*windowContentField("two-troops").option = troops == "2";
    }
    return content;
}

// Blank text, a leading "+" that from_chars does not read, or trailing characters as in "7x" get
// the "whole number" message. Digits that overflow int64 still consume the whole text, so they
// reach the range message, as " 7 " does with low 1 and high 6.
int parseCount(const std::string& text, const std::string& what, int low, int high) {
    const std::string_view number = trimmed(text);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    const std::string range = std::to_string(low) + " to " + std::to_string(high);
    if (number.empty() || end != number.data() + number.size() ||
        (error != std::errc{} && error != std::errc::result_out_of_range)) {
        throw CommandLineError(what + " must be a whole number from " + range + ", not \"" + text +
                               "\"");
    }
    if (error == std::errc::result_out_of_range || value < low || value > high) {
        throw CommandLineError(what + " must be from " + range + ", not " + std::string(number));
    }
    return static_cast<int>(value);
}

std::vector<int> parseCountList(const std::string& text, const std::string& what, int low,
                                int high) {
    std::vector<int> counts;
    // A blank text or a trailing comma yields an empty entry, which parseCount refuses, so the
    // result is never empty.
    for (const std::string& entry : splitAtCommas(text)) {
        counts.push_back(parseCount(entry, what, low, high));
    }
    return counts;
}

double parseChance(const std::string& text) {
    const std::string_view number = trimmed(text);
    double value = 0.0;
    const auto [end, error] = readDouble(number.data(), number.data() + number.size(), value);
    // Infinities and NaN are refused as malformed, so the range test below only sees finite values
    // and accepts both 0 and 1.
    if (number.empty() || end != number.data() + number.size() || error != std::errc{} ||
        !std::isfinite(value)) {
        throw CommandLineError("--chance must be a number from 0 to 1, not \"" + text + "\"");
    }
    if (!(value >= 0.0 && value <= 1.0)) {
        throw CommandLineError("--chance must be from 0 to 1, not " + std::string(number));
    }
    return value;
}

} // namespace quarn

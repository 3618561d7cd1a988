/*
 * Converts each side's dice lists, bonus amounts and troops at stake between option texts and the
 * window's content fields, in both directions. contentFromDiceOptions starts from the default
 * content and applies each option that is present, throwing BattleInputError tied to the field
 * that was typed wrong. diceOptionsOf first rewrites every text field with writableContent so each
 * number reads back to the same value, then joins the checked die slots as LOW..HIGH lists and the
 * amounts as HIGHEST,SECOND. Each Side constant carries its slot count and the prefix used to
 * build field names such as "attacker-low-2".
 */
#include "quarn/dice_text.h"

#include "quarn/battle_question.h"
#include "quarn/number_text.h"
#include "quarn/run_failure.h"
#include "quarn/window_content_fields.h"
#include "text_pieces.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <vector>

namespace quarn {
namespace {

// The Low and High texts of one die, kept as strings so the window reads them itself.
struct DieTexts {
    std::string low;
    std::string high;
};

// name is the prefix of the window field names, dice the number of die slots, and field and
// addField the fields that errors about dice and amounts point at.
struct Side {
    const char* name; // "attacker"
    int dice;
    BattleField field;
    BattleField addField;

    // The two sides are told apart only by their dice field.
    constexpr bool isAttacker() const noexcept { return field == BattleField::AttackerDice; }
};

// The attacker has four die slots and the defender three, so lists longer than that are refused.
constexpr Side attackerSide{"attacker", 4, BattleField::AttackerDice, BattleField::AttackerAdd};
constexpr Side defenderSide{"defender", 3, BattleField::DefenderDice, BattleField::DefenderAdd};

// windowContentField maps a field name to a member pointer, through which the text member is set.
void setField(WindowContent& content, const std::string& name, const std::string& text) {
    content.*windowContentField(name).text = text;
}

// The number of dice in front of "x" or "d": digits, at least 1 (an empty count is one die).
int diceCount(std::string_view digits, std::string_view entry, const Side& side) {
    // Reached with "d6" or similar, so a die written without a count is one die.
    if (digits.empty()) {
        return 1;
    }
    // Counts of more than two characters, or with non-digits, become side.dice + 1, which passes
    // this check and then makes fillDice refuse the list as too many dice. std::stoi therefore
    // only ever parses at most 99.
    const bool fits = digits.size() <= 2 && detail::isDigits(digits);
    const int count = fits ? std::stoi(std::string(digits)) : side.dice + 1;
    // Only counts such as "0" or "00" get here.
    if (count < 1) {
        throw BattleInputError(side.field,
                               Message("The number of dice in \"{entry}\" must be at least 1.")
                                   .text("entry", detail::shownText(entry)));
    }
    return count;
}

// The dice of one entry of a list: "LOW..HIGH", "NdM" or "NxLOW..HIGH".
std::vector<DieTexts> diceOfEntry(std::string_view entry, int position, const Side& side) {
    // plain is used to find the count and the d, while the bare range form keeps the untrimmed
    // entry.
    const std::string_view plain = detail::trimmed(entry);
    const std::size_t dots = entry.find("..");
    if (dots != std::string_view::npos) {
        // "3x2..7": a count, an x, then the range.
        const std::size_t times = plain.find_first_of("xX");
        // The x must come before the first ".." and have digits before it. For example, "3x2..7"
        // has its x at index 1, a count of 3 and a range of "2..7", giving three dice of 2 to 7.
        if (times != std::string_view::npos && times < plain.find("..") &&
            detail::isDigits(detail::trimmed(plain.substr(0, times)))) {
            const int count = diceCount(detail::trimmed(plain.substr(0, times)), plain, side);
            const std::string_view range = plain.substr(times + 1);
            const std::size_t rangeDots = range.find("..");
            // Every die of the count gets the same Low and High texts.
            return std::vector<DieTexts>(static_cast<std::size_t>(count),
                                         DieTexts{std::string(range.substr(0, rangeDots)),
                                                  std::string(range.substr(rangeDots + 2))});
        }
        // The first ".." ends the Low text, so "1.5..6" is 1.5 to 6; the texts stay as typed.
        return {DieTexts{std::string(entry.substr(0, dots)), std::string(entry.substr(dots + 2))}};
    }
    // "NdM" form. For example, "2d6" has its d at index 1 and gives two dice of 1 to 6, and "d8"
    // gives one die of 1 to 8. The text after the d must be digits.
    const std::size_t d = plain.find_first_of("dD");
    if (d != std::string_view::npos && detail::isDigits(detail::trimmed(plain.substr(d + 1))) &&
        (d == 0 || detail::isDigits(detail::trimmed(plain.substr(0, d))))) {
        const int count = diceCount(detail::trimmed(plain.substr(0, d)), plain, side);
        const std::string faces(detail::trimmed(plain.substr(d + 1)));
        // The faces are digits only, so this refuses any run of zeros such as "0" or "00".
        if (faces.find_first_not_of('0') == std::string::npos) {
            throw BattleInputError(side.field,
                                   Message("Dice of \"{entry}\" need at least one face.")
                                       .text("entry", detail::shownText(plain)));
        }
        // The faces text is kept as typed, so "06" stays "06" as the High text.
        return std::vector<DieTexts>(static_cast<std::size_t>(count), DieTexts{"1", faces});
    }
    // Anything that is neither a range nor NdM is refused, with its 1-based place in the list.
    throw BattleInputError(
        side.field,
        (side.isAttacker() ? Message("The attacker's dice entry {position} is \"{entry}\", not "
                                     "LOW..HIGH (1..6) or dice such as 3d6.")
                           : Message("The defender's dice entry {position} is \"{entry}\", not "
                                     "LOW..HIGH (1..6) or dice such as 3d6."))
            .count("position", position)
            .text("entry", detail::shownText(entry)));
}

// Puts the dice of one side in use and the rest out of use.
void fillDice(WindowContent& content, const std::string& list, const Side& side) {
    // The dice of all entries, in list order, to be placed into slots 1, 2, and so on.
    std::vector<DieTexts> dice;
    const std::string_view whole = detail::trimmed(list);
    // A blank list or "none" leaves no dice, so every slot of the side is unchecked.
    if (!whole.empty() && whole != "none") {
        int position = 0;
        for (std::string_view entry : detail::splitAtCommas(list)) {
            // ++position numbers the entries from 1 for the error messages.
            for (DieTexts& die : diceOfEntry(entry, ++position, side)) {
                dice.push_back(std::move(die));
            }
            // Once the side's limit is passed, no later entry is parsed, so a bad later entry is
            // not reported ahead of the too-many error.
            if (static_cast<int>(dice.size()) > side.dice) {
                break;
            }
        }
    }
    if (static_cast<int>(dice.size()) > side.dice) {
        throw BattleInputError(
            side.field,
            (side.isAttacker()
                 ? Message("The attacker has at most {most} dice; \"{entry}\" gives more.")
                 : Message("The defender has at most {most} dice; \"{entry}\" gives more."))
                .count("most", side.dice)
                .text("entry", detail::shownText(list)));
    }
    const std::string prefix(side.name);
    // Slots beyond the list are unchecked, and their Low and High texts are left as they were.
    for (int die = 1; die <= side.dice; ++die) {
        const std::string number = std::to_string(die);
        const bool inUse = die <= static_cast<int>(dice.size());
        content.*windowContentField(prefix + "-use-" + number).checkState = inUse ? 1 : 0;
        if (inUse) {
            const DieTexts& texts = dice[static_cast<std::size_t>(die - 1)];
            setField(content, prefix + "-low-" + number, texts.low);
            setField(content, prefix + "-high-" + number, texts.high);
        }
    }
}

// Sets the two bonus amounts of a side from "HIGHEST" or "HIGHEST,SECOND". A single entry puts "0"
// in the second, so "2" gives "2" and "0". A blank list or more than two entries is refused, and
// the texts are not read as numbers here.
void fillAmounts(WindowContent& content, const std::string& list, const Side& side) {
    const std::vector<std::string_view> entries = detail::splitAtCommas(list);
    if (entries.size() > 2 || detail::trimmed(list).empty()) {
        throw BattleInputError(
            side.addField,
            (side.isAttacker()
                 ? Message("The attacker's amounts \"{entry}\" are not HIGHEST,SECOND such as 1,0.")
                 : Message(
                       "The defender's amounts \"{entry}\" are not HIGHEST,SECOND such as 1,0."))
                .text("entry", detail::shownText(list)));
    }
    const std::string prefix(side.name);
    setField(content, prefix + "-add-1", std::string(entries[0]));
    setField(content, prefix + "-add-2", entries.size() == 2 ? std::string(entries[1]) : "0");
}

std::string diceText(const WindowContent& content, const Side& side) {
    std::string text;
    const std::string prefix(side.name);
    for (int die = 1; die <= side.dice; ++die) {
        const std::string number = std::to_string(die);
        if (content.*windowContentField(prefix + "-use-" + number).checkState != 1) {
            continue;
        }
        if (!text.empty()) {
            text += ',';
        }
        text += content.*windowContentField(prefix + "-low-" + number).text + ".." +
                content.*windowContentField(prefix + "-high-" + number).text;
    }
    return text.empty() ? "none" : text;
}

// Always both amounts joined by a comma, such as "1,0".
std::string addText(const WindowContent& content, const Side& side) {
    const std::string prefix(side.name);
    return content.*windowContentField(prefix + "-add-1").text + "," +
           content.*windowContentField(prefix + "-add-2").text;
}

// A box's text that goes into a dice or amount text as it is: a plain number, with neither the
// separators of those texts ("," and "..", or a point that would join the "..") nor letters
// that could read as dice such as 3d6.
bool keepsAsTyped(std::string_view text) {
    // Only digits, signs, points, exponent letters and spaces pass.
    const auto plain = [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) != 0 || c == '+' || c == '-' ||
               c == '.' || c == 'e' || c == 'E' || c == ' ';
    };
    return std::all_of(text.begin(), text.end(), plain) &&
           text.find("..") == std::string_view::npos && !text.starts_with('.') &&
           !text.ends_with('.');
}

// Texts that fail keepsAsTyped are read with readNumber and written again by writeShortestDouble.
// What happens when readNumber fails is left to it.
std::string writableText(const std::string& text) {
    // The shortest text that reads back as the very number the window reads.
    return keepsAsTyped(text) ? text : writeShortestDouble(readNumber(text));
}

// The content with every text the dice texts take written so that it reads back to the same
// number, and defender die 3's Low as the whole number the window reads it as, when the die
// will move to a lower slot.
WindowContent writableContent(WindowContent content) {
    // Every text field of the window is rewritten, not only the dice fields.
    for (const WindowContentField& field : windowContentFields) {
        if (field.kind == FieldKind::Text) {
            content.*field.text = writableText(content.*field.text);
        }
    }
    const DieFields& third = defenderDieFields[2];
    // diceText skips unchecked slots, so a checked third defender die lands in slot 1 or 2 once
    // the text is read back whenever either of those is unchecked.
    const bool thirdMoves = content.*third.use == 1 && (content.*defenderDieFields[0].use != 1 ||
                                                        content.*defenderDieFields[1].use != 1);
    if (thirdMoves) {
        try {
            // The rounded value replaces the Low text only when roundToInt16 succeeds. On a
            // RunFailure, the text is left as writableText made it.
            content.*third.low = std::to_string(roundToInt16(readNumber(content.*third.low)));
        } catch (const RunFailure&) {
            // Out of 16 bits: the figures fail with Overflow in either slot.
        }
    }
    return content;
}

} // namespace

// Options that are absent leave the default content of their fields. Dice are filled before
// amounts, and troops last.
WindowContent contentFromDiceOptions(const DiceOptions& options) {
    WindowContent content = defaultWindowContent();
    if (options.attacker) {
        fillDice(content, *options.attacker, attackerSide);
    }
    if (options.defender) {
        fillDice(content, *options.defender, defenderSide);
    }
    if (options.attackerAdd) {
        fillAmounts(content, *options.attackerAdd, attackerSide);
    }
    if (options.defenderAdd) {
        fillAmounts(content, *options.defenderAdd, defenderSide);
    }
    if (options.troops) {
        const std::string_view troops = detail::trimmed(*options.troops);
        // The troops are compared after trimming, so " 2 " is accepted.
        if (troops != "1" && troops != "2") {
            throw BattleInputError(
                BattleField::Troops,
                Message("The troops at stake in a roll must be 1 or 2, not \"{typed}\".")
                    .text("typed", detail::shownText(*options.troops)));
        }
        // The option is set for 2 troops and cleared for 1.
        content.*windowContentField("two-troops").option = troops == "2";
    }
    return content;
}

std::string attackerDiceText(const WindowContent& content) {
    return diceText(content, attackerSide);
}
std::string defenderDiceText(const WindowContent& content) {
    return diceText(content, defenderSide);
}
std::string attackerAddText(const WindowContent& content) {
    return addText(content, attackerSide);
}
std::string defenderAddText(const WindowContent& content) {
    return addText(content, defenderSide);
}

DiceOptions diceOptionsOf(const WindowContent& content) {
    // The copy is rewritten, and the caller's content is untouched.
    const WindowContent writable = writableContent(content);
    return {attackerDiceText(writable), defenderDiceText(writable), attackerAddText(writable),
            defenderAddText(writable), std::string(writable.optTwo ? "2" : "1")};
}

} // namespace quarn

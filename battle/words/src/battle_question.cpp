/*
 * Reads the texts of a battle question into numbers, and turns each wrong text into a
 * BattleInputError that names its field and carries one sentence for the user.
 * detail::readWholeNumber is the shared reader: it trims, checks for digits, bounds the value and
 * words the refusal. readAttackers, readDefenders and readStopAt call it through readCount, each
 * with its own wording and range. readChance takes a fraction or a percentage, and
 * readBattleRequest reads the three troop texts in turn, so the first wrong one is the one
 * reported.
 */
#include "quarn/battle_question.h"

#include "quarn/army_limits.h"
#include "quarn/battle_failure.h"
#include "quarn/roll_chances.h"
#include "text_pieces.h"
#include "whole_number.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace quarn {

// This is the default wording of what a count must be, used when the caller passes no expected
// wording.
Message detail::wholeNumberFrom(int low, int high) {
    return Message("a whole number from {low} to {high}").count("low", low).count("high", high);
}

int detail::readWholeNumber(std::string_view text, BattleField field, const Message& what, int low,
                            int high, const std::optional<Message>& expected) {
    // Trimming first allows blanks around the number; a text of blanks only counts as not entered.
    const std::string_view count = detail::trimmed(text);
    // A caller's expected wording replaces the default only in the first two refusals; the
    // out-of-range refusal always states low and high.
    const Message shape = expected ? *expected : detail::wholeNumberFrom(low, high);
    if (count.empty()) {
        throw BattleInputError(field, Message("Enter the {what}: {expected}.")
                                          .message("what", what)
                                          .message("expected", shape));
    }
    // Anything but digits, such as a sign, a decimal point or a letter, is refused here, quoted
    // through shownText so the sentence stays on one line.
    if (!detail::isDigits(count)) {
        throw BattleInputError(field, Message("The {what} must be {expected}, not \"{typed}\".")
                                          .message("what", what)
                                          .message("expected", shape)
                                          .text("typed", detail::shownText(count)));
    }
    // Held at 2^40 on the way: far above any limit, far below overflow.
    std::int64_t value = 0;
    // Capping at 2^40 each step keeps value * 10 + 9 well inside int64, so a string of any length
    // lands just above any int high instead of wrapping.
    for (const char digit : count) {
        value = std::min<std::int64_t>(value * 10 + (digit - '0'), INT64_C(1) << 40);
    }
    if (value < low || value > high) {
        // Only digits get this far, so the text is quoted as typed, cut to 12 characters plus
        // "..." so a very long number cannot swamp the sentence.
        const std::string shown =
            count.size() > 12 ? std::string(count.substr(0, 12)) + "..." : std::string(count);
        throw BattleInputError(field,
                               Message("The {what} must be from {low} to {high}, not {typed}.")
                                   .message("what", what)
                                   .count("low", low)
                                   .count("high", high)
                                   .text("typed", shown));
    }
    // The value lies within low..high, both ints, so the cast cannot change it.
    return static_cast<int>(value);
}

namespace {

int readCount(std::string_view text, BattleField field, const Message& what, int low, int high) {
    return detail::readWholeNumber(text, field, what, low, high);
}

} // namespace

// The field's name as a lower-case word; a value outside the enum falls through the switch and
// gives "".
std::string_view battleFieldName(BattleField field) noexcept {
    switch (field) {
    case BattleField::Attackers:
        return "attackers";
    case BattleField::Defenders:
        return "defenders";
    case BattleField::StopAt:
        return "stop-at";
    case BattleField::Chance:
        return "chance";
    case BattleField::AttackerDice:
        return "attacker";
    case BattleField::DefenderDice:
        return "defender";
    case BattleField::AttackerAdd:
        return "attacker-add";
    case BattleField::DefenderAdd:
        return "defender-add";
    case BattleField::Troops:
        return "troops";
    case BattleField::AttackerLeft:
        return "attacker-left";
    case BattleField::DefenderLeft:
        return "defender-left";
    case BattleField::Conquered:
        return "conquered";
    case BattleField::Ties:
        return "ties";
    case BattleField::Balanced:
        return "balanced";
    case BattleField::Balance:
        return "balance";
    }
    return "";
}

BattleInputError::BattleInputError(BattleField field, Message sentence)
    : field_(field), sentence_(std::move(sentence)), english_(sentence_.english()) {}

int readAttackers(std::string_view text) {
    return readCount(text, BattleField::Attackers, Message("attacking troops"), 1, maxArmySize);
}

std::vector<int> readDefenders(std::string_view text) {
    // An all-blank text gets its own sentence, which explains both forms (one number or a comma
    // list), before any splitting.
    if (detail::trimmed(text).empty()) {
        throw BattleInputError(BattleField::Defenders,
                               Message("Enter the defending troops: one number, or the troops of "
                                       "each territory separated by commas (5, 3, 2)."));
    }
    const std::vector<std::string_view> territories = detail::splitAtCommas(text);
    std::vector<int> defenders;
    std::int64_t total = 0;
    for (std::size_t k = 0; k < territories.size(); ++k) {
        // A single territory is named plainly, and each territory of a chain by its number from 1,
        // so the third piece's refusal speaks of "territory 3".
        const Message what = territories.size() == 1
                                 ? Message("defending troops")
                                 : Message("defending troops of territory {number}")
                                       .count("number", static_cast<std::int64_t>(k + 1));
        defenders.push_back(
            readCount(territories[k], BattleField::Defenders, what, 1, maxArmySize));
        // Each territory is in range, but the chain's total is capped as well: "5, 3, 2" gives {5,
        // 3, 2} and a total of 10, which must not exceed maxArmySize.
        total += defenders.back();
    }
    if (total > maxArmySize) {
        throw BattleInputError(BattleField::Defenders,
                               Message("The territories of a chain hold at most {limit} defending "
                                       "troops in all, not {total}.")
                                   .count("limit", maxArmySize)
                                   .count("total", total));
    }
    return defenders;
}

int readStopAt(std::string_view text) {
    return readCount(text, BattleField::StopAt, Message("troops to stop at"), 1, maxArmySize);
}

double readChance(std::string_view text) {
    std::string_view number = detail::trimmed(text);
    // A trailing percent sign marks a percentage, with blanks before it allowed ("90 %"); the rest
    // is trimmed again.
    const bool percent = number.ends_with('%');
    if (percent) {
        number = detail::trimmed(number.substr(0, number.size() - 1));
    }
    // The refusals quote the whole trimmed text, percent sign included, as the user typed it.
    const std::string shown = detail::shownText(detail::trimmed(text));
    if (number.empty()) {
        throw BattleInputError(BattleField::Chance,
                               Message("Enter the chance wanted: a number from 0 to 1 (0.9) or a "
                                       "percentage (90%)."));
    }
    const std::optional<double> value = detail::readPlainNumber(number);
    // Text that does not read as a number, and infinities or NaN, all get the same sentence naming
    // both accepted forms.
    if (!value || !std::isfinite(*value)) {
        throw BattleInputError(BattleField::Chance,
                               Message("The chance must be a number from 0 to 1 (0.9) or a "
                                       "percentage (90%), not \"{typed}\".")
                                   .text("typed", shown));
    }
    // "90%" and "0.9" both give 0.9; "150%" gives 1.5 and is refused in percent wording, while
    // "1.5" is refused in fraction wording.
    const double chance = percent ? *value / 100.0 : *value;
    if (!(chance >= 0.0 && chance <= 1.0)) {
        throw BattleInputError(BattleField::Chance,
                               (percent
                                    ? Message("The chance must be from 0% to 100%, not {typed}.")
                                    : Message("The chance must be from 0 to 1, not {typed}."))
                                   .text("typed", shown));
    }
    return chance;
}

BattleRequest readBattleRequest(const BattleQuestionTexts& texts) {
    // Attackers, defenders and stop-at are read in that order, so the attackers' error is reported
    // first when several texts are wrong; stop-at is not compared with the attackers here.
    BattleRequest request;
    request.attackers = readAttackers(texts.attackers);
    request.defenders = readDefenders(texts.defenders);
    request.stopAt = readStopAt(texts.stopAt);
    return request;
}

void requireDiceForBattle(const WindowContent& dice) {
    // The attacker's dice are checked before the defender's, so when both sides lack dice only the
    // attacker's field is reported.
    if (attackerDiceInUse(dice) == 0) {
        throw BattleInputError(BattleField::AttackerDice,
                               Message("The attacker needs at least one die in use for a battle."));
    }
    if (defenderDiceInUse(dice) == 0) {
        throw BattleInputError(BattleField::DefenderDice,
                               Message("The defender needs at least one die in use for a battle."));
    }
}

Message battleFailureSentence(const BattleFailure& failure) {
    // The failure's line becomes the sentence, ended with a full stop.
    return Message("{line}.").start("line", failure.line());
}

std::string describeBattleFailure(const BattleFailure& failure) {
    return battleFailureSentence(failure).english();
}

} // namespace quarn

/*
 * Turns the text typed for a battle into checked numbers, and throws a BattleInputError tagged
 * with the offending field whenever a text is empty, malformed or out of range. Counts go through
 * readWholeNumber, which trims the text, accepts digits only and checks a closed range. The
 * defenders may be one count or a comma-separated count per territory, with a cap on their total.
 * The chance accepts a plain fraction or a percentage. readBattleRequest reads attackers,
 * defenders and stop-at in that order, so only the first bad field is reported.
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
namespace {

// Built once, for the message that caps the defenders' total.
const std::string limit = std::to_string(maxArmySize);

} // namespace

int detail::readWholeNumber(std::string_view text, BattleField field, const std::string& what,
                            int low, int high, const std::string& expected) {
    const std::string_view count = detail::trimmed(text);
    const std::string range = std::to_string(low) + " to " + std::to_string(high);
    // A non-empty `expected` replaces the default phrase in both the empty and the non-digit
    // message.
    const std::string shape = expected.empty() ? "a whole number from " + range : expected;
    if (count.empty()) {
        throw BattleInputError(field, "Enter the " + what + ": " + shape + ".");
    }
    if (!detail::isDigits(count)) {
        throw BattleInputError(field, "The " + what + " must be " + shape + ", not \"" +
                                          detail::shownText(count) + "\".");
    }
    // Held at 2^40 on the way: far above any limit, far below overflow.
    std::int64_t value = 0;
    for (const char digit : count) {
        // Leading zeros are harmless: "0042" gives 0, 0, 4, 42.
        value = std::min<std::int64_t>(value * 10 + (digit - '0'), INT64_C(1) << 40);
    }
    if (value < low || value > high) {
        // Inputs longer than 12 characters are cut, so a 30-digit number shows its first 12 digits
        // followed by "...".
        const std::string shown =
            count.size() > 12 ? std::string(count.substr(0, 12)) + "..." : std::string(count);
        throw BattleInputError(field,
                               "The " + what + " must be from " + range + ", not " + shown + ".");
    }
    return static_cast<int>(value);
}

namespace {

int readCount(std::string_view text, BattleField field, const std::string& what, int low,
              int high) {
    return detail::readWholeNumber(text, field, what, low, high);
}

} // namespace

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
    }
    // A value outside the listed enumerators falls through to an empty name.
    return "";
}

BattleInputError::BattleInputError(BattleField field, std::string message)
    : field_(field), message_(std::move(message)) {}

int readAttackers(std::string_view text) {
    return readCount(text, BattleField::Attackers, "attacking troops", 1, maxArmySize);
}

std::vector<int> readDefenders(std::string_view text) {
    if (detail::trimmed(text).empty()) {
        throw BattleInputError(BattleField::Defenders,
                               "Enter the defending troops: one number, or the troops of each "
                               "territory separated by commas (5, 3, 2).");
    }
    const std::vector<std::string_view> territories = detail::splitAtCommas(text);
    std::vector<int> defenders;
    std::int64_t total = 0;
    // Each territory must hold 1 to maxArmySize on its own. With more than one territory, the
    // error names the territory counted from 1. For example, "5, 3, 2" gives {5, 3, 2} with a
    // total of 10.
    for (std::size_t k = 0; k < territories.size(); ++k) {
        const std::string what = territories.size() == 1
                                     ? std::string("defending troops")
                                     : "defending troops of territory " + std::to_string(k + 1);
        defenders.push_back(
            readCount(territories[k], BattleField::Defenders, what, 1, maxArmySize));
        total += defenders.back();
    }
    // This cap on the whole chain applies on top of the cap on each territory.
    if (total > maxArmySize) {
        throw BattleInputError(BattleField::Defenders,
                               "The territories of a chain hold at most " + limit +
                                   " defending troops in all, not " + std::to_string(total) + ".");
    }
    return defenders;
}

int readStopAt(std::string_view text) {
    return readCount(text, BattleField::StopAt, "troops to stop at", 1, maxArmySize);
}

double readChance(std::string_view text) {
    std::string_view number = detail::trimmed(text);
    // The percent sign is stripped and the text is trimmed again, so " 90 % " gives "90" and then
    // 0.9. The message quotes the text with its sign.
    const bool percent = number.ends_with('%');
    if (percent) {
        number = detail::trimmed(number.substr(0, number.size() - 1));
    }
    const std::string shown = detail::shownText(detail::trimmed(text));
    if (number.empty()) {
        throw BattleInputError(BattleField::Chance,
                               "Enter the chance wanted: a number from 0 to 1 (0.9) or a "
                               "percentage (90%).");
    }
    const std::optional<double> value = detail::readPlainNumber(number);
    if (!value || !std::isfinite(*value)) {
        throw BattleInputError(BattleField::Chance,
                               "The chance must be a number from 0 to 1 (0.9) or a percentage "
                               "(90%), not \"" +
                                   shown + "\".");
    }
    const double chance = percent ? *value / 100.0 : *value;
    // Written as a negated test, so a NaN would also be rejected here.
    if (!(chance >= 0.0 && chance <= 1.0)) {
        throw BattleInputError(BattleField::Chance,
                               percent ? "The chance must be from 0% to 100%, not " + shown + "."
                                       : "The chance must be from 0 to 1, not " + shown + ".");
    }
    return chance;
}

BattleRequest readBattleRequest(const BattleQuestionTexts& texts) {
    BattleRequest request;
    // The reads throw, so a bad attackers field stops the request before the other two fields are
    // read.
    request.attackers = readAttackers(texts.attackers);
    request.defenders = readDefenders(texts.defenders);
    request.stopAt = readStopAt(texts.stopAt);
    return request;
}

void requireDiceForBattle(const WindowContent& dice) {
    // The attacker is checked first, so when both sides lack dice only the attacker's error is
    // reported.
    if (attackerDiceInUse(dice) == 0) {
        throw BattleInputError(BattleField::AttackerDice,
                               "The attacker needs at least one die in use for a battle.");
    }
    if (defenderDiceInUse(dice) == 0) {
        throw BattleInputError(BattleField::DefenderDice,
                               "The defender needs at least one die in use for a battle.");
    }
}

std::string describeBattleFailure(const BattleFailure& failure) {
    // Capitalises the failure's message and ends it with a full stop.
    return detail::capitalised(failure.message()) + ".";
}

} // namespace quarn

/*
 * Builds the short texts of an answer: a line naming the dice each side has in use and the troops
 * at stake in a roll, the army needed or a bound past the largest army, and a roll report whose
 * CRLF line ends become single line breaks with each line's trailing spaces cut.
 */
#include "quarn/answer_texts.h"

#include "quarn/army_limits.h"
#include "quarn/roll_chances.h"

#include <string_view>

namespace quarn {
namespace {

std::string diceCount(int count, const char* side) {
    if (count == 0) {
        return std::string("no ") + side + " die";
    }
    return std::to_string(count) + " " + side + (count == 1 ? " die" : " dice");
}

} // namespace

std::string diceLineText(const WindowContent& content) {
    return "Dice: " + diceCount(attackerDiceInUse(content), "attacker") + " against " +
           diceCount(defenderDiceInUse(content), "defender") + ", " +
           (content.optTwo ? "two troops" : "one troop") + " a roll.";
}

std::string neededArmyText(const std::optional<int>& army) {
    return army ? std::to_string(*army) : "more than " + std::to_string(maxArmySize);
}

std::string rollReportText(const ResultField& field) {
    std::string text;
    std::string_view rest = field.text();
    while (true) {
        // Each line ends in '\n', the last one too, so "a \r\nb" becomes "a\nb\n" and an empty
        // field becomes "\n".
        const std::size_t lineEnd = rest.find("\r\n");
        std::string_view line = rest.substr(0, lineEnd);
        while (!line.empty() && line.back() == ' ') {
            line.remove_suffix(1);
        }
        text += line;
        text += '\n';
        if (lineEnd == std::string_view::npos) {
            return text;
        }
        rest.remove_prefix(lineEnd + 2);
    }
}

} // namespace quarn

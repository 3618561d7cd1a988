/*
 * Reads and writes the rule settings of a whole battle: the troops at stake in a roll, who wins
 * ties, whether the battle is balanced, and the balance's four figures. Each reader trims its text
 * and accepts only the exact forms listed; otherwise it throws a BattleInputError for its field
 * that quotes the untrimmed text. tiesText and balanceText write back forms that readTies and
 * readBalance accept. checkBalancedStop is the one check that ties a rule to the troops to stop
 * at.
 */
#include "quarn/battle_rules_text.h"

#include "quarn/battle_question.h"
#include "quarn/number_text.h"
#include "text_pieces.h"

#include <cmath>
#include <vector>

namespace quarn {

bool readEveryPair(std::string_view troops) {
    const std::string_view text = detail::trimmed(troops);
    // Only "1", "2" or "3" pass, and only "3" gives true, so "1" and "2" both give false.
    if (text != "1" && text != "2" && text != "3") {
        throw BattleInputError(
            BattleField::Troops,
            Message("The troops at stake in a roll of a whole battle must be 1, 2 or 3, not "
                    "\"{typed}\".")
                .text("typed", detail::shownText(troops)));
    }
    return text == "3";
}

TieRule readTies(std::string_view text) {
    const std::string_view ties = detail::trimmed(text);
    // The match is exact and case-sensitive, so "Attacker" is refused.
    if (ties != "attacker" && ties != "defender") {
        throw BattleInputError(
            BattleField::Ties,
            Message("Ties go to the \"attacker\" or the \"defender\", not \"{typed}\".")
                .text("typed", detail::shownText(text)));
    }
    return ties == "attacker" ? TieRule::Attacker : TieRule::Defender;
}

bool readBalanced(std::string_view text) {
    const std::string_view balanced = detail::trimmed(text);
    if (balanced != "1" && balanced != "0") {
        throw BattleInputError(BattleField::Balanced,
                               Message("Balanced is \"1\" (on) or \"0\" (off), not \"{typed}\".")
                                   .text("typed", detail::shownText(text)));
    }
    return balanced == "1";
}

BalanceRule readBalance(std::string_view text) {
    std::vector<double> figures;
    for (const std::string_view piece : detail::splitAtCommas(text)) {
        // A piece that does not read as a number empties the list, so it gets the same refusal as
        // a wrong count: both "0.1,x,0,1" and "0.1,2" fail.
        const auto figure = detail::readPlainNumber(detail::trimmed(piece));
        if (!figure) {
            figures.clear();
            break;
        }
        figures.push_back(*figure);
    }
    if (figures.size() != 4) {
        throw BattleInputError(
            BattleField::Balance,
            Message("The balance takes four numbers separated by commas (cutoff, win power, "
                    "trim, outcome power), not \"{typed}\".")
                .text("typed", detail::shownText(text)));
    }
    const BalanceRule rule{figures[0], figures[1], figures[2], figures[3]};
    // A share may be 0 but must stay below 0.5; a power must be positive and finite. NaN fails
    // both tests, since its comparisons are false.
    const auto share = [](double value) { return value >= 0.0 && value < 0.5; };
    const auto power = [](double value) { return value > 0.0 && std::isfinite(value); };
    if (!share(rule.cutoff) || !share(rule.trim) || !power(rule.winPower) ||
        !power(rule.outcomePower)) {
        throw BattleInputError(
            BattleField::Balance,
            Message("The balance's cutoff and trim must be at least 0 and below 0.5 and its "
                    "powers above 0, not \"{typed}\".")
                .text("typed", detail::shownText(text)));
    }
    return rule;
}

void checkBalancedStop(const BattleRules& rules, int stopAt) {
    // With balance on, only stopAt 1 passes; without balance, any stopAt is left alone.
    if (rules.balance && stopAt > 1) {
        throw BattleInputError(BattleField::Balanced,
                               Message("A balanced battle attacks to the last troop, so it cannot "
                                       "stop at {stop}.")
                                   .count("stop", stopAt));
    }
}

std::string tiesText(TieRule ties) {
    return ties == TieRule::Attacker ? "attacker" : "defender";
}

std::string balanceText(const BalanceRule& rule) {
    // The figures are written as cutoff, win power, trim, outcome power, comma-separated with no
    // blanks, which is the order readBalance reads them in.
    std::string text = writeShortestDouble(rule.cutoff);
    for (const double figure : {rule.winPower, rule.trim, rule.outcomePower}) {
        text += ',';
        text += writeShortestDouble(figure);
    }
    return text;
}

} // namespace quarn

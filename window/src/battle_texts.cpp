/*
 * Connects the window's Qt strings to the battle library's std::string functions: it reads the
 * three battle boxes into a question, turns a BattleInputError into a one-sentence BattleProblem
 * in the reader's language, and passes chances and the dice description through the reader's
 * number and message forms.
 */
#include "quarn/battle_texts.h"

#include "quarn/window_language.h"

#include <quarn/battle_answer_text.h>
#include <quarn/battle_rules_text.h>
#include <quarn/chance_text.h>

namespace quarn {

// Passes the size along, because a string_view need not end in a null character.
QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::variant<BattleQuestion, BattleProblem> readBattleQuestion(const BattleInputTexts& texts,
                                                               const WindowContent& dice,
                                                               const BattleRules& rules) {
    try {
        BattleQuestion question;
        question.request =
            readBattleRequest({texts.attackers.toStdString(), texts.defenders.toStdString(),
                               texts.stopAt.toStdString()});
        // The request is read before the dice and the balanced stop are checked, so when several
        // things are wrong the first throw decides which sentence is shown.
        requireDiceForBattle(dice);
        checkBalancedStop(rules, question.request.stopAt);
        question.dice = dice;
        question.rules = rules;
        return question;
    } catch (const BattleInputError& error) {
        return BattleProblem{readerMessage(error.sentence())};
    }
}

QString formatChance(double chance, double complement) {
    return readerNumber(fromUtf8(quarn::formatChance(chance, complement, ChanceStyle::Window)));
}

QString describeDice(const WindowContent& content) {
    return readerMessage(battleDiceMessage(content));
}

} // namespace quarn

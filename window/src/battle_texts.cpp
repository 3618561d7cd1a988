#include "quarn/battle_texts.h"

#include <quarn/chance_text.h>
#include <quarn/roll_chances.h>

#include <QCoreApplication>

namespace quarn {
namespace {

struct Texts {
    Q_DECLARE_TR_FUNCTIONS(BattleTexts)
};

} // namespace

QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::variant<BattleQuestion, BattleProblem> readBattleQuestion(const BattleInputTexts& texts,
                                                               const WindowContent& dice) {
    try {
        BattleQuestion question;
        question.request =
            readBattleRequest({texts.attackers.toStdString(), texts.defenders.toStdString(),
                               texts.stopAt.toStdString()});
        requireDiceForBattle(dice);
        question.dice = dice;
        return question;
    } catch (const BattleInputError& error) {
        return BattleProblem{fromUtf8(error.message())};
    }
}

QString formatChance(double chance, double complement) {
    return fromUtf8(quarn::formatChance(chance, complement, ChanceStyle::Window));
}

QString describeDice(const WindowContent& content) {
    const int attackerDice = attackerDiceInUse(content);
    const int defenderDice = defenderDiceInUse(content);
    const QString dice = Texts::tr("%n attacker dice against %1", nullptr, attackerDice)
                             .arg(Texts::tr("%n defender dice", nullptr, defenderDice));
    return content.optTwo ? Texts::tr("Dice: %1, two troops a roll.").arg(dice)
                          : Texts::tr("Dice: %1, one troop a roll.").arg(dice);
}

} // namespace quarn

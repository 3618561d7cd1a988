#include "quarn/battle_question.h"

#include <quarn/battle.h>
#include <quarn/outcome_counting.h>

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <numeric>

namespace quarn {
namespace {

// What a step of a battle (one state of the troops for one number of attackers) costs, in
// steps of the counting (about a nanosecond each): 1000 against 1000 on the calculator's opening
// dice, with its table and chart, takes about a tenth of a second, some 2 x 10^6 steps.
constexpr double workPerBattleStep = 60.0;

struct Texts {
    Q_DECLARE_TR_FUNCTIONS(BattleQuestion)
};

// A count as typed: blanks around it, digits only. Returns the count or what is wrong with it.
std::variant<int, BattleProblem> readCount(const QString& text, const QString& what, int highest) {
    const QString count = text.trimmed();
    if (count.isEmpty()) {
        return BattleProblem{
            Texts::tr("Enter the %1: a whole number from 1 to %2.").arg(what).arg(highest)};
    }
    const bool digitsOnly = std::all_of(count.begin(), count.end(), [](QChar character) {
        return character >= QLatin1Char('0') && character <= QLatin1Char('9');
    });
    if (!digitsOnly) {
        return BattleProblem{Texts::tr("The %1 must be a whole number from 1 to %2, not \"%3\".")
                                 .arg(what)
                                 .arg(highest)
                                 .arg(count)};
    }
    bool fits = false;
    const int value = count.toInt(&fits);
    if (!fits || value < 1 || value > highest) {
        return BattleProblem{Texts::tr("The %1 must be from 1 to %2.").arg(what).arg(highest)};
    }
    return value;
}

} // namespace

int largestArmy() noexcept {
    return maxArmySize;
}

std::variant<BattleQuestion, BattleProblem> readBattleQuestion(const BattleInputTexts& texts,
                                                               const WindowContent& dice) {
    BattleQuestion question;
    question.dice = dice;

    const auto attackers = readCount(texts.attackers, Texts::tr("attacking troops"), maxArmySize);
    if (const auto* problem = std::get_if<BattleProblem>(&attackers)) {
        return *problem;
    }
    question.attackers = std::get<int>(attackers);

    if (texts.defenders.trimmed().isEmpty()) {
        return BattleProblem{Texts::tr("Enter the defending troops: one number, or the troops of "
                                       "each territory separated by commas (5, 3, 2).")};
    }
    const QStringList territories = texts.defenders.split(QLatin1Char(','));
    for (qsizetype index = 0; index < territories.size(); ++index) {
        const QString what = territories.size() == 1
                                 ? Texts::tr("defending troops")
                                 : Texts::tr("defending troops of territory %1").arg(index + 1);
        const auto count = readCount(territories[index], what, maxArmySize);
        if (const auto* problem = std::get_if<BattleProblem>(&count)) {
            return *problem;
        }
        question.defenders.push_back(std::get<int>(count));
    }
    const long long allDefenders =
        std::accumulate(question.defenders.begin(), question.defenders.end(), 0LL);
    if (allDefenders > maxArmySize) {
        return BattleProblem{
            Texts::tr("The territories of a chain hold at most %1 defending troops in all.")
                .arg(maxArmySize)};
    }

    const auto stopAt = readCount(texts.stopAt, Texts::tr("troops to stop at"), maxArmySize);
    if (const auto* problem = std::get_if<BattleProblem>(&stopAt)) {
        return *problem;
    }
    question.stopAt = std::get<int>(stopAt);
    return question;
}

double BattleProgress::fractionDone() const noexcept {
    const int count = std::max(1, stageCount.load());
    const double stage = std::clamp(run.fractionDone(), 0.0, 1.0);
    return std::clamp((stagesDone.load() + stage) / count, 0.0, 1.0);
}

BattleAnswer answerBattleQuestion(const BattleQuestion& question, BattleProgress& progress) {
    // One set of dice for every call, so that each configuration is counted once.
    const BattleDice dice(question.dice);
    const BattleRequest request{question.attackers, question.defenders, question.stopAt};
    progress.stagesDone = 0;
    progress.stageCount = 2 + 2 * static_cast<int>(troopsNeededChances.size());
    const auto nextStage = [&progress] {
        ++progress.stagesDone;
        progress.run.setFractionDone(0.0);
    };

    BattleAnswer answer;
    answer.result = fightBattle(dice, request, &progress.run);
    nextStage();

    for (double chance : troopsNeededChances) {
        TroopsNeeded needed{chance, {}, {}};
        needed.attackers =
            attackersNeeded(dice, question.defenders, chance, question.stopAt, &progress.run);
        nextStage();
        needed.defenders =
            defendersNeeded(dice, question.attackers, chance, question.stopAt, &progress.run);
        nextStage();
        answer.troopsNeeded.push_back(needed);
    }

    // The chart runs to twice the chosen army, or a little past the army that conquers with
    // the highest chance of the table, so that both the chosen army and the rise show.
    const int mostNeeded = answer.troopsNeeded.back().attackers.value_or(maxArmySize);
    const int lastOnChart =
        std::clamp(std::max(2 * question.attackers, mostNeeded + mostNeeded / 5), 2, maxArmySize);
    answer.conquestByAttackers = conquestChanceByAttackers(
        dice, question.defenders, question.stopAt, lastOnChart, &progress.run);
    nextStage();
    return answer;
}

double expectedBattleWork(const BattleQuestion& question) noexcept {
    // The counting of each configuration of dice thrown, done once for the whole answer...
    double work = 0.0;
    const int attackerDice = attackerDiceInUse(question.dice);
    const int defenderDice = defenderDiceInUse(question.dice);
    for (int thrownByAttacker = 1; thrownByAttacker <= attackerDice; ++thrownByAttacker) {
        for (int thrownByDefender = 1; thrownByDefender <= defenderDice; ++thrownByDefender) {
            try {
                work += countingWork(readBattleSettings(
                    contentWithDiceThrown(question.dice, thrownByAttacker, thrownByDefender)));
            } catch (...) {
                // A configuration that cannot be read fails at once: no work.
            }
        }
    }
    // ... and the battles, whose steps grow with the attackers (or the troops searched for
    // the table and the chart, about twice the larger army) times all the defenders.
    const double defenders =
        std::accumulate(question.defenders.begin(), question.defenders.end(), 0.0);
    const double attackers = std::max(static_cast<double>(question.attackers), defenders);
    return work + workPerBattleStep * 2.0 * attackers * defenders;
}

QString describeDice(const WindowContent& content) {
    const int attackerDice = attackerDiceInUse(content);
    const int defenderDice = defenderDiceInUse(content);
    const QString dice = Texts::tr("%n attacker dice against %1", nullptr, attackerDice)
                             .arg(Texts::tr("%n defender dice", nullptr, defenderDice));
    return content.optTwo ? Texts::tr("Dice: %1, two troops a roll.").arg(dice)
                          : Texts::tr("Dice: %1, one troop a roll.").arg(dice);
}

QString formatChance(double chance, double complement) {
    const QString percent = QString::number(100.0 * chance, 'f', 2);
    if (chance > 0.0 && percent == QStringLiteral("0.00")) {
        return Texts::tr("< 0.01 %");
    }
    if (complement > 0.0 && percent == QStringLiteral("100.00")) {
        return Texts::tr("> 99.99 %");
    }
    return Texts::tr("%1 %").arg(percent);
}

QString formatChance(double chance) {
    return formatChance(chance, 1.0 - chance);
}

QString formatWantedChance(double chance) {
    return Texts::tr("%1 %").arg(QString::number(100.0 * chance, 'g', 4));
}

QString formatTroops(double troops) {
    return QString::number(troops, 'f', 2);
}

} // namespace quarn

// What the battle view draws from an answer: the bars of a single territory's ends and of a
// chain's conquests each cover every way the attack can end, and chances read as the view
// shows them.

#include <quarn/battle_question.h>

#include <QtTest>

#include <numeric>

namespace {

double sumOf(const std::vector<double>& chances) {
    return std::accumulate(chances.begin(), chances.end(), 0.0);
}

quarn::BattleAnswer answerOf(const quarn::BattleQuestion& question) {
    quarn::BattleProgress progress;
    return quarn::answerBattleQuestion(question, progress);
}

} // namespace

class BattleQuestionTest : public QObject {
    Q_OBJECT

  private slots:
    void territoryBarsCoverEveryEnd_data();
    void territoryBarsCoverEveryEnd();
    void chainBarsCoverEveryEnd_data();
    void chainBarsCoverEveryEnd();
    void chances_data();
    void chances();
};

void BattleQuestionTest::territoryBarsCoverEveryEnd_data() {
    QTest::addColumn<int>("attackers");
    QTest::addColumn<int>("defenders");
    QTest::addColumn<int>("stopAt");
    QTest::addColumn<bool>("oneTroop");
    QTest::newRow("10 against 10") << 10 << 10 << 1 << false;
    QTest::newRow("stopping at 4") << 12 << 6 << 4 << false;
    QTest::newRow("one troop a roll, stopping at 3") << 9 << 7 << 3 << true;
    QTest::newRow("no attack: as many attackers as the stop") << 5 << 3 << 5 << false;
    QTest::newRow("1 against 1") << 1 << 1 << 1 << false;
}

// A conquest leaves the attacker more troops than the stop and a hold at most the stop, so the
// defender's bars and the attacker's add up to 1 and the attacker's to the chance of conquest.
void BattleQuestionTest::territoryBarsCoverEveryEnd() {
    QFETCH(int, attackers);
    QFETCH(int, defenders);
    QFETCH(int, stopAt);
    QFETCH(bool, oneTroop);
    quarn::BattleQuestion question{quarn::defaultWindowContent(), attackers, {defenders}, stopAt};
    question.dice.optTwo = !oneTroop;
    const quarn::BattleAnswer answer = answerOf(question);
    const quarn::TerritoryOutcomes bars = quarn::territoryOutcomes(question, answer);

    QCOMPARE(bars.defenderHolds.size(), static_cast<std::size_t>(defenders));
    QCOMPARE(bars.firstConquering, stopAt + 1);
    QCOMPARE(bars.attackerConquers.size(),
             static_cast<std::size_t>(std::max(0, attackers - stopAt)));
    QVERIFY(qAbs(sumOf(bars.defenderHolds) + sumOf(bars.attackerConquers) - 1.0) < 1e-12);
    QVERIFY(qAbs(sumOf(bars.attackerConquers) - answer.winProbability) < 1e-12);
}

void BattleQuestionTest::chainBarsCoverEveryEnd_data() {
    QTest::addColumn<int>("attackers");
    QTest::addColumn<QList<int>>("defenders");
    QTest::newRow("20 against 5, 3, 2") << 20 << QList<int>{5, 3, 2};
    QTest::newRow("too few to reach the second") << 3 << QList<int>{1, 4};
}

void BattleQuestionTest::chainBarsCoverEveryEnd() {
    QFETCH(int, attackers);
    QFETCH(QList<int>, defenders);
    const quarn::BattleQuestion question{quarn::defaultWindowContent(), attackers,
                                         std::vector<int>(defenders.begin(), defenders.end()), 1};
    const quarn::BattleAnswer answer = answerOf(question);
    const std::vector<double> bars = quarn::territoriesConquered(answer);

    QCOMPARE(bars.size(), static_cast<std::size_t>(defenders.size() + 1));
    QVERIFY(qAbs(sumOf(bars) - 1.0) < 1e-12);
    QCOMPARE(bars.back(), answer.winProbability);
    QVERIFY(quarn::territoryOutcomes(question, answer).defenderHolds.empty());
}

void BattleQuestionTest::chances_data() {
    QTest::addColumn<double>("chance");
    QTest::addColumn<QString>("shown");
    QTest::newRow("published 10 against 10") << 0.4799352565 << "47.99 %";
    QTest::newRow("none at all") << 0.0 << "0.00 %";
    QTest::newRow("certain") << 1.0 << "100.00 %";
    QTest::newRow("tiny but possible") << 4e-7 << "< 0.01 %";
    QTest::newRow("nearly certain") << 1.0 - 4e-7 << "> 99.99 %";
    QTest::newRow("rounds up to the next hundredth") << 0.123456 << "12.35 %";
}

void BattleQuestionTest::chances() {
    QFETCH(double, chance);
    QFETCH(QString, shown);
    QCOMPARE(quarn::formatChance(chance), shown);
}

QTEST_MAIN(BattleQuestionTest)
#include "battle_question_test.moc"

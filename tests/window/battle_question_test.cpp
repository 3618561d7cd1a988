// Chances read as the battle view shows them.

#include <quarn/battle_question.h>

#include <QtTest>

// Each row holds a chance as a fraction and the text the formatter must give for it.
class BattleQuestionTest : public QObject {
    Q_OBJECT

  private slots:
    void chances_data();
    void chances();
};

void BattleQuestionTest::chances_data() {
    QTest::addColumn<double>("chance");
    QTest::addColumn<QString>("shown");
    QTest::newRow("published 10 against 10") << 0.4799352565 << "47.99 %";
    QTest::newRow("none at all") << 0.0 << "0.00 %";
    QTest::newRow("certain") << 1.0 << "100.00 %";
    // 4e-7 is 0.00004 %, which two decimals would print as 0.00 %; the "<" mark keeps a possible
    // outcome from reading as impossible.
    QTest::newRow("tiny but possible") << 4e-7 << "< 0.01 %";
    // Likewise 99.99996 % would print as 100.00 %.
    QTest::newRow("nearly certain") << 1.0 - 4e-7 << "> 99.99 %";
    // 12.3456 % must round to 12.35 %, not be cut to 12.34 %.
    QTest::newRow("rounds up to the next hundredth") << 0.123456 << "12.35 %";
}

void BattleQuestionTest::chances() {
    QFETCH(double, chance);
    QFETCH(QString, shown);
    QCOMPARE(quarn::formatChance(chance), shown);
}

QTEST_MAIN(BattleQuestionTest)
#include "battle_question_test.moc"

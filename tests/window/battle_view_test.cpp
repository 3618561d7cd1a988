// The battle view inside the main window: reaching it by keyboard and mouse, the figures it
// shows for what is typed and for the calculator's dice, bad input and failures in its message
// line with nothing typed lost, and long work behind a progress dialog with Cancel.

#include <quarn/battle.h>
#include <quarn/battle_question.h>
#include <quarn/battle_view.h>
#include <quarn/calculator_window.h>
#include <quarn/chance_text.h>
#include <quarn/luck_words.h>
#include <quarn/main_window.h>
#include <quarn/test/accessible_names.h>
#include <quarn/test/endless_work.h>
#include <quarn/test/window_probe.h>

#include <QAction>
#include <QApplication>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedBarSeries>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QValueAxis>
#include <QtTest>

#include <chrono>
#include <memory>
#include <thread>

namespace {

using quarn::test::findControl;
using quarn::test::inputsOf;
using quarn::test::visibleProgressDialog;

// The chance the view must show for a battle on the calculator's dice, from the engine.
QString engineChance(const quarn::CalculatorWindow& calculator, int attackers,
                     std::vector<int> defenders, int stopAt, const quarn::BattleRules& rules = {}) {
    // Reads the calculator's current dice, so the expected figure follows whatever the calculator
    // holds when this is called; rules left out are BattleRules{}.
    const quarn::BattleDice dice(quarn::gatherWindowContent(calculator), rules);
    const quarn::BattleResult result =
        quarn::fightBattle(dice, {attackers, std::move(defenders), stopAt});
    // Formats win and hold chances with the same two-argument call, so a test compares the view's
    // label text with text, not just a number.
    return quarn::formatChance(result.winProbability, result.holdProbability);
}

// An answer of a stand-in worker: the attacker conquers with every troop with `chance`, or the
// defender holds with one troop left.
quarn::BattleAnswer standInAnswer(const quarn::BattleQuestion& question, double chance) {
    // Builds a result whose parts agree: for chance 0.25 against one territory of 10 with 12
    // attackers, win 0.25, hold 0.75, attackerRemainingWhenConquered has 13 slots with only the
    // last (all 12 left) at 0.25, and defenderRemaining has 11 slots with 0.25 at none left and
    // 0.75 at one left.
    const quarn::BattleRequest& request = question.request;
    quarn::BattleAnswer answer;
    quarn::BattleResult& result = answer.result;
    result.winProbability = chance;
    result.holdProbability = 1.0 - chance;
    // One entry for each territory in the chain, each with the same chance.
    result.conqueredProbabilities.assign(request.defenders.size(), chance);
    result.attackerRemainingWhenConquered.assign(static_cast<std::size_t>(request.attackers) + 1,
                                                 0.0);
    result.attackerRemainingWhenConquered.back() = chance;
    // Sized by the first territory's defenders; index 1 must exist, so that territory needs at
    // least one troop.
    result.defenderRemaining.assign(static_cast<std::size_t>(request.defenders.front()) + 1, 0.0);
    result.defenderRemaining[1] = 1.0 - chance;
    result.defenderRemaining[0] = chance;
    return answer;
}

// A stand-in worker that lasts until it is cancelled (or released, then answering `chance`).
quarn::BattleAnswerer endlessAnswerer(quarn::test::EndlessWork& work, double chance) {
    // Captures the EndlessWork by reference, which is why the test keeps it alive longer than the
    // window.
    return [&work, chance](const quarn::BattleQuestion& question, quarn::RunProgress& progress) {
        // Any ending but a release, such as Cancel, throws RunCancelled instead of answering, so a
        // cancelled run leaves no figure behind.
        if (work.run(progress) != quarn::test::EndlessWork::Ending::Released) {
            throw quarn::RunCancelled{};
        }
        return standInAnswer(question, chance);
    };
}

} // namespace

// QtTest runs each private slot as a test, with init before and cleanup after every one, so each
// test starts from a fresh main window on the calculator tab.
class BattleViewTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void screenshot();

    void reachedByKeyboard_data();
    void reachedByKeyboard();
    void focusWalk_data();
    void focusWalk();
    void everyStopHasAName_data();
    void everyStopHasAName();
    void setTheDiceGoesBackToTheCalculator();
    void calculatorKeepsItsSize();
    void typedBattles_data();
    void typedBattles();
    void chainShowsTheWholeChain();
    void holdChance_data();
    void holdChance();
    void outcomeChartReads_data();
    void outcomeChartReads();
    void howLucky_data();
    void howLucky();
    void troopsNeededTable();
    void badInput_data();
    void badInput();
    void calculatorChangesUpdateTheView_data();
    void calculatorChangesUpdateTheView();
    void thresholdSplitsQuickFromLong();
    void longWork_data();
    void longWork();
    void slowWorkShowsProgressAfterAMoment();
    void newQuestionReplacesTheOneInFlight();
    void everyAnswerOffTheWindowsThread();
    void closingDuringLongWork();
    void exportChart_data();
    void exportChart();
    void copyTheAnswerInView_data();
    void copyTheAnswerInView();
    void rulesOfOnlinePlay_data();
    void rulesOfOnlinePlay();
    void rulesTravelWithTheSettings();

  private:
    // Every helper below reaches controls by object name through the main window's battle view, so
    // they read what the window currently shows.
    quarn::BattleView& view() const { return window_->battleView(); }
    QLineEdit& box(const char* name) const {
        return findControl<QLineEdit>(view(), QString::fromLatin1(name));
    }
    // The tests take an en dash in this label to mean that no figure is shown.
    QString chance() const {
        return findControl<QLabel>(view(), QStringLiteral("chanceFigure")).text();
    }
    // An empty message line means no error, refusal or prompt is pending.
    QString message() const {
        return findControl<QLabel>(view(), QStringLiteral("messageLine")).text();
    }
    void openBattleView() const;
    void type(const char* name, const QString& text) const;

    // Outlives the window, whose worker may call it.
    std::unique_ptr<quarn::test::EndlessWork> endless_;
    std::unique_ptr<quarn::MainWindow> window_;
};

void BattleViewTest::init() {
    // Made before the window, so every answerer that refers to it finds it already there.
    endless_ = std::make_unique<quarn::test::EndlessWork>();
    window_ = std::make_unique<quarn::MainWindow>();
    window_->show();
    // The window must be active for key clicks sent to the focus widget to reach its shortcuts.
    QApplication::setActiveWindow(window_.get());
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
}

void BattleViewTest::cleanup() {
    // Destroys in the reverse of init's order; swapping the two lines would free the EndlessWork
    // while the window's worker may still hold a reference to it.
    window_.reset();
    endless_.reset();
}

void BattleViewTest::openBattleView() const {
    // Sends Ctrl+2 to whichever widget has the focus, as a user pressing it would, rather than
    // switching the tab directly.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_2, Qt::ControlModifier);
    QVERIFY(view().isVisible());
}

// Types into a box of the view as a user does: select everything, then the new text.
void BattleViewTest::type(const char* name, const QString& text) const {
    // Focus and select everything first so the keys replace the old text instead of adding to it.
    QLineEdit& target = box(name);
    target.setFocus();
    target.selectAll();
    // keyClicks with an empty string sends no key, which would leave the old text in place; Delete
    // clears the selection instead.
    if (text.isEmpty()) {
        QTest::keyClick(&target, Qt::Key_Delete);
    } else {
        QTest::keyClicks(&target, text);
    }
}

void BattleViewTest::reachedByKeyboard_data() {
    // Keys and modifiers are stored as int and cast back in the test.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Ctrl+2, the View menu's shortcut") << int(Qt::Key_2) << int(Qt::ControlModifier);
    QTest::newRow("Alt+W, the tab's mnemonic") << int(Qt::Key_W) << int(Qt::AltModifier);
    QTest::newRow("Ctrl+Tab, the next tab") << int(Qt::Key_Tab) << int(Qt::ControlModifier);
}

void BattleViewTest::reachedByKeyboard() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    // The window opens on the calculator with its Run button focused and the battle view hidden,
    // so each key below is pressed from there.
    const QWidget& run = findControl<QPushButton>(window_->calculator(), QStringLiteral("cmdRun"));
    QCOMPARE(QApplication::focusWidget(), &run);
    QVERIFY(!view().isVisible());

    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QVERIFY(view().isVisible());
    QVERIFY(!window_->calculator().isVisible());
    // Arriving on the view puts the focus in its first box.
    QCOMPARE(QApplication::focusWidget(), &box("attackersBox"));

    // Ctrl+1 goes back to the calculator, where the focus was.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_1, Qt::ControlModifier);
    QVERIFY(window_->calculator().isVisible());
    // The calculator's tab gets back the focus it had, not its first control.
    QCOMPARE(QApplication::focusWidget(), &run);
}

void BattleViewTest::focusWalk_data() {
    QTest::addColumn<bool>("forwards");
    QTest::newRow("Tab") << true;
    QTest::newRow("Shift+Tab") << false;
}

// Tab walks the view's boxes, its buttons and the table, then the tabs, and comes round again;
// each stop has a name for a screen reader.
void BattleViewTest::focusWalk() {
    QFETCH(bool, forwards);
    openBattleView();
    // The stops after the attackers box, ending with the tab bar; Shift+Tab meets them in the
    // opposite order.
    QStringList expected{QStringLiteral("Defending troops"),
                         QStringLiteral("Stop at"),
                         QStringLiteral("Calculate"),
                         QStringLiteral("Set the dice"),
                         QStringLiteral("Every pair compared"),
                         QStringLiteral("Ties to the attacker"),
                         QStringLiteral("Balanced"),
                         QStringLiteral("Troops needed"),
                         QStringLiteral("Attacking troops left"),
                         QStringLiteral("Defending troops left"),
                         QStringLiteral("Territories taken"),
                         QStringLiteral("Views")};
    if (!forwards) {
        std::reverse(expected.begin(), expected.end());
    }
    // Appended after any reversal, so the last press comes back to the attackers box in both
    // directions: 13 presses for 12 stops and the return.
    expected.append(QStringLiteral("Attacking troops"));

    QCOMPARE(QApplication::focusWidget(), &box("attackersBox"));
    QStringList visited;
    for (qsizetype i = 0; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab,
                        forwards ? Qt::NoModifier : Qt::ShiftModifier);
        // Records each stop by its accessible name, so a stop with no name, or one out of order,
        // makes the lists differ.
        visited.append(QApplication::focusWidget()->accessibleName());
    }
    QCOMPARE(visited, expected);
}

void BattleViewTest::everyStopHasAName_data() {
    QTest::addColumn<int>("tabKey");
    QTest::newRow("the One roll tab") << int(Qt::Key_1);
    QTest::newRow("the Whole battle tab") << int(Qt::Key_2);
}

void BattleViewTest::everyStopHasAName() {
    QFETCH(int, tabKey);
    // Ctrl+1 or Ctrl+2 chooses the tab whose widgets are checked.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(tabKey), Qt::ControlModifier);
    const QStringList unnamed = quarn::test::unnamedFocusableWidgets(*window_);
    // The names of any unnamed focusable widgets become the failure message.
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral(", "))));
}

void BattleViewTest::setTheDiceGoesBackToTheCalculator() {
    openBattleView();
    // The Set the dice button leaves the battle view and shows the calculator.
    QTest::mouseClick(&findControl<QPushButton>(view(), QStringLiteral("diceButton")),
                      Qt::LeftButton);
    QVERIFY(window_->calculator().isVisible());
    QVERIFY(!view().isVisible());
}

void BattleViewTest::calculatorKeepsItsSize() {
    // The calculator keeps 500 by 416 whatever the main window's size, small or large.
    const QSize size(500, 416);
    QCOMPARE(window_->calculator().size(), size);
    for (const QSize& windowSize : {QSize(400, 300), QSize(1600, 1000)}) {
        window_->resize(windowSize);
        // Lets the pending resize and layout events run before the calculator is measured.
        QTest::qWait(0);
        QCOMPARE(window_->calculator().size(), size);
    }
    // Its controls stay where the calculator puts them.
    QCOMPARE(findControl<QPushButton>(window_->calculator(), QStringLiteral("cmdRun")).geometry(),
             QRect(8, 288, 81, 33));
}

// Counts are typed as strings, exactly as a user would enter them, blanks included.
void BattleViewTest::typedBattles_data() {
    QTest::addColumn<QString>("attackers");
    QTest::addColumn<QString>("defenders");
    QTest::addColumn<QString>("stopAt");
    QTest::addColumn<QString>("expected");
    // Published figures for three attacker dice against two, two troops: the calculator's
    // opening dice.
    QTest::newRow("10 against 10, as the view opens") << "10"
                                                      << "10"
                                                      << "1"
                                                      << "47.99 %";
    QTest::newRow("4 against 3") << "4"
                                 << "3"
                                 << "1"
                                 << "47.03 %";
    QTest::newRow("6 against 5") << "6"
                                 << "5"
                                 << "1"
                                 << "50.62 %";
    QTest::newRow("2 against 1") << "2"
                                 << "1"
                                 << "1"
                                 << "41.67 %";
    // Blanks around the numbers give the same figure as 6 against 5, and the check below requires
    // them to stay in the boxes.
    QTest::newRow("blanks around the counts") << " 6 "
                                              << " 5"
                                              << "1 "
                                              << "50.62 %";
    // Stopping at 5 with 5 attackers rules out any conquest, so the figure is exactly 0.00 %, not
    // "< 0.01 %".
    QTest::newRow("stopping at the troops there are") << "5"
                                                      << "1"
                                                      << "5"
                                                      << "0.00 %";
    // The defender holds with a chance near 1e-93: possible, so not 100 %.
    QTest::newRow("a conquest that looks sure") << "200"
                                                << "1"
                                                << "1"
                                                << "> 99.99 %";
    // Near 1e-2000, too small for a double, yet possible.
    QTest::newRow("a conquest whose failure no double can hold") << "10000"
                                                                 << "1"
                                                                 << "1"
                                                                 << "> 99.99 %";
}

void BattleViewTest::typedBattles() {
    QFETCH(QString, attackers);
    QFETCH(QString, defenders);
    QFETCH(QString, stopAt);
    QFETCH(QString, expected);
    openBattleView();
    // The opening battle is worked out without pressing anything.
    QTRY_COMPARE(chance(), QStringLiteral("47.99 %")); // the opening battle, at once
    type("attackersBox", attackers);
    type("defendersBox", defenders);
    type("stopAtBox", stopAt);
    // Enter works the battle out at once, however big.
    QTest::keyClick(&box("stopAtBox"), Qt::Key_Return);
    // Up to a minute, for the 10000-troop row.
    QTRY_VERIFY_WITH_TIMEOUT(!view().isWorking(), 60000);
    QCOMPARE(chance(), expected);
    QCOMPARE(message(), QString());
    // The boxes keep the typed text exactly, blanks included.
    QCOMPARE(box("attackersBox").text(), attackers);
    QCOMPARE(box("defendersBox").text(), defenders);
}

void BattleViewTest::chainShowsTheWholeChain() {
    openBattleView();
    type("attackersBox", QStringLiteral("20"));
    // Commas separate the territories of a chain, here three of them.
    type("defendersBox", QStringLiteral("5, 3, 2"));
    QTRY_COMPARE(findControl<QLabel>(view(), QStringLiteral("chanceCaption")).text(),
                 QStringLiteral("Chance of conquering all 3 territories"));
    // Compared with the engine on the calculator's dice, stopping at 1.
    QCOMPARE(chance(), engineChance(window_->calculator(), 20, {5, 3, 2}, 1));
}

void BattleViewTest::holdChance_data() {
    QTest::addColumn<QString>("attackers");
    QTest::addColumn<QString>("defenders");
    QTest::addColumn<QString>("chance");
    // The hold line is matched as a regular expression, since the tiny figures in scientific
    // notation vary.
    QTest::addColumn<QString>("holds");
    QTest::newRow("an even battle") << "10"
                                    << "10"
                                    << "47.99 %"
                                    << "^The defender holds: 52\\.01 %$";
    // When the conquest shows "> 99.99 %", the hold side is written as a number like 3.2e-45: one
    // nonzero digit, at most one decimal, and an exponent.
    QTest::newRow("a sure-looking conquest") << "100"
                                             << "10"
                                             << "> 99.99 %"
                                             << "^The defender holds: [1-9](\\.\\d)?e-\\d+$";
    // When the attack is hopeless, the hold side shows "> 99.99 %" and the attacker's tiny chance
    // follows in parentheses.
    QTest::newRow("a hopeless attack")
        << "2"
        << "300"
        << "< 0.01 %"
        << "^The defender holds: > 99\\.99 % \\(the attacker conquers: [1-9](\\.\\d)?e-\\d+\\)$";
    QTest::newRow("a sure-looking chain") << "200"
                                          << "5, 3, 2"
                                          << "> 99.99 %"
                                          << "^The defender holds: [1-9](\\.\\d)?e-\\d+$";
    // With 3 attackers the test also types 3 in the stop box, so the attack stops before any roll
    // and the defender holds for certain.
    QTest::newRow("no attack at all") << "3"
                                      << "3"
                                      << "0.00 %"
                                      << "^The defender holds: 100\\.00 %$";
}

// An outcome that can happen never reads 100 % or 0 %; the small side is written out in full.
void BattleViewTest::holdChance() {
    QFETCH(QString, attackers);
    QFETCH(QString, defenders);
    QFETCH(QString, chance);
    QFETCH(QString, holds);
    openBattleView();
    type("attackersBox", attackers);
    type("defendersBox", defenders);
    // Only the row with 3 attackers stops at 3; every other row keeps the stop box as it opened.
    if (attackers == QStringLiteral("3")) {
        type("stopAtBox", QStringLiteral("3"));
    }
    // this-> is needed because the fetched QString chance hides the member function of that name.
    QTRY_COMPARE(this->chance(), chance);
    const QString shown = findControl<QLabel>(view(), QStringLiteral("holdLine")).text();
    QVERIFY2(QRegularExpression(holds).match(shown).hasMatch(), qPrintable(shown));
}

void BattleViewTest::outcomeChartReads_data() {
    QTest::addColumn<QString>("attackers");
    QTest::addColumn<QString>("defenders");
    // Whether the note on left-out tails must be visible.
    QTest::addColumn<bool>("hasNote");
    QTest::newRow("10 against 10: a bar for each end") << "10"
                                                       << "10" << false;
    QTest::newRow("1000 against 1000: ranges, tails left out") << "1000"
                                                               << "1000" << true;
}

// The chart in view draws the shaped figures: at most a few hundred bars, ticks naming real
// troop counts, chance labels with the decimals they need, and the note on what is left out.
void BattleViewTest::outcomeChartReads() {
    QFETCH(QString, attackers);
    QFETCH(QString, defenders);
    QFETCH(bool, hasNote);
    openBattleView();
    type("attackersBox", attackers);
    type("defendersBox", defenders);
    QTest::keyClick(&box("defendersBox"), Qt::Key_Return);
    // Waits for both an idle view and a figure, so the chart is read only once its battle is
    // answered; 60 seconds allow for 1000 against 1000.
    QTRY_VERIFY_WITH_TIMEOUT(!view().isWorking() && chance() != QStringLiteral("\u2013"), 60000);

    const QChart& chart = *findControl<QChartView>(view(), QStringLiteral("outcomeChart")).chart();
    // The first series must be a stacked bar series; each value in its first bar set is one bar.
    const auto* series = qobject_cast<QStackedBarSeries*>(chart.series().value(0));
    QVERIFY(series != nullptr);
    QVERIFY(series->barSets().value(0) != nullptr);
    const qsizetype bars = series->barSets().first()->count();
    QVERIFY(bars > 0);
    // At most 240 bars, even for armies of 1000.
    QVERIFY(bars <= 240);
    auto* ticks = qobject_cast<QCategoryAxis*>(chart.axes(Qt::Horizontal).value(0));
    QVERIFY(ticks != nullptr);
    // Both rows have as many defenders as attackers, so the attackers' count bounds every tick's
    // troops.
    const int most = attackers.toInt();
    // Each tick reads "D n" or "A n", a real count of troops from 1 up.
    const QRegularExpression tick(QStringLiteral("^[DA] (\\d+)$"));
    for (const QString& label : ticks->categoriesLabels()) {
        const QRegularExpressionMatch match = tick.match(label);
        QVERIFY2(match.hasMatch(), qPrintable(label));
        QVERIFY(match.captured(1).toInt() >= 1 && match.captured(1).toInt() <= most);
    }
    const auto* chances = qobject_cast<QValueAxis*>(chart.axes(Qt::Vertical).value(0));
    QVERIFY(chances != nullptr);
    const QRegularExpressionMatch format =
        QRegularExpression(QStringLiteral("^%\\.(\\d+)f %$")).match(chances->labelFormat());
    QVERIFY2(format.hasMatch(), qPrintable(chances->labelFormat()));
    QSet<QString> labels;
    // Recomputes each evenly spaced tick value and prints it with N decimals: for 0 to 1 with 6
    // ticks, 0 decimals would print "0" five times and "1" once, so the labels collide and N is
    // too small.
    for (int index = 0; index < chances->tickCount(); ++index) {
        const double value =
            chances->min() + index * (chances->max() - chances->min()) / (chances->tickCount() - 1);
        labels.insert(QString::number(value, 'f', format.captured(1).toInt()));
    }
    // As many distinct labels as ticks means no two ticks read the same.
    QCOMPARE(labels.size(), chances->tickCount());
    QVERIFY(chances->tickCount() >= 3);
    QCOMPARE(findControl<QLabel>(view(), QStringLiteral("outcomeNote")).isVisible(), hasNote);
}

void BattleViewTest::howLucky_data() {
    QTest::addColumn<QString>("attackers");
    QTest::addColumn<QString>("defenders");
    QTest::addColumn<QString>("attackersLeft");
    QTest::addColumn<QString>("defendersLeft");
    QTest::addColumn<QString>("conquered");
    // The problem column holds a fragment of the luck sentence, or is empty.
    QTest::addColumn<QString>("problem"); // a fragment of the sentence, or empty
    QTest::addColumn<bool>("onTheChart");
    QTest::newRow("a conquest with 6 left") << "10"
                                            << "10"
                                            << "6"
                                            << ""
                                            << ""
                                            << "" << true;
    QTest::newRow("the defender holds with 3 left") << "10"
                                                    << "10"
                                                    << "1"
                                                    << "3"
                                                    << ""
                                                    << "" << true;
    // 20 attackers against 5, 3 and 2: the attack stopped with 1 attacker left, 2 defenders left
    // and 1 territory taken.
    QTest::newRow("a chain stopped in the second territory") << "20"
                                                             << "5, 3, 2"
                                                             << "1"
                                                             << "2"
                                                             << "1"
                                                             << "" << true;
    QTest::newRow("a chain taken with 12 left") << "20"
                                                << "5, 3, 2"
                                                << "12"
                                                << "0"
                                                << ""
                                                << "" << true;
    // All 1000 attackers left is possible but too unlikely to be marked on the chart.
    QTest::newRow("a conquest too lucky for the chart") << "1000"
                                                        << "1000"
                                                        << "1000"
                                                        << "0"
                                                        << ""
                                                        << "" << false;
    // 11 left of 10 attackers: the luck line must name 11.
    QTest::newRow("more troops left than there were") << "10"
                                                      << "10"
                                                      << "11"
                                                      << "0"
                                                      << ""
                                                      << "11" << false;
    // Defenders left in a chain without the territories taken: the line asks how many.
    QTest::newRow("a chain stopped with territories taken blank")
        << "20"
        << "5, 3, 2"
        << "1"
        << "2"
        << ""
        << "how many territories" << false;
    QTest::newRow("troops left not a number") << "10"
                                              << "10"
                                              << "six"
                                              << "0"
                                              << ""
                                              << "attacking troops left" << false;
}

// The percentile in words from the battle library's luck, and the outcome marked on the chart.
void BattleViewTest::howLucky() {
    QFETCH(QString, attackers);
    QFETCH(QString, defenders);
    QFETCH(QString, attackersLeft);
    QFETCH(QString, defendersLeft);
    QFETCH(QString, conquered);
    QFETCH(QString, problem);
    QFETCH(bool, onTheChart);
    openBattleView();
    type("attackersBox", attackers);
    type("defendersBox", defenders);
    // Return works the battle out at once, so the luck is judged against a finished answer.
    QTest::keyClick(&box("defendersBox"), Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(!view().isWorking() && chance() != QStringLiteral("\u2013"), 60000);
    type("attackersLeftBox", attackersLeft);
    type("defendersLeftBox", defendersLeft);
    // Left blank, the conquered box is cleared with Delete.
    type("conqueredBox", conquered);
    // Read straight after typing, with no wait.
    const QString words = findControl<QLabel>(view(), QStringLiteral("luckLine")).text();

    const QChart& chart = *findControl<QChartView>(view(), QStringLiteral("outcomeChart")).chart();
    const auto* series = qobject_cast<QStackedBarSeries*>(chart.series().value(0));
    QVERIFY(series != nullptr);
    // A third bar set in the stacked series is the mark for the typed outcome.
    const bool marked = series->count() == 3;
    // A row with a problem names it in the luck line, marks nothing and keeps what was typed, then
    // ends.
    if (!problem.isEmpty()) {
        QVERIFY2(words.contains(problem), qPrintable(words));
        QVERIFY(!marked);
        QCOMPARE(box("attackersLeftBox").text(), attackersLeft);
        return;
    }
    // The same judgement from the library, on the battle fought again.
    const quarn::BattleRequest request{attackers.toInt(),
                                       quarn::readDefenders(defenders.toStdString()), 1};
    const quarn::BattleResult result = quarn::fightBattle(
        quarn::BattleDice(quarn::gatherWindowContent(window_->calculator())), request);
    // A blank box counts as not given, not as an empty string.
    const auto given = [](const QString& text) {
        return text.isEmpty() ? std::nullopt : std::optional(text.toStdString());
    };
    const quarn::AttackOutcome outcome = quarn::readAttackOutcome(
        {attackersLeft.toStdString(), given(defendersLeft), given(conquered)},
        request.defenders.size());
    const quarn::BattleLuck luck = quarn::judgeLuck(request, result.endings, outcome);
    // The view's sentence begins with the library's own description in the window's style; more
    // may follow, such as the "too unlikely" remark.
    QVERIFY2(
        words.startsWith(QString::fromStdString(describeLuck(luck, quarn::ChanceStyle::Window))),
        qPrintable(words));
    QCOMPARE(marked, onTheChart);
    QCOMPARE(words.contains(QStringLiteral("too unlikely")), !onTheChart);
    if (marked) {
        // The marked bar holds exactly the outcome's chance for a single territory this small;
        // a chain's bar holds every number of defenders left where the attack stopped.
        const QBarSet& mark = *series->barSets().at(2);
        // Adds up the marked bar set, which the chart holds in percent, hence the factor of 100 in
        // the checks below.
        double markedChance = 0.0;
        for (qsizetype bar = 0; bar < mark.count(); ++bar) {
            markedChance += mark.at(static_cast<int>(bar));
        }
        if (request.defenders.size() == 1) {
            QVERIFY(qAbs(markedChance - 100.0 * luck.sameProbability) < 1e-9);
        } else {
            // A chain's mark covers every number of defenders left where the attack stopped, so it
            // holds at least the outcome's own chance.
            QVERIFY(markedChance >= 100.0 * luck.sameProbability - 1e-9);
        }
    }
}

void BattleViewTest::troopsNeededTable() {
    openBattleView();
    // The table fills in with the opening battle of 10 against 10.
    QTRY_COMPARE(chance(), QStringLiteral("47.99 %"));
    const auto& table = findControl<QTableWidget>(view(), QStringLiteral("neededTable"));
    const quarn::BattleDice dice(quarn::gatherWindowContent(window_->calculator()));
    const std::vector<int> defenders{10};
    // Each row stands for one entry of troopsNeededChances: its chance, the attackers needed
    // against 10 defenders, and the defenders needed to hold against 10 attackers.
    for (int row = 0; row < table.rowCount(); ++row) {
        const double wanted = quarn::troopsNeededChances[static_cast<std::size_t>(row)];
        QCOMPARE(table.item(row, 0)->text(),
                 quarn::fromUtf8(quarn::formatWantedChance(wanted, quarn::ChanceStyle::Window)));
        const auto attackers = quarn::attackersNeeded(dice, defenders, wanted);
        const auto holding = quarn::defendersNeeded(dice, 10, wanted);
        // Both counts must exist for every chance the table lists.
        QVERIFY(attackers && holding);
        QCOMPARE(table.item(row, 1)->text(), QString::number(*attackers));
        QCOMPARE(table.item(row, 2)->text(), QString::number(*holding));
    }
    // 10 attackers conquer 10 defenders with less than 50 %, 11 or more are needed.
    QVERIFY(table.item(0, 1)->text().toInt() > 10);
}

void BattleViewTest::badInput_data() {
    QTest::addColumn<QString>("attackers");
    QTest::addColumn<QString>("defenders");
    QTest::addColumn<QString>("stopAt");
    // An optional calculator box and text to put in it first, to break the dice rather than the
    // battle.
    QTest::addColumn<QString>("calculatorBox");
    QTest::addColumn<QString>("calculatorText");
    // A fragment the message must contain, compared without case.
    QTest::addColumn<QString>("named");
    QTest::newRow("no attackers") << ""
                                  << "10"
                                  << "1"
                                  << ""
                                  << ""
                                  << "attacking troops";
    QTest::newRow("attackers not a number") << "ten"
                                            << "10"
                                            << "1"
                                            << ""
                                            << ""
                                            << "attacking troops";
    // 0 is a number, so the message gives the range instead of naming the box.
    QTest::newRow("attackers 0") << "0"
                                 << "10"
                                 << "1"
                                 << ""
                                 << ""
                                 << "from 1 to 10000";
    QTest::newRow("attackers above the largest army") << "10001"
                                                      << "10"
                                                      << "1"
                                                      << ""
                                                      << ""
                                                      << "from 1 to 10000";
    // A count beyond int is named like text that is no number, not given the range.
    QTest::newRow("attackers beyond int") << "99999999999"
                                          << "10"
                                          << "1"
                                          << ""
                                          << ""
                                          << "attacking troops";
    QTest::newRow("no defenders") << "10"
                                  << " "
                                  << "1"
                                  << ""
                                  << ""
                                  << "defending troops";
    // Two commas with nothing between them leave territory 2 empty.
    QTest::newRow("a territory left empty") << "10"
                                            << "5,,3"
                                            << "1"
                                            << ""
                                            << ""
                                            << "territory 2";
    // A trailing comma leaves territory 3 empty.
    QTest::newRow("a comma at the end") << "10"
                                        << "5, 3,"
                                        << "1"
                                        << ""
                                        << ""
                                        << "territory 3";
    // Without commas the text is quoted back as it was typed.
    QTest::newRow("territories without commas") << "10"
                                                << "5 3"
                                                << "1"
                                                << ""
                                                << ""
                                                << "\"5 3\"";
    // 6000 and 6000 are each within range, but the chain as a whole is limited to 10000.
    QTest::newRow("a chain above the largest army") << "10"
                                                    << "6000, 6000"
                                                    << "1"
                                                    << ""
                                                    << ""
                                                    << "at most 10000";
    QTest::newRow("stop at 0") << "10"
                               << "10"
                               << "0"
                               << ""
                               << ""
                               << "troops to stop at";
    // 40000 does not fit in 16 bits, so the calculator's own check reports an overflow.
    QTest::newRow("a defender High beyond 16 bits") << "10"
                                                    << "10"
                                                    << "1"
                                                    << "txtDefHigh1"
                                                    << "40000"
                                                    << "Overflow";
    // A Low of 7 on a die of that range leaves it with no face, as the row's name says.
    QTest::newRow("an attacker die with no face") << "10"
                                                  << "10"
                                                  << "1"
                                                  << "txtAttLow1"
                                                  << "7"
                                                  << "no roll";
}

void BattleViewTest::badInput() {
    QFETCH(QString, attackers);
    QFETCH(QString, defenders);
    QFETCH(QString, stopAt);
    QFETCH(QString, calculatorBox);
    QFETCH(QString, calculatorText);
    QFETCH(QString, named);
    if (!calculatorBox.isEmpty()) {
        // Set directly, before the view opens, so the view's question meets the bad dice.
        findControl<QLineEdit>(window_->calculator(), calculatorBox).setText(calculatorText);
    }
    openBattleView();
    type("attackersBox", attackers);
    type("defendersBox", defenders);
    type("stopAtBox", stopAt);
    // A snapshot of every input in the window, to show that neither the refusal nor Calculate
    // changes anything typed.
    const auto inputs = inputsOf(*window_);

    // The message may come after a moment, hence the retry.
    QTRY_VERIFY(message().contains(named, Qt::CaseInsensitive));
    QCOMPARE(chance(), QStringLiteral("\u2013"));
    QCOMPARE(inputsOf(*window_), inputs);
    // Calculate on the same input shows the same message and keeps everything too.
    QTest::keyClick(&box("stopAtBox"), Qt::Key_Return);
    // Checked without retry: pressing Return on the same input shows the message again at once.
    QVERIFY(message().contains(named, Qt::CaseInsensitive));
    QCOMPARE(inputsOf(*window_), inputs);
    QVERIFY(window_->isVisible());
}

void BattleViewTest::calculatorChangesUpdateTheView_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("text");
    // Whether the change is made after switching to the calculator's tab, or from the battle view
    // while the calculator is hidden.
    QTest::addColumn<bool>("onTheCalculatorsTab");
    // An empty text means the control is a button to click; otherwise the text is typed into it.
    QTest::newRow("1 Troop selected") << "optOne"
                                      << "" << false;
    QTest::newRow("attacker die 3 not in use") << "chkAttUse3"
                                               << "" << false;
    QTest::newRow("one added to the defender's highest") << "txtDefAdd1"
                                                         << "1" << false;
    QTest::newRow("eight-sided attacker die 1") << "txtAttHigh1"
                                                << "8" << false;
    QTest::newRow("1 Troop clicked on the One roll tab") << "optOne"
                                                         << "" << true;
    QTest::newRow("High typed on the One roll tab") << "txtDefHigh2"
                                                    << "8" << true;
}

void BattleViewTest::calculatorChangesUpdateTheView() {
    QFETCH(QString, control);
    QFETCH(QString, text);
    QFETCH(bool, onTheCalculatorsTab);
    openBattleView();
    QTRY_COMPARE(chance(), QStringLiteral("47.99 %"));

    const quarn::CalculatorWindow& calculator = window_->calculator();
    if (onTheCalculatorsTab) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_1, Qt::ControlModifier);
        QVERIFY(calculator.isVisible());
    }
    if (text.isEmpty()) {
        // QAbstractButton covers both the radio buttons and the check boxes named in the rows.
        QTest::mouseClick(&findControl<QAbstractButton>(calculator, control), Qt::LeftButton);
    } else {
        QLineEdit& calculatorBox = findControl<QLineEdit>(calculator, control);
        // Select everything so the typed text replaces the old value.
        calculatorBox.selectAll();
        QTest::keyClicks(&calculatorBox, text);
    }
    if (onTheCalculatorsTab) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_2, Qt::ControlModifier);
    }
    const QString expected = engineChance(calculator, 10, {10}, 1);
    // Each change must move the figure away from 47.99 %, or an unchanged view would pass.
    QVERIFY(expected != QStringLiteral("47.99 %"));
    QTRY_COMPARE(chance(), expected);
    QVERIFY(findControl<QLabel>(view(), QStringLiteral("diceLine"))
                .text()
                .startsWith(QStringLiteral("Dice: ")));
}

void BattleViewTest::thresholdSplitsQuickFromLong() {
    const quarn::WindowContent dice = quarn::defaultWindowContent();
    // The work estimate puts 1000 against 1000 below the long-work threshold and 2000 against 2000
    // above it.
    QVERIFY(quarn::battleQuestionWork({dice, {1000, {1000}, 1}}) < quarn::longBattleWorkThreshold);
    QVERIFY(quarn::battleQuestionWork({dice, {2000, {2000}, 1}}) > quarn::longBattleWorkThreshold);

    openBattleView();
    type("attackersBox", QStringLiteral("2000"));
    type("defendersBox", QStringLiteral("2000"));
    // A long battle is not worked out while typing: the message asks for Calculate and no figure
    // is shown.
    QTRY_VERIFY(message().contains(QStringLiteral("press Calculate")));
    QCOMPARE(chance(), QStringLiteral("\u2013"));
    QVERIFY(!view().isWorking());

    QTest::keyClick(&box("defendersBox"), Qt::Key_Return);
    // Checked without retry: Return starts the long work and shows the progress dialog straight
    // away.
    QVERIFY(view().isWorking());
    QVERIFY(visibleProgressDialog(*window_) != nullptr);
    // Two minutes for the real engine at 2000 against 2000.
    QTRY_VERIFY_WITH_TIMEOUT(!view().isWorking(), 120000);
    QCOMPARE(message(), QString());
    QCOMPARE(chance(), engineChance(window_->calculator(), 2000, {2000}, 1));
}

void BattleViewTest::longWork_data() {
    QTest::addColumn<bool>("cancel");
    QTest::newRow("cancelled") << true;
    QTest::newRow("completed on the worker") << false;
}

// The work on the worker is a stand-in that waits for Cancel (or for the test to let it end),
// so that nothing here depends on the machine's speed.
void BattleViewTest::longWork() {
    QFETCH(bool, cancel);
    // A threshold of 0 makes every question long, so nothing is worked out until Calculate is
    // pressed.
    view().setLongWorkThreshold(0.0);
    view().setAnswerer(endlessAnswerer(*endless_, 0.25));
    openBattleView();
    QTRY_VERIFY(message().contains(QStringLiteral("press Calculate")));
    type("attackersBox", QStringLiteral("12"));
    // Taken after typing, to be compared once the work has ended either way.
    const auto inputs = inputsOf(*window_);

    // Half done is reported as 500, the progress dialog counting in thousandths.
    endless_->setFractionDone(0.5);
    QTest::mouseClick(&findControl<QPushButton>(view(), QStringLiteral("calculateButton")),
                      Qt::LeftButton);
    QVERIFY(view().isWorking());
    QProgressDialog* dialog = visibleProgressDialog(*window_);
    QVERIFY(dialog != nullptr);
    // The dialog is window-modal and the active modal widget, so the window's inputs wait while it
    // shows.
    QCOMPARE(dialog->windowModality(), Qt::WindowModal);
    QCOMPARE(QApplication::activeModalWidget(), dialog);
    QTRY_COMPARE(dialog->value(), 500);

    if (cancel) {
        // The dialog's push button is its Cancel.
        QTest::mouseClick(dialog->findChild<QPushButton*>(), Qt::LeftButton);
    } else {
        // Releasing lets the answerer return its 0.25 answer, shown as 25.00 %.
        endless_->release();
    }
    QTRY_VERIFY(!view().isWorking());
    QTRY_VERIFY(visibleProgressDialog(*window_) == nullptr);
    // The work saw a cancel only in the cancelled row.
    QCOMPARE(endless_->sawCancel(), cancel);
    if (cancel) {
        QVERIFY(message().contains(QStringLiteral("Cancelled")));
        QCOMPARE(chance(), QStringLiteral("\u2013"));
    } else {
        QCOMPARE(message(), QString());
        QCOMPARE(chance(), QStringLiteral("25.00 %"));
    }
    QCOMPARE(inputsOf(*window_), inputs);
}

// Quick work that turns out slow shows the progress dialog after a moment, with its Cancel.
void BattleViewTest::slowWorkShowsProgressAfterAMoment() {
    // At the default threshold, the opening 10 against 10 is quick work and starts as the view
    // opens, so the answerer is blocked from the first question on.
    view().setAnswerer(endlessAnswerer(*endless_, 0.25));
    openBattleView();
    QTRY_COMPARE(endless_->calls(), 1);
    QVERIFY(view().isWorking());
    // No Calculate was pressed, yet the progress dialog appears once the work lasts.
    QTRY_VERIFY(visibleProgressDialog(*window_) != nullptr);
    QTest::mouseClick(visibleProgressDialog(*window_)->findChild<QPushButton*>(), Qt::LeftButton);
    QTRY_VERIFY(!view().isWorking());
    QVERIFY(endless_->sawCancel());
    QVERIFY(message().contains(QStringLiteral("Cancelled")));
}

// A new question cancels the work in flight and its answer is the one shown.
void BattleViewTest::newQuestionReplacesTheOneInFlight() {
    // Shared and captured by value, so it lives as long as the answerer that refers to it.
    auto first = std::make_shared<quarn::test::EndlessWork>();
    view().setAnswerer(
        [first](const quarn::BattleQuestion& question, quarn::RunProgress& progress) {
            // Only a question with 12 attackers blocks; any other is answered at once with 0.5.
            if (question.request.attackers == 12 &&
                first->run(progress) != quarn::test::EndlessWork::Ending::Released) {
                throw quarn::RunCancelled{};
            }
            return standInAnswer(question, question.request.attackers == 12 ? 0.25 : 0.5);
        });
    openBattleView();
    // The opening battle of 10 attackers gets 0.5 at once.
    QTRY_COMPARE(chance(), QStringLiteral("50.00 %"));
    // Set without typing and calculated directly, so the test alone decides when questions are
    // asked.
    box("attackersBox").setText(QStringLiteral("12"));
    view().calculate();
    // Waits until the question of 12 is really running before asking the next one.
    QTRY_COMPARE(first->calls(), 1);
    box("attackersBox").setText(QStringLiteral("13"));
    view().calculate();
    // The question of 12 is never released, so only a cancel ends it.
    QTRY_VERIFY(first->sawCancel());
    QTRY_VERIFY(!view().isWorking());
    // 50.00 % is the answer for 13; the 25 % of 12 never shows.
    QCOMPARE(chance(), QStringLiteral("50.00 %"));
    QCOMPARE(message(), QString());
}

// Every answer, quick or long, typed or pressed, is worked out on a worker thread: the window's
// thread never waits for the engine, however big the battle.
void BattleViewTest::everyAnswerOffTheWindowsThread() {
    // Shared with the answerer, which may run on several worker threads at once; the mutex guards
    // the list.
    auto threads = std::make_shared<QList<QThread*>>();
    auto mutex = std::make_shared<QMutex>();
    view().setAnswerer(
        [threads, mutex](const quarn::BattleQuestion& question, quarn::RunProgress& progress) {
            {
                const QMutexLocker lock(mutex.get());
                threads->append(QThread::currentThread());
            }
            // The engine's real answer, so the figures match those the view normally shows.
            return quarn::answerBattleQuestion(question, &progress);
        });
    openBattleView();
    QTRY_COMPARE(chance(), QStringLiteral("47.99 %"));
    type("attackersBox", QStringLiteral("20"));
    type("defendersBox", QStringLiteral("5, 3, 2"));
    QTRY_COMPARE(chance(), engineChance(window_->calculator(), 20, {5, 3, 2}, 1));
    QTest::keyClick(&box("defendersBox"), Qt::Key_Return);
    QTRY_VERIFY(!view().isWorking());
    const QMutexLocker lock(mutex.get());
    // At least the opening battle, the typed chain and the Return press were answered.
    QVERIFY(threads->size() >= 3);
    for (QThread* thread : std::as_const(*threads)) {
        // No answer ran on the application's main thread.
        QVERIFY(thread != QApplication::instance()->thread());
    }
}

void BattleViewTest::closingDuringLongWork() {
    view().setLongWorkThreshold(0.0);
    view().setAnswerer(endlessAnswerer(*endless_, 0.25));
    openBattleView();
    // Called directly, with every question long because of the threshold of 0.
    view().calculate();
    QVERIFY(view().isWorking());
    // Waits until the worker is inside the answerer, so the close meets running work.
    QTRY_COMPARE(endless_->calls(), 1);
    window_->close();
    // Checked without retry: closing the window ends the work before close returns.
    QVERIFY(!view().isWorking());
    QVERIFY(endless_->sawCancel());
    QVERIFY(visibleProgressDialog(*window_) == nullptr);
}

void BattleViewTest::exportChart_data() {
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("isSvg");
    // The suffix chooses the format; a name without one is written as PNG.
    QTest::newRow("PNG") << "battle.png" << false;
    QTest::newRow("SVG") << "battle.svg" << true;
    QTest::newRow("no suffix: PNG") << "battle" << false;
}

// The file written reads back as the charts in view: an image of their size, or SVG with their
// titles as text.
void BattleViewTest::exportChart() {
    QFETCH(QString, fileName);
    QFETCH(bool, isSvg);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(fileName);
    openBattleView();
    QTRY_COMPARE(chance(), QStringLiteral("47.99 %"));
    // An empty string means the file was written.
    QCOMPARE(view().exportCharts(path), QString());

    const QWidget& charts = findControl<QWidget>(view(), QStringLiteral("chartsArea"));
    if (isSvg) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray svg = file.readAll();
        QVERIFY(svg.contains("<svg"));
        QVERIFY(svg.contains("How the battle ends"));
        QVERIFY(svg.contains("Chance of conquest by attacking troops"));
    } else {
        QImage image;
        QVERIFY(image.load(path, "PNG"));
        // The image matches the charts area at the screen's device pixel ratio.
        QCOMPARE(image.size(), charts.size() * charts.devicePixelRatioF());
        // Not a blank image: the bars and the curve are drawn in colour.
        QSet<QRgb> colours;
        // Samples every fourth pixel in each direction; more than 10 distinct colours shows
        // something was drawn.
        for (int y = 0; y < image.height(); y += 4) {
            for (int x = 0; x < image.width(); x += 4) {
                colours.insert(image.pixel(x, y));
            }
        }
        QVERIFY(colours.size() > 10);
    }
    // A folder that does not exist gets a sentence naming the file, and nothing is written.
    const QString nowhere = folder.filePath(QStringLiteral("missing/") + fileName);
    // The sentence returned names the path that failed.
    QVERIFY(view().exportCharts(nowhere).contains(nowhere));
    QVERIFY(!QFile::exists(nowhere));
}

void BattleViewTest::copyTheAnswerInView_data() {
    QTest::addColumn<bool>("battle");
    QTest::newRow("the whole battle") << true;
    QTest::newRow("the one roll report") << false;
}

void BattleViewTest::copyTheAnswerInView() {
    QFETCH(bool, battle);
    // The window's copy action copies the answer of whichever tab is in view.
    QAction& copy = findControl<QAction>(*window_, QStringLiteral("copyAction"));
    // Cleared first so text left from before cannot pass the checks.
    QGuiApplication::clipboard()->clear();
    if (battle) {
        openBattleView();
        QTRY_COMPARE(chance(), QStringLiteral("47.99 %"));
        copy.trigger();
        const QString text = QGuiApplication::clipboard()->text();
        QVERIFY2(text.contains(QStringLiteral("Chance of conquest: 47.99 %\n")), qPrintable(text));
        const auto& table = findControl<QTableWidget>(view(), QStringLiteral("neededTable"));
        // The first row of the troops needed table, for 50 %, is copied as a tab-separated line.
        QVERIFY(text.contains(QStringLiteral("\n50 %\t%1\t%2\n")
                                  .arg(table.item(0, 1)->text(), table.item(0, 2)->text())));
        // The chart's D 10 and A 10 ticks begin lines of the copy.
        QVERIFY(text.contains(QStringLiteral("\nD 10\t")));
        QVERIFY(text.contains(QStringLiteral("\nA 10\t")));
        // The prompt of the luck box is no answer.
        QVERIFY2(!text.contains(QStringLiteral("lucky")), qPrintable(text));
        // While other dice are worked out, the copy still describes the dice of its figures.
        view().setAnswerer(endlessAnswerer(*endless_, 0.25));
        // Dropping the second defender die asks a new question on other dice.
        findControl<QCheckBox>(window_->calculator(), QStringLiteral("chkDefUse2"))
            .setChecked(false);
        QTRY_COMPARE(endless_->calls(), 1);
        // While that work runs, the old figure stays in view.
        QCOMPARE(chance(), QStringLiteral("47.99 %"));
        const QString during = view().answerText();
        // The copy describes the two defender dice behind the figure in view, not the dice being
        // worked out.
        QVERIFY2(during.contains(QStringLiteral("against 2 defender dice")), qPrintable(during));
        view().cancelWork();
        QTRY_VERIFY(!view().isWorking());
        // An empty answerer, after which the figures come out as before, as the next check shows.
        view().setAnswerer({});
        findControl<QCheckBox>(window_->calculator(), QStringLiteral("chkDefUse2"))
            .setChecked(true);
        QTRY_COMPARE(chance(), QStringLiteral("47.99 %"));
        // With nothing shown, nothing is copied.
        type("attackersBox", QStringLiteral("x"));
        QTRY_COMPARE(chance(), QStringLiteral("\u2013"));
        QGuiApplication::clipboard()->clear();
        copy.trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), QString());
    } else {
        // Running the calculator's one roll fills its report, which the copy action then takes
        // word for word.
        QTest::mouseClick(
            &findControl<QPushButton>(window_->calculator(), QStringLiteral("cmdRun")),
            Qt::LeftButton);
        QVERIFY(!window_->calculator().reportText().isEmpty());
        copy.trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), window_->calculator().reportText());
        QVERIFY(QGuiApplication::clipboard()->text().contains(QStringLiteral("possible rolls")));
    }
}

// Not a check: with QUARN_BATTLE_SCREENSHOT set to a file name, saves the window with 10
// attacking troops against 10 and a conquest that left 6 troops judged, the picture of the
// user guide.
void BattleViewTest::screenshot() {
    // The file to write comes from the environment; without it the test is skipped.
    const QString file = qEnvironmentVariable("QUARN_BATTLE_SCREENSHOT");
    if (file.isEmpty()) {
        QSKIP("QUARN_BATTLE_SCREENSHOT is not set");
    }
    window_->resize(1000, 720);
    openBattleView();
    type("attackersBox", QStringLiteral("10"));
    type("defendersBox", QStringLiteral("10"));
    QTest::keyClick(&box("defendersBox"), Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(!view().isWorking() && chance() != QStringLiteral("\u2013"), 60000);
    type("attackersLeftBox", QStringLiteral("6"));
    // Half a second before the grab, for the judged outcome and its chart mark to be drawn.
    QTest::qWait(500);
    QVERIFY(window_->grab().save(file));
}

void BattleViewTest::rulesOfOnlinePlay_data() {
    QTest::addColumn<bool>("everyPair");
    QTest::addColumn<bool>("tiesToAttacker");
    QTest::addColumn<bool>("balanced");
    // Turns on the calculator's third defender die before the view opens.
    QTest::addColumn<bool>("thirdDefenderDie");
    QTest::addColumn<QString>("attackers");
    QTest::addColumn<QString>("defenders");
    QTest::addColumn<QString>("stopAt");
    // The exact refusal expected, or empty when a figure must appear.
    QTest::addColumn<QString>("refused"); // part of the message, or empty for an answer
    QTest::newRow("every pair compared on a fortified territory")
        << true << false << false << true << "31"
        << "15"
        << "1" << QString();
    QTest::newRow("ties to the attacker") << false << true << false << false << "10"
                                          << "10"
                                          << "1" << QString();
    QTest::newRow("balanced") << false << false << true << false << "10"
                              << "10"
                              << "1" << QString();
    QTest::newRow("all three on a chain") << true << true << true << true << "20"
                                          << "4, 3"
                                          << "1" << QString();
    QTest::newRow("balanced stopping at 3")
        << false << false << true << false << "10"
        << "10"
        << "3"
        << "A balanced battle attacks to the last troop, so it cannot stop at 3.";
}

// Each switch goes into the question: the view shows the engine's figure under the rules it
// chooses, and a balanced battle that stops above 1 is refused in the message line with
// everything typed kept.
void BattleViewTest::rulesOfOnlinePlay() {
    QFETCH(bool, everyPair);
    QFETCH(bool, tiesToAttacker);
    QFETCH(bool, balanced);
    QFETCH(bool, thirdDefenderDie);
    QFETCH(QString, attackers);
    QFETCH(QString, defenders);
    QFETCH(QString, stopAt);
    QFETCH(QString, refused);
    if (thirdDefenderDie) {
        findControl<QCheckBox>(window_->calculator(), QStringLiteral("chkDefUse3"))
            .setChecked(true);
    }
    openBattleView();
    // Waits for the opening figure, so the switches are set afterwards.
    QTRY_VERIFY(!chance().isEmpty());
    const QList<std::pair<const char*, bool>> switches{
        {"everyPairBox", everyPair}, {"tiesBox", tiesToAttacker}, {"balancedBox", balanced}};
    for (const auto& [name, on] : switches) {
        auto& box = findControl<QCheckBox>(view(), QString::fromLatin1(name));
        // Clicks a switch only when it differs, so each ends as the row asks whatever the view
        // opened with.
        if (box.isChecked() != on) {
            QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(8, box.height() / 2));
        }
        QCOMPARE(box.isChecked(), on);
    }
    type("attackersBox", attackers);
    type("defendersBox", defenders);
    type("stopAtBox", stopAt);
    QTest::keyClick(&box("stopAtBox"), Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(!view().isWorking(), 60000);
    // The rules the switches must produce; a balanced battle uses BalanceRule's defaults.
    quarn::BattleRules rules;
    rules.everyPair = everyPair;
    rules.ties = tiesToAttacker ? quarn::TieRule::Attacker : quarn::TieRule::Defender;
    if (balanced) {
        rules.balance = quarn::BalanceRule{};
    }
    QCOMPARE(view().rules(), rules);
    // A refusal shows its exact sentence and no figure, and keeps the stop value as typed.
    if (!refused.isEmpty()) {
        QTRY_COMPARE(message(), refused);
        QCOMPARE(chance(), QStringLiteral("\u2013"));
        QCOMPARE(box("stopAtBox").text(), stopAt);
        return;
    }
    // Read with the library's own parser, so "4, 3" becomes the same chain as in the view.
    const quarn::BattleRequest request = quarn::readBattleRequest(
        {attackers.toStdString(), defenders.toStdString(), stopAt.toStdString()});
    const QString expected = engineChance(window_->calculator(), request.attackers,
                                          request.defenders, request.stopAt, rules);
    QTRY_COMPARE(chance(), expected);
    // The figure must differ from the one without the row's rules, so each row proves its switches
    // change the answer.
    QVERIFY(expected != engineChance(window_->calculator(), request.attackers, request.defenders,
                                     request.stopAt));
    QCOMPARE(message(), QString());
}

// The switches are part of the setup: saved in the settings file, opened again, and reset.
void BattleViewTest::rulesTravelWithTheSettings() {
    openBattleView();
    quarn::BattleRules rules;
    rules.everyPair = true;
    rules.ties = quarn::TieRule::Attacker;
    rules.balance = quarn::BalanceRule{0.1, 2.0, 0.0, 1.0};
    // Set on the view directly, with every switch away from its default.
    view().setRules(rules);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("rules.json"));
    // Saved to a file in a temporary folder, which is removed after the test.
    QVERIFY(window_->saveSettings(path));
    window_->resetToDefaults();
    // Resetting the window brings the rules back to their defaults.
    QCOMPARE(view().rules(), quarn::BattleRules{});
    QVERIFY(window_->openSettings(path));
    // Opening the saved file restores every part of the rules.
    QCOMPARE(view().rules(), rules);
    // A preset's rules reach the switches; balanced stays as it was.
    window_->findChild<QAction*>(QStringLiteral("preset-standard"))->trigger();
    QVERIFY(!findControl<QCheckBox>(view(), QStringLiteral("everyPairBox")).isChecked());
    QVERIFY(!findControl<QCheckBox>(view(), QStringLiteral("tiesBox")).isChecked());
    QVERIFY(findControl<QCheckBox>(view(), QStringLiteral("balancedBox")).isChecked());
    window_->findChild<QAction*>(QStringLiteral("preset-fortified"))->trigger();
    // The fortified preset turns every pair back on.
    QVERIFY(findControl<QCheckBox>(view(), QStringLiteral("everyPairBox")).isChecked());
}

// Creates the application object and runs every private slot of the class.
QTEST_MAIN(BattleViewTest)
#include "battle_view_test.moc"

// The odds table inside the main window: the grid it shows for what is typed and for the
// calculator's dice (presets included), its colours and its 50 % line, bad input in its message
// line, and big grids on the worker thread with Cancel.

#include <quarn/battle.h>
#include <quarn/battle_texts.h>
#include <quarn/calculator_window.h>
#include <quarn/main_window.h>
#include <quarn/odds_table_view.h>
#include <quarn/test/window_probe.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

#include <memory>
#include <utility>

namespace {

using quarn::test::findControl;
using quarn::test::visibleProgressDialog;

} // namespace

// Each test function gets a fresh main window with its odds table showing, because QtTest calls
// init before every test function and cleanup after it; the private helpers find the table's
// controls by object name inside that window.
class OddsTableViewTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    // Each slot ending in _data adds named rows of columns, and QtTest runs the test of the same
    // name once per row, where QFETCH reads that row's values.
    void typedTables_data();
    void typedTables();
    void followsTheCalculatorsDice_data();
    void followsTheCalculatorsDice();
    void followsTheRuleSwitches_data();
    void followsTheRuleSwitches();
    void colours_data();
    void colours();
    void fiftyPercentLineIsDrawn();
    void badInput_data();
    void badInput();
    void bigGridOnTheWorker_data();
    void bigGridOnTheWorker();
    void copyCopiesTheTable();
    void screenshot();

  private:
    // Valid only between init and cleanup, since cleanup destroys the window that owns the view.
    quarn::OddsTableView& view() const { return window_->tableView(); }
    QTableView& heatMap() const {
        return findControl<QTableView>(view(), QStringLiteral("heatMap"));
    }
    // An empty text means the view has nothing to complain about; several tests compare it with an
    // empty QString.
    QString message() const {
        return findControl<QLabel>(view(), QStringLiteral("tableMessageLine")).text();
    }
    // Selecting all before typing makes the keys replace what the box held instead of adding to
    // it, so earlier input or the opening table's text never mixes in.
    void type(const char* name, const QString& text) const;
    void compareWithTheLibrary(const QString& attackers, const QString& defenders, int stopAt,
                               const quarn::BattleRules& rules = {}) const;

    // Owns the window; reset in cleanup so each test starts from the window's own defaults.
    std::unique_ptr<quarn::MainWindow> window_;
};

// The window is made active and waited for before Ctrl+3 is sent to the focused widget, because
// the shortcut that shows the table view only reaches an active window.
void OddsTableViewTest::init() {
    window_ = std::make_unique<quarn::MainWindow>();
    window_->show();
    QApplication::setActiveWindow(window_.get());
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_3, Qt::ControlModifier);
    QVERIFY(view().isVisible());
}

void OddsTableViewTest::cleanup() {
    window_.reset();
}

void OddsTableViewTest::type(const char* name, const QString& text) const {
    auto& box = findControl<QLineEdit>(view(), QString::fromLatin1(name));
    box.setFocus();
    box.selectAll();
    QTest::keyClicks(&box, text);
}

// The grid on show must be the library's table of the same armies on the calculator's dice,
// cell for cell, with the library's wording of each chance.
void OddsTableViewTest::compareWithTheLibrary(const QString& attackers, const QString& defenders,
                                              int stopAt, const quarn::BattleRules& rules) const {
    // The dice come from the calculator window's current content, so a preset triggered earlier in
    // a test is part of the expected table too.
    const quarn::BattleDice dice(quarn::gatherWindowContent(window_->calculator()), rules);
    // The library parses the same strings the boxes received, with the stop turned back into text,
    // so the view and the library read identical requests.
    const quarn::OddsTable expected = quarn::computeOddsTable(
        dice, quarn::readOddsTableRequest(attackers.toStdString(), defenders.toStdString(),
                                          std::to_string(stopAt)));
    const QAbstractItemModel& model = *heatMap().model();
    // Rows are attackers and columns defenders, and each header holds the army size as a number.
    QCOMPARE(model.rowCount(), static_cast<int>(expected.attackers.size()));
    QCOMPARE(model.columnCount(), static_cast<int>(expected.defenders.size()));
    for (int row = 0; row < model.rowCount(); ++row) {
        QCOMPARE(model.headerData(row, Qt::Vertical).toInt(),
                 expected.attackers[static_cast<std::size_t>(row)]);
        for (int column = 0; column < model.columnCount(); ++column) {
            const double chance = expected.winProbability[static_cast<std::size_t>(row)]
                                                         [static_cast<std::size_t>(column)];
            const QModelIndex cell = model.index(row, column);
            // The raw chance is compared exactly, so the view must keep the library's double
            // unrounded in this role.
            QCOMPARE(cell.data(quarn::chanceRole).toDouble(), chance);
            const double hold = expected.holdProbability[static_cast<std::size_t>(row)]
                                                        [static_cast<std::size_t>(column)];
            // The shown text depends on both the win and the hold chance of the cell.
            QCOMPARE(cell.data(Qt::DisplayRole).toString(), quarn::formatChance(chance, hold));
            QCOMPARE(cell.data(Qt::BackgroundRole).value<QColor>(), quarn::chanceColour(chance));
        }
    }
    for (int column = 0; column < model.columnCount(); ++column) {
        QCOMPARE(model.headerData(column, Qt::Horizontal).toInt(),
                 expected.defenders[static_cast<std::size_t>(column)]);
    }
}

void OddsTableViewTest::typedTables_data() {
    QTest::addColumn<QString>("attackers");
    QTest::addColumn<QString>("defenders");
    QTest::addColumn<QString>("stopAt");
    // An empty row means nothing is typed and the opening table the view shows by itself is
    // checked.
    QTest::newRow("the opening table") << QString() << QString() << QString();
    QTest::newRow("lists in any order") << "12, 3, 40"
                                        << "7, 1"
                                        << "1";
    QTest::newRow("ranges and stop at 3") << "1..15"
                                          << "2..9, 20"
                                          << "3";
    // Two hundred by two hundred is the largest grid the boxes accept; one more attacker is
    // refused with "at most 200" in badInput.
    QTest::newRow("two hundred by two hundred") << "1..200"
                                                << "1..200"
                                                << "1";
}

void OddsTableViewTest::typedTables() {
    QFETCH(QString, attackers);
    QFETCH(QString, defenders);
    QFETCH(QString, stopAt);
    // For the opening table the expected request uses the library's own opening lists and a stop
    // of one troop.
    if (!attackers.isEmpty()) {
        type("tableAttackersBox", attackers);
        type("tableDefendersBox", defenders);
        type("tableStopAtBox", stopAt);
    } else {
        attackers = QString::fromLatin1(quarn::openingTableAttackers);
        defenders = QString::fromLatin1(quarn::openingTableDefenders);
        stopAt = QStringLiteral("1");
    }
    QTest::qWait(2 * 250); // past the pause after the last key
    // Polls until the table has been computed, since it appears only after the pause and the
    // calculation.
    QTRY_VERIFY(view().table() != nullptr);
    QCOMPARE(message(), QString());
    compareWithTheLibrary(attackers, defenders, stopAt.toInt());
}

void OddsTableViewTest::followsTheCalculatorsDice_data() {
    QTest::addColumn<QString>("preset");
    QTest::newRow("eight-sided dice for the attacker") << "attacker-d8";
    QTest::newRow("one troop per roll") << "one-troop";
    QTest::newRow("+1 to the defender's highest") << "defender-plus-one";
}

void OddsTableViewTest::followsTheCalculatorsDice() {
    QFETCH(QString, preset);
    QTRY_VERIFY(view().table() != nullptr);
    // Row 9, column 9 of the opening table is recorded, so that table needs at least ten attackers
    // and ten defenders; the test needs the preset to change this cell's chance.
    const double before = view().table()->winProbability[9][9];
    auto* action = window_->findChild<QAction*>(QStringLiteral("preset-") + preset);
    QVERIFY(action != nullptr);
    action->trigger();
    // Waiting for the cell to change shows the table was recomputed for the new dice; a preset
    // that left this chance unchanged would make the wait time out.
    QTRY_VERIFY(view().table() != nullptr && view().table()->winProbability[9][9] != before);
    compareWithTheLibrary(QString::fromLatin1(quarn::openingTableAttackers),
                          QString::fromLatin1(quarn::openingTableDefenders), 1);
}

// The switches of the rules of whole battles, as the battle view has them: the table is the
// library's under the rules they set (four dice against three, where every pair compared means
// three pairs), and a balanced table refuses a stop above one troop in its message line.
void OddsTableViewTest::followsTheRuleSwitches_data() {
    QTest::addColumn<bool>("everyPair");
    QTest::addColumn<bool>("ties");
    QTest::addColumn<bool>("balanced");
    QTest::newRow("every pair compared") << true << false << false;
    QTest::newRow("ties to the attacker") << false << true << false;
    QTest::newRow("balanced") << false << false << true;
    QTest::newRow("all three") << true << true << true;
}

void OddsTableViewTest::followsTheRuleSwitches() {
    QFETCH(bool, everyPair);
    QFETCH(bool, ties);
    QFETCH(bool, balanced);
    // The extra-die preset is applied first so that every-pair comparison has more than one pair
    // to compare and changes the table.
    auto* action = window_->findChild<QAction*>(QStringLiteral("preset-extra-die"));
    QVERIFY(action != nullptr);
    action->trigger();
    type("tableAttackersBox", QStringLiteral("1..12"));
    type("tableDefendersBox", QStringLiteral("1..12"));
    // Waiting for twelve attackers makes sure the typed table, not the opening one, is recorded
    // next.
    QTRY_VERIFY(view().table() != nullptr && view().table()->attackers.size() == 12);
    const double before = view().table()->winProbability[9][9];
    // A click toggles a box, so only the wanted switches are clicked; the expected rules built
    // below take each box as starting off.
    const std::pair<const char*, bool> switches[] = {
        {"tableEveryPairBox", everyPair}, {"tableTiesBox", ties}, {"tableBalancedBox", balanced}};
    for (const auto& [name, on] : switches) {
        if (on) {
            findControl<QCheckBox>(view(), QString::fromLatin1(name)).click();
        }
    }
    // Default rules stand for all switches off: ties to the defender, no balance.
    quarn::BattleRules rules;
    rules.everyPair = everyPair;
    rules.ties = ties ? quarn::TieRule::Attacker : quarn::TieRule::Defender;
    if (balanced) {
        rules.balance = quarn::BalanceRule{};
    }
    QCOMPARE(view().rules(), rules);
    QTRY_VERIFY(view().table() != nullptr && view().table()->winProbability[9][9] != before);
    compareWithTheLibrary(QStringLiteral("1..12"), QStringLiteral("1..12"), 1, rules);
    // A balanced table refuses a stop of two, and the table is cleared rather than left showing
    // the old grid.
    if (balanced) {
        type("tableStopAtBox", QStringLiteral("2"));
        QTRY_VERIFY2(message().contains(QStringLiteral("cannot stop at 2")), qPrintable(message()));
        QVERIFY(view().table() == nullptr);
    }
}

void OddsTableViewTest::colours_data() {
    QTest::addColumn<double>("chance");
    QTest::addColumn<QColor>("colour");
    // The colour runs from red at 0 through white at 0.5 to blue at 1; at 0.25 each channel is
    // halfway from red to white, e.g. red (215+255)/2 = 235, green (48+255)/2 = 151.5 shown as
    // 152, blue (39+255)/2 = 147.
    QTest::newRow("certain hold is red") << 0.0 << QColor(215, 48, 39);
    QTest::newRow("even is white") << 0.5 << QColor(255, 255, 255);
    QTest::newRow("certain conquest is blue") << 1.0 << QColor(33, 102, 172);
    QTest::newRow("a quarter is halfway to red") << 0.25 << QColor(235, 152, 147);
    // Halfway from white to blue: (255+33)/2 = 144, (255+102)/2 = 178.5 shown as 179, (255+172)/2
    // = 213.5 shown as 214.
    QTest::newRow("three quarters is halfway to blue") << 0.75 << QColor(144, 179, 214);
    // NaN takes the colour of 0 and chances above 1 take the colour of 1.
    QTest::newRow("NaN is red, not a crash") << std::nan("") << QColor(215, 48, 39);
    QTest::newRow("above 1 is blue") << 1.5 << QColor(33, 102, 172);
}

void OddsTableViewTest::colours() {
    QFETCH(double, chance);
    QFETCH(QColor, colour);
    QCOMPARE(quarn::chanceColour(chance), colour);
}

void OddsTableViewTest::fiftyPercentLineIsDrawn() {
    // 10 attackers conquer 5 defenders more often than not and 15 less often: the line runs
    // between the two cells of the row, and not between 5 and 6 defenders.
    type("tableAttackersBox", QStringLiteral("10"));
    type("tableDefendersBox", QStringLiteral("5, 6, 15"));
    QTRY_VERIFY(view().table() != nullptr && view().table()->defenders.size() == 3);
    const auto& chances = view().table()->winProbability[0];
    // The chances are checked first so that a failure of the pixel checks below points at the
    // drawing and not at the numbers.
    QVERIFY(chances[0] >= 0.5 && chances[1] >= 0.5 && chances[2] < 0.5);
    const QImage image = heatMap().viewport()->grab().toImage();
    // Samples the pixel one in from a cell's right edge at mid height in the single row, where a
    // line between that cell and the next would be drawn.
    const auto edge = [&](int column) {
        const QRect cell = heatMap().visualRect(heatMap().model()->index(0, column));
        return image.pixelColor(cell.right() - 1, cell.center().y());
    };
    // A dark pixel (lightness under 60) must mark the line after column 1, between 6 and 15
    // defenders, and a light one the edge between 5 and 6.
    QVERIFY2(edge(1).lightness() < 60, qPrintable(edge(1).name()));
    QVERIFY2(edge(0).lightness() > 60, qPrintable(edge(0).name()));
}

// Each row names the box to type into, the text, and a piece of the message the view must show.
void OddsTableViewTest::badInput_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("says");
    QTest::newRow("too many attackers") << "tableAttackersBox"
                                        << "1..201"
                                        << "at most 200";
    QTest::newRow("backwards defenders") << "tableDefendersBox"
                                         << "9..2"
                                         << "runs backwards";
    QTest::newRow("army above the limit") << "tableDefendersBox"
                                          << "10001"
                                          << "10000";
    QTest::newRow("stop at zero") << "tableStopAtBox"
                                  << "0"
                                  << "troops to stop at";
    QTest::newRow("letters") << "tableAttackersBox"
                             << "ten"
                             << "must be whole numbers or ranges";
}

void OddsTableViewTest::badInput() {
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(QString, says);
    // The opening table is awaited first so the test sees bad input clear a table that was there.
    QTRY_VERIFY(view().table() != nullptr);
    type(box.toLatin1().constData(), text);
    QTRY_VERIFY2(message().contains(says), qPrintable(message()));
    // Bad input clears the table and the grid, but the typed text stays in its box for correcting.
    QVERIFY(view().table() == nullptr);
    QCOMPARE(heatMap().model()->rowCount(), 0);
    QCOMPARE(findControl<QLineEdit>(view(), box).text(), text);
}

void OddsTableViewTest::bigGridOnTheWorker_data() {
    QTest::addColumn<bool>("cancel");
    QTest::newRow("finished") << false;
    QTest::newRow("cancelled") << true;
}

void OddsTableViewTest::bigGridOnTheWorker() {
    QFETCH(bool, cancel);
    // Two hundred values on each side is within the count limit, but armies this near the size
    // limit make the view wait for Calculate instead of working out the grid by itself.
    type("tableAttackersBox", QStringLiteral("9801..10000"));
    type("tableDefendersBox", QStringLiteral("9801..10000"));
    QTRY_VERIFY(message().contains(QStringLiteral("press Calculate")));
    QVERIFY(view().table() == nullptr);
    QTest::mouseClick(&findControl<QPushButton>(view(), QStringLiteral("tableCalculateButton")),
                      Qt::LeftButton);
    // The view is already working when the click returns, and its progress dialog is modal to the
    // window only.
    QVERIFY(view().isWorking());
    QProgressDialog* dialog = visibleProgressDialog(*window_);
    QVERIFY(dialog != nullptr);
    QCOMPARE(dialog->windowModality(), Qt::WindowModal);
    if (cancel) {
        // The dialog's push button is taken as its Cancel button.
        QTest::mouseClick(dialog->findChild<QPushButton*>(), Qt::LeftButton);
    }
    // A finished run may take long, hence the two-minute limit; a cancelled one ends much sooner.
    QTRY_VERIFY_WITH_TIMEOUT(!view().isWorking(), 120000);
    QTRY_VERIFY(visibleProgressDialog(*window_) == nullptr);
    if (cancel) {
        QVERIFY(message().contains(QStringLiteral("Cancelled")));
        QVERIFY(view().table() == nullptr);
        return;
    }
    QCOMPARE(message(), QString());
    QVERIFY(view().table() != nullptr);
    QCOMPARE(heatMap().model()->rowCount(), 200);
    // Default rules, matching the window whose switches were never touched.
    const quarn::BattleDice dice(quarn::gatherWindowContent(window_->calculator()));
    // Two cells of the corners against their own battles.
    QVERIFY(qAbs(view().table()->winProbability[0][199] -
                 quarn::fightBattle(dice, {9801, {10000}, 1}).winProbability) < 1e-12);
    QVERIFY(qAbs(view().table()->winProbability[199][0] -
                 quarn::fightBattle(dice, {10000, {9801}, 1}).winProbability) < 1e-12);
}

void OddsTableViewTest::copyCopiesTheTable() {
    type("tableAttackersBox", QStringLiteral("3, 60"));
    type("tableDefendersBox", QStringLiteral("1..3"));
    QTest::qWait(2 * 250);
    QTRY_VERIFY(view().table() != nullptr && view().table()->attackers.size() == 2);
    // Clearing the clipboard first keeps old text from passing the check.
    QGuiApplication::clipboard()->clear();
    window_->findChild<QAction*>(QStringLiteral("copyAction"))->trigger();
    const QString copied = QGuiApplication::clipboard()->text();
    QCOMPARE(copied, QString::fromStdString(
                         quarn::writeOddsTableText(*view().table(), quarn::ChanceStyle::Window)));
    // 60 attackers against at most 3 defenders is near certain, and the window's chance style
    // writes such values as "> 99.99 %".
    QVERIFY2(copied.contains(QStringLiteral("> 99.99 %")), qPrintable(copied));
    QVERIFY2(!copied.contains(QStringLiteral("There are")), qPrintable(copied)); // not the report
}

// Not a check: with QUARN_TABLE_SCREENSHOT set to a file name, saves the window with the table
// of 1..12 attackers against 1..12 defenders, the picture of the README.
void OddsTableViewTest::screenshot() {
    const QString file = qEnvironmentVariable("QUARN_TABLE_SCREENSHOT");
    if (file.isEmpty()) {
        QSKIP("QUARN_TABLE_SCREENSHOT is not set");
    }
    type("tableAttackersBox", QStringLiteral("1..12"));
    type("tableDefendersBox", QStringLiteral("1..12"));
    QTest::qWait(2 * 250);
    QTRY_VERIFY(view().table() != nullptr);
    // No cell is selected or current, so none is highlighted in the picture.
    heatMap().clearSelection();
    heatMap().setCurrentIndex({});
    QVERIFY(window_->grab().save(file));
}

// QTEST_MAIN makes the QApplication and runs every private slot; the moc include is needed because
// the Q_OBJECT class is declared in this source file.
QTEST_MAIN(OddsTableViewTest)
#include "odds_table_view_test.moc"

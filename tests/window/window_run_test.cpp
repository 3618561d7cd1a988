// A press of Run from the keyboard and the mouse: the focus order, the report read back from the
// results box, failed runs, keys that must start nothing, and odd texts in the boxes.

#include <quarn/calculator_window.h>
#include <quarn/test/window_probe.h>
#include <quarn/window_content_fields.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

#include <memory>
#include <optional>

// The failure a run is expected to end in, or none when it gives a report.
using ExpectedFailure = std::optional<quarn::FailureKind>;

// Lets QTest data columns carry a FailureKind and the optional expected failure; QFETCH of those
// columns needs both declarations.
Q_DECLARE_METATYPE(quarn::FailureKind)
Q_DECLARE_METATYPE(ExpectedFailure)

namespace {

using quarn::test::findControl;
using quarn::test::inputsOf;
using quarn::test::resultsOf;

// Runs the engine straight on content and returns the report text, or an empty QString when the
// result holds no ResultField, as on a failure. The tests compare the window's results box against
// this.
QString fieldOf(const quarn::WindowContent& content) {
    const auto result = quarn::RunCommand(content);
    const auto* field = std::get_if<quarn::ResultField>(&result);
    return field != nullptr ? QString::fromStdString(field->text()) : QString();
}

// The first line of the report for the default content, including its trailing blank and CRLF; run
// and failedRun check that the results box starts with it.
const QString defaultsFirstLine = QStringLiteral("There are 7,776 possible rolls. \r\n");

} // namespace

// Each slot gets a fresh window from init and loses it in cleanup, so no slot sees another slot's
// edits. failures_ collects the kinds passed to the failure reporter.
class WindowRunTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void opensWithRunFocused();
    void focusWalk_data();
    void focusWalk();
    void run_data();
    void run();
    void failedRun_data();
    void failedRun();
    void failureShowsAMessageBox();
    void typedResultsAreReplacedByTheNextRun();
    void keysInBoxesStartNoRun_data();
    void keysInBoxesStartNoRun();
    void clearingAUseBoxChangesNothingElse();
    void oddTexts_data();
    void oddTexts();
    void gatherReadsEveryControlIntoItsField();
    void freshWindowHoldsTheDefaultContent();

  private:
    // Looks the button up by object name on every call, so it always finds the button of the
    // window that window_ holds at that moment.
    QPushButton& runButton() const {
        return findControl<QPushButton>(*window_, QStringLiteral("cmdRun"));
    }
    QLineEdit& box(const QString& name) const { return findControl<QLineEdit>(*window_, name); }
    // Polls isRunning for up to 120 seconds. A short run has already finished inside the press, so
    // this returns at once unless the run went to the worker thread.
    void waitForTheRun() const { QTRY_VERIFY_WITH_TIMEOUT(!window_->isRunning(), 120000); }

    std::unique_ptr<quarn::CalculatorWindow> window_;
    QList<quarn::FailureKind> failures_;
};

void WindowRunTest::init() {
    failures_.clear();
    window_ = std::make_unique<quarn::CalculatorWindow>();
    // The reporter stands in for the window's own message box, which would block the press until
    // closed. It only records the kind, so tests can compare failures_ afterwards.
    window_->setFailureReporter(
        [this](QWidget&, quarn::RunFailure failure) { failures_.append(failure.kind); });
    window_->show();
    // Making the window active and waiting for that lets the focus and key tests rely on
    // QApplication::focusWidget being inside this window.
    QApplication::setActiveWindow(window_.get());
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
}

void WindowRunTest::cleanup() {
    // Destroys the window before the next init makes a new one.
    window_.reset();
}

void WindowRunTest::opensWithRunFocused() {
    // A freshly shown window puts the focus on Run.
    QCOMPARE(QApplication::focusWidget(), &runButton());
}

void WindowRunTest::focusWalk_data() {
    QTest::addColumn<bool>("forwards");
    QTest::addColumn<bool>("oneTroop");
    QTest::newRow("Tab, 2 Troops selected") << true << false;
    QTest::newRow("Shift+Tab, 2 Troops selected") << false << false;
    QTest::newRow("Tab, 1 Troop selected") << true << true;
    QTest::newRow("Shift+Tab, 1 Troop selected") << false << true;
}

void WindowRunTest::focusWalk() {
    QFETCH(bool, forwards);
    QFETCH(bool, oneTroop);
    // Only the checked radio button of the Troops pair is a stop in the tab chain, so the last
    // stop before Run depends on this choice.
    if (oneTroop) {
        findControl<QRadioButton>(*window_, QStringLiteral("optOne")).setChecked(true);
    }
    // The stops after Run. The third and fourth dice on the first side, and the third die on the
    // other side, have no Add box; the results box and then the checked option come last.
    QStringList expected{"chkAttUse1",  "txtAttLow1",  "txtAttHigh1",
                         "txtAttAdd1",  "chkAttUse2",  "txtAttLow2",
                         "txtAttHigh2", "txtAttAdd2",  "chkAttUse3",
                         "txtAttLow3",  "txtAttHigh3", "chkAttUse4",
                         "txtAttLow4",  "txtAttHigh4", "chkDefUse1",
                         "txtDefLow1",  "txtDefHigh1", "txtDefAdd1",
                         "chkDefUse2",  "txtDefLow2",  "txtDefHigh2",
                         "txtDefAdd2",  "chkDefUse3",  "txtDefLow3",
                         "txtDefHigh3", "txtResults",  oneTroop ? "optOne" : "optTwo"};
    // Shift+Tab walks the same chain backwards, so reversing gives the order going back from Run.
    // cmdRun is then appended either way, as the stop after one full circle.
    if (!forwards) {
        std::reverse(expected.begin(), expected.end());
    }
    expected.append(QStringLiteral("cmdRun")); // and round again

    QCOMPARE(QApplication::focusWidget(), &runButton());
    QStringList visited;
    // Each pass presses Tab, or Shift+Tab, on whatever widget holds the focus and records where
    // the focus lands. The 27 stops plus Run make 28 presses.
    for (qsizetype i = 0; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab,
                        forwards ? Qt::NoModifier : Qt::ShiftModifier);
        visited.append(QApplication::focusWidget()->objectName());
    }
    QCOMPARE(visited, expected);
    // Tab in the results box moved the focus on and typed nothing.
    QVERIFY(!resultsOf(*window_).contains(QLatin1Char('\t')));
}

void WindowRunTest::run_data() {
    QTest::addColumn<bool>("oneTroop");
    QTest::addColumn<bool>("bySpace");
    // blanks is the count of trailing spaces after the last line; together with the text they fill
    // the fixed 400-character field checked in run.
    QTest::addColumn<QString>("lastLine");
    QTest::addColumn<int>("blanks");
    QTest::newRow("defaults, clicked")
        << false << false
        << "If there are 100 defenders, there will be 93 rolls and the attackers will lose 85 "
           "troops."
        << 150;
    QTest::newRow("defaults, Space on Run")
        << false << true
        << "If there are 100 defenders, there will be 93 rolls and the attackers will lose 85 "
           "troops."
        << 150;
    QTest::newRow("1 Troop")
        << true << false
        << "If there are 100 defenders, there will be 212 rolls and the attackers will lose 112 "
           "troops."
        << 193;
}

void WindowRunTest::run() {
    QFETCH(bool, oneTroop);
    QFETCH(bool, bySpace);
    QFETCH(QString, lastLine);
    QFETCH(int, blanks);

    // The expected content starts from the defaults and mirrors the option change, so fieldOf
    // computes the same report the window should show.
    quarn::WindowContent content = quarn::defaultWindowContent();
    if (oneTroop) {
        QTest::mouseClick(&findControl<QRadioButton>(*window_, QStringLiteral("optOne")),
                          Qt::LeftButton);
        content.optTwo = false;
    }
    const auto inputs = inputsOf(*window_);
    if (bySpace) {
        // Space presses only the button that has focus, so the focus is put on Run first.
        runButton().setFocus();
        QTest::keyClick(&runButton(), Qt::Key_Space);
    } else {
        QTest::mouseClick(&runButton(), Qt::LeftButton);
    }
    // A short run is done by the time the press returns, with no dialog.
    QVERIFY(!window_->isRunning());
    QVERIFY(window_->findChild<QProgressDialog*>() == nullptr);

    const QString results = resultsOf(*window_);
    // The report is always a fixed 400-character field, padded with blanks.
    QCOMPARE(results.size(), 400);
    QCOMPARE(results, fieldOf(content));
    QVERIFY(results.startsWith(defaultsFirstLine));
    QVERIFY(results.endsWith(lastLine + QString(blanks, QLatin1Char(' '))));
    QVERIFY(failures_.isEmpty());
    QCOMPARE(inputsOf(*window_), inputs);

    // A second press with nothing changed must produce an identical field.
    QTest::mouseClick(&runButton(), Qt::LeftButton); // the same press, the same field
    QCOMPARE(resultsOf(*window_), results);
}

void WindowRunTest::failedRun_data() {
    // Each edit is a "box=text" pair. failedRun splits it at the first '=', so the text after it
    // may itself contain '='.
    QTest::addColumn<QStringList>("edits"); // box=text
    QTest::addColumn<quarn::FailureKind>("kind");
    QTest::newRow("defender High 40000")
        << QStringList{"txtDefHigh1=40000"} << quarn::FailureKind::Overflow;
    // Low 7 lies above that box's High, which the run reports as an Overflow.
    QTest::newRow("attacker Low above High")
        << QStringList{"txtAttLow2=7"} << quarn::FailureKind::Overflow;
    QTest::newRow("attacker that never wins")
        << QStringList{"txtDefAdd1=100", "txtDefAdd2=100"} << quarn::FailureKind::DivisionByZero;
}

void WindowRunTest::failedRun() {
    QFETCH(QStringList, edits);
    QFETCH(quarn::FailureKind, kind);

    // The default texts are kept, keyed by control name, so the edited boxes can be restored
    // afterwards.
    const auto defaults = inputsOf(*window_);
    for (const QString& edit : edits) {
        box(edit.section(QLatin1Char('='), 0, 0)).setText(edit.section(QLatin1Char('='), 1));
    }
    auto& results = findControl<QPlainTextEdit>(*window_, QStringLiteral("txtResults"));
    // Custom text in the results box shows that a failed run leaves the box untouched, not
    // cleared.
    results.setPlainText(QStringLiteral("my notes\nsecond line "));
    const auto inputs = inputsOf(*window_);

    QTest::mouseClick(&runButton(), Qt::LeftButton);
    // The reporter must be called exactly once, with the expected kind.
    QCOMPARE(failures_, QList<quarn::FailureKind>{kind});
    QCOMPARE(results.toPlainText(), QStringLiteral("my notes\nsecond line "));
    QCOMPARE(inputsOf(*window_), inputs);
    QVERIFY(window_->isVisible());

    // After each edited box is set back to its default, a run must again give the default report,
    // showing the failure left no state behind.
    for (const QString& edit : edits) { // the window is still usable
        const QString name = edit.section(QLatin1Char('='), 0, 0);
        box(name).setText(defaults.value(name));
    }
    QTest::mouseClick(&runButton(), Qt::LeftButton);
    QVERIFY(resultsOf(*window_).startsWith(defaultsFirstLine));
}

void WindowRunTest::failureShowsAMessageBox() {
    // An empty reporter sends failures back to the window's own message box.
    window_->setFailureReporter({}); // back to the window's own message box
    box(QStringLiteral("txtDefHigh2")).setText(QStringLiteral("40000"));
    const QString before = resultsOf(*window_);

    QString title;
    QString text;
    QTimer closer;
    // The message box is modal and the click returns only once it is closed. This timer fires
    // inside that nested event loop, records the box's title and text, and accepts it. If no modal
    // QMessageBox is up yet, it waits for the next tick.
    connect(&closer, &QTimer::timeout, this, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            title = box->windowTitle();
            text = box->text();
            box->accept();
        }
    });
    closer.start(20);
    QTest::mouseClick(&runButton(), Qt::LeftButton); // returns once the box is closed
    closer.stop();

    QCOMPARE(title, QStringLiteral("Quarn Odds"));
    // QVERIFY2 prints the box's actual text if the check fails.
    QVERIFY2(text.contains(QStringLiteral("Overflow")), qPrintable(text));
    QCOMPARE(resultsOf(*window_), before);
    QVERIFY(window_->isVisible());
}

void WindowRunTest::typedResultsAreReplacedByTheNextRun() {
    auto& results = findControl<QPlainTextEdit>(*window_, QStringLiteral("txtResults"));
    results.setFocus();
    // Selecting everything first makes the typed keys replace the existing text rather than add to
    // it.
    results.selectAll();
    QTest::keyClicks(&results, QStringLiteral("typed by hand"));
    QCOMPARE(results.toPlainText(), QStringLiteral("typed by hand"));

    box(QStringLiteral("txtDefHigh1")).setText(QStringLiteral("40000"));
    QTest::mouseClick(&runButton(), Qt::LeftButton);
    QCOMPARE(results.toPlainText(), QStringLiteral("typed by hand")); // kept after a failure

    box(QStringLiteral("txtDefHigh1")).setText(QStringLiteral("6"));
    QTest::mouseClick(&runButton(), Qt::LeftButton);
    // A successful run replaces the whole hand-typed text with the full report.
    QCOMPARE(resultsOf(*window_), fieldOf(quarn::defaultWindowContent())); // replaced whole
}

void WindowRunTest::keysInBoxesStartNoRun_data() {
    QTest::addColumn<QString>("boxName");
    // Keys are stored as int and turned back into Qt::Key when they are sent.
    QTest::addColumn<int>("key");
    QTest::newRow("Return in a Low box") << "txtAttLow1" << int(Qt::Key_Return);
    QTest::newRow("Enter in a High box") << "txtDefHigh2" << int(Qt::Key_Enter);
    QTest::newRow("Return in an Add box") << "txtAttAdd2" << int(Qt::Key_Return);
    QTest::newRow("Escape in an Add box") << "txtDefAdd1" << int(Qt::Key_Escape);
    QTest::newRow("Return on a Use box") << "chkAttUse1" << int(Qt::Key_Return);
    QTest::newRow("Escape on Run") << "cmdRun" << int(Qt::Key_Escape);
}

void WindowRunTest::keysInBoxesStartNoRun() {
    QFETCH(QString, boxName);
    QFETCH(int, key);
    const QString before = resultsOf(*window_);
    const auto inputs = inputsOf(*window_);
    auto& target = findControl<QWidget>(*window_, boxName);
    target.setFocus();
    // None of these keys may start a run, change an input, report a failure or close the window.
    QTest::keyClick(&target, Qt::Key(key));
    QCOMPARE(resultsOf(*window_), before);
    QCOMPARE(inputsOf(*window_), inputs);
    QVERIFY(failures_.isEmpty());
    QVERIFY(window_->isVisible());
}

void WindowRunTest::clearingAUseBoxChangesNothingElse() {
    auto& use = findControl<QCheckBox>(*window_, QStringLiteral("chkAttUse2"));
    auto inputs = inputsOf(*window_);
    QTest::mouseClick(&use, Qt::LeftButton);
    QVERIFY(!use.isChecked());
    // Clearing the box changes only its own entry, to "0". Its Low box stays enabled and editable,
    // and because no run starts, the results box keeps its opening prompt.
    inputs[QStringLiteral("chkAttUse2")] = QStringLiteral("0");
    QCOMPARE(inputsOf(*window_), inputs);
    QVERIFY(box(QStringLiteral("txtAttLow2")).isEnabled());
    QVERIFY(!box(QStringLiteral("txtAttLow2")).isReadOnly());
    QCOMPARE(resultsOf(*window_), QStringLiteral("Enter the values above and press Run."));
}

void WindowRunTest::oddTexts_data() {
    QTest::addColumn<QString>("boxName");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("pasted");
    QTest::addColumn<ExpectedFailure>("failure");
    // An empty optional means the run must give a report; overflows expects an Overflow failure
    // instead.
    const ExpectedFailure reports;
    const ExpectedFailure overflows = quarn::FailureKind::Overflow;
    QTest::newRow("100,000 digits in a Low box: the Low passes the High")
        << "txtAttLow1" << QString(100000, QLatin1Char('7')) << false << overflows;
    QTest::newRow("100,000 letters in an Add box: nothing added")
        << "txtAttAdd1" << QString(100000, QLatin1Char('x')) << false << reports;
    QTest::newRow("100,000 blanks before a High")
        << "txtDefHigh1" << QString(99999, QLatin1Char(' ')) + QLatin1Char('5') << false << reports;
    QTest::newRow("emoji before a Low: Low 0") << "txtDefLow1"
                                               << QString::fromUtf8("\xF0\x9F\x8E\xB2"
                                                                    "2")
                                               << false << reports;
    QTest::newRow("right-to-left digits: High 0, below the Low")
        << "txtAttHigh2" << QString::fromUtf8("\xD9\xA6 \xD8\xB3\xD8\xAA\xD8\xA9") << false
        << overflows;
    QTest::newRow("combining marks after a High")
        << "txtAttHigh1" << QString::fromUtf8("6\xCC\x81\xCC\x88") << false << reports;
    QTest::newRow("NUL inside a High")
        << "txtDefHigh2" << (QStringLiteral("6") + QChar(0) + QStringLiteral("9")) << false
        << reports;
    QTest::newRow("lone surrogate in an Add box")
        << "txtAttAdd2" << QString(QChar(0xD800)) << false << reports;
    QTest::newRow("several lines pasted into a High")
        << "txtAttHigh3" << QStringLiteral("3\n4\r\n5") << true << reports;
}

void WindowRunTest::oddTexts() {
    QFETCH(QString, boxName);
    QFETCH(QString, text);
    QFETCH(bool, pasted);
    QFETCH(ExpectedFailure, failure);

    const auto defaults = inputsOf(*window_);
    QLineEdit& target = box(boxName);
    if (pasted) {
        QApplication::clipboard()->setText(text);
        target.setFocus();
        target.selectAll();
        // For the pasted row, the check is only that the paste replaced the box's text. What a
        // single-line edit keeps of the line breaks is left to Qt.
        target.paste();
        QVERIFY(target.text() != QStringLiteral("6"));
    } else {
        target.setText(text);
        // setText must keep the odd text exactly, so the window's gathering code really receives
        // it.
        QCOMPARE(target.text(), text);
    }
    const auto inputs = inputsOf(*window_);
    const QString before = resultsOf(*window_);

    QTest::mouseClick(&runButton(), Qt::LeftButton);
    // Waits in case the run went to the worker thread rather than finishing inside the press.
    waitForTheRun();

    const QString after = resultsOf(*window_);
    if (failure) {
        QCOMPARE(failures_, QList<quarn::FailureKind>{*failure});
        QCOMPARE(after, before);
    } else {
        QVERIFY(failures_.isEmpty());
        QCOMPARE(after.size(), 400);
        // Compared with the engine run on whatever the window gathers from the odd text now, so
        // the box must show the engine's report for that reading.
        QCOMPARE(after, fieldOf(quarn::gatherWindowContent(*window_)));
    }
    QCOMPARE(inputsOf(*window_), inputs);

    // With the default text restored, a further run must give the default report, showing the odd
    // text left nothing behind.
    target.setText(defaults.value(boxName));
    QTest::mouseClick(&runButton(), Qt::LeftButton);
    QCOMPARE(resultsOf(*window_), fieldOf(quarn::defaultWindowContent()));
}

void WindowRunTest::gatherReadsEveryControlIntoItsField() {
    // Every box holds its own name, the Use boxes alternate clear and checked, 1 Troop.
    bool checked = false;
    for (const quarn::WindowContentField& field : quarn::windowContentFields) {
        const QString name = QString::fromLatin1(field.controlName);
        switch (field.kind) {
        case quarn::FieldKind::CheckState:
            // checked flips before it is used, so the first CheckState field is checked, the
            // second clear, and so on in turn.
            findControl<QCheckBox>(*window_, name).setChecked(checked = !checked);
            break;
        case quarn::FieldKind::Text:
            box(name).setText(name);
            break;
        case quarn::FieldKind::Option:
            // Every Option field selects optOne, that is, 1 Troop.
            findControl<QRadioButton>(*window_, QStringLiteral("optOne")).setChecked(true);
            break;
        }
    }
    const quarn::WindowContent content = quarn::gatherWindowContent(*window_);
    checked = false;
    for (const quarn::WindowContentField& field : quarn::windowContentFields) {
        switch (field.kind) {
        case quarn::FieldKind::CheckState:
            // Replays the same alternation; a checked box must read as 1 and a clear one as 0.
            QCOMPARE(content.*field.checkState, (checked = !checked) ? 1 : 0);
            break;
        case quarn::FieldKind::Text:
            // Because each box holds its own control name, a control read into a neighbour's
            // member would show up here as a mismatch.
            QCOMPARE(content.*field.text, std::string(field.controlName));
            break;
        case quarn::FieldKind::Option:
            // With optOne selected, the option member reads false.
            QVERIFY(!(content.*field.option));
            break;
        }
    }
}

void WindowRunTest::freshWindowHoldsTheDefaultContent() {
    // Other tests compare against fieldOf(defaultWindowContent()), which holds only if a fresh
    // window gathers exactly the default content.
    QVERIFY(quarn::gatherWindowContent(*window_) == quarn::defaultWindowContent());
}

// QTEST_MAIN creates the QApplication and runs every private slot, with init and cleanup around
// each. The moc include supplies the Q_OBJECT code for a class defined in this .cpp file.
QTEST_MAIN(WindowRunTest)
#include "window_run_test.moc"

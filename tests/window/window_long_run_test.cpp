// Runs that go to the worker thread: none is long enough by itself any more, so the tests lower
// the threshold to send runs there. Where the threshold sends a run, the progress dialog,
// Cancel, a run that completes or fails there, and closing the window while one is going; and
// that the widest dice are done at once. The dialog, Cancel and closing are shown with a run of
// the test's own that lasts until it is cancelled, so that they are tested however fast the
// engine gets.

#include <quarn/calculator_window.h>
#include <quarn/test/endless_work.h>
#include <quarn/test/window_probe.h>
#include <quarn/window_content_fields.h>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <limits>
#include <memory>
#include <thread>

Q_DECLARE_METATYPE(quarn::FailureKind)

namespace {

using quarn::test::findControl;
using quarn::test::inputsOf;
using quarn::test::resultsOf;
using quarn::test::visibleProgressDialog;

// Four attacker dice and three defender dice of 1 to `high`.
void useSevenDice(const QWidget& window, const QString& high) {
    for (const quarn::WindowContentField& field : quarn::windowContentFields) {
        const std::string name(field.controlName);
        if (field.kind == quarn::FieldKind::CheckState) {
            findControl<QCheckBox>(window, name.c_str()).setChecked(true);
        } else if (field.name.find("-high-") != std::string_view::npos) {
            findControl<QLineEdit>(window, name.c_str()).setText(high);
        }
    }
}

// The calculator's run function for `work`: a run that lasts until it is cancelled. When it
// gives up it ends with a failure no test expects.
quarn::RunFunction endlessRun(quarn::test::EndlessWork& work) {
    return [&work](const quarn::WindowContent&, quarn::RunProgress& progress) -> quarn::RunOutcome {
        switch (work.run(progress)) {
        case quarn::test::EndlessWork::Ending::Cancelled:
            return quarn::RunCancelled{};
        case quarn::test::EndlessWork::Ending::Released:
        case quarn::test::EndlessWork::Ending::GaveUp:
            break;
        }
        return quarn::RunFailure{quarn::FailureKind::Overflow};
    };
}

} // namespace

class WindowLongRunTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void thresholdDecidesWhereTheRunGoes_data();
    void thresholdDecidesWhereTheRunGoes();
    void widestDiceAreDoneAtOnce();
    void progressDialog();
    void progressShowsTheShareDone_data();
    void progressShowsTheShareDone();
    void cancel();
    void completesOnTheWorker_data();
    void completesOnTheWorker();
    void closingDuringARun_data();
    void closingDuringARun();

  private:
    QPushButton& runButton() const { return findControl<QPushButton>(*window_, "cmdRun"); }
    void startEndlessRun();

    std::unique_ptr<quarn::test::EndlessWork>
        endlessRun_; // outlives the window, whose worker may call it
    std::unique_ptr<quarn::CalculatorWindow> window_;
    QList<quarn::FailureKind> failures_;
};

void WindowLongRunTest::init() {
    failures_.clear();
    endlessRun_ = std::make_unique<quarn::test::EndlessWork>();
    window_ = std::make_unique<quarn::CalculatorWindow>();
    window_->setFailureReporter(
        [this](QWidget&, quarn::RunFailure failure) { failures_.append(failure.kind); });
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
}

void WindowLongRunTest::cleanup() {
    window_.reset();
    endlessRun_.reset();
}

void WindowLongRunTest::startEndlessRun() {
    window_->setRunFunction(endlessRun(*endlessRun_));
    window_->setLongRunThreshold(0);
    QTest::mouseClick(&runButton(), Qt::LeftButton);
    QVERIFY(window_->isRunning());
    QTRY_COMPARE(endlessRun_->calls(), 1);
}

void WindowLongRunTest::thresholdDecidesWhereTheRunGoes_data() {
    const double work = quarn::expectedRunWork(quarn::defaultWindowContent());
    QTest::addColumn<double>("threshold");
    QTest::addColumn<bool>("onTheWorker");
    QTest::newRow("work just above the threshold") << work - 1.0 << true;
    QTest::newRow("work at the threshold") << work << false;
    QTest::newRow("the program's threshold") << quarn::longRunWorkThreshold << false;
}

void WindowLongRunTest::thresholdDecidesWhereTheRunGoes() {
    QFETCH(double, threshold);
    QFETCH(bool, onTheWorker);
    std::atomic<bool> ranOnTheWindowsThread{false};
    window_->setRunFunction([&](const quarn::WindowContent& content, quarn::RunProgress& progress) {
        ranOnTheWindowsThread.store(QThread::currentThread() == qApp->thread());
        return quarn::RunCommand(content, progress);
    });
    window_->setLongRunThreshold(threshold);

    QTest::mouseClick(&runButton(), Qt::LeftButton);
    QCOMPARE(window_->isRunning(), onTheWorker);
    QCOMPARE(visibleProgressDialog(*window_) != nullptr, onTheWorker);
    QTRY_VERIFY_WITH_TIMEOUT(!window_->isRunning(), 30000);
    QCOMPARE(ranOnTheWindowsThread.load(), !onTheWorker);
    QVERIFY(resultsOf(*window_).startsWith(QStringLiteral("There are 7,776 possible rolls.")));
}

void WindowLongRunTest::widestDiceAreDoneAtOnce() {
    useSevenDice(*window_, QStringLiteral("32766"));
    const double work = quarn::expectedRunWork(quarn::gatherWindowContent(*window_));
    QVERIFY(work > 0.0);
    QVERIFY(work < quarn::longRunWorkThreshold);
    QTest::mouseClick(&runButton(), Qt::LeftButton);
    QVERIFY(!window_->isRunning()); // done inside the press
    QVERIFY(resultsOf(*window_).startsWith(
        QStringLiteral("There are 40,547,491,219,860,823,693,684,411,203,456 possible rolls.")));
}

void WindowLongRunTest::progressDialog() {
    startEndlessRun();
    QProgressDialog* dialog = visibleProgressDialog(*window_);
    QVERIFY(dialog != nullptr);
    QCOMPARE(dialog->windowModality(), Qt::WindowModal);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Quarn Odds"));
    QCOMPARE(QApplication::activeModalWidget(), dialog);

    // A second press while the first runs starts nothing.
    QTest::mouseClick(&runButton(), Qt::LeftButton);
    QTest::qWait(100);
    QCOMPARE(endlessRun_->calls(), 1);
    QCOMPARE(window_->findChildren<QProgressDialog*>().size(), 1);
    QVERIFY(window_->isRunning());
}

void WindowLongRunTest::progressShowsTheShareDone_data() {
    QTest::addColumn<double>("fraction");
    QTest::addColumn<int>("shown"); // of 1000 steps
    QTest::newRow("a quarter") << 0.25 << 250;
    QTest::newRow("nearly all") << 0.999 << 999;
    QTest::newRow("all") << 1.0 << 1000;
    QTest::newRow("past the end") << 1.7 << 1000;
    QTest::newRow("below nothing") << -0.5 << 0;
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 0;
}

void WindowLongRunTest::progressShowsTheShareDone() {
    QFETCH(double, fraction);
    QFETCH(int, shown);
    startEndlessRun();
    QProgressDialog* dialog = visibleProgressDialog(*window_);
    QVERIFY(dialog != nullptr);
    // The share done only ever grows, as the promise that carries it: each row from the start.
    QCOMPARE(dialog->value(), 0);
    endlessRun_->setFractionDone(fraction);
    QTest::qWait(100); // time for a wrong value to show too
    QTRY_COMPARE(dialog->value(), shown);
    QVERIFY(window_->isRunning());
}

void WindowLongRunTest::cancel() {
    const QString before = resultsOf(*window_);
    const auto inputs = inputsOf(*window_);
    startEndlessRun();
    QProgressDialog* dialog = visibleProgressDialog(*window_);
    QVERIFY(dialog != nullptr);
    auto* cancelButton = dialog->findChild<QPushButton*>();
    QVERIFY(cancelButton != nullptr);

    QTest::mouseClick(cancelButton, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!window_->isRunning(), 5000);
    QVERIFY(endlessRun_->sawCancel());
    QVERIFY(visibleProgressDialog(*window_) == nullptr);
    QCOMPARE(resultsOf(*window_), before);
    QCOMPARE(inputsOf(*window_), inputs);
    QVERIFY(failures_.isEmpty());

    window_->setRunFunction({}); // usable again, with the engine's own run
    QTest::mouseClick(&runButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!window_->isRunning(), 30000);
    QVERIFY(resultsOf(*window_).startsWith(QStringLiteral("There are 7,776 possible rolls.")));
}

void WindowLongRunTest::completesOnTheWorker_data() {
    QTest::addColumn<QString>("defenderAdd"); // both defender amounts
    QTest::addColumn<bool>("fails");
    QTest::newRow("the defaults") << "0" << false;
    QTest::newRow("an attacker that never wins") << "100" << true;
}

void WindowLongRunTest::completesOnTheWorker() {
    QFETCH(QString, defenderAdd);
    QFETCH(bool, fails);
    findControl<QLineEdit>(*window_, "txtDefAdd1").setText(defenderAdd);
    findControl<QLineEdit>(*window_, "txtDefAdd2").setText(defenderAdd);
    const quarn::WindowContent content = quarn::gatherWindowContent(*window_);
    const QString before = resultsOf(*window_);
    const auto inputs = inputsOf(*window_);

    window_->setLongRunThreshold(0); // every run with a roll goes to the worker
    QTest::mouseClick(&runButton(), Qt::LeftButton);
    QVERIFY(window_->isRunning());
    QTRY_VERIFY_WITH_TIMEOUT(!window_->isRunning(), 30000);
    QTRY_VERIFY(window_->findChildren<QProgressDialog*>().isEmpty()); // deleted, not just hidden

    const auto expected = quarn::RunCommand(content);
    if (fails) {
        QCOMPARE(failures_, QList<quarn::FailureKind>{std::get<quarn::RunFailure>(expected).kind});
        QCOMPARE(resultsOf(*window_), before);
    } else {
        QVERIFY(failures_.isEmpty());
        QCOMPARE(resultsOf(*window_),
                 QString::fromStdString(std::get<quarn::ResultField>(expected).text()));
    }
    QCOMPARE(inputsOf(*window_), inputs);
}

void WindowLongRunTest::closingDuringARun_data() {
    QTest::addColumn<bool>("destroy");
    QTest::newRow("closed") << false;
    QTest::newRow("destroyed") << true;
}

void WindowLongRunTest::closingDuringARun() {
    QFETCH(bool, destroy);
    startEndlessRun();
    QElapsedTimer clock;
    clock.start();
    if (destroy) {
        window_.reset();
    } else {
        QVERIFY(window_->close());
        QVERIFY(!window_->isRunning());
        QVERIFY(!window_->isVisible());
    }
    QVERIFY(clock.elapsed() < 10000);
    QVERIFY(endlessRun_->sawCancel());
    QVERIFY(failures_.isEmpty());
}

QTEST_MAIN(WindowLongRunTest)
#include "window_long_run_test.moc"

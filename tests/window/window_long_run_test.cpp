// Runs that go to the worker thread: none is long enough by itself any more, so the tests lower
// the threshold to send runs there, and check the progress dialog, Cancel, a run that completes
// or fails there, and closing the window while one is going; and that the widest dice are
// done at once.

#include <quarn/calculator_window.h>
#include <quarn/window_content_fields.h>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QtTest>

#include <memory>

Q_DECLARE_METATYPE(quarn::FailureKind)

namespace {

template <typename Widget> Widget& find(const QWidget& window, const char* name) {
    auto* widget = window.findChild<Widget*>(QString::fromLatin1(name));
    if (widget == nullptr) {
        qFatal("no control %s", name);
    }
    return *widget;
}

QString resultsOf(const QWidget& window) {
    QString text = find<QPlainTextEdit>(window, "txtResults").toPlainText();
    return text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

QMap<QString, QString> inputsOf(const QWidget& window) {
    QMap<QString, QString> inputs;
    for (const QLineEdit* box : window.findChildren<QLineEdit*>()) {
        inputs.insert(box->objectName(), box->text());
    }
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        if (button->isCheckable()) {
            inputs.insert(button->objectName(), QString::number(button->isChecked()));
        }
    }
    return inputs;
}

// Four attacker dice and three defender dice of 1 to `high`.
void useSevenDice(const QWidget& window, const QString& high) {
    for (const quarn::WindowContentField& field : quarn::windowContentFields) {
        const std::string name(field.controlName);
        if (field.kind == quarn::FieldKind::CheckState) {
            find<QCheckBox>(window, name.c_str()).setChecked(true);
        } else if (field.name.find("-high-") != std::string_view::npos) {
            find<QLineEdit>(window, name.c_str()).setText(high);
        }
    }
}

QProgressDialog* visibleProgressDialog(const QWidget& window) {
    for (auto* dialog : window.findChildren<QProgressDialog*>()) {
        if (dialog->isVisible()) {
            return dialog;
        }
    }
    return nullptr;
}

} // namespace

class WindowLongRunTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void widestDiceAreDoneAtOnce();
    void cancel();
    void completesOnTheWorker_data();
    void completesOnTheWorker();
    void closingDuringARun_data();
    void closingDuringARun();

  private:
    QPushButton& runButton() const { return find<QPushButton>(*window_, "cmdRun"); }

    std::unique_ptr<quarn::CalculatorWindow> window_;
    QList<quarn::FailureKind> failures_;
};

void WindowLongRunTest::init() {
    failures_.clear();
    window_ = std::make_unique<quarn::CalculatorWindow>();
    window_->setFailureReporter(
        [this](QWidget&, quarn::RunFailure failure) { failures_.append(failure.kind); });
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
}

void WindowLongRunTest::cleanup() {
    window_.reset();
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

void WindowLongRunTest::cancel() {
    useSevenDice(*window_, QStringLiteral("20"));
    window_->setLongRunThreshold(0);
    const QString before = resultsOf(*window_);
    const auto inputs = inputsOf(*window_);

    QTest::mouseClick(&runButton(), Qt::LeftButton);
    QVERIFY(window_->isRunning());
    QProgressDialog* dialog = visibleProgressDialog(*window_);
    QVERIFY(dialog != nullptr);
    QCOMPARE(dialog->windowModality(), Qt::WindowModal);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Quarn Odds"));
    QCOMPARE(QApplication::activeModalWidget(), dialog);

    // A second press while the first runs starts nothing.
    QTest::mouseClick(&runButton(), Qt::LeftButton);
    QCOMPARE(window_->findChildren<QProgressDialog*>().size(), 1);

    auto* cancelButton = dialog->findChild<QPushButton*>();
    QVERIFY(cancelButton != nullptr);
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(cancelButton, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!window_->isRunning(), 30000);
    qInfo("the run ended %lld ms after Cancel", static_cast<long long>(clock.elapsed()));

    QVERIFY(visibleProgressDialog(*window_) == nullptr);
    QCOMPARE(resultsOf(*window_), before);
    QCOMPARE(inputsOf(*window_), inputs);
    QVERIFY(failures_.isEmpty());

    find<QLineEdit>(*window_, "txtDefHigh3").setText(QStringLiteral("1")); // usable again
    window_->setLongRunThreshold(quarn::longRunWorkThreshold);
    QTest::mouseClick(&runButton(), Qt::LeftButton);
    QVERIFY(resultsOf(*window_).startsWith(QStringLiteral("There are 64,000,000 possible rolls.")));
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
    find<QLineEdit>(*window_, "txtDefAdd1").setText(defenderAdd);
    find<QLineEdit>(*window_, "txtDefAdd2").setText(defenderAdd);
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
    useSevenDice(*window_, QStringLiteral("20"));
    window_->setLongRunThreshold(0);
    QTest::mouseClick(&runButton(), Qt::LeftButton);
    QVERIFY(window_->isRunning());
    QTest::qWait(100);
    QElapsedTimer clock;
    clock.start();
    if (destroy) {
        window_.reset();
    } else {
        QVERIFY(window_->close());
        QVERIFY(!window_->isRunning());
        QVERIFY(!window_->isVisible());
    }
    QVERIFY(clock.elapsed() < 10000); // cancelled, not run to its end
    QVERIFY(failures_.isEmpty());
}

QTEST_MAIN(WindowLongRunTest)
#include "window_long_run_test.moc"

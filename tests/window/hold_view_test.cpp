// Hold the region in the Plan tab: the table's region answered as the library answers it (the
// figure, its name, the sentence, the alternatives), the region's rules, their reinforcements,
// Copy, the refusals' sentences, Cancel, the answers fitting beside the table at the window's
// opening size, and the question kept through a change of language.

#include <quarn/hold_words.h>
#include <quarn/main_window.h>
#include <quarn/plan_view.h>
#include <quarn/window_language.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QMenuBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTableWidget>
#include <QtTest>

#include <quarn/test/endless_work.h>

#include <memory>

namespace {

class HoldViewTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void init();
    void cleanup();
    void holdAnswersTheRegionAsTheLibraryDoes();
    void theRegionsRulesHoldToo();
    void theAnswersFitBesideTheTable_data();
    void theAnswersFitBesideTheTable();
    void theQuestionStaysThroughAChangeOfLanguage();
    void theirReinforcementsBoxShowsInHoldOnly();
    void aRefusalShowsItsSentence_data();
    void aRefusalShowsItsSentence();
    void cancelStopsTheWork();
    void screenshot();

  private:
    quarn::PlanView& view() const { return window_->planView(); }
    template <typename Widget> Widget& find(const char* name) const {
        auto* found = view().findChild<Widget*>(QString::fromLatin1(name));
        Q_ASSERT(found != nullptr);
        return *found;
    }
    QString chance() const { return find<QLabel>("holdChance").text(); }
    void chooseHold();
    void chooseExample(int index);
    void waitForAnswer();
    // What the library answers for the table's region.
    quarn::HoldRequest libraryRequest() const;

    std::unique_ptr<quarn::MainWindow> window_;
};

void HoldViewTest::initTestCase() {
    QStandardPaths::setTestModeEnabled(true); // a language chosen is remembered there
}

void HoldViewTest::init() {
    window_ = std::make_unique<quarn::MainWindow>();
    window_->resize(1000, 720);
    window_->show();
    window_->showPlanView();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    QTRY_VERIFY_WITH_TIMEOUT(!view().isWorking() && view().answer() != nullptr, 20000);
}

void HoldViewTest::cleanup() {
    window_.reset();
    quarn::useWindowLanguage(QStringLiteral("en"));
    quarn::rememberWindowLanguage(QString());
}

void HoldViewTest::chooseHold() {
    auto& question = find<QComboBox>("questionBox");
    question.setCurrentIndex(1); // "Hold the region", in any language
    QVERIFY(view().isHolding());
}

void HoldViewTest::chooseExample(int index) {
    auto& examples = find<QComboBox>("examplesBox");
    examples.setCurrentIndex(index);
    emit examples.activated(index);
}

void HoldViewTest::waitForAnswer() {
    QTRY_VERIFY_WITH_TIMEOUT(!chance().isEmpty(), 20000);
}

quarn::HoldRequest HoldViewTest::libraryRequest() const {
    return quarn::holdRequestOf(view().planTexts(),
                                find<QSpinBox>("theirReinforcementsBox").value(),
                                quarn::typedRegionSource());
}

void HoldViewTest::holdAnswersTheRegionAsTheLibraryDoes() {
    chooseHold();
    waitForAnswer();
    const quarn::HoldRequest request = libraryRequest();
    const quarn::HoldAnswer expected = quarn::solveHold(request);
    QVERIFY2(!expected.safe && expected.firstAttack, "the example is attacked");
    const auto& figure = find<QLabel>("holdChance");
    QCOMPARE(figure.accessibleName(), QStringLiteral("Chance of keeping every territory"));
    QCOMPARE(figure.text(),
             QString::fromStdString(quarn::formatChance(
                 expected.holdProbability, quarn::shownComplement(expected.breakProbability, true),
                 quarn::ChanceStyle::Window)));
    QCOMPARE(
        find<QLabel>("holdSentence").text(),
        QString::fromStdString(
            quarn::holdAnswerMessage(request, expected, quarn::ChanceStyle::Window).english()));
    const QString alternatives = find<QLabel>("holdAlternatives").text();
    for (const quarn::HoldChoice& other : expected.alternatives) {
        const QString line = QString::fromStdString(
            quarn::holdAlternativeMessage(request, expected, other, quarn::ChanceStyle::Window)
                .english());
        QVERIFY2(alternatives.contains(line.toHtmlEscaped()), qPrintable(line));
    }

    // Copy and Edit > Copy give the command line's words in the window's style.
    const QString text = QString::fromStdString(
        quarn::holdAnswerText(request, expected, quarn::ChanceStyle::Window));
    QGuiApplication::clipboard()->clear();
    QTest::mouseClick(&find<QPushButton>("holdCopy"), Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), text);
    QGuiApplication::clipboard()->clear();
    window_->findChild<QAction*>(QStringLiteral("copyAction"))->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), text);

    // Back to Take the region: the plan again, and its copy.
    find<QComboBox>("questionBox").setCurrentIndex(0);
    QTRY_VERIFY_WITH_TIMEOUT(!view().isWorking() && view().answer() != nullptr, 20000);
    QVERIFY(view().answerText().startsWith(QStringLiteral("Chance of taking every territory")));
}

// The region's switches hold for this question too: the answer is the library's for the rules
// they give, and another than without them.
void HoldViewTest::theRegionsRulesHoldToo() {
    chooseHold();
    waitForAnswer();
    const QString without = chance();
    find<QCheckBox>("planEveryPairBox").click();
    find<QCheckBox>("planTiesBox").click();
    QTest::mouseClick(&find<QPushButton>("planButton"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!chance().isEmpty() && chance() != without, 20000);
    const quarn::HoldRequest request = libraryRequest();
    QVERIFY(request.region.rules.everyPair);
    QCOMPARE(request.region.rules.ties, quarn::TieRule::Attacker);
    const quarn::HoldAnswer expected = quarn::solveHold(request);
    QCOMPARE(chance(),
             QString::fromStdString(quarn::formatChance(
                 expected.holdProbability, quarn::shownComplement(expected.breakProbability, true),
                 quarn::ChanceStyle::Window)));
}

// At the window's opening size both answers fit beside the table and its boxes without scrolling
// sideways, in every language, with the longest sentences of the examples.
void HoldViewTest::theAnswersFitBesideTheTable_data() {
    QTest::addColumn<QString>("language");
    QTest::newRow("English") << QStringLiteral("en");
    QTest::newRow("German") << QStringLiteral("de");
}

void HoldViewTest::theAnswersFitBesideTheTable() {
    QFETCH(QString, language);
    window_.reset();
    quarn::useWindowLanguage(language);
    init();
    // What does not fit: the width the answer needs and the width it has; empty when it fits.
    const auto overflow = [](const QScrollArea& answer) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QApplication::processEvents();
        const int needed = answer.widget()->minimumSizeHint().width();
        const int room = answer.viewport()->width();
        return needed <= room && !answer.horizontalScrollBar()->isVisible()
                   ? QString()
                   : QStringLiteral("%1 wide in %2").arg(needed).arg(room);
    };
    chooseExample(3); // six territories, the longest sentences
    QTRY_VERIFY_WITH_TIMEOUT(!view().isWorking() && view().answer() != nullptr, 20000);
    const QString plan = overflow(find<QScrollArea>("planAnswer"));
    QVERIFY2(plan.isEmpty(), qPrintable(plan));
    find<QSpinBox>("reinforcementsBox").setValue(6);
    find<QSpinBox>("theirReinforcementsBox").setValue(3);
    chooseHold();
    waitForAnswer();
    const QString hold = overflow(*find<QWidget>("holdAnswer").findChild<QScrollArea*>());
    QVERIFY2(hold.isEmpty(), qPrintable(hold));
}

// View > Language makes the window again: "Hold the region" stays chosen with their
// reinforcements, and its answer is worked out again in the new language's words.
void HoldViewTest::theQuestionStaysThroughAChangeOfLanguage() {
    find<QSpinBox>("theirReinforcementsBox").setValue(3);
    chooseHold();
    waitForAnswer();
    const QString english = chance();
    window_->findChild<QAction*>(QStringLiteral("language-de"))->trigger();
    QTRY_COMPARE(window_->menuBar()->actions().value(0)->text(), QStringLiteral("&Datei"));
    QVERIFY(view().isHolding());
    QCOMPARE(find<QComboBox>("questionBox").currentText(), QStringLiteral("Die Region halten"));
    QVERIFY(find<QSpinBox>("theirReinforcementsBox").isVisible());
    QCOMPARE(find<QSpinBox>("theirReinforcementsBox").value(), 3);
    QTRY_COMPARE_WITH_TIMEOUT(chance(),
                              QString(english).replace(QLatin1Char('.'), QLatin1Char(',')), 20000);
}

void HoldViewTest::theirReinforcementsBoxShowsInHoldOnly() {
    auto& box = find<QSpinBox>("theirReinforcementsBox");
    QVERIFY(!box.isVisible());
    chooseHold();
    QVERIFY(box.isVisible());
    QCOMPARE(box.accessibleName(), QStringLiteral("Their reinforcements"));
    waitForAnswer();
    const QString without = chance();
    box.setValue(6);
    QTest::mouseClick(&find<QPushButton>("planButton"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!chance().isEmpty() && chance() != without, 20000);
    const quarn::HoldAnswer expected = quarn::solveHold(libraryRequest());
    QCOMPARE(chance(),
             QString::fromStdString(quarn::formatChance(
                 expected.holdProbability, quarn::shownComplement(expected.breakProbability, true),
                 quarn::ChanceStyle::Window)));
    find<QComboBox>("questionBox").setCurrentIndex(0);
    QVERIFY(!box.isVisible());
}

// A region that does not read, and one beyond the limits (refused by the solver on the worker):
// the library's sentence in the panel's message line, nothing typed lost.
void HoldViewTest::aRefusalShowsItsSentence_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::newRow("a name twice") << 1 << 0 << QStringLiteral("North");
    QTest::newRow("beyond the limits") << 0 << 2 << QStringLiteral("9000");
}

void HoldViewTest::aRefusalShowsItsSentence() {
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, typed);
    chooseHold();
    waitForAnswer();
    auto& table = find<QTableWidget>("regionTable");
    table.item(row, column)->setText(typed);
    find<QSpinBox>("theirReinforcementsBox").setValue(9000);
    QString expected;
    try {
        quarn::checkHoldWork(quarn::estimateHoldWork(libraryRequest()));
        QFAIL("the library answers this region");
    } catch (const quarn::PlanTextError& error) {
        expected = QString::fromStdString(error.sentence().english());
    } catch (const quarn::HoldFailure& failure) {
        expected = QString::fromStdString(quarn::holdFailureSentence(failure).english());
    }
    QTest::mouseClick(&find<QPushButton>("planButton"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(find<QLabel>("holdMessage").text(), expected, 20000);
    QVERIFY2(chance().isEmpty(), qPrintable(chance() + QStringLiteral(" | ") + expected));
    QVERIFY(view().answerText().isEmpty());
    QCOMPARE(table.item(row, column)->text(), typed);
}

void HoldViewTest::cancelStopsTheWork() {
    quarn::test::EndlessWork held;
    view().setHoldSolver([&held](const quarn::HoldRequest& request, quarn::RunProgress* progress) {
        if (held.run(*progress) != quarn::test::EndlessWork::Ending::Released) {
            throw quarn::RunCancelled{};
        }
        return quarn::solveHold(request, progress);
    });
    held.setFractionDone(0.25);
    chooseHold();
    QProgressDialog* dialog = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT(
        (dialog = view().findChild<QProgressDialog*>()) != nullptr && dialog->isVisible(), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(dialog->value(), 250, 5000);
    QTest::mouseClick(dialog->findChild<QPushButton*>(), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(find<QLabel>("holdMessage").text(),
                              QStringLiteral("The work was cancelled."), 5000);
    QVERIFY(held.sawCancel());
    QVERIFY(chance().isEmpty());
}

// Not a check: with QUARN_HOLD_SCREENSHOT set to a file name, saves the window at 1000 x 720
// with the fourth example held, the picture of the documents (QUARN_HOLD_LANGUAGE=de: in
// German, to look at).
void HoldViewTest::screenshot() {
    const QString file = qEnvironmentVariable("QUARN_HOLD_SCREENSHOT");
    if (file.isEmpty()) {
        QSKIP("QUARN_HOLD_SCREENSHOT is not set");
    }
    const QString language = qEnvironmentVariable("QUARN_HOLD_LANGUAGE");
    if (!language.isEmpty()) {
        window_.reset();
        quarn::useWindowLanguage(language);
        init();
    }
    chooseHold();
    chooseExample(3); // two of yours against four of theirs
    find<QSpinBox>("reinforcementsBox").setValue(6);
    find<QSpinBox>("theirReinforcementsBox").setValue(3);
    QTest::mouseClick(&find<QPushButton>("planButton"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!chance().isEmpty() && !view().findChild<QProgressDialog*>(), 20000);
    QTest::qWait(100);
    QVERIFY(window_->grab().save(file));
}

} // namespace

QTEST_MAIN(HoldViewTest)
#include "hold_view_test.moc"

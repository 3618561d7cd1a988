// The Plan tab: a region entered in the table gives the planner's answer, plan files open and
// save, Cancel stops the work, every cell says its territory and its column, and the window's
// event loop keeps turning while the nine-territory example is planned.

#include <quarn/calculator_window.h>
#include <quarn/main_window.h>
#include <quarn/plan_examples.h>
#include <quarn/plan_file.h>
#include <quarn/plan_view.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <quarn/test/endless_work.h>

#include <algorithm>
#include <memory>
#include <thread>

namespace {

class PlanViewTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void aRegionEnteredGetsThePlannersAnswer();
    void aBadEntryGetsItsSentenceAndKeepsWhatWasTyped();
    void planFilesOpenAndSaveTheSameRegion();
    void theRegionsRulesAreItsSwitches_data();
    void theRegionsRulesAreItsSwitches();
    void cancelStopsThePlanning();
    void anExampleChosenWhilePlanningGetsItsOwnAnswer();
    void everyCellSaysItsTerritoryAndColumn();
    void theWindowKeepsTurningWhileTheNineTerritoriesArePlanned();
    void screenshot();

  private:
    quarn::PlanView& view() const { return window_->planView(); }
    QTableWidget& table() const {
        return *view().findChild<QTableWidget*>(QStringLiteral("regionTable"));
    }
    void chooseExample(const char* name);
    void waitForAnswer();

    std::unique_ptr<quarn::MainWindow> window_;
};

void PlanViewTest::init() {
    window_ = std::make_unique<quarn::MainWindow>();
    window_->show();
    window_->showPlanView();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
}

void PlanViewTest::cleanup() {
    window_.reset();
}

void PlanViewTest::chooseExample(const char* name) {
    const auto examples = quarn::planExamples();
    const auto found = std::find_if(examples.begin(), examples.end(),
                                    [name](const auto& e) { return e.name == name; });
    auto* box = view().findChild<QComboBox*>(QStringLiteral("examplesBox"));
    box->setCurrentIndex(static_cast<int>(found - examples.begin()));
    emit box->activated(box->currentIndex());
}

void PlanViewTest::waitForAnswer() {
    QTRY_VERIFY_WITH_TIMEOUT(!view().isWorking() && view().answer() != nullptr, 20000);
}

void PlanViewTest::aRegionEnteredGetsThePlannersAnswer() {
    chooseExample("two-ways-in");
    waitForAnswer();
    view().findChild<QSpinBox*>(QStringLiteral("reinforcementsBox"))->setValue(4);
    table().item(2, 2)->setText(QStringLiteral("7")); // Ford's troops
    QTest::mouseClick(view().findChild<QPushButton*>(QStringLiteral("planButton")), Qt::LeftButton);
    waitForAnswer();
    const quarn::PlanAnswer expected =
        quarn::solvePlan(quarn::planRequestOf(view().planTexts(), quarn::typedRegionSource()));
    QCOMPARE(view().answer()->winProbability, expected.winProbability);
    QCOMPARE(view().answer()->best.placement, expected.best.placement);
    const QString chance = view().findChild<QLabel*>(QStringLiteral("planChance"))->text();
    QVERIFY2(chance.endsWith(QStringLiteral(" %")), qPrintable(chance));

    QGuiApplication::clipboard()->clear();
    window_->findChild<QAction*>(QStringLiteral("copyAction"))->trigger();
    QVERIFY(QGuiApplication::clipboard()->text().startsWith(
        QStringLiteral("Chance of taking every territory")));
}

void PlanViewTest::aBadEntryGetsItsSentenceAndKeepsWhatWasTyped() {
    waitForAnswer();
    table().item(1, 0)->setText(QStringLiteral("North")); // the name of the first row too
    QTest::mouseClick(view().findChild<QPushButton*>(QStringLiteral("planButton")), Qt::LeftButton);
    const QString message = view().findChild<QLabel*>(QStringLiteral("planMessage"))->text();
    QVERIFY2(message.contains(QStringLiteral("names \"North\" twice")), qPrintable(message));
    QCOMPARE(table().item(1, 0)->text(), QStringLiteral("North"));
    QVERIFY(view().answer() == nullptr);
}

void PlanViewTest::planFilesOpenAndSaveTheSameRegion() {
    chooseExample("branch");
    waitForAnswer();
    const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("region.json"));
    QVERIFY(view().savePlanFile(path));
    const quarn::PlanTexts saved = view().planTexts();
    QCOMPARE(quarn::readPlanFile(path.toStdString()), saved); // what the command line reads

    chooseExample("chain-of-three");
    waitForAnswer();
    QVERIFY(view().openPlanFile(path));
    waitForAnswer();
    QCOMPARE(view().planTexts(), saved);

    const QString bad = folder.filePath(QStringLiteral("bad.json"));
    QFile file(bad);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("{\"format\": \"quarn-odds-plan\", \"version\": 9}");
    file.close();
    QVERIFY(!view().openPlanFile(bad));
    const QString message = view().findChild<QLabel*>(QStringLiteral("planMessage"))->text();
    QVERIFY2(message.contains(QStringLiteral("newer version")), qPrintable(message));
    QCOMPARE(view().planTexts(), saved); // nothing typed is lost

    // A territory's own rules go through the table and back into the file: those its Own
    // rules menu has no entry for (own amounts, attacker dice, ties back to the defender) as
    // "As in the plan file", the region's rules by their switches.
    const QString rules = folder.filePath(QStringLiteral("rules.json"));
    QFile rulesFile(rules);
    QVERIFY(rulesFile.open(QIODevice::WriteOnly));
    rulesFile.write(R"({"format": "quarn-odds-plan", "version": 2,
        "dice": {"troops": 3, "ties": "attacker"},
        "yours": [{"name": "North", "troops": 12}],
        "theirs": [{"name": "Fort", "troops": 4, "defender": "3d6", "defender-add": "1",
                    "attacker": "2d6", "troops-at-stake": 3, "ties": "defender"}],
        "borders": [["North", "Fort"]]})");
    rulesFile.close();
    QVERIFY(view().openPlanFile(rules));
    waitForAnswer();
    table().item(1, 2)->setText(QStringLiteral("5")); // an edit keeps them
    QVERIFY(view().savePlanFile(path));
    const quarn::PlanTexts again = quarn::readPlanFile(path.toStdString());
    QCOMPARE(again.dice.troops, std::optional<std::string>("3"));
    QCOMPARE(again.ties, std::optional<std::string>("attacker"));
    QCOMPARE(again.theirs.at(0).troops, 5);
    QCOMPARE(again.theirs.at(0).defenderAdd, std::optional<std::string>("1"));
    QCOMPARE(again.theirs.at(0).attacker, std::optional<std::string>("2d6"));
    QCOMPARE(again.theirs.at(0).troopsAtStake, std::optional<std::string>("3"));
    QCOMPARE(again.theirs.at(0).ties, std::optional<std::string>("defender"));

    // An entry of the menu gives the territory those rules and nothing else of the file's.
    auto* rulesMenu = qobject_cast<QComboBox*>(table().cellWidget(1, 4));
    QVERIFY(rulesMenu != nullptr);
    QCOMPARE(rulesMenu->currentText(), QStringLiteral("As in the plan file"));
    QCOMPARE(rulesMenu->accessibleName(), QStringLiteral("Own rules of Fort"));
    rulesMenu->setCurrentIndex(rulesMenu->findText(QStringLiteral("Every pair compared")));
    const quarn::PlanTexts::Territory fort = view().planTexts().theirs.at(0);
    QCOMPARE(fort.troopsAtStake, std::optional<std::string>("3"));
    QCOMPARE(fort.ties, std::nullopt);
    QCOMPARE(fort.defenderAdd, std::nullopt);
    QCOMPARE(fort.attacker, std::nullopt);
    QCOMPARE(fort.defender, std::optional<std::string>("3d6"));

    // Held, your territories' own dice and rules are read and kept the same way.
    quarn::PlanTexts held = view().planTexts();
    held.yours.at(0).defender = "1..8,1..8";
    held.yours.at(0).ties = "attacker";
    view().setPlanTexts(held);
    QVERIFY(!table().cellWidget(0, 4)->isEnabled()); // yours do not defend when you take
    view().setHolding(true);
    QVERIFY(table().cellWidget(0, 4)->isEnabled());
    QVERIFY(!table().cellWidget(1, 4)->isEnabled());
    QVERIFY(!(table().item(1, 3)->flags() & Qt::ItemIsEnabled));
    QCOMPARE(view().planTexts().yours.at(0).defender, held.yours.at(0).defender);
    QCOMPARE(view().planTexts().yours.at(0).ties, held.yours.at(0).ties);
    view().setHolding(false);
}

// The region's rules (every pair compared, ties to the attacker) come from a plan file into their
// switches, plan as the library plans the file, and go back into the file; turning a switch over
// changes what is planned.
void PlanViewTest::theRegionsRulesAreItsSwitches_data() {
    QTest::addColumn<bool>("everyPair");
    QTest::addColumn<bool>("tiesToAttacker");
    QTest::newRow("both") << true << true;
    QTest::newRow("every pair compared") << true << false;
    QTest::newRow("ties to the attacker") << false << true;
    QTest::newRow("neither") << false << false;
}

void PlanViewTest::theRegionsRulesAreItsSwitches() {
    QFETCH(bool, everyPair);
    QFETCH(bool, tiesToAttacker);
    chooseExample("two-ways-in"); // Fort defends with three dice: every pair tells
    waitForAnswer();
    quarn::PlanTexts texts = view().planTexts();
    if (everyPair) {
        texts.dice.troops = std::string(1, '3');
    }
    if (tiesToAttacker) {
        texts.ties = std::string("attacker");
    }
    texts.theirs.at(0).defenderAdd = std::string(1, '1'); // kept beside the switches
    const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("rules.json"));
    quarn::savePlanFile(path.toStdString(), texts);

    QVERIFY(view().openPlanFile(path));
    auto& everyPairBox = *view().findChild<QCheckBox*>(QStringLiteral("planEveryPairBox"));
    auto& tiesBox = *view().findChild<QCheckBox*>(QStringLiteral("planTiesBox"));
    QCOMPARE(everyPairBox.isChecked(), everyPair);
    QCOMPARE(tiesBox.isChecked(), tiesToAttacker);
    waitForAnswer();
    const quarn::PlanRequest request =
        quarn::planRequestOf(quarn::readPlanFile(path.toStdString()), quarn::typedRegionSource());
    QCOMPARE(request.region.rules.everyPair, everyPair);
    QCOMPARE(view().answer()->winProbability, quarn::solvePlan(request).winProbability);
    QCOMPARE(view().planTexts(), texts);
    const QString saved = folder.filePath(QStringLiteral("saved.json"));
    QVERIFY(view().savePlanFile(saved));
    QCOMPARE(quarn::readPlanFile(saved.toStdString()), texts);

    // Each switch turned over: the other rule stays, and Plan plans the new rules.
    const double before = view().answer()->winProbability;
    everyPairBox.click();
    tiesBox.click();
    const quarn::PlanRequest turned =
        quarn::planRequestOf(view().planTexts(), quarn::typedRegionSource());
    QCOMPARE(turned.region.rules.everyPair, !everyPair);
    QCOMPARE(turned.region.rules.ties,
             tiesToAttacker ? quarn::TieRule::Defender : quarn::TieRule::Attacker);
    QCOMPARE(view().planTexts().ties.has_value(), !tiesToAttacker);
    QTest::mouseClick(view().findChild<QPushButton*>(QStringLiteral("planButton")), Qt::LeftButton);
    waitForAnswer();
    QCOMPARE(view().answer()->winProbability, quarn::solvePlan(turned).winProbability);
    QVERIFY(view().answer()->winProbability != before);
}

void PlanViewTest::cancelStopsThePlanning() {
    waitForAnswer();
    quarn::PlanTexts big = view().planTexts();
    const auto territory = [](const char* name, int troops) {
        quarn::PlanTexts::Territory made;
        made.name = name;
        made.troops = troops;
        return made;
    };
    big.yours = {territory("Home", 400)};
    big.theirs = {territory("A", 10), territory("B", 10), territory("C", 10), territory("D", 10)};
    big.borders = {{"Home", "A"}, {"Home", "B"}, {"Home", "C"}, {"Home", "D"}};
    big.reinforcements = 0;
    view().setPlanTexts(big);
    view().plan();
    QVERIFY(view().isWorking());
    QProgressDialog* dialog = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT(
        (dialog = view().findChild<QProgressDialog*>()) != nullptr && dialog->isVisible(), 5000);
    QTest::mouseClick(dialog->findChild<QPushButton*>(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!view().isWorking(), 5000);
    QVERIFY(view().answer() == nullptr);
    QCOMPARE(view().findChild<QLabel*>(QStringLiteral("planMessage"))->text(),
             QStringLiteral("Planning was cancelled."));
}

// The answer on show is always the one of the region in the table, even when the region changes
// while a plan is being worked out.
void PlanViewTest::anExampleChosenWhilePlanningGetsItsOwnAnswer() {
    waitForAnswer();
    chooseExample("old-town");
    QVERIFY(view().isWorking());
    chooseExample("branch");
    waitForAnswer();
    const quarn::PlanAnswer expected =
        quarn::solvePlan(quarn::planRequestOf(view().planTexts(), quarn::typedRegionSource()));
    QCOMPARE(view().answer()->winProbability, expected.winProbability);
    QCOMPARE(view().answer()->best.steps, expected.best.steps);

    table().item(0, 2)->setText(QStringLiteral("31")); // North's troops
    const QString message = view().findChild<QLabel*>(QStringLiteral("planMessage"))->text();
    QVERIFY2(message.contains(QStringLiteral("changed")), qPrintable(message));
}

void PlanViewTest::everyCellSaysItsTerritoryAndColumn() {
    chooseExample("chain-of-three");
    waitForAnswer();
    QCOMPARE(table().item(1, 2)->data(Qt::AccessibleTextRole).toString(),
             QStringLiteral("Troops of Gate"));
    QCOMPARE(table().cellWidget(3, 1)->accessibleName(), QStringLiteral("Side of Marsh"));
    table().item(1, 0)->setText(QStringLiteral("Ford"));
    QCOMPARE(table().item(1, 5)->data(Qt::AccessibleTextRole).toString(),
             QStringLiteral("Neighbours of Ford"));
    QCOMPARE(view().findChild<QLabel*>(QStringLiteral("planChance"))->accessibleName(),
             QStringLiteral("Chance of taking every territory"));
    for (QWidget* control : view().findChildren<QWidget*>()) {
        if (control->focusPolicy() != Qt::NoFocus && control->isVisible() &&
            (qobject_cast<QComboBox*>(control) || qobject_cast<QSpinBox*>(control))) {
            QVERIFY2(!control->accessibleName().isEmpty(), qPrintable(control->objectName()));
        }
    }
    const QString steps =
        view().findChild<QWidget*>(QStringLiteral("regionDrawing"))->accessibleDescription();
    QVERIFY2(steps.contains(QStringLiteral("Gate from North")), qPrintable(steps));
}

// The event loop keeps turning while a region is planned: the planner is held on the worker
// thread until the window has turned a dozen times, with a timer asking for a turn every 10 ms,
// so that the check holds however fast the machine plans. A planner on the window's thread would
// never let the timer fire.
void PlanViewTest::theWindowKeepsTurningWhileTheNineTerritoriesArePlanned() {
    waitForAnswer();
    quarn::test::EndlessWork held;
    view().setPlanner([&held](const quarn::PlanRequest& request, quarn::RunProgress* progress) {
        if (held.run(*progress) != quarn::test::EndlessWork::Ending::Released) {
            throw quarn::RunCancelled{};
        }
        return quarn::solvePlan(request, progress);
    });
    int turns = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, this, [&] {
        if (held.calls() == 1) {
            ++turns;
        }
    });
    ticker.start(10);
    chooseExample("old-town");
    QTRY_VERIFY_WITH_TIMEOUT(turns >= 12, 15000);
    QVERIFY(view().isWorking());
    held.release();
    waitForAnswer();
    ticker.stop();
    QCOMPARE(view().answer()->winProbability,
             quarn::solvePlan(quarn::planRequestOf(view().planTexts(), quarn::typedRegionSource()),
                              nullptr)
                 .winProbability);
    QVERIFY(held.threads().front() != std::this_thread::get_id());
}

// Not a check: with QUARN_PLAN_SCREENSHOT set to a file name, saves the window with the
// six-territory example planned, the picture of the documents.
void PlanViewTest::screenshot() {
    const QString file = qEnvironmentVariable("QUARN_PLAN_SCREENSHOT");
    if (file.isEmpty()) {
        QSKIP("QUARN_PLAN_SCREENSHOT is not set");
    }
    window_->resize(1200, 760);
    chooseExample(qgetenv("QUARN_PLAN_EXAMPLE").isEmpty() ? "two-ways-in"
                                                          : qgetenv("QUARN_PLAN_EXAMPLE").data());
    waitForAnswer();
    QTest::qWait(100);
    QVERIFY(window_->grab().save(file));
}

} // namespace

QTEST_MAIN(PlanViewTest)
#include "plan_view_test.moc"

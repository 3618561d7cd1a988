// Playing the plan in the Plan tab: the first example played to its end by pressing the result
// buttons and moving in, each position's chance against the planner's answer to the same
// position, the names a screen reader hears, Undo back and Restart, "Plan again from here", and
// the whole turn by keyboard alone.

#include <quarn/main_window.h>
#include <quarn/plan_examples.h>
#include <quarn/plan_play.h>
#include <quarn/plan_play_words.h>
#include <quarn/plan_view.h>
#include <quarn/test/accessible_names.h>
#include <quarn/window_language.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QtTest>

#include <memory>
#include <optional>
#include <vector>

namespace {

class PlayPlanTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void init();
    void cleanup();
    void theFirstExamplePlaysToItsEnd();
    void undoesAnyNumberOfStepsAndRestarts();
    void plansAgainFromThePosition();
    void everyStepTakesTheKeyboard();
    void theTurnGoesOnInAnotherLanguage();
    void screenshot();

  private:
    quarn::PlanView& view() const { return window_->planView(); }
    template <typename Widget> Widget& child(const char* name) const {
        auto* found = view().findChild<Widget*>(QString::fromLatin1(name));
        if (found == nullptr) {
            qFatal("no widget %s", name);
        }
        return *found;
    }
    QString text(const char* label) const { return child<QLabel>(label).text(); }
    std::vector<QPushButton*> resultButtons() const;
    void startPlaying();
    void waitForThePosition();
    void checkThePosition();
    void playResult(std::size_t index);
    void moveIn(int troops);

    std::unique_ptr<quarn::MainWindow> window_;
    quarn::PlanTexts start_;
    std::optional<quarn::PlaySession> expected_; ///< the same turn, played here beside the window
};

void PlayPlanTest::initTestCase() {
    QStandardPaths::setTestModeEnabled(true); // the language chosen is remembered
}

void PlayPlanTest::init() {
    window_ = std::make_unique<quarn::MainWindow>();
    window_->show();
    window_->showPlanView();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    QTRY_VERIFY_WITH_TIMEOUT(!view().isWorking() && view().answer() != nullptr, 20000);
}

void PlayPlanTest::cleanup() {
    expected_.reset();
    window_.reset();
    quarn::useWindowLanguage(QStringLiteral("en"));
    quarn::rememberWindowLanguage(QString());
}

// The result buttons on show, the attacker's worst result first.
std::vector<QPushButton*> PlayPlanTest::resultButtons() const {
    std::vector<QPushButton*> shown;
    for (int k = 1;; ++k) {
        auto* button = view().findChild<QPushButton*>(QStringLiteral("playResult%1").arg(k));
        if (button == nullptr) {
            return shown;
        }
        if (button->isVisible()) {
            shown.push_back(button);
        }
    }
}

// The first example as loaded, played from its best plan.
void PlayPlanTest::startPlaying() {
    QCOMPARE(view().planTexts(), quarn::planExampleTexts(quarn::planExamples()[0], "en"));
    start_ = view().planTexts();
    const quarn::PlanRequest request = quarn::planRequestOf(start_, quarn::typedRegionSource());
    expected_ = quarn::PlaySession::start(request, quarn::solvePlan(request));
    auto& play = child<QPushButton>("playButton");
    QCOMPARE(play.accessibleName(), QStringLiteral("Play the plan"));
    QTest::mouseClick(&play, Qt::LeftButton);
    QVERIFY(view().isPlaying());
    waitForThePosition();
}

// The planner's answer for the position arrives in the chance from here (the start's is the
// plan's own and never waits).
void PlayPlanTest::waitForThePosition() {
    if (!expected_->figures()) {
        expected_->record(expected_->replay(), quarn::solvePlan(expected_->positionRequest()));
    }
    const QString chance = quarn::readerMessage(quarn::playChanceMessage(
        expected_->request().goal, *expected_->figures(), expected_->territoriesToTake()));
    QTRY_COMPARE_WITH_TIMEOUT(text("playChance"), chance, 20000);
}

// Everything the page shows of the position, against the session played beside it.
void PlayPlanTest::checkThePosition() {
    const quarn::PlaySession& session = *expected_;
    QCOMPARE(child<QLabel>("playChance").accessibleName(), QStringLiteral("Chance from here"));
    QCOMPARE(child<QLabel>("nextRoll").accessibleName(), QStringLiteral("Next roll"));
    const QStringList unnamed = quarn::test::unnamedFocusableWidgets(child<QWidget>("playPanel"));
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral(", "))));
    const std::vector<quarn::Message> history = quarn::playHistoryMessages(session);
    const auto& list = child<QListWidget>("playHistory");
    QCOMPARE(list.count(), static_cast<int>(history.size()));
    for (std::size_t k = 0; k < history.size(); ++k) {
        QCOMPARE(list.item(static_cast<int>(k))->text(), quarn::readerMessage(history[k]));
    }
    const std::size_t steps = session.steps().size();
    if (steps > 0) {
        QVERIFY2(text("chanceMoved")
                     .contains(quarn::readerMessage(quarn::chanceMovedMessage(
                         session.request().goal, *session.figures(steps - 1), *session.figures()))),
                 qPrintable(text("chanceMoved")));
    }
    QCOMPARE(child<QPushButton>("undoButton").isEnabled(), steps > 0);
    if (session.finished()) {
        QCOMPARE(text("nextRoll"), quarn::readerMessage(quarn::playOutcomeMessage(session)));
        QVERIFY(resultButtons().empty());
        QVERIFY(!child<QListWidget>("moveInList").isVisible());
        return;
    }
    if (session.position().conquest) {
        const auto& moveIns = child<QListWidget>("moveInList");
        QVERIFY(moveIns.isVisible());
        QCOMPARE(moveIns.accessibleName(), QStringLiteral("Troops to move in"));
        const std::vector<int> choices = session.moveInChoices();
        QCOMPARE(moveIns.count(), static_cast<int>(choices.size()));
        QCOMPARE(moveIns.currentItem()->data(Qt::UserRole).toInt(), *session.advisedMoveIn());
        // Each choice with the chance of taking everything after it.
        for (const quarn::NextMoveIn& option : session.answer()->nextMoveInOptions) {
            const int row = static_cast<int>(
                std::find(choices.begin(), choices.end(), option.troops) - choices.begin());
            QVERIFY2(
                moveIns.item(row)->text().startsWith(quarn::readerMessage(
                    quarn::playChoiceMessage(quarn::playMoveInMessage(option.troops),
                                             option.winProbability, session.answer()->mayFail))),
                qPrintable(moveIns.item(row)->text()));
        }
        QVERIFY(resultButtons().empty());
        return;
    }
    const quarn::PlayRoll roll = *session.advisedRoll();
    QCOMPARE(text("nextRoll"),
             quarn::readerMessage(quarn::playRollMessage(session.position().region, roll)));
    const std::vector<quarn::PlayResult> results = session.results(roll);
    const std::vector<QPushButton*> buttons = resultButtons();
    QCOMPARE(buttons.size(), results.size());
    for (std::size_t k = 0; k < results.size(); ++k) {
        QCOMPARE(buttons[k]->accessibleName(),
                 quarn::readerMessage(quarn::playResultMessage(results[k])));
        QVERIFY2(buttons[k]->text().endsWith(quarn::readerMessage(quarn::playChoiceMessage(
                     quarn::playResultMessage(results[k]), results[k].chance, results.size() > 1))),
                 qPrintable(buttons[k]->text()));
    }
}

// Presses the result button `index` of the advised roll, and plays it beside the window.
void PlayPlanTest::playResult(std::size_t index) {
    const quarn::PlayRoll roll = *expected_->advisedRoll();
    const quarn::PlayResult result = expected_->results(roll).at(index);
    QTest::mouseClick(resultButtons().at(index), Qt::LeftButton);
    expected_->play(roll, result);
    waitForThePosition();
}

void PlayPlanTest::moveIn(int troops) {
    auto& list = child<QListWidget>("moveInList");
    for (int row = 0; row < list.count(); ++row) {
        if (list.item(row)->data(Qt::UserRole).toInt() == troops) {
            list.setCurrentRow(row);
        }
    }
    QTest::mouseClick(&child<QPushButton>("moveInButton"), Qt::LeftButton);
    expected_->moveIn(troops);
    waitForThePosition();
}

// North (12) against Gate (3), Crown (4) and Marsh (2), every result pressed in turn: each loses
// one at every third roll, they lose two otherwise; the advised move-in, but one fewer at the
// first conquest.
void PlayPlanTest::theFirstExamplePlaysToItsEnd() {
    startPlaying();
    const std::vector<QPushButton*> first = resultButtons();
    QCOMPARE(first.size(), std::size_t{3});
    QCOMPARE(first[0]->accessibleName(), QStringLiteral("You lose 2"));
    QCOMPARE(first[1]->accessibleName(), QStringLiteral("Each loses 1"));
    QCOMPARE(first[2]->accessibleName(), QStringLiteral("They lose 2"));
    int rolls = 0;
    int conquests = 0;
    bool oneTroopAtStake = false;
    while (!expected_->finished()) {
        checkThePosition();
        if (expected_->position().conquest) {
            const int advised = *expected_->advisedMoveIn();
            const std::vector<int> choices = expected_->moveInChoices();
            moveIn(conquests == 0 && advised > choices.front() ? advised - 1 : advised);
            ++conquests;
            continue;
        }
        const std::size_t results = resultButtons().size();
        oneTroopAtStake = oneTroopAtStake || results == 2;
        playResult(rolls % 3 == 1 && results == 3 ? 1 : results - 1);
        ++rolls;
        QVERIFY(rolls < 40);
    }
    checkThePosition();
    QCOMPARE(conquests, 3);
    QVERIFY(oneTroopAtStake);
    QCOMPARE(expected_->territoriesTaken(), 3);
    QCOMPARE(text("nextRoll"), QStringLiteral("Every territory is taken."));
}

// Undo takes back one step, a step chosen in the list takes back it and every one after it, and
// Restart takes back all; the chance from each position is the one recorded for it.
void PlayPlanTest::undoesAnyNumberOfStepsAndRestarts() {
    startPlaying();
    for (int k = 0; k < 3; ++k) {
        playResult(resultButtons().size() - 1); // they lose all: Gate falls at the second roll
        if (expected_->position().conquest) {
            moveIn(*expected_->advisedMoveIn());
        }
    }
    QCOMPARE(expected_->steps().size(), std::size_t{4});
    auto& undo = child<QPushButton>("undoButton");
    QCOMPARE(undo.accessibleName(), QStringLiteral("Undo"));
    QTest::mouseClick(&undo, Qt::LeftButton);
    expected_->undo(1);
    waitForThePosition();
    checkThePosition();

    auto& history = child<QListWidget>("playHistory");
    emit history.itemActivated(history.item(1)); // back to before the second step
    expected_->undo(2);
    waitForThePosition();
    checkThePosition();
    QCOMPARE(history.count(), 1);

    QTest::mouseClick(&child<QPushButton>("restartButton"), Qt::LeftButton);
    expected_->restart();
    waitForThePosition();
    checkThePosition();
    QCOMPARE(text("playChance"), quarn::readerMessage(quarn::playChanceMessage(
                                     quarn::PlanGoal::All,
                                     {view().answer()->winProbability,
                                      view().answer()->expectedConquered, view().answer()->mayFail},
                                     3)));
    QVERIFY(!undo.isEnabled());
}

// "Plan again from here" puts the position into the table and plans it: the planner's answer to
// the position's own question.
void PlayPlanTest::plansAgainFromThePosition() {
    startPlaying();
    auto& again = child<QPushButton>("planAgainButton");
    playResult(1); // each loses 1
    QVERIFY(again.isEnabled());
    playResult(2); // they lose 2: Gate falls, the move-in waits
    QVERIFY(!again.isEnabled());
    moveIn(*expected_->advisedMoveIn());
    QTest::mouseClick(&again, Qt::LeftButton);
    QVERIFY(!view().isPlaying());
    QTRY_VERIFY_WITH_TIMEOUT(!view().isWorking() && view().answer() != nullptr, 20000);
    QCOMPARE(view().planTexts(), quarn::playPositionTexts(start_, *expected_));
    QCOMPARE(view().answer()->winProbability, expected_->figures()->winProbability);
    QCOMPARE(view().planTexts().yours.size(), std::size_t{2}); // Gate is yours now
}

// Ctrl+P plays, the digits press the results, Enter moves in the troops chosen, Ctrl+Z takes a
// step back and Escape goes back to the plan.
void PlayPlanTest::everyStepTakesTheKeyboard() {
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    const quarn::PlanRequest request =
        quarn::planRequestOf(view().planTexts(), quarn::typedRegionSource());
    expected_ = quarn::PlaySession::start(request, quarn::solvePlan(request));
    child<QPushButton>("playButton").setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::ControlModifier);
    QTRY_VERIFY(view().isPlaying()); // a button's shortcut clicks it a moment later
    waitForThePosition();
    QCOMPARE(QApplication::focusWidget(), resultButtons().front());
    for (int k = 0; k < 2; ++k) {
        const quarn::PlayRoll roll = *expected_->advisedRoll();
        // They lose all: 3 for two troops at stake, 2 for the last one.
        const auto last = static_cast<int>(expected_->results(roll).size());
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(Qt::Key_0 + last));
        expected_->play(roll, expected_->results(roll).back());
        waitForThePosition();
    }
    QVERIFY(expected_->position().conquest);
    QCOMPARE(QApplication::focusWidget(), &child<QListWidget>("moveInList"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    expected_->moveIn(*expected_->advisedMoveIn());
    waitForThePosition();
    checkThePosition();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    expected_->undo(1);
    waitForThePosition();
    checkThePosition();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!view().isPlaying());
    QCOMPARE(QApplication::focusWidget(), &child<QPushButton>("playButton"));
}

// The window is made again in another language with the turn where it stood, its steps and the
// chance from here in the new language's words.
void PlayPlanTest::theTurnGoesOnInAnotherLanguage() {
    startPlaying();
    playResult(2);                          // Gate: they lose 2
    playResult(resultButtons().size() - 1); // they lose 1: Gate falls, the move-in waits
    window_->findChild<QAction*>(QStringLiteral("language-de"))->trigger();
    QTRY_COMPARE(window_->menuBar()->actions().value(0)->text(), QStringLiteral("&Datei"));
    QTRY_VERIFY_WITH_TIMEOUT(view().isPlaying(), 20000);
    waitForThePosition();
    const std::vector<quarn::Message> history = quarn::playHistoryMessages(*expected_);
    const auto& list = child<QListWidget>("playHistory");
    QCOMPARE(list.count(), 2);
    QCOMPARE(list.item(1)->text(), quarn::readerMessage(history[1]));
    QVERIFY2(list.item(1)->text().contains(QStringLiteral("verliert")),
             qPrintable(list.item(1)->text()));
    QVERIFY(child<QListWidget>("moveInList").isVisible());
    moveIn(*expected_->advisedMoveIn());
    QCOMPARE(child<QListWidget>("playHistory").count(), 3);
}

// Not a check: with QUARN_PLAY_SCREENSHOT set to a file name, saves the window at its opening
// size in the middle of playing the first example, the picture of the documents; in German with
// QUARN_PLAY_LANGUAGE=de.
void PlayPlanTest::screenshot() {
    const QString file = qEnvironmentVariable("QUARN_PLAY_SCREENSHOT");
    if (file.isEmpty()) {
        QSKIP("QUARN_PLAY_SCREENSHOT is not set");
    }
    const QString language = qEnvironmentVariable("QUARN_PLAY_LANGUAGE");
    if (!language.isEmpty()) {
        window_.reset();
        quarn::useWindowLanguage(language);
        init();
    }
    start_ = view().planTexts();
    const quarn::PlanRequest request = quarn::planRequestOf(start_, quarn::typedRegionSource());
    expected_ = quarn::PlaySession::start(request, quarn::solvePlan(request));
    QTest::mouseClick(&child<QPushButton>("playButton"), Qt::LeftButton);
    waitForThePosition();
    playResult(2);                          // Gate: they lose 2
    playResult(resultButtons().size() - 1); // they lose 1: Gate falls
    moveIn(*expected_->advisedMoveIn());
    playResult(1); // Crown: each loses 1
    QTest::qWait(300);
    QVERIFY(window_->grab().save(file));
}

} // namespace

QTEST_MAIN(PlayPlanTest)
#include "play_plan_test.moc"

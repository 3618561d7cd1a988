/*
 * Lets the user play a planned turn one step at a time, choosing each roll, entering what the dice
 * gave and choosing how many troops move in after a conquest. A PlaySession holds the position and
 * the steps played, and every change to it goes through showPosition, which rebuilds the chance
 * figures, history, buttons and drawing. After each change, askForAnswer works out the new
 * position off the window's thread unless its figures are already known, and the answer is
 * recorded against the replay text captured when it was asked. Undo, restart and history
 * activation all go through takeBack; planAgain and the stop button hand control back through
 * signals.
 */
#include "play_panel.h"

#include "quarn/window_language.h"

#include "background_work.h"
#include "region_drawing.h"

#include <quarn/battle_failure.h>
#include <quarn/battle_question.h>
#include <quarn/plan_play_words.h>
#include <quarn/plan_words.h>

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <new>
#include <string>
#include <variant>

namespace quarn {
namespace {

// The reader-facing message of a planning run that failed; with the answer and a cancellation it
// makes up the three ways a background run can end.
struct PlayProblem {
    QString message;
};
using PlayOutcome = std::variant<PlanAnswer, PlayProblem, RunCancelled>;

// Territory names are kept as UTF-8 std::string, so they are converted here before going into Qt
// texts.
QString fromUtf8(const std::string& text) {
    return QString::fromUtf8(text);
}

// Every way working out a position can end becomes a value, so that nothing thrown reaches Qt's
// event loop.
PlayOutcome solveSafely(const Planner& planner, const PlanRequest& request, RunProgress* progress) {
    // The handlers are checked in order, so std::bad_alloc must stay before std::exception, from
    // which it derives, or running out of memory would get the generic message.
    try {
        return planner(request, progress);
    } catch (const RunCancelled&) {
        // Cancellation is kept as its own alternative so the finished handler can tell it apart
        // from a failure and show the cancelled message.
        return RunCancelled{};
    } catch (const PlanFailure& failure) {
        return PlayProblem{readerMessage(planFailureSentence(failure))};
    } catch (const BattleFailure& failure) {
        return PlayProblem{readerMessage(battleFailureSentence(failure))};
    } catch (const std::bad_alloc&) {
        return PlayProblem{PlanView::tr("There is not enough memory to plan this region.")};
    } catch (const std::exception& failure) {
        // Any other standard exception still becomes a message, with its what() text included.
        return PlayProblem{PlanView::tr("This region cannot be planned: %1.")
                               .arg(QString::fromStdString(failure.what()))};
    }
}

// Only the attacking and attacked territories are compared, so a roll kept from an earlier list
// still matches its entry in a list rebuilt after a refresh.
bool sameAttack(const PlayRoll& a, const PlayRoll& b) {
    return a.from == b.from && a.attack == b.attack;
}

} // namespace

// Working out a position off the window's thread: the question is its own copy, and the text of
// the turn when it was asked says which position the answer belongs to.
struct PlayPanel::Work {
    // Hands BackgroundWork the panel as its owner, together with the working, cancel and name
    // texts it is given to show.
    explicit Work(QWidget& owner)
        : background(owner, {PlayPanel::tr("Working out the chance from here..."),
                             PlayPanel::tr("Cancel"), PlayPanel::tr("Quarn Odds")}) {}

    // Runs one planning job at a time; its handlers capture the panel, so it must be stopped
    // before the panel goes away.
    BackgroundWork<PlayOutcome> background;
};

// The planner defaults to solvePlan; setPlanner can replace it before the next question is asked.
PlayPanel::PlayPanel(QWidget* parent)
    : QWidget(parent), work_(std::make_unique<Work>(*this)),
      planner_([](const PlanRequest& request, RunProgress* progress) {
          return solvePlan(request, progress);
      }) {
    setObjectName(QStringLiteral("playPanel"));
    drawing_ = new RegionDrawing(this);
    drawing_->setObjectName(QStringLiteral("playDrawing"));
    drawing_->setAccessibleName(tr("Drawing of the position"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(drawing_, 1);
    layout->addWidget(createSide());

    // Ctrl+Z only fires while focus is inside the panel, and it follows the Undo button's enabled
    // state, so it does nothing when no step has been played.
    auto* undo = new QShortcut(QKeySequence::Undo, this);
    undo->setContext(Qt::WidgetWithChildrenShortcut);
    connect(undo, &QShortcut::activated, this, [this] {
        if (undoButton_->isEnabled()) {
            takeBack(1);
        }
    });
    auto* stop = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    stop->setContext(Qt::WidgetWithChildrenShortcut);
    connect(stop, &QShortcut::activated, this, &PlayPanel::stopRequested);
}

// Waits for any running job to end, so that no handler capturing this panel runs after its members
// are destroyed.
PlayPanel::~PlayPanel() {
    cancelWork();
}

// Builds the side column; every widget is parented to it, so Qt owns and deletes them with the
// panel.
QWidget* PlayPanel::createSide() {
    auto* side = new QWidget(this);
    side->setMaximumWidth(440);
    side->setMinimumWidth(380);
    auto* layout = new QVBoxLayout(side);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* chanceRow = new QHBoxLayout;
    chanceCaption_ = new QLabel(side);
    chanceLabel_ = new QLabel(side);
    chanceLabel_->setObjectName(QStringLiteral("playChance"));
    chanceLabel_->setAccessibleName(tr("Chance from here"));
    QFont large = chanceLabel_->font();
    // The chance is the main figure of the panel, so it is drawn at twice the normal size.
    large.setPointSizeF(large.pointSizeF() * 2.0);
    large.setBold(true);
    chanceLabel_->setFont(large);
    chanceCaption_->setBuddy(chanceLabel_);
    chanceRow->addWidget(chanceCaption_);
    chanceRow->addWidget(chanceLabel_, 1);
    movedLabel_ = new QLabel(side);
    movedLabel_->setObjectName(QStringLiteral("chanceMoved"));
    movedLabel_->setAccessibleName(tr("How the chance moved"));
    movedLabel_->setWordWrap(true);

    nextRollLabel_ = new QLabel(side);
    nextRollLabel_->setObjectName(QStringLiteral("nextRoll"));
    nextRollLabel_->setAccessibleName(tr("Next roll"));
    nextRollLabel_->setWordWrap(true);
    QFont bold = nextRollLabel_->font();
    bold.setPointSizeF(bold.pointSizeF() * 1.25);
    bold.setBold(true);
    nextRollLabel_->setFont(bold);

    rollBox_ = new QWidget(side);
    auto* rollRow = new QVBoxLayout(rollBox_);
    rollRow->setContentsMargins(0, 0, 0, 0);
    rollChoice_ = new QComboBox(rollBox_);
    rollChoice_->setObjectName(QStringLiteral("rollChoice"));
    rollChoice_->setAccessibleName(tr("Roll to make"));
    rollChoice_->setToolTip(
        tr("Every roll that can be made now, with the chance after it; the advised one first"));
    rollChoice_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    rollChoice_->setMinimumContentsLength(20);
    auto* rollCaption = new QLabel(tr("Roll to ma&ke:"), rollBox_);
    rollCaption->setBuddy(rollChoice_);
    rollRow->addWidget(rollCaption);
    rollRow->addWidget(rollChoice_);
    // activated is sent only on a user choice, so the setCurrentIndex calls in showRolls never
    // reach chooseRoll.
    connect(rollChoice_, &QComboBox::activated, this, &PlayPanel::chooseRoll);

    resultsBox_ = new QWidget(side);
    auto* results = new QVBoxLayout(resultsBox_);
    results->setContentsMargins(0, 0, 0, 0);
    results->addWidget(new QLabel(tr("What did the dice give?"), resultsBox_));

    moveInBox_ = new QWidget(side);
    auto* moveIns = new QVBoxLayout(moveInBox_);
    moveIns->setContentsMargins(0, 0, 0, 0);
    moveInList_ = new QListWidget(moveInBox_);
    moveInList_->setObjectName(QStringLiteral("moveInList"));
    moveInList_->setAccessibleName(tr("Troops to move in"));
    auto* moveInCaption = new QLabel(tr("Troops to move in:"), moveInBox_);
    moveInCaption->setBuddy(moveInList_);
    moveInButton_ = new QPushButton(tr("Move in"), moveInBox_);
    moveInButton_->setObjectName(QStringLiteral("moveInButton"));
    moveInButton_->setAutoDefault(true);
    connect(moveInButton_, &QPushButton::clicked, this, &PlayPanel::moveInChosen);
    // Both the button and Enter or a double-click on an item play the current item of the list.
    connect(moveInList_, &QListWidget::itemActivated, this, &PlayPanel::moveInChosen);
    moveIns->addWidget(moveInCaption);
    moveIns->addWidget(moveInList_, 1);
    moveIns->addWidget(moveInButton_, 0, Qt::AlignLeft);

    historyList_ = new QListWidget(side);
    historyList_->setObjectName(QStringLiteral("playHistory"));
    historyList_->setAccessibleName(tr("Rolls played"));
    historyList_->setToolTip(
        tr("Press Enter or double-click on a step to take it back with every step after it"));
    auto* historyCaption = new QLabel(tr("Rolls played:"), side);
    historyCaption->setBuddy(historyList_);
    // Activating row r takes back that step and every one after it; with five steps, row 2 gives
    // takeBack(3), leaving two steps.
    connect(historyList_, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        const auto row = static_cast<std::size_t>(historyList_->row(item));
        if (session_ && row < session_->steps().size()) {
            takeBack(session_->steps().size() - row);
        }
    });

    // Every side button gets an object name, an accessible name and auto-default, so Enter presses
    // it when it has focus.
    const auto button = [&](const QString& text, const char* name, const QString& accessible) {
        auto* made = new QPushButton(text, side);
        made->setObjectName(QString::fromLatin1(name));
        made->setAccessibleName(accessible);
        made->setAutoDefault(true);
        return made;
    };
    undoButton_ = button(tr("&Undo"), "undoButton", tr("Undo"));
    undoButton_->setToolTip(tr("Take back the last step (Ctrl+Z)"));
    connect(undoButton_, &QPushButton::clicked, this, [this] { takeBack(1); });
    restartButton_ = button(tr("Restart"), "restartButton", tr("Restart"));
    restartButton_->setToolTip(tr("Take back every step"));
    connect(restartButton_, &QPushButton::clicked, this, &PlayPanel::restart);
    planAgainButton_ =
        button(tr("Plan again from here"), "planAgainButton", tr("Plan again from here"));
    planAgainButton_->setToolTip(
        tr("Put the position now into the region's table and plan the rest of the turn"));
    connect(planAgainButton_, &QPushButton::clicked, this, &PlayPanel::planAgain);
    stopButton_ = button(tr("&Back to the plan"), "backToPlanButton", tr("Back to the plan"));
    stopButton_->setToolTip(tr("Stop playing and go back to the plan (Esc)"));
    connect(stopButton_, &QPushButton::clicked, this, &PlayPanel::stopRequested);
    // The four buttons sit in two rows of two.
    auto* buttons = new QGridLayout;
    buttons->addWidget(undoButton_, 0, 0);
    buttons->addWidget(restartButton_, 0, 1);
    buttons->addWidget(planAgainButton_, 1, 0);
    buttons->addWidget(stopButton_, 1, 1);

    messageLine_ = new QLabel(side);
    messageLine_->setObjectName(QStringLiteral("playMessage"));
    messageLine_->setAccessibleName(tr("Play message"));
    messageLine_->setWordWrap(true);

    layout->addLayout(chanceRow);
    layout->addWidget(movedLabel_);
    layout->addSpacing(6);
    layout->addWidget(nextRollLabel_);
    layout->addWidget(rollBox_);
    layout->addWidget(resultsBox_);
    layout->addWidget(moveInBox_, 1);
    layout->addWidget(historyCaption);
    layout->addWidget(historyList_, 1);
    layout->addLayout(buttons);
    layout->addWidget(messageLine_);
    return side;
}

// Cancels any earlier job, then builds a fresh session from the plan's request and answer; if that
// fails the panel keeps no session and shows only the message.
void PlayPanel::start(const PlanTexts& texts, const PlanRequest& request, const PlanAnswer& answer,
                      const std::string& replay) {
    work_->background.cancel();
    texts_ = texts;
    picked_.reset();
    messageLine_->clear();
    try {
        session_ = PlaySession::start(request, answer);
    } catch (const PlayFailure& failure) {
        session_.reset();
        messageLine_->setText(readerMessage(failure.sentence()));
        return;
    } catch (const PlanFailure& failure) {
        session_.reset();
        messageLine_->setText(readerMessage(planFailureSentence(failure)));
        return;
    }
    if (!replay.empty()) {
        // The steps one by one on the session that keeps the plan's answer for the start.
        try {
            // resume only gives the steps to replay; they are played onto session_, which keeps
            // the plan's answer, rather than taking the resumed session as it is.
            const PlaySession played = PlaySession::resume(request, replay);
            for (const PlayStep& step : played.steps()) {
                if (step.kind == PlayStep::Kind::Roll) {
                    session_->play(step.roll, step.result);
                } else {
                    session_->moveIn(step.troops);
                }
            }
        } catch (const PlayFailure& failure) {
            // Any step that cannot be replayed drops the whole replay, so the panel shows the
            // start of the turn and never a partly replayed one.
            session_->restart();
            messageLine_->setText(readerMessage(failure.sentence()));
        } catch (const PlanFailure& failure) {
            session_->restart();
            messageLine_->setText(readerMessage(planFailureSentence(failure)));
        }
    }
    showPosition();
    askForAnswer();
}

// The pointer is into session_ itself, so it is null with no session and stays valid only until
// start replaces the session.
const PlaySession* PlayPanel::session() const noexcept {
    return session_ ? &*session_ : nullptr;
}

// askForAnswer copies the planner into each job, so a new planner is used from the next question
// on, and a running job keeps the one it started with.
void PlayPanel::setPlanner(Planner planner) {
    planner_ = std::move(planner);
}

bool PlayPanel::isWorking() const noexcept {
    return work_->background.isRunning();
}

// Blocks until the running job, if any, has ended.
void PlayPanel::cancelWork() noexcept {
    work_->background.cancelAndWait();
}

// The chance of a roll or move-in: the figure of the goal, as the chance from here says it.
QString PlayPanel::optionText(const Message& choice, double winProbability,
                              double expectedTaken) const {
    const PlanAnswer* answer = session_->answer();
    const bool mayFail = answer != nullptr && answer->mayFail;
    if (session_->request().goal == PlanGoal::All) {
        return readerMessage(playChoiceMessage(choice, winProbability, mayFail));
    }
    return tr("%1 (%2)").arg(
        readerMessage(choice),
        readerMessage(playChanceMessage(PlanGoal::Count, {winProbability, expectedTaken, mayFail},
                                        session_->territoriesToTake())));
}

// Every roll that can be made now: the best first once the position's answer is in, else by
// territory.
std::vector<PlayRoll> PlayPanel::orderedRolls() const {
    std::vector<PlayRoll> rolls = session_->rolls();
    if (const PlanAnswer* answer = session_->answer()) {
        const auto rank = [answer](const PlayRoll& roll) {
            const auto found = std::find_if(
                answer->nextOptions.begin(), answer->nextOptions.end(), [&roll](const NextRoll& o) {
                    return o.from == roll.from && o.attack == roll.attack;
                });
            return found - answer->nextOptions.begin();
        };
        std::stable_sort(rolls.begin(), rolls.end(), [&rank](const PlayRoll& a, const PlayRoll& b) {
            return rank(a) < rank(b);
        });
    }
    return rolls;
}

// Notes whether focus was inside the panel before rebuilding, because hiding boxes and clearing
// lists can leave focus on a hidden or disabled widget.
void PlayPanel::showPosition() {
    if (!session_) {
        return;
    }
    QWidget* focused = QApplication::focusWidget();
    const bool hadFocus = focused != nullptr && isAncestorOf(focused);
    const PlaySession& session = *session_;
    const PlayPosition& position = session.position();
    const PlanGoal goal = session.request().goal;

    chanceCaption_->setText(goal == PlanGoal::All ? tr("Chance from here:")
                                                  : tr("Expected from here:"));
    // The figures are missing until the answer for this position has arrived, and the label is
    // then left empty.
    const std::optional<PlayFigures> figures = session.figures();
    chanceLabel_->setText(
        figures ? readerMessage(playChanceMessage(goal, *figures, session.territoriesToTake()))
                : QString());
    const std::size_t steps = session.steps().size();
    std::optional<PlayFigures> before;
    // The figures before the last step, so "With the last step" is shown only when both that
    // position and this one are worked out.
    if (steps > 0) {
        before = session.figures(steps - 1);
    }
    movedLabel_->setText(figures && before
                             ? tr("With the last step: %1")
                                   .arg(readerMessage(chanceMovedMessage(goal, *before, *figures)))
                             : QString());

    {
        // Blocks the list's signals while it is cleared and refilled.
        const QSignalBlocker blocker(historyList_);
        historyList_->clear();
        for (const Message& line : playHistoryMessages(session)) {
            historyList_->addItem(readerMessage(line));
        }
        historyList_->scrollToBottom();
    }
    undoButton_->setEnabled(steps > 0);
    restartButton_->setEnabled(steps > 0);
    // Planning again is not offered in the middle of a conquest or once the turn is over;
    // planAgain checks the conquest again.
    planAgainButton_->setEnabled(!position.conquest && !session.finished());

    drawing_->show(position.region, session.answer());
    // Exactly one of three states is shown: choosing troops to move in after a conquest, the
    // outcome of a finished turn, or choosing a roll and its result.
    if (position.conquest) {
        const Region& region = position.region;
        nextRollLabel_->setText(
            tr("%1 has taken %2: how many troops move in?")
                .arg(
                    fromUtf8(
                        region.territories[static_cast<std::size_t>(position.conquest->from)].name),
                    fromUtf8(
                        region.territories[static_cast<std::size_t>(position.conquest->to)].name)));
        // The drawing marks the attacking and the taken territory for the move-in.
        drawing_->setHighlight(std::pair{position.conquest->from, position.conquest->to});
        rollBox_->hide();
        resultsBox_->hide();
        showMoveIns();
        moveInBox_->show();
    } else if (session.finished()) {
        nextRollLabel_->setText(readerMessage(playOutcomeMessage(session)));
        rollBox_->hide();
        resultsBox_->hide();
        moveInBox_->hide();
    } else {
        moveInBox_->hide();
        showRolls();
        rollBox_->show();
        resultsBox_->show();
    }
    // The accessible descriptions repeat the visible texts so that screen readers announce the new
    // position.
    nextRollLabel_->setAccessibleDescription(nextRollLabel_->text());
    chanceLabel_->setAccessibleDescription(chanceLabel_->text());
    movedLabel_->setAccessibleDescription(movedLabel_->text());
    drawing_->setAccessibleDescription(nextRollLabel_->text());

    // Focus is read again because the changes above may have moved it.
    focused = QApplication::focusWidget();
    const bool focusLost = focused == nullptr || !isAncestorOf(focused) ||
                           !focused->isVisibleTo(this) || !focused->isEnabled();
    // Focus is moved only if it was inside the panel before, so a refresh from a background answer
    // never takes it away from another window.
    if (hadFocus && focusLost) {
        focusFirst();
    }
}

// Picks the widget to focus for the state shown: the move-in list, Undo (or Back when nothing can
// be undone) at the end of the turn, else the first result button, else Back.
QWidget* PlayPanel::naturalFocus() const {
    if (!session_) {
        return nullptr;
    }
    if (session_->position().conquest) {
        return moveInList_;
    }
    if (session_->finished()) {
        return undoButton_->isEnabled() ? static_cast<QWidget*>(undoButton_) : stopButton_;
    }
    if (!shownResults_.empty()) {
        // showResults grows resultButtons_ to at least as many buttons as there are shown results,
        // so the front button exists here.
        return resultButtons_.front();
    }
    return stopButton_;
}

void PlayPanel::focusFirst() {
    if (QWidget* natural = naturalFocus()) {
        natural->setFocus(Qt::OtherFocusReason);
    }
}

// Rebuilds the roll list and chooses current_, then shows the results of that roll.
void PlayPanel::showRolls() {
    const PlaySession& session = *session_;
    shownRolls_ = orderedRolls();
    // The roll the user chose; else the advised one; else the attack just made, if it goes on.
    std::optional<PlayRoll> shown;
    // Gives back the list's own entry for the same attack, or nothing when that attack can no
    // longer be made.
    const auto canMake = [this](const PlayRoll& roll) -> std::optional<PlayRoll> {
        const auto found = std::find_if(shownRolls_.begin(), shownRolls_.end(),
                                        [&roll](const PlayRoll& r) { return sameAttack(r, roll); });
        return found == shownRolls_.end() ? std::nullopt : std::optional<PlayRoll>(*found);
    };
    if (picked_) {
        shown = canMake(*picked_);
    }
    if (!shown) {
        if (const std::optional<PlayRoll> advised = session.advisedRoll()) {
            shown = canMake(*advised);
        }
    }
    if (!shown && !session.steps().empty() && session.steps().back().kind == PlayStep::Kind::Roll) {
        shown = canMake(session.steps().back().roll);
    }
    // With none of the three, the first listed roll is shown, which is the advised one when the
    // answer is in.
    if (!shown && !shownRolls_.empty()) {
        shown = shownRolls_.front();
    }
    current_ = shown;

    // Blocks the combo box's signals while it is refilled and its index set.
    const QSignalBlocker blocker(rollChoice_);
    rollChoice_->clear();
    const Region& region = session.position().region;
    const PlanAnswer* answer = session.answer();
    // Territories already taken are added to each option's expected conquests, so 2 taken and 1.5
    // expected shows 3.5 for the turn.
    const int taken = session.territoriesTaken();
    for (const PlayRoll& roll : shownRolls_) {
        const Message words = playRollMessage(region, roll);
        QString text = readerMessage(words);
        if (answer != nullptr) {
            const auto option = std::find_if(
                answer->nextOptions.begin(), answer->nextOptions.end(), [&roll](const NextRoll& o) {
                    return o.from == roll.from && o.attack == roll.attack;
                });
            if (option != answer->nextOptions.end()) {
                text = optionText(words, option->winProbability, taken + option->expectedConquered);
            }
        }
        rollChoice_->addItem(text);
        // Selects the item of the shown roll, so the combo box and the result buttons agree.
        if (current_ && sameAttack(roll, *current_)) {
            rollChoice_->setCurrentIndex(rollChoice_->count() - 1);
        }
    }
    // The list can be opened only when there is more than one roll to choose from.
    rollChoice_->setEnabled(shownRolls_.size() > 1);
    showResults();
}

// Lists the results the dice can give for current_ as numbered buttons; buttons are created when
// more are needed, reused for later rolls, and hidden rather than deleted when fewer are needed.
void PlayPanel::showResults() {
    const PlaySession& session = *session_;
    shownResults_.clear();
    QString problem;
    if (current_) {
        nextRollLabel_->setText(
            readerMessage(playRollMessage(session.position().region, *current_)));
        drawing_->setHighlight(std::pair{current_->from, current_->attack});
        try {
            // When the results cannot be worked out no button is shown, and the failure is put in
            // the message line below.
            shownResults_ = session.results(*current_);
        } catch (const BattleFailure& failure) {
            problem = readerMessage(battleFailureSentence(failure));
        }
    }
    auto* layout = static_cast<QVBoxLayout*>(resultsBox_->layout());
    while (resultButtons_.size() < shownResults_.size()) {
        const std::size_t index = resultButtons_.size();
        auto* made = new QPushButton(resultsBox_);
        made->setObjectName(QStringLiteral("playResult%1").arg(index + 1));
        made->setAutoDefault(true);
        made->setShortcut(QKeySequence(static_cast<int>(Qt::Key_1 + index)));
        // The button captures its index and not the result, so a reused button plays whatever
        // result is at that index when it is clicked.
        connect(made, &QPushButton::clicked, this, [this, index] { playResult(index); });
        layout->addWidget(made);
        resultButtons_.push_back(made);
    }
    for (std::size_t k = 0; k < resultButtons_.size(); ++k) {
        QPushButton* button = resultButtons_[k];
        if (k >= shownResults_.size()) {
            button->hide();
            continue;
        }
        const PlayResult& result = shownResults_[k];
        const Message words = playResultMessage(result);
        const QString choice =
            readerMessage(playChoiceMessage(words, result.chance, shownResults_.size() > 1));
        button->setText(tr("%1: %2").arg(k + 1).arg(choice));
        // Set again after setText, because an ampersand in the text would replace the shortcut
        // with a mnemonic.
        button->setShortcut(QKeySequence(static_cast<int>(Qt::Key_1 + k)));
        button->setAccessibleName(readerMessage(words));
        button->setAccessibleDescription(choice);
        button->setToolTip(tr("The dice gave this: press %1").arg(k + 1));
        button->show();
    }
    // Written only when there is a problem, so a message set earlier is not cleared here.
    if (!problem.isEmpty()) {
        messageLine_->setText(problem);
    }
}

// Lists every number of troops that may move in, each with its chance when the answer is in, and
// selects the advised number.
void PlayPanel::showMoveIns() {
    const PlaySession& session = *session_;
    const PlanAnswer* answer = session.answer();
    const std::optional<int> advised = session.advisedMoveIn();
    const int taken = session.territoriesTaken();
    const QSignalBlocker blocker(moveInList_);
    moveInList_->clear();
    for (const int troops : session.moveInChoices()) {
        const Message words = playMoveInMessage(troops);
        QString text = readerMessage(words);
        if (answer != nullptr) {
            const auto option =
                std::find_if(answer->nextMoveInOptions.begin(), answer->nextMoveInOptions.end(),
                             [troops](const NextMoveIn& o) { return o.troops == troops; });
            if (option != answer->nextMoveInOptions.end()) {
                text = optionText(words, option->winProbability, taken + option->expectedConquered);
            }
        }
        auto* item = new QListWidgetItem(text, moveInList_);
        // The number of troops is kept on the item, and moveInChosen reads it from there rather
        // than from the text.
        item->setData(Qt::UserRole, troops);
        if (advised && *advised == troops) {
            item->setText(tr("%1, advised").arg(text));
            moveInList_->setCurrentItem(item);
        }
    }
    // With no advised number, the last choice in the list is selected.
    if (moveInList_->currentItem() == nullptr && moveInList_->count() > 0) {
        moveInList_->setCurrentRow(moveInList_->count() - 1);
    }
}

void PlayPanel::askForAnswer() {
    using namespace std::chrono_literals;
    // Nothing is worked out with no session or when this position's figures are already known.
    if (!session_ || session_->figures()) {
        // Known already (an undo, the end of the turn): work in flight is of no use.
        work_->background.cancel();
        return;
    }
    // Captured now, since the session may have moved on by the time the answer arrives.
    const std::string asked = session_->replay();
    const PlanRequest request = session_->positionRequest();
    BackgroundWork<PlayOutcome>::Handlers handlers;
    // Records the answer against the position it was asked for, then rebuilds the panel in every
    // case so the new figures or message show.
    handlers.finished = [this, asked](PlayOutcome outcome) {
        if (auto* answer = std::get_if<PlanAnswer>(&outcome)) {
            session_->record(asked, *answer);
            messageLine_->clear();
        } else if (const auto* problem = std::get_if<PlayProblem>(&outcome)) {
            messageLine_->setText(problem->message);
        } else {
            messageLine_->setText(tr("Cancelled: the chance from here is not worked out. Every "
                                     "step can still be played."));
        }
        showPosition();
    };
    // A cancelled job only sets the message; the position shown stays as it is.
    handlers.cancelled = [this] {
        messageLine_->setText(tr(
            "Cancelled: the chance from here is not worked out. Every step can still be played."));
    };
    work_->background.start(
        [planner = planner_, request](RunProgress& progress) {
            return solveSafely(planner, request, &progress);
        },
        std::move(handlers), 300ms);
}

// The chosen roll is kept in picked_, so that showRolls keeps it when the panel is rebuilt, for
// instance when an answer arrives.
void PlayPanel::chooseRoll(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= shownRolls_.size()) {
        return;
    }
    picked_ = shownRolls_[static_cast<std::size_t>(index)];
    current_ = picked_;
    showResults();
}

// A step the session refuses leaves the panel as it is, with the reason in the message line.
void PlayPanel::playResult(std::size_t index) {
    if (!session_ || !current_ || index >= shownResults_.size()) {
        return;
    }
    try {
        session_->play(*current_, shownResults_[index]);
    } catch (const PlayFailure& failure) {
        messageLine_->setText(readerMessage(failure.sentence()));
        return;
    }
    // After a step the earlier choice no longer applies, so the next roll shown is the advised one
    // or the attack just made.
    picked_.reset();
    messageLine_->clear();
    showPosition();
    askForAnswer();
}

// Plays the troops kept on the current item; with none selected nothing happens.
void PlayPanel::moveInChosen() {
    const QListWidgetItem* item = moveInList_->currentItem();
    if (!session_ || item == nullptr) {
        return;
    }
    try {
        session_->moveIn(item->data(Qt::UserRole).toInt());
    } catch (const PlayFailure& failure) {
        messageLine_->setText(readerMessage(failure.sentence()));
        return;
    }
    picked_.reset();
    messageLine_->clear();
    showPosition();
    askForAnswer();
}

// Passes count on to the session's undo, then clears the chosen roll and asks about the position
// reached.
void PlayPanel::takeBack(std::size_t count) {
    if (!session_ || session_->steps().empty()) {
        return;
    }
    session_->undo(count);
    picked_.reset();
    messageLine_->clear();
    showPosition();
    askForAnswer();
}

void PlayPanel::restart() {
    // With no session, takeBack(0) returns at once.
    takeBack(session_ ? session_->steps().size() : 0);
}

// The texts sent hold the position now, built from the plan's texts and the session; there is no
// position to plan from in the middle of a conquest.
void PlayPanel::planAgain() {
    if (!session_ || session_->position().conquest) {
        return;
    }
    emit planAgainRequested(playPositionTexts(texts_, *session_));
}

} // namespace quarn

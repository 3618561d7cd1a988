#pragma once

// The Plan view's page for playing the plan: the turn as it happens, roll by roll. The drawing
// shows the position with the roll about to be made marked; one button per result the dice can
// give; after a conquest the troops to move in, the advised number chosen; beside them the
// chance from here, how it moved with the last step and the rolls played; Undo, Restart, "Plan
// again from here" and a way back to the plan. Every rule, figure and word comes from the
// planner's libraries (PlaySession and the words of quarn/plan_play_words.h): after each step the
// position's question goes to the planner on a worker thread, and its answer is recorded in the
// session, which then knows the chance from here, the advised roll and the advised move-in.

#include "quarn/plan_view.h"

#include <quarn/plan_play.h>
#include <quarn/plan_texts.h>

#include <QWidget>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace quarn {

class RegionDrawing;

class PlayPanel : public QWidget {
    Q_OBJECT

  public:
    explicit PlayPanel(QWidget* parent = nullptr);
    ~PlayPanel() override;

    PlayPanel(const PlayPanel&) = delete;
    PlayPanel& operator=(const PlayPanel&) = delete;

    /// Starts playing the best plan of `answer` (the planner's answer to `request`, read from
    /// `texts`): its placement made, then the steps of `replay` (PlaySession::replay's text of
    /// the same turn; none when empty). A text that does not replay is refused with its sentence
    /// in the message line, and the turn starts afresh.
    void start(const PlanTexts& texts, const PlanRequest& request, const PlanAnswer& answer,
               const std::string& replay = {});

    /// The texts of the region being played, as start() took them.
    const PlanTexts& texts() const noexcept { return texts_; }

    /// Puts the keyboard's focus where the next step is made: the first result, the troops to
    /// move in, or Undo once the turn is over.
    void focusFirst();

    /// The turn being played, or nullptr before start().
    const PlaySession* session() const noexcept;

    /// Works out each position's chance with `planner` from now on.
    void setPlanner(Planner planner);

    /// True while a position's chance is being worked out on the worker thread.
    bool isWorking() const noexcept;

    /// Stops the work on the worker thread, if any, and waits for it to end.
    void cancelWork() noexcept;

  signals:
    /// The user goes back to the plan.
    void stopRequested();
    /// The user asks for a plan from the position now, given as a region's texts.
    void planAgainRequested(const quarn::PlanTexts& texts);

  private:
    struct Work;

    QWidget* createSide();
    void showPosition();
    QWidget* naturalFocus() const;
    void showRolls();
    void showResults();
    void showMoveIns();
    void askForAnswer();
    std::vector<PlayRoll> orderedRolls() const;
    void chooseRoll(int index);
    void playResult(std::size_t index);
    void moveInChosen();
    void takeBack(std::size_t count);
    void restart();
    void planAgain();
    QString optionText(const Message& choice, double winProbability, double expectedTaken) const;

    std::unique_ptr<Work> work_;
    Planner planner_;
    std::optional<PlaySession> session_;
    PlanTexts texts_;
    std::vector<PlayRoll> shownRolls_;
    std::optional<PlayRoll> picked_;  ///< the roll the user chose in this position, if any
    std::optional<PlayRoll> current_; ///< the roll whose results are on show
    std::vector<PlayResult> shownResults_;

    RegionDrawing* drawing_ = nullptr;
    QLabel* nextRollLabel_ = nullptr;
    QLabel* chanceCaption_ = nullptr;
    QLabel* chanceLabel_ = nullptr;
    QLabel* movedLabel_ = nullptr;
    QWidget* rollBox_ = nullptr;
    QComboBox* rollChoice_ = nullptr;
    std::vector<QPushButton*> resultButtons_;
    QWidget* resultsBox_ = nullptr;
    QWidget* moveInBox_ = nullptr;
    QListWidget* moveInList_ = nullptr;
    QPushButton* moveInButton_ = nullptr;
    QListWidget* historyList_ = nullptr;
    QPushButton* undoButton_ = nullptr;
    QPushButton* restartButton_ = nullptr;
    QPushButton* planAgainButton_ = nullptr;
    QPushButton* stopButton_ = nullptr;
    QLabel* messageLine_ = nullptr;
};

} // namespace quarn

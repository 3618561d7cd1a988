#pragma once

// The Plan view: a region entered as a table (each territory's name, side, troops, own defender
// dice and neighbours), the reinforcements, the move-in rule and the goal beside it; the region
// drawn with the best plan's attacks as arrows; and the best plan in words. Every figure and
// word comes from the planner's libraries (planRequestOf, solvePlan, planAnswerText,
// moveInWords, layoutRegion): the view only turns the table into a plan file's texts and shows
// the answer. Planning runs on a worker thread behind a window-modal progress dialog with
// Cancel; the dice are the calculator's, and the region's rules (every pair compared, ties to
// the attacker) are the view's own two switches. "Play the plan" turns the view into the turn as it
// happens, roll by roll (window/src/play_panel.h), until the user goes back to the plan.

#include <quarn/hold_region.h>
#include <quarn/plan_file.h>
#include <quarn/plan_solver.h>

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QSplitter;
class QStackedWidget;
class QTableWidget;

namespace quarn {

class CalculatorWindow;
class HoldAnswerPanel;
class PlayPanel;
class RegionDrawing;

/// What plans a region on the view's worker thread: solvePlan, unless a test puts another.
using Planner = std::function<PlanAnswer(const PlanRequest&, RunProgress*)>;

/// What answers "hold the region" on the view's worker thread: solveHold, unless a test puts
/// another.
using HoldSolver = std::function<HoldAnswer(const HoldRequest&, RunProgress*)>;

/// A turn being played: the texts of the region its plan was read from, and the text that
/// replays it (PlaySession::replay).
struct PlayedTurn {
    PlanTexts texts;
    std::string replay;
};

class PlanView : public QWidget {
    Q_OBJECT

  public:
    /// The view with the first example region, on the dice of `calculator`, which must outlive
    /// it. Nothing is planned until the view first shows.
    explicit PlanView(const CalculatorWindow& calculator, QWidget* parent = nullptr);
    ~PlanView() override;

    PlanView(const PlanView&) = delete;
    PlanView& operator=(const PlanView&) = delete;

    /// The region of the table and boxes as a plan file's texts, the calculator's dice included.
    PlanTexts planTexts() const;

    /// Puts a region into the table and boxes (its dice are left to the calculator; its troops 3
    /// and ties "attacker" set the region's switches).
    void setPlanTexts(const PlanTexts& texts);

    /// The answer on show and its request, or nullptr when there is none.
    const PlanAnswer* answer() const noexcept;

    /// The answer on show as text (planAnswerText in the window's style), as Edit > Copy copies
    /// it; empty when there is none.
    QString answerText() const;

    /// Opens or saves a plan file; a problem is shown in the view's message line and false is
    /// returned. Opening asks for the file's dice through diceFromFile.
    bool openPlanFile(const QString& path);
    bool savePlanFile(const QString& path);

    /// Plans with `planner` from now on, in place of solvePlan.
    void setPlanner(Planner planner);

    /// True while planning on the worker thread has not ended.
    bool isWorking() const noexcept;

    /// Stops planning on the worker thread, if any, and waits for it to end.
    void cancelWork() noexcept;

    /// True while the view asks "Hold the region" rather than "Take the region": the table's
    /// region is then held through their turn (HoldAnswerPanel, window/src/hold_answer.h).
    bool isHolding() const noexcept;
    void setHolding(bool holding);

    /// The opponent's reinforcements of "Hold the region".
    int theirReinforcements() const noexcept;
    void setTheirReinforcements(int troops);

    /// Answers "hold the region" with `solver` from now on, in place of solveHold.
    void setHoldSolver(HoldSolver solver);

    /// True while the plan is being played (the turn shows in place of the table).
    bool isPlaying() const noexcept;

    /// The turn being played, to carry into a view made again; std::nullopt when not playing.
    std::optional<PlayedTurn> playedTurn() const;

    /// Puts the turn's region into the table and, once its plan is worked out (the next time
    /// the view plans), plays the turn from where it stood.
    void resumeTurn(const PlayedTurn& turn);

  public slots:
    /// Plans the region on show on the worker thread.
    void plan();

    /// Plays the plan on show roll by roll; nothing when no plan is on show.
    void playPlan();

    /// Goes back from playing to the table and the plan.
    void stopPlaying();

  signals:
    /// A plan file was opened with these dice; the calculator should take them.
    void diceFromFile(const quarn::WindowContent& dice);
    /// A plan is on show, or the view was cleared.
    void answerChanged();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    struct Work;

    QWidget* createRegionTable();
    QWidget* createChoices();
    QWidget* createAnswer();
    /// A row for `territory` (its name, troops, own defender dice and own rules) on the side
    /// `yours`, bordering `neighbours`.
    void addTerritoryRow(const PlanTexts::Territory& territory, bool yours,
                         const QString& neighbours);
    void nameCells(int row);
    void markChanged();
    /// Greys the own dice and rules of the rows of the side that does not defend: yours when
    /// you take the region, theirs when you hold it.
    void markDefendingRows();
    void loadExample(int index);
    void askToOpen();
    void askToSave();
    void showAnswer(PlanRequest request, PlanAnswer answer);
    void clearAnswer(const QString& message, bool isProblem);

    const CalculatorWindow& calculator_;
    std::unique_ptr<Work> work_;
    Planner planner_;
    std::optional<PlanRequest> request_;
    std::optional<PlanAnswer> answer_;
    std::optional<PlanTexts> answerTexts_; ///< the texts request_ was read from
    std::optional<std::string> turnToResume_;
    bool plannedOnce_ = false;
    bool splitOnce_ = false;

    QTableWidget* table_ = nullptr;
    QSpinBox* reinforcementsBox_ = nullptr;
    QLineEdit* reinforceBox_ = nullptr;
    QComboBox* moveInBox_ = nullptr;
    QComboBox* goalBox_ = nullptr;
    QCheckBox* everyPairBox_ = nullptr;
    QCheckBox* tiesBox_ = nullptr;
    QComboBox* examplesBox_ = nullptr;
    QPushButton* planButton_ = nullptr;
    QLabel* messageLine_ = nullptr;
    QLabel* chanceLabel_ = nullptr;
    QLabel* summaryLabel_ = nullptr;
    QLabel* stepsLabel_ = nullptr;
    QLabel* conqueredLabel_ = nullptr;
    QLabel* alternativesLabel_ = nullptr;
    RegionDrawing* drawing_ = nullptr;
    QPushButton* playButton_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    QSplitter* splitter_ = nullptr;
    PlayPanel* playPanel_ = nullptr;
    QComboBox* questionBox_ = nullptr;
    QSpinBox* theirReinforcementsBox_ = nullptr;
    QLabel* theirReinforcementsLabel_ = nullptr;
    QStackedWidget* answers_ = nullptr;
    HoldAnswerPanel* holdPanel_ = nullptr;
};

} // namespace quarn

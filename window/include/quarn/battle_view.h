#pragma once

// The whole-battle view: the odds of an attack fought to the end, on the dice set in the
// calculator. Its boxes take the attacking troops, the defending troops (one territory or a
// chain such as "5, 3, 2") and the troops at which the attacker stops; it shows the chance of
// conquest and of holding, the expected losses, the troops-needed table and two charts. Its
// "How lucky?" box takes how a battle ended and says how lucky the attacker was (judgeLuck),
// marking the outcome on the chart.
//
// It reads the dice from the calculator's boxes (gatherWindowContent) and watches them, so the
// dice are set in one place. Every answer, and the figures of its charts, is worked out on a
// worker thread, so that the window never stops to wait for it; a new question cancels the one
// in flight and takes its place. A change is worked out after a short pause in the typing when
// the work is quick (battleQuestionWork up to the threshold); longer work waits for Calculate.
// Work that is long, or that has already run for a moment, shows a window-modal progress
// dialog with a Cancel button, as the calculator's long runs do. Bad input and failures show in
// the view's message line; every box keeps what was typed. The figures come from
// answerBattleQuestion.

#include <quarn/battle_answer.h>
#include <quarn/battle_texts.h>
#include <quarn/calculator_window.h>
#include <quarn/run_progress.h>

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTimer;

namespace quarn {

class OutcomeChartView;
class ConquestChartView;

/// Works out the answer to a question; the view's default is answerBattleQuestion, tests put
/// in their own. Always called on a worker thread, never on the window's. May throw what
/// answerBattleQuestion throws.
using BattleAnswerer = std::function<BattleAnswer(const BattleQuestion&, RunProgress&)>;

/// The view's own answerer: answerBattleQuestion with `progress`.
BattleAnswer answerWithBattleLibrary(const BattleQuestion& question, RunProgress& progress);

/// The work (battleQuestionWork, in states of the battle) above which the battle view waits for
/// Calculate instead of working the battle out as it is typed, and shows its progress dialog at
/// once: about a fifth of a second here (a state takes about 4 ns in the whole answer), so that
/// a key typed into a big battle does not start seconds of work; 1000 against 1000 is still
/// worked out as it is typed, 2000 against 2000 waits.
inline constexpr double longBattleWorkThreshold = 5e7;

/// How long the view waits after the last change before it works the battle out again.
inline constexpr int battleRecomputeDelayMilliseconds = 250;

/// How long work may run before the view shows its progress dialog anyway.
inline constexpr int battleProgressDelayMilliseconds = 400;

class BattleView : public QWidget {
    Q_OBJECT

  public:
    /// A view of 10 attacking troops against 10 defending troops, stopping at 1, on the dice
    /// of `calculator`, which must outlive it. The first answer comes after the usual pause.
    explicit BattleView(const CalculatorWindow& calculator, QWidget* parent = nullptr);
    ~BattleView() override;

    BattleView(const BattleView&) = delete;
    BattleView& operator=(const BattleView&) = delete;

    /// Replaces the engine call that answers a question.
    void setAnswerer(BattleAnswerer answerer);

    /// Sets the work (battleQuestionWork) above which the view waits for Calculate and shows its
    /// progress dialog at once. Negative values count as 0.
    void setLongWorkThreshold(double work) noexcept;

    /// True while the answer to the latest question is being worked out.
    bool isWorking() const noexcept;

    /// Stops all work on worker threads, if any, and waits for it to end. Nothing is shown.
    void cancelWork() noexcept;

    /// The answer in view as text, one figure a line and the tables' columns separated by tabs:
    /// the battle, the chances and losses, the troops needed and the outcomes of the chart.
    /// Empty while no answer shows.
    QString answerText() const;

    /// Writes the two charts side by side to `fileName`: SVG when the name ends in ".svg",
    /// otherwise PNG. Returns an empty string, or a sentence saying why nothing was written.
    QString exportCharts(const QString& fileName) const;

    /// The texts of the view's three boxes, exactly as typed.
    BattleInputTexts inputTexts() const;

    /// Puts the texts into the view's three boxes; the battle is worked out again as after
    /// typing. Never fails.
    void setInputTexts(const BattleInputTexts& texts);

    /// The texts of the three boxes when they last read as a battle (readBattleRequest): the
    /// opening ones until then. What a setup remembers when a box is being edited.
    BattleInputTexts lastReadableTexts() const { return lastReadable_; }

    /// The rules of whole battles its three switches choose: every pair compared (three troops
    /// at stake), ties to the attacker, balanced (the online edition's figures, or the figures
    /// last set with setRules).
    BattleRules rules() const;

    /// Sets the three switches (and the balance's figures) to `rules`; the battle is worked out
    /// again as after a change. Never fails.
    void setRules(const BattleRules& rules);

  public slots:
    /// Works the battle out now, however long it takes, behind the progress dialog when long.
    void calculate();

  signals:
    /// The user asked to change the dice, which are set in the calculator.
    void diceChangeRequested();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    struct Work;
    struct Figures;
    struct Shown;

    void scheduleRecompute();
    void recompute(bool pressed);
    void startWork(const BattleQuestion& question, bool showProgressAtOnce);
    void retireWork();
    void showCancelled();
    void showFigures(const BattleQuestion& question, const Figures& figures);
    QLayout* createInputs();
    QLayout* createDiceRow();
    QLayout* createRulesRow();
    void createMessageLine();
    QLayout* createFigures();
    QLayout* createNeededColumn();
    QWidget* createLuckBox();
    QWidget* createCharts();
    void setFocusOrder();
    void connectChanges();
    void showLuck();
    void showMessage(const QString& message, bool isProblem);
    void clearFigures();
    void noteReadableTexts();

    const CalculatorWindow& calculator_;
    BattleAnswerer answerer_;
    double longWorkThreshold_;
    bool recomputePending_ = false;
    std::unique_ptr<Work> work_;   // the answer being worked out, on a worker thread
    std::unique_ptr<Shown> shown_; // the answer in view, if any
    BattleInputTexts lastReadable_;

    QLineEdit* attackersBox_ = nullptr;
    QLineEdit* defendersBox_ = nullptr;
    QLineEdit* stopAtBox_ = nullptr;
    QPushButton* calculateButton_ = nullptr;
    QPushButton* diceButton_ = nullptr;
    QLabel* diceLine_ = nullptr;
    QCheckBox* everyPairBox_ = nullptr;
    QCheckBox* tiesBox_ = nullptr;
    QCheckBox* balancedBox_ = nullptr;
    BalanceRule balance_; // the figures of a balanced battle
    QLabel* messageLine_ = nullptr;
    QLabel* chanceCaption_ = nullptr;
    QLabel* chanceFigure_ = nullptr;
    QLabel* holdLine_ = nullptr;
    QLabel* attackerLosses_ = nullptr;
    QLabel* defenderLosses_ = nullptr;
    QTableWidget* neededTable_ = nullptr;
    QLineEdit* attackersLeftBox_ = nullptr;
    QLineEdit* defendersLeftBox_ = nullptr;
    QLineEdit* conqueredBox_ = nullptr;
    QLabel* luckLine_ = nullptr;
    OutcomeChartView* outcomeChart_ = nullptr;
    QLabel* outcomeNote_ = nullptr;
    QWidget* chartsArea_ = nullptr;
    ConquestChartView* conquestChart_ = nullptr;
    QTimer* recomputeTimer_ = nullptr;
};

} // namespace quarn

#pragma once

// The whole-battle view: the odds of an attack fought to the end, on the dice set in the
// calculator. Its boxes take the attacking troops, the defending troops (one territory or a
// chain such as "5, 3, 2") and the troops at which the attacker stops; it shows the chance of
// conquest, the expected losses, the troops-needed table and two charts.
//
// It reads the dice from the calculator's boxes (gatherWindowContent) and watches them, so the
// dice are set in one place. Each change is worked out after a short pause in the typing when
// the work is quick (expectedBattleWork up to the threshold); longer work waits for Calculate
// and goes to a worker thread behind a window-modal progress dialog with a Cancel button, as
// the calculator's long runs do. Bad input and failures show in the view's message line; every
// box keeps what was typed. The figures come from answerBattleQuestion.

#include <quarn/battle_question.h>
#include <quarn/calculator_window.h>

#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTimer;
class QTimerEvent;

namespace quarn {

class OutcomeChartView;
class ConquestChartView;

/// Works out the answer to a question; the view's default is answerBattleQuestion, tests put
/// in their own. Called on a worker thread for long work. May throw what
/// answerBattleQuestion throws.
using BattleAnswerer = std::function<BattleAnswer(const BattleQuestion&, BattleProgress&)>;

/// How long the view waits after the last change before it works the battle out again.
inline constexpr int battleRecomputeDelayMilliseconds = 250;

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

    /// Sets the work (expectedBattleWork) above which the view waits for Calculate and works on
    /// a worker thread. Negative values count as 0.
    void setLongWorkThreshold(double work) noexcept;

    /// True while work on the worker thread has not ended.
    bool isWorking() const noexcept;

    /// Stops work on the worker thread, if any, and waits for it to end. Nothing is shown.
    void cancelWork() noexcept;

    /// The texts of the view's three boxes, exactly as typed.
    BattleInputTexts inputTexts() const;

    /// Puts the texts into the view's three boxes; the battle is worked out again as after
    /// typing. Never fails.
    void setInputTexts(const BattleInputTexts& texts);

  public slots:
    /// Works the battle out now: at once when quick, otherwise on the worker thread.
    void calculate();

  signals:
    /// The user asked to change the dice, which are set in the calculator.
    void diceChangeRequested();

  protected:
    void showEvent(QShowEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

  private:
    struct LongWork;

    void scheduleRecompute();
    void recompute(bool pressed);
    void startLongWork(const BattleQuestion& question);
    void finishLongWork();
    void showOutcome(const BattleQuestion& question, const QuestionOutcome& outcome);
    void showAnswer(const BattleQuestion& question, const BattleAnswer& answer);
    void showMessage(const QString& message, bool isProblem);
    void clearFigures();

    const CalculatorWindow& calculator_;
    BattleAnswerer answerer_;
    double longWorkThreshold_;
    bool recomputePending_ = false;
    std::unique_ptr<LongWork> longWork_;

    QLineEdit* attackersBox_ = nullptr;
    QLineEdit* defendersBox_ = nullptr;
    QLineEdit* stopAtBox_ = nullptr;
    QPushButton* calculateButton_ = nullptr;
    QLabel* diceLine_ = nullptr;
    QLabel* messageLine_ = nullptr;
    QLabel* chanceCaption_ = nullptr;
    QLabel* chanceFigure_ = nullptr;
    QLabel* attackerLosses_ = nullptr;
    QLabel* defenderLosses_ = nullptr;
    QTableWidget* neededTable_ = nullptr;
    OutcomeChartView* outcomeChart_ = nullptr;
    ConquestChartView* conquestChart_ = nullptr;
    QTimer* recomputeTimer_ = nullptr;
};

} // namespace quarn

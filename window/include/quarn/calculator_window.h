#pragma once

// The calculator's one window. Its 58 controls are built from a table of data (name, kind,
// place and size in twips, caption or default text, tooltip, bold) and sit at fixed places
// with no layout manager. The window handles one action, a press of Run: it gathers its
// content into a WindowContent, hands it to the engine's RunCommand and shows the 400-character
// field that comes back, or reports the failure. Every figure is worked out by the engine.
//
// A run whose expected work (expectedRunWork) passes longRunWorkThreshold steps goes to a
// worker thread behind a window-modal progress dialog with a Cancel button; every other run is
// done at once, on the window's thread.

#include <quarn/run_command.h>

#include <QWidget>

#include <functional>
#include <memory>

class QCloseEvent;
class QEvent;

namespace quarn {

/// Shows a failed run to the user. The window's default reporter is a message box titled
/// "Quarn Odds" that names the failure's kind; tests put in their own.
using FailureReporter = std::function<void(QWidget& window, RunFailure failure)>;

/// What a press of Run calls with the window's content: RunCommand by default. A long run
/// calls it on the worker thread with a progress that the window shows and that Cancel and
/// closing the window cancel; tests put in runs of their own, for instance one that lasts
/// until it is cancelled.
using RunFunction = std::function<RunOutcome(const WindowContent& content, RunProgress& progress)>;

/// The runs with more counting work than this many steps (expectedRunWork, about a nanosecond
/// each) go to a worker thread behind a progress dialog: about a third of a second, which a
/// user notices. Counting keeps every battle the window accepts far below it (a few million
/// steps for the widest dice), so every run is done at once, inside the press.
inline constexpr double longRunWorkThreshold = 3e8;

class CalculatorWindow : public QWidget {
    Q_OBJECT

  public:
    /// A top-level window "frmQuarn" with every control at its design-time value and the Run
    /// button holding the focus.
    explicit CalculatorWindow(QWidget* parent = nullptr);
    ~CalculatorWindow() override;

    CalculatorWindow(const CalculatorWindow&) = delete;
    CalculatorWindow& operator=(const CalculatorWindow&) = delete;

    /// Replaces the message box that reports a failed run.
    void setFailureReporter(FailureReporter reporter);

    /// Replaces what a press of Run calls; an empty function restores RunCommand. A run that
    /// is going keeps the function it started with.
    void setRunFunction(RunFunction run);

    /// Sets the work, in steps of expectedRunWork, above which a run goes to the worker thread
    /// (tests lower it to drive runs through the worker). Negative values count as 0.
    void setLongRunThreshold(double work) noexcept;

    /// True while a run on the worker thread has not ended.
    bool isRunning() const noexcept;

    /// The report in the results box, one line per line; empty before the first run.
    QString reportText() const;

  signals:
    /// A box's text, a Use box or the troop choice changed, by the user or by
    /// setWindowContent (once for each control that changed).
    void contentChanged();

  protected:
    bool focusNextPrevChild(bool next) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    struct LongRun;

    void runPressed();
    void startLongRun(const WindowContent& content);
    void cancelAndWaitForLongRun() noexcept;
    void showOutcome(const RunOutcome& outcome);

    FailureReporter reportFailure_;
    RunFunction run_;
    double longRunThreshold_ = longRunWorkThreshold;
    std::unique_ptr<LongRun> longRun_;
};

/// The window's content as the engine reads it: each text field the text of the box of the same
/// name as UTF-8, character for character; each Use field 0 (clear) or 1 (checked); optTwo true
/// when "2 Troops" is selected. Never fails.
WindowContent gatherWindowContent(const CalculatorWindow& window);

/// Puts `content` into the window's boxes, the reverse of gatherWindowContent: each text field's
/// text in its box, each Use box checked when its state is 1 and clear otherwise (as the engine
/// reads it; the window's boxes have no greyed state), the troop option. The results box is left as
/// it is. Never fails.
void setWindowContent(CalculatorWindow& window, const WindowContent& content);

} // namespace quarn

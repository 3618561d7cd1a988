#pragma once

// The Plan tab's answer to "hold the region": the region of the table read from the defender's
// side (holdRequestOf), answered on a worker thread behind the progress dialog with Cancel
// (solveHold), and shown as the library words it: the chance of keeping every territory, the
// answer's sentence, both placements drawn on the region ("+N") with the opponent's first
// attack as an arrow, and the next best placements. Copy puts holdAnswerText on the clipboard.

#include <quarn/hold_region.h>
#include <quarn/plan_texts.h>
#include <quarn/plan_view.h>

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QPushButton;

namespace quarn {

class RegionDrawing;

class HoldAnswerPanel : public QWidget {
    Q_OBJECT

  public:
    explicit HoldAnswerPanel(QWidget* parent = nullptr);
    ~HoldAnswerPanel() override;

    HoldAnswerPanel(const HoldAnswerPanel&) = delete;
    HoldAnswerPanel& operator=(const HoldAnswerPanel&) = delete;

    /// Reads the region of `texts` with the opponent's `theirReinforcements` and answers it on
    /// the worker thread, in place of any answer in flight; a region that does not read is
    /// refused at once with the library's sentence.
    void solve(const PlanTexts& texts, int theirReinforcements);

    /// The answer on show and its question, or nullptr when there is none.
    const HoldAnswer* answer() const noexcept;
    const HoldRequest* request() const noexcept;

    /// The answer on show as holdAnswerText writes it in the window's style; empty without one.
    QString answerText() const;

    void setSolver(HoldSolver solver);
    bool isWorking() const noexcept;
    void cancelWork() noexcept;

  signals:
    /// An answer is on show, or the panel was cleared.
    void answerChanged();

  private:
    struct Work;

    void showAnswer(HoldRequest request, HoldAnswer answer);
    void clearAnswer(const QString& message, bool isProblem);

    std::unique_ptr<Work> work_;
    HoldSolver solver_;
    std::optional<HoldRequest> request_;
    std::optional<HoldAnswer> answer_;

    QLabel* chanceLabel_ = nullptr;
    QLabel* sentenceLabel_ = nullptr;
    QLabel* messageLine_ = nullptr;
    QLabel* alternativesLabel_ = nullptr;
    QPushButton* copyButton_ = nullptr;
    RegionDrawing* drawing_ = nullptr;
};

} // namespace quarn

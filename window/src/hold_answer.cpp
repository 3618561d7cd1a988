/*
 * Answers the Plan tab's "hold the region" question on a worker thread and shows the result. solve
 * reads the typed region into a HoldRequest, draws the bare region at once and starts the solver
 * through BackgroundWork; holdSafely turns every way the solver can end into one HoldOutcome
 * value. The finished handler sends an answer to showAnswer, and a problem or cancellation to
 * clearAnswer. Both of these rewrite every label, the drawing and the Copy button, then emit
 * answerChanged. request_ and answer_ are always set together and reset together, so answerText
 * and Copy see both or neither.
 */
#include "hold_answer.h"

#include "quarn/window_language.h"

#include "background_work.h"
#include "region_drawing.h"

#include <quarn/battle_failure.h>
#include <quarn/battle_question.h>
#include <quarn/chance_text.h>
#include <quarn/hold_words.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <chrono>
#include <new>
#include <utility>
#include <variant>

namespace quarn {
namespace {

struct HoldProblemText {
    QString message;
};
using HoldOutcome = std::variant<HoldAnswer, HoldProblemText, RunCancelled>;

// Text from the library arrives as UTF-8 std::string.
QString fromUtf8(const std::string& text) {
    return QString::fromUtf8(text);
}

// Every way the work can end becomes a value, so that nothing thrown reaches Qt's event loop.
HoldOutcome holdSafely(const HoldSolver& solver, const HoldRequest& request,
                       RunProgress* progress) {
    // The catch order matters: std::bad_alloc is itself a std::exception, so it, and any failure
    // type deriving from std::exception, must be caught before the general case or it would get
    // the generic message.
    try {
        return solver(request, progress);
    } catch (const RunCancelled&) {
        return RunCancelled{};
    } catch (const HoldFailure& failure) {
        return HoldProblemText{readerMessage(holdFailureSentence(failure))};
    } catch (const BattleFailure& failure) {
        return HoldProblemText{readerMessage(battleFailureSentence(failure))};
    } catch (const std::bad_alloc&) {
        return HoldProblemText{
            HoldAnswerPanel::tr("There is not enough memory to answer this region.")};
    } catch (const std::exception& failure) {
        return HoldProblemText{HoldAnswerPanel::tr("This region cannot be answered: %1.")
                                   .arg(QString::fromStdString(failure.what()))};
    }
}

} // namespace

struct HoldAnswerPanel::Work {
    // The panel is the owner of the background work; the three texts are what its progress dialog
    // shows.
    explicit Work(QWidget& owner)
        : background(owner, {HoldAnswerPanel::tr("Working out how to hold the region..."),
                             HoldAnswerPanel::tr("Cancel"), HoldAnswerPanel::tr("Quarn Odds")}) {}

    BackgroundWork<HoldOutcome> background;
};

HoldAnswerPanel::HoldAnswerPanel(QWidget* parent)
    : QWidget(parent), work_(std::make_unique<Work>(*this)),
      solver_([](const HoldRequest& request, RunProgress* progress) {
          return solveHold(request, progress);
      }) {
    setObjectName(QStringLiteral("holdAnswer"));
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    auto* box = new QWidget(scroll);
    auto* layout = new QVBoxLayout(box);
    chanceLabel_ = new QLabel(box);
    chanceLabel_->setObjectName(QStringLiteral("holdChance"));
    chanceLabel_->setAccessibleName(tr("Chance of keeping every territory"));
    chanceLabel_->setToolTip(tr("The chance that every territory of yours is still yours when "
                                "their turn ends, both sides playing their best"));
    QFont large = chanceLabel_->font();
    large.setPointSizeF(large.pointSizeF() * 2.0);
    large.setBold(true);
    chanceLabel_->setFont(large);
    copyButton_ = new QPushButton(tr("Copy"), box);
    copyButton_->setObjectName(QStringLiteral("holdCopy"));
    copyButton_->setAccessibleName(tr("Copy the answer"));
    copyButton_->setEnabled(false);
    // Copy takes answerText, which is empty with no answer. The button stays disabled until
    // showAnswer enables it.
    connect(copyButton_, &QPushButton::clicked, this,
            [this] { QGuiApplication::clipboard()->setText(answerText()); });
    auto* chanceRow = new QHBoxLayout;
    chanceRow->addWidget(chanceLabel_, 1);
    chanceRow->addWidget(copyButton_, 0, Qt::AlignVCenter);
    sentenceLabel_ = new QLabel(box);
    sentenceLabel_->setObjectName(QStringLiteral("holdSentence"));
    sentenceLabel_->setWordWrap(true);
    sentenceLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    messageLine_ = new QLabel(box);
    messageLine_->setObjectName(QStringLiteral("holdMessage"));
    messageLine_->setAccessibleName(tr("Hold message"));
    messageLine_->setWordWrap(true);
    drawing_ = new RegionDrawing(box);
    drawing_->setObjectName(QStringLiteral("holdDrawing"));
    alternativesLabel_ = new QLabel(box);
    alternativesLabel_->setObjectName(QStringLiteral("holdAlternatives"));
    alternativesLabel_->setWordWrap(true);
    layout->addLayout(chanceRow);
    layout->addWidget(sentenceLabel_);
    layout->addWidget(messageLine_);
    layout->addWidget(drawing_, 1);
    layout->addWidget(alternativesLabel_);
    scroll->setWidget(box);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
}

HoldAnswerPanel::~HoldAnswerPanel() {
    cancelWork();
}

void HoldAnswerPanel::solve(const PlanTexts& texts, int theirReinforcements) {
    using namespace std::chrono_literals;
    HoldRequest request;
    try {
        // A region that does not read cancels any earlier work still in flight, then shows the
        // library's sentence as a problem without starting anything.
        request = holdRequestOf(texts, theirReinforcements, typedRegionSource());
    } catch (const PlanTextError& error) {
        work_->background.cancel();
        clearAnswer(readerMessage(error.sentence()), true);
        return;
    }
    // The region is drawn before the work starts, so it is on show while the answer is being
    // worked out.
    drawing_->show(request.region, nullptr);
    BackgroundWork<HoldOutcome>::Handlers handlers;
    // The request is captured by value, so an answer is always shown with the question it answers,
    // even after the table has changed.
    handlers.finished = [this, request](HoldOutcome outcome) {
        if (auto* answer = std::get_if<HoldAnswer>(&outcome)) {
            showAnswer(request, std::move(*answer));
        } else if (const auto* problem = std::get_if<HoldProblemText>(&outcome)) {
            clearAnswer(problem->message, true);
        } else {
            // A cancellation raised inside the solver ends the same way as the Cancel handler: a
            // plain message, not styled as a problem.
            clearAnswer(tr("The work was cancelled."), false);
        }
    };
    handlers.cancelled = [this] { clearAnswer(tr("The work was cancelled."), false); };
    work_->background.start(
        [solver = solver_, request](RunProgress& progress) {
            return holdSafely(solver, request, &progress);
        },
        std::move(handlers), 300ms);
    // This clears an earlier message when new work starts. The refusal path above returns before
    // reaching here, so its message stays.
    messageLine_->clear();
}

const HoldAnswer* HoldAnswerPanel::answer() const noexcept {
    // The pointer stays valid until the next showAnswer or clearAnswer replaces or resets the
    // optional.
    return answer_ ? &*answer_ : nullptr;
}

const HoldRequest* HoldAnswerPanel::request() const noexcept {
    return request_ ? &*request_ : nullptr;
}

QString HoldAnswerPanel::answerText() const {
    if (!answer_ || !request_) {
        return {};
    }
    return fromUtf8(holdAnswerText(*request_, *answer_, ChanceStyle::Window));
}

void HoldAnswerPanel::setSolver(HoldSolver solver) {
    solver_ = std::move(solver);
}

bool HoldAnswerPanel::isWorking() const noexcept {
    return work_->background.isRunning();
}

void HoldAnswerPanel::cancelWork() noexcept {
    work_->background.cancelAndWait();
}

void HoldAnswerPanel::showAnswer(HoldRequest request, HoldAnswer answer) {
    chanceLabel_->setText(readerNumber(fromUtf8(
        formatChance(answer.holdProbability,
                     shownComplement(answer.breakProbability, answer.breakProbability > 0.0),
                     ChanceStyle::Window))));
    sentenceLabel_->setText(readerMessage(holdAnswerMessage(request, answer, ChanceStyle::Window)));
    // Both placements by territory: yours on yours, theirs on theirs.
    std::vector<int> placed(request.region.territories.size(), 0);
    for (std::size_t t = 0; t < placed.size(); ++t) {
        if (t < answer.best.placement.size()) {
            placed[t] += answer.best.placement[t];
        }
        if (t < answer.best.theirPlacement.size()) {
            placed[t] += answer.best.theirPlacement[t];
        }
    }
    drawing_->show(request.region, nullptr);
    drawing_->setPlacement(placed);
    // The opponent's first attack is drawn as a from-to pair; with no first attack no highlight is
    // set here.
    if (answer.firstAttack) {
        drawing_->setHighlight(std::pair{answer.firstAttack->from, answer.firstAttack->attack});
    }
    drawing_->setAccessibleDescription(sentenceLabel_->text());
    QStringList alternatives;
    for (const HoldChoice& other : answer.alternatives) {
        // Each alternative is HTML-escaped because joining the lines with <br> makes the label
        // read its text as rich text, where a < or & in a territory name would otherwise be taken
        // as markup.
        alternatives << readerMessage(
                            holdAlternativeMessage(request, answer, other, ChanceStyle::Window))
                            .toHtmlEscaped();
    }
    alternativesLabel_->setText(alternatives.isEmpty()
                                    ? QString()
                                    : readerMessage(Message("The next best placements:")) +
                                          QStringLiteral("<br>") +
                                          alternatives.join(QStringLiteral("<br>")));
    messageLine_->clear();
    // Removes the problem colour that clearAnswer may have left on the message line.
    messageLine_->setStyleSheet(QString());
    // The optionals are filled last, after every label was drawn from the arguments, and are moved
    // into rather than copied.
    request_ = std::move(request);
    answer_ = std::move(answer);
    copyButton_->setEnabled(true);
    emit answerChanged();
}

void HoldAnswerPanel::clearAnswer(const QString& message, bool isProblem) {
    // Both optionals are reset first, so answer(), request() and answerText() report nothing
    // before answerChanged is emitted.
    request_.reset();
    answer_.reset();
    copyButton_->setEnabled(false);
    chanceLabel_->clear();
    sentenceLabel_->clear();
    alternativesLabel_->clear();
    drawing_->setPlacement({});
    drawing_->setHighlight(std::nullopt);
    drawing_->setAccessibleDescription(QString());
    messageLine_->setText(message);
    // Only problems get the coloured style; a cancellation shows in the plain style.
    messageLine_->setStyleSheet(isProblem ? QStringLiteral("color: #b00020;") : QString());
    emit answerChanged();
}

} // namespace quarn

#include "quarn/battle_view.h"

#include "battle_charts.h"

#include <quarn/battle_failure.h>

#include <QAbstractButton>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>
#include <QTimer>
#include <QTimerEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <future>
#include <new>
#include <string_view>
#include <utility>
#include <variant>

namespace quarn {
namespace {

constexpr int progressSteps = 1000;
constexpr int progressPollMilliseconds = 50;
constexpr int chanceFigurePixels = 40;

QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Every way the work can end becomes a value, so that nothing thrown reaches Qt's event loop.
QuestionOutcome answerSafely(const BattleAnswerer& answerer, const BattleQuestion& question,
                             BattleProgress& progress) {
    try {
        return answerer(question, progress);
    } catch (const RunCancelled&) {
        return RunCancelled{};
    } catch (const BattleFailure& failure) {
        return BattleProblem{BattleView::tr("This battle cannot be worked out: %1.")
                                 .arg(fromUtf8(failure.message()))};
    } catch (const RunFailure& failure) {
        return BattleProblem{BattleView::tr("This battle cannot be worked out: %1.")
                                 .arg(fromUtf8(failureKindName(failure.kind)))};
    } catch (const std::bad_alloc&) {
        return BattleProblem{BattleView::tr("There is not enough memory for this battle.")};
    } catch (const std::exception& failure) {
        return BattleProblem{
            BattleView::tr("This battle cannot be worked out: %1.").arg(fromUtf8(failure.what()))};
    } catch (...) {
        return BattleProblem{BattleView::tr("This battle cannot be worked out.")};
    }
}

QLineEdit* countBox(const QString& accessibleName, const QString& text, int width,
                    QWidget& parent) {
    auto* box = new QLineEdit(text, &parent);
    box->setAccessibleName(accessibleName);
    box->setFixedWidth(width);
    return box;
}

QLabel* buddyLabel(const QString& caption, QWidget& buddy, QWidget& parent) {
    auto* label = new QLabel(caption, &parent);
    label->setBuddy(&buddy);
    return label;
}

QTableWidgetItem* tableItem(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setTextAlignment(Qt::AlignCenter);
    return item;
}

QString armyText(const std::optional<int>& army) {
    return army ? QString::number(*army) : BattleView::tr("more than %1").arg(largestArmy());
}

QString chainText(const std::vector<int>& defenders) {
    QStringList counts;
    for (int count : defenders) {
        counts << QString::number(count);
    }
    return counts.join(QStringLiteral(", "));
}

} // namespace

// Work on the worker thread. The worker owns a copy of the question and shares the progress;
// the view polls both on a timer so that its own thread never blocks.
struct BattleView::LongWork {
    BattleQuestion question;
    std::shared_ptr<BattleProgress> progress = std::make_shared<BattleProgress>();
    std::future<QuestionOutcome> outcome;
    QPointer<QProgressDialog> dialog;
    int timerId = 0;
};

BattleView::BattleView(const CalculatorWindow& calculator, QWidget* parent)
    : QWidget(parent), calculator_(calculator), answerer_(answerBattleQuestion),
      longWorkThreshold_(longBattleWorkThreshold) {
    setObjectName(QStringLiteral("battleView"));

    attackersBox_ = countBox(tr("Attacking troops"), QStringLiteral("10"), 70, *this);
    attackersBox_->setObjectName(QStringLiteral("attackersBox"));
    attackersBox_->setToolTip(tr("The troops in the attacking territory, the one that must "
                                 "stay behind included"));
    defendersBox_ = countBox(tr("Defending troops"), QStringLiteral("10"), 170, *this);
    defendersBox_->setObjectName(QStringLiteral("defendersBox"));
    defendersBox_->setPlaceholderText(tr("10, or a chain: 5, 3, 2"));
    defendersBox_->setToolTip(tr("The defending troops: one territory, or several attacked one "
                                 "after another, separated by commas"));
    stopAtBox_ = countBox(tr("Stop at"), QStringLiteral("1"), 50, *this);
    stopAtBox_->setObjectName(QStringLiteral("stopAtBox"));
    stopAtBox_->setToolTip(tr("The attacker keeps attacking while it has more troops than this "
                              "in the attacking territory"));
    calculateButton_ = new QPushButton(tr("&Calculate"), this);
    calculateButton_->setObjectName(QStringLiteral("calculateButton"));
    calculateButton_->setAccessibleName(tr("Calculate"));
    calculateButton_->setAutoDefault(false);
    auto* diceButton = new QPushButton(tr("Set the d&ice..."), this);
    diceButton->setObjectName(QStringLiteral("diceButton"));
    diceButton->setAccessibleName(tr("Set the dice"));
    diceButton->setAutoDefault(false);
    diceButton->setToolTip(tr("The dice are set in the calculator, on the One roll tab"));

    auto* inputs = new QHBoxLayout;
    inputs->addWidget(buddyLabel(tr("&Attacking troops:"), *attackersBox_, *this));
    inputs->addWidget(attackersBox_);
    inputs->addSpacing(12);
    inputs->addWidget(buddyLabel(tr("&Defending troops:"), *defendersBox_, *this));
    inputs->addWidget(defendersBox_);
    inputs->addSpacing(12);
    inputs->addWidget(buddyLabel(tr("&Stop at:"), *stopAtBox_, *this));
    inputs->addWidget(stopAtBox_);
    inputs->addSpacing(12);
    inputs->addWidget(calculateButton_);
    inputs->addStretch(1);

    diceLine_ = new QLabel(this);
    diceLine_->setObjectName(QStringLiteral("diceLine"));
    auto* diceRow = new QHBoxLayout;
    diceRow->addWidget(diceLine_);
    diceRow->addSpacing(12);
    diceRow->addWidget(diceButton);
    diceRow->addStretch(1);

    messageLine_ = new QLabel(this);
    messageLine_->setObjectName(QStringLiteral("messageLine"));
    messageLine_->setAccessibleName(tr("Message"));
    messageLine_->setWordWrap(true);
    messageLine_->setTextFormat(Qt::PlainText);

    chanceCaption_ = new QLabel(this);
    chanceCaption_->setObjectName(QStringLiteral("chanceCaption"));
    chanceFigure_ = new QLabel(this);
    chanceFigure_->setObjectName(QStringLiteral("chanceFigure"));
    chanceFigure_->setAccessibleName(tr("Chance of conquest"));
    chanceFigure_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont big = chanceFigure_->font();
    big.setPixelSize(chanceFigurePixels);
    big.setBold(true);
    chanceFigure_->setFont(big);
    attackerLosses_ = new QLabel(this);
    attackerLosses_->setObjectName(QStringLiteral("attackerLosses"));
    defenderLosses_ = new QLabel(this);
    defenderLosses_->setObjectName(QStringLiteral("defenderLosses"));

    auto* figures = new QGridLayout;
    figures->addWidget(chanceCaption_, 0, 0, 1, 2);
    figures->addWidget(chanceFigure_, 1, 0, 1, 2);
    figures->addWidget(new QLabel(tr("Expected losses of the attacker:"), this), 2, 0);
    figures->addWidget(attackerLosses_, 2, 1);
    figures->addWidget(new QLabel(tr("Expected losses of the defender:"), this), 3, 0);
    figures->addWidget(defenderLosses_, 3, 1);
    figures->setRowStretch(4, 1);
    figures->setColumnStretch(1, 1);

    neededTable_ = new QTableWidget(static_cast<int>(troopsNeededChances.size()), 3, this);
    neededTable_->setObjectName(QStringLiteral("neededTable"));
    neededTable_->setAccessibleName(tr("Troops needed"));
    neededTable_->verticalHeader()->hide();
    neededTable_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    neededTable_->setSelectionMode(QAbstractItemView::SingleSelection);
    neededTable_->setTabKeyNavigation(false);
    neededTable_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    neededTable_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    neededTable_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    neededTable_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    for (std::size_t row = 0; row < troopsNeededChances.size(); ++row) {
        neededTable_->setItem(static_cast<int>(row), 0,
                              tableItem(formatWantedChance(troopsNeededChances[row])));
    }
    neededTable_->resizeRowsToContents();
    neededTable_->setFixedHeight(neededTable_->horizontalHeader()->sizeHint().height() +
                                 neededTable_->verticalHeader()->length() +
                                 2 * neededTable_->frameWidth());
    auto* neededCaption = new QLabel(tr("Troops needed"), this);
    QFont bold = neededCaption->font();
    bold.setBold(true);
    neededCaption->setFont(bold);
    chanceCaption_->setFont(bold);
    auto* neededColumn = new QVBoxLayout;
    neededColumn->addWidget(neededCaption);
    neededColumn->addWidget(neededTable_);
    neededColumn->addStretch(1);

    auto* answers = new QHBoxLayout;
    answers->addLayout(figures, 2);
    answers->addSpacing(16);
    answers->addLayout(neededColumn, 3);

    outcomeChart_ = new OutcomeChartView(this);
    outcomeChart_->setObjectName(QStringLiteral("outcomeChart"));
    outcomeChart_->setAccessibleName(tr("How the battle ends"));
    conquestChart_ = new ConquestChartView(this);
    conquestChart_->setObjectName(QStringLiteral("conquestChart"));
    conquestChart_->setAccessibleName(tr("Chance of conquest by attacking troops"));
    auto* charts = new QHBoxLayout;
    for (QChartView* chart :
         {static_cast<QChartView*>(outcomeChart_), static_cast<QChartView*>(conquestChart_)}) {
        chart->setFocusPolicy(Qt::NoFocus);
        chart->setMinimumSize(320, 260);
        charts->addWidget(chart, 1);
    }

    auto* page = new QVBoxLayout(this);
    page->addLayout(inputs);
    page->addLayout(diceRow);
    page->addWidget(messageLine_);
    page->addLayout(answers);
    page->addLayout(charts, 1);

    setFocusProxy(attackersBox_);
    setTabOrder(attackersBox_, defendersBox_);
    setTabOrder(defendersBox_, stopAtBox_);
    setTabOrder(stopAtBox_, calculateButton_);
    setTabOrder(calculateButton_, diceButton);
    setTabOrder(diceButton, neededTable_);

    recomputeTimer_ = new QTimer(this);
    recomputeTimer_->setSingleShot(true);
    recomputeTimer_->setInterval(battleRecomputeDelayMilliseconds);
    connect(recomputeTimer_, &QTimer::timeout, this, [this] {
        if (isVisible()) {
            recompute(false);
        } else {
            recomputePending_ = true; // worked out when the view shows
        }
    });

    for (QLineEdit* box : {attackersBox_, defendersBox_, stopAtBox_}) {
        connect(box, &QLineEdit::textChanged, this, &BattleView::scheduleRecompute);
        connect(box, &QLineEdit::returnPressed, this, &BattleView::calculate);
    }
    connect(calculateButton_, &QPushButton::clicked, this, &BattleView::calculate);
    connect(diceButton, &QPushButton::clicked, this, &BattleView::diceChangeRequested);

    // The dice are the calculator's: any change to its boxes asks for a new answer. The
    // calculator itself knows nothing of the view.
    for (QLineEdit* box : calculator_.findChildren<QLineEdit*>()) {
        connect(box, &QLineEdit::textChanged, this, &BattleView::scheduleRecompute);
    }
    for (QAbstractButton* button : calculator_.findChildren<QAbstractButton*>()) {
        if (button->isCheckable()) {
            connect(button, &QAbstractButton::toggled, this, &BattleView::scheduleRecompute);
        }
    }

    clearFigures();
    recomputePending_ = true;
}

BattleView::~BattleView() {
    cancelWork();
}

void BattleView::setAnswerer(BattleAnswerer answerer) {
    answerer_ = answerer ? std::move(answerer) : BattleAnswerer(answerBattleQuestion);
}

void BattleView::setLongWorkThreshold(double work) noexcept {
    longWorkThreshold_ = work > 0.0 ? work : 0.0;
}

bool BattleView::isWorking() const noexcept {
    return longWork_ != nullptr;
}

void BattleView::calculate() {
    recompute(true);
}

void BattleView::scheduleRecompute() {
    recomputeTimer_->start();
}

void BattleView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (recomputePending_ && !longWork_) {
        recompute(false);
    }
}

void BattleView::recompute(bool pressed) {
    recomputeTimer_->stop();
    if (longWork_) {
        recomputePending_ = true;
        return; // one piece of work at a time
    }
    recomputePending_ = false;
    const WindowContent dice = gatherWindowContent(calculator_);
    diceLine_->setText(describeDice(dice));
    const auto read = readBattleQuestion(
        {attackersBox_->text(), defendersBox_->text(), stopAtBox_->text()}, dice);
    if (const auto* problem = std::get_if<BattleProblem>(&read)) {
        clearFigures();
        showMessage(problem->message, true);
        return;
    }
    const auto& question = std::get<BattleQuestion>(read);
    if (expectedBattleWork(question) > longWorkThreshold_) {
        if (pressed) {
            startLongWork(question);
        } else {
            clearFigures();
            showMessage(tr("This battle takes a while to work out: press Calculate."), false);
        }
        return;
    }
    BattleProgress progress;
    showOutcome(question, answerSafely(answerer_, question, progress));
}

void BattleView::startLongWork(const BattleQuestion& question) {
    auto work = std::make_unique<LongWork>();
    work->question = question;
    work->outcome =
        std::async(std::launch::async, [answerer = answerer_, question, progress = work->progress] {
            return answerSafely(answerer, question, *progress);
        });

    auto* dialog = new QProgressDialog(tr("Working out the whole battle..."), tr("Cancel"), 0,
                                       progressSteps, this);
    dialog->setWindowTitle(tr("Quarn Odds"));
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setMinimumDuration(0);
    dialog->setAutoClose(false);
    dialog->setAutoReset(false);
    connect(dialog, &QProgressDialog::canceled, this,
            [progress = work->progress] { progress->run.requestCancel(); });
    work->dialog = dialog;
    work->timerId = startTimer(progressPollMilliseconds);
    // Set before the dialog shows: showing it may handle pending input, Calculate included.
    longWork_ = std::move(work);
    showMessage(tr("Working out the whole battle..."), false);
    dialog->setValue(0);
    dialog->show();
}

void BattleView::timerEvent(QTimerEvent* event) {
    if (!longWork_ || event->timerId() != longWork_->timerId) {
        QWidget::timerEvent(event);
        return;
    }
    if (longWork_->outcome.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
        finishLongWork();
        return;
    }
    QProgressDialog* dialog = longWork_->dialog.data();
    if (dialog != nullptr && !dialog->wasCanceled()) {
        double fraction = longWork_->progress->fractionDone();
        fraction = fraction >= 0.0 ? std::min(fraction, 1.0) : 0.0; // NaN too
        dialog->setValue(static_cast<int>(fraction * progressSteps));
    }
}

void BattleView::finishLongWork() {
    const std::unique_ptr<LongWork> work = std::move(longWork_);
    killTimer(work->timerId);
    if (work->dialog) {
        work->dialog->hide();
        work->dialog->deleteLater();
    }
    QuestionOutcome outcome = work->outcome.get();
    // A Cancel that came after the last step still means the user wants no answer.
    if (work->progress->run.cancelRequested()) {
        outcome = RunCancelled{};
    }
    showOutcome(work->question, outcome);
    if (recomputePending_) {
        scheduleRecompute();
    }
}

void BattleView::cancelWork() noexcept {
    if (!longWork_) {
        return;
    }
    const std::unique_ptr<LongWork> work = std::move(longWork_);
    work->progress->run.requestCancel();
    killTimer(work->timerId);
    if (work->outcome.valid()) {
        work->outcome.wait();
    }
    delete work->dialog.data();
}

void BattleView::showOutcome(const BattleQuestion& question, const QuestionOutcome& outcome) {
    if (const auto* answer = std::get_if<BattleAnswer>(&outcome)) {
        showAnswer(question, *answer);
    } else if (const auto* failure = std::get_if<BattleProblem>(&outcome)) {
        clearFigures();
        showMessage(failure->message, true);
    } else {
        clearFigures();
        showMessage(tr("Cancelled. Press Calculate to work the battle out."), false);
    }
}

void BattleView::showAnswer(const BattleQuestion& question, const BattleAnswer& answer) {
    showMessage({}, false);
    const bool isChain = question.defenders.size() > 1;
    chanceCaption_->setText(
        isChain ? tr("Chance of conquering all %1 territories").arg(question.defenders.size())
                : tr("Chance of conquest"));
    chanceFigure_->setText(formatChance(answer.winProbability));
    attackerLosses_->setText(tr("%1 troops").arg(formatTroops(answer.expectedAttackerLosses)));
    defenderLosses_->setText(tr("%1 troops").arg(formatTroops(answer.expectedDefenderLosses)));

    neededTable_->setHorizontalHeaderLabels(
        {tr("Chance"), tr("Attackers to conquer %1").arg(chainText(question.defenders)),
         isChain ? tr("Defenders of one territory to hold against %1").arg(question.attackers)
                 : tr("Defenders to hold against %1").arg(question.attackers)});
    for (std::size_t row = 0; row < answer.troopsNeeded.size(); ++row) {
        const TroopsNeeded& needed = answer.troopsNeeded[row];
        neededTable_->setItem(static_cast<int>(row), 1, tableItem(armyText(needed.attackers)));
        neededTable_->setItem(static_cast<int>(row), 2, tableItem(armyText(needed.defenders)));
    }

    if (isChain) {
        outcomeChart_->showChain(territoriesConquered(answer));
    } else {
        outcomeChart_->showTerritory(territoryOutcomes(question, answer));
    }
    conquestChart_->showCurve(answer.conquestByAttackers, question.attackers);
}

void BattleView::showMessage(const QString& message, bool isProblem) {
    messageLine_->setText(message);
    messageLine_->setStyleSheet(isProblem ? QStringLiteral("color: #a00000;") : QString());
}

void BattleView::clearFigures() {
    chanceCaption_->setText(tr("Chance of conquest"));
    chanceFigure_->setText(QStringLiteral("\u2013"));
    attackerLosses_->clear();
    defenderLosses_->clear();
    neededTable_->setHorizontalHeaderLabels(
        {tr("Chance"), tr("Attackers to conquer"), tr("Defenders to hold")});
    for (int row = 0; row < neededTable_->rowCount(); ++row) {
        neededTable_->setItem(row, 1, tableItem(QString()));
        neededTable_->setItem(row, 2, tableItem(QString()));
    }
    outcomeChart_->clear();
    conquestChart_->clear();
}

BattleInputTexts BattleView::inputTexts() const {
    return {attackersBox_->text(), defendersBox_->text(), stopAtBox_->text()};
}

void BattleView::setInputTexts(const BattleInputTexts& texts) {
    attackersBox_->setText(texts.attackers);
    defendersBox_->setText(texts.defenders);
    stopAtBox_->setText(texts.stopAt);
}

} // namespace quarn

/*
 * Builds the odds-table tab and decides when and where its table is worked out. Edits to the three
 * boxes, toggles of the rule switches and changes in the calculator's content all restart a short
 * single-shot timer. When it fires, recompute reads the boxes into a request and estimates its
 * work. A cheap table is worked out at once on the window's thread. A costly one runs in the
 * background only after Calculate is pressed; otherwise the view asks for the press. Only one
 * background run exists at a time. Requests that arrive meanwhile set recomputePending_, and the
 * finish handler or showEvent acts on them later.
 */
#include "quarn/odds_table_view.h"
#include "quarn/window_language.h"

#include "background_work.h"
#include "odds_heat_map.h"
#include "rule_switches.h"

#include <quarn/battle_failure.h>
#include <quarn/battle_question.h>
#include <quarn/battle_rules_text.h>
#include <quarn/battle_texts.h>
#include <quarn/calculator_window.h>
#include <quarn/roll_question.h>

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <new>
#include <string_view>
#include <utility>
#include <variant>

namespace quarn {
namespace {

// Edits that come within this many milliseconds of each other end in a single recompute.
constexpr int recomputeDelayMilliseconds = 250;

// A reader-facing sentence that explains why no table is shown.
struct TableProblem {
    QString message;
};
using TableOutcome = std::variant<OddsTable, TableProblem, RunCancelled>;

// Every way the work can end becomes a value, so that nothing thrown reaches Qt's event loop.
TableOutcome computeSafely(const WindowContent& content, const BattleRules& rules,
                           const OddsTableRequest& request, RunProgress* progress) {
    // bad_alloc is caught before std::exception, which would otherwise take it. Building the dice
    // inside the try means a failure there also becomes a value. On the foreground path progress
    // is null.
    try {
        const BattleDice dice(content, rules);
        return computeOddsTable(dice, request, progress);
    } catch (const RunCancelled&) {
        return RunCancelled{};
    } catch (const BattleFailure& failure) {
        return TableProblem{OddsTableView::tr("This table cannot be worked out: %1.")
                                .arg(readerMessage(failure.line()))};
    } catch (const RunFailure& failure) {
        return TableProblem{OddsTableView::tr("This table cannot be worked out: %1.")
                                .arg(readerMessage(failureKindMessage(failure.kind)))};
    } catch (const std::bad_alloc&) {
        return TableProblem{OddsTableView::tr("There is not enough memory for this table.")};
    } catch (const std::exception& failure) {
        return TableProblem{OddsTableView::tr("This table cannot be worked out: %1.")
                                .arg(QString::fromStdString(failure.what()))};
    }
}

// The request of the boxes, or the problem of the first box that is wrong.
std::variant<OddsTableRequest, TableProblem> readRequest(const QString& attackers,
                                                         const QString& defenders,
                                                         const QString& stopAt,
                                                         const BattleRules& rules) {
    // checkBalancedStop checks the stop-at value against the chosen rules. Only BattleInputError
    // becomes a problem value; any other exception reaches the caller.
    try {
        OddsTableRequest request = readOddsTableRequest(
            attackers.toStdString(), defenders.toStdString(), stopAt.toStdString());
        checkBalancedStop(rules, request.stopAt);
        return request;
    } catch (const BattleInputError& error) {
        return TableProblem{readerMessage(error.sentence())};
    }
}

// The box is parented to parent, so Qt deletes it with the view.
QLineEdit* inputBox(const QString& accessibleName, const QString& text, int width,
                    QWidget& parent) {
    auto* box = new QLineEdit(text, &parent);
    box->setAccessibleName(accessibleName);
    box->setFixedWidth(width);
    return box;
}

// The buddy makes the caption's & shortcut move focus to the box.
QLabel* buddyLabel(const QString& caption, QWidget& buddy, QWidget& parent) {
    auto* label = new QLabel(caption, &parent);
    label->setBuddy(&buddy);
    return label;
}

} // namespace

// The view's work off the window's thread: the table, or why there is none.
struct OddsTableView::LongWork {
    // Passes the owner widget and the texts the background work shows while it runs.
    explicit LongWork(QWidget& owner)
        : background(owner, {OddsTableView::tr("Working out the odds table..."),
                             OddsTableView::tr("Cancel"), OddsTableView::tr("Quarn Odds")}) {}

    // Runs one TableOutcome at a time. Its handlers and the view's isWorking depend on it.
    BackgroundWork<TableOutcome> background;
};

OddsTableView::OddsTableView(const CalculatorWindow& calculator, QWidget* parent)
    : QWidget(parent), calculator_(calculator), longWork_(std::make_unique<LongWork>(*this)) {
    setObjectName(QStringLiteral("oddsTableView"));

    attackersBox_ = inputBox(tr("Attacking troops of the rows"),
                             QString::fromLatin1(openingTableAttackers), 140, *this);
    attackersBox_->setObjectName(QStringLiteral("tableAttackersBox"));
    attackersBox_->setToolTip(tr("The attacking armies of the rows: a range such as 1..30, or a "
                                 "list such as 1, 2, 5 (at most %1 values)")
                                  .arg(maxTableArmies));
    defendersBox_ = inputBox(tr("Defending troops of the columns"),
                             QString::fromLatin1(openingTableDefenders), 140, *this);
    defendersBox_->setObjectName(QStringLiteral("tableDefendersBox"));
    defendersBox_->setToolTip(tr("The defending armies of the columns, one territory each: a "
                                 "range such as 1..30, or a list such as 1, 2, 5"));
    stopAtBox_ = inputBox(tr("Stop at"), QStringLiteral("1"), 50, *this);
    stopAtBox_->setObjectName(QStringLiteral("tableStopAtBox"));
    stopAtBox_->setToolTip(tr("The attacker keeps attacking while it has more troops than this "
                              "in the attacking territory"));
    // Auto-default is off so the button does not become a default button. Return in a box reaches
    // calculate through returnPressed instead.
    calculateButton_ = new QPushButton(tr("&Calculate"), this);
    calculateButton_->setObjectName(QStringLiteral("tableCalculateButton"));
    calculateButton_->setAccessibleName(tr("Calculate"));
    calculateButton_->setAutoDefault(false);
    auto* diceButton = new QPushButton(tr("Set the d&ice..."), this);
    diceButton->setObjectName(QStringLiteral("tableDiceButton"));
    diceButton->setAccessibleName(tr("Set the dice"));
    diceButton->setAutoDefault(false);
    // The dice are not edited here. The button only emits diceChangeRequested.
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

    // The rules of whole battles beyond the dice: the battle view's three switches.
    const RuleSwitches switches =
        makeRuleSwitches(this, QStringLiteral("table"), RuleSwitchSet::Battles);
    // The three switches come from the shared helper with the "table" prefix, so this tab keeps
    // its own copies of the battle rules.
    everyPairBox_ = switches.everyPair;
    tiesBox_ = switches.ties;
    balancedBox_ = switches.balanced;
    auto* rulesRow = new QHBoxLayout;
    for (QCheckBox* box : {everyPairBox_, tiesBox_, balancedBox_}) {
        rulesRow->addWidget(box);
        rulesRow->addSpacing(12);
    }
    rulesRow->addStretch(1);

    // Filled by recompute with the calculator's current dice, even when the request fails.
    diceLine_ = new QLabel(this);
    diceLine_->setObjectName(QStringLiteral("tableDiceLine"));
    auto* diceRow = new QHBoxLayout;
    diceRow->addWidget(diceLine_);
    diceRow->addSpacing(12);
    diceRow->addWidget(diceButton);
    diceRow->addStretch(1);

    messageLine_ = new QLabel(this);
    messageLine_->setObjectName(QStringLiteral("tableMessageLine"));
    messageLine_->setAccessibleName(tr("Message"));
    messageLine_->setWordWrap(true);
    // Plain text keeps failure texts that contain < or & from being read as markup.
    messageLine_->setTextFormat(Qt::PlainText);

    auto* legend = new QLabel(tr("Chance of conquest: rows are attacking troops, columns "
                                 "defending troops. Blue: the attacker is favoured, red: the "
                                 "defender; the dark line is where the chance crosses 50 %."),
                              this);
    legend->setWordWrap(true);

    model_ = new OddsHeatMapModel(this);
    heatMap_ = new QTableView(this);
    heatMap_->setObjectName(QStringLiteral("heatMap"));
    heatMap_->setAccessibleName(tr("Odds table"));
    heatMap_->setModel(model_);
    // The delegate is parented to the view, which is the view that uses it.
    heatMap_->setItemDelegate(new HeatMapDelegate(heatMap_));
    // With the grid off, the delegate's lines are the only lines between cells, so they stand out
    // as the 50 % boundary.
    heatMap_->setShowGrid(false);
    heatMap_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    heatMap_->setSelectionMode(QAbstractItemView::SingleSelection);
    heatMap_->setTabKeyNavigation(false);
    heatMap_->setCornerButtonEnabled(false);
    // Fixed 72 by 22 pixel cells keep the grid even whatever the text width.
    heatMap_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    heatMap_->horizontalHeader()->setDefaultSectionSize(72);
    heatMap_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    heatMap_->verticalHeader()->setDefaultSectionSize(22);

    auto* page = new QVBoxLayout(this);
    page->addLayout(inputs);
    page->addLayout(diceRow);
    page->addLayout(rulesRow);
    page->addWidget(messageLine_);
    page->addWidget(legend);
    page->addWidget(heatMap_, 1);

    // Focusing the view lands on the first box, and the tab order then follows the layout from top
    // to bottom.
    setFocusProxy(attackersBox_);
    setTabOrder(attackersBox_, defendersBox_);
    setTabOrder(defendersBox_, stopAtBox_);
    setTabOrder(stopAtBox_, calculateButton_);
    setTabOrder(calculateButton_, diceButton);
    setTabOrder(diceButton, everyPairBox_);
    setTabOrder(everyPairBox_, tiesBox_);
    setTabOrder(tiesBox_, balancedBox_);
    setTabOrder(balancedBox_, heatMap_);

    recomputeTimer_ = new QTimer(this);
    recomputeTimer_->setSingleShot(true);
    recomputeTimer_->setInterval(recomputeDelayMilliseconds);
    // A hidden view does no work; it only marks the request, and showEvent acts on it.
    connect(recomputeTimer_, &QTimer::timeout, this, [this] {
        if (isVisible()) {
            recompute(false);
        } else {
            recomputePending_ = true; // worked out when the view shows
        }
    });
    // Typing only schedules a recompute. Return in any box counts as pressing Calculate, so it may
    // start long work.
    for (QLineEdit* box : {attackersBox_, defendersBox_, stopAtBox_}) {
        connect(box, &QLineEdit::textChanged, this, &OddsTableView::scheduleRecompute);
        connect(box, &QLineEdit::returnPressed, this, &OddsTableView::calculate);
    }
    connect(calculateButton_, &QPushButton::clicked, this, &OddsTableView::calculate);
    for (QCheckBox* box : {everyPairBox_, tiesBox_, balancedBox_}) {
        connect(box, &QCheckBox::toggled, this, &OddsTableView::scheduleRecompute);
    }
    connect(diceButton, &QPushButton::clicked, this, &OddsTableView::diceChangeRequested);
    // Dice changes in the calculator reach the table through the same timer.
    connect(&calculator_, &CalculatorWindow::contentChanged, this,
            &OddsTableView::scheduleRecompute);
    // The map starts empty. Nothing is worked out in the constructor.
    clearTable();
}

OddsTableView::~OddsTableView() {
    // Blocks until any background run stops. Its handlers capture this, so they must not run after
    // the view is gone.
    cancelWork();
}

const OddsTable* OddsTableView::table() const noexcept {
    // The pointer stays valid only until the next showTable or clearTable.
    return table_ ? &*table_ : nullptr;
}

QString OddsTableView::answerText() const {
    // Empty when no table is shown, for example after a bad request, a problem or a cancellation.
    return table_ ? QString::fromStdString(writeOddsTableText(*table_, ChanceStyle::Window))
                  : QString();
}

// The balance rule applies only while its box is checked. balance_ keeps the last values even
// while the box is off.
BattleRules OddsTableView::rules() const {
    BattleRules rules;
    rules.everyPair = everyPairBox_->isChecked();
    rules.ties = tiesBox_->isChecked() ? TieRule::Attacker : TieRule::Defender;
    if (balancedBox_->isChecked()) {
        rules.balance = balance_;
    }
    return rules;
}

void OddsTableView::setRules(const BattleRules& rules) {
    // balance_ is stored before the boxes change. Their toggled signals only restart the timer, so
    // the next recompute sees all three switches and the new balance together.
    balance_ = rules.balance.value_or(BalanceRule{});
    everyPairBox_->setChecked(rules.everyPair);
    tiesBox_->setChecked(rules.ties == TieRule::Attacker);
    balancedBox_->setChecked(rules.balance.has_value());
}

void OddsTableView::setLongWorkThreshold(double work) noexcept {
    // Negative and NaN thresholds both become 0. With a threshold of 0, every request with
    // positive estimated work waits for Calculate.
    longWorkThreshold_ = work > 0.0 ? work : 0.0;
}

bool OddsTableView::isWorking() const noexcept {
    return longWork_->background.isRunning();
}

void OddsTableView::calculate() {
    // A press may start background work, which automatic recomputes never do.
    recompute(true);
}

void OddsTableView::scheduleRecompute() {
    // QTimer::start restarts a running timer. Steady typing therefore recomputes once, 250 ms
    // after the last change.
    recomputeTimer_->start();
}

void OddsTableView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // If a run is still going, its finish handler reschedules instead.
    if (recomputePending_ && !isWorking()) {
        recompute(false);
    }
}

void OddsTableView::recompute(bool pressed) {
    // Stopping the timer keeps a pending automatic run from repeating this one.
    recomputeTimer_->stop();
    if (isWorking()) {
        recomputePending_ = true;
        // The finish handler sees recomputePending_ and schedules a fresh run with whatever the
        // boxes then hold.
        return; // one piece of work at a time
    }
    recomputePending_ = false;
    // The calculator's content is gathered each time, so the dice line stays current even when the
    // boxes are wrong.
    const WindowContent dice = gatherWindowContent(calculator_);
    diceLine_->setText(describeDice(dice));
    const BattleRules tableRules = rules();
    const auto read =
        readRequest(attackersBox_->text(), defendersBox_->text(), stopAtBox_->text(), tableRules);
    // A wrong box clears the old table, so a stale map is never shown beside the red message.
    if (const auto* problem = std::get_if<TableProblem>(&read)) {
        clearTable();
        showMessage(problem->message, true);
        return;
    }
    const auto& request = std::get<OddsTableRequest>(read);
    // A request above the threshold runs only on a press. An automatic recompute clears the map
    // and asks for the press in a neutral colour.
    if (oddsTableWork(request) > longWorkThreshold_) {
        if (pressed) {
            startLongWork(dice, tableRules, request);
        } else {
            clearTable();
            showMessage(tr("This table takes a while to work out: press Calculate."), false);
        }
        return;
    }
    // Below the threshold the table is worked out on the window's thread, with no progress to
    // report or cancel.
    TableOutcome outcome = computeSafely(dice, tableRules, request, nullptr);
    if (auto* table = std::get_if<OddsTable>(&outcome)) {
        showTable(std::move(*table));
    } else {
        clearTable();
        showMessage(std::get<TableProblem>(outcome).message, true);
    }
}

void OddsTableView::startLongWork(const WindowContent& dice, const BattleRules& rules,
                                  const OddsTableRequest& request) {
    using namespace std::chrono_literals;
    // Every ending of the run goes through here: a table is shown, a problem is shown in red, or a
    // cancellation is shown in a neutral colour. Input that changed during the run is then
    // scheduled.
    const auto finish = [this](TableOutcome outcome) {
        if (auto* table = std::get_if<OddsTable>(&outcome)) {
            showTable(std::move(*table));
        } else if (const auto* problem = std::get_if<TableProblem>(&outcome)) {
            clearTable();
            showMessage(problem->message, true);
        } else {
            clearTable();
            showMessage(tr("Cancelled. Press Calculate to work the table out."), false);
        }
        if (recomputePending_) {
            scheduleRecompute();
        }
    };
    BackgroundWork<TableOutcome>::Handlers handlers;
    handlers.finished = finish;
    // Cancellation reuses finish, so it also clears the table and honours a pending recompute.
    handlers.cancelled = [finish] { finish(RunCancelled{}); };
    handlers.progressShown = [this] { showMessage(tr("Working out the odds table..."), false); };
    // The worker captures copies of the dice, the rules and the request, so it never reads widgets
    // off the window's thread.
    longWork_->background.start(
        [dice, rules, request](RunProgress& progress) {
            return computeSafely(dice, rules, request, &progress);
        },
        std::move(handlers), 0ms);
}

void OddsTableView::cancelWork() noexcept {
    // Waits until the run has stopped.
    longWork_->background.cancelAndWait();
}

void OddsTableView::showTable(OddsTable table) {
    // Clears any message before the new table appears.
    showMessage({}, false);
    // The view keeps its own copy for table() and answerText(), and the model gets the moved
    // original for display.
    table_ = table;
    model_->setTable(std::move(table));
}

void OddsTableView::clearTable() {
    table_.reset();
    // An empty table gives zero rows and zero columns, which empties the map.
    model_->setTable({});
}

void OddsTableView::showMessage(const QString& message, bool isProblem) {
    messageLine_->setText(message);
    // Problems are shown in dark red. Other messages clear the style sheet back to the default
    // colour.
    messageLine_->setStyleSheet(isProblem ? QStringLiteral("color: #a00000;") : QString());
}

} // namespace quarn

/*
 * Builds the whole-battle tab: boxes for the attack, a line for the calculator's dice, three rule
 * switches, the headline figures, a troops-needed table, a luck box and two charts. An edit
 * restarts a single-shot timer. When it fires, recompute reads the boxes into a question and
 * either shows a problem at once or hands the question to BackgroundWork, whose worker runs the
 * answerer and also shapes the chart figures. The finished handler shows those Figures and keeps
 * them in shown_, or clears the view and says why there are none. Luck, Copy and the outcome
 * chart's mark are always judged against shown_, never against the boxes above.
 */
#include "quarn/battle_view.h"

#include "quarn/window_language.h"

#include "background_work.h"
#include "battle_charts.h"
#include "rule_switches.h"

#include <quarn/battle_answer_text.h>
#include <quarn/battle_failure.h>
#include <quarn/chance_text.h>
#include <quarn/luck_words.h>
#include <quarn/outcome_chart.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QShowEvent>
#include <QSvgGenerator>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <new>
#include <string_view>
#include <utility>
#include <variant>

namespace quarn {
namespace {

// Given in pixels, so the large figure keeps its size whatever point size the window's font has.
constexpr int chanceFigurePixels = 40;

// The box is parented to `parent`, so Qt deletes it with that widget; the fixed width keeps the
// row from stretching it.
QLineEdit* countBox(const QString& accessibleName, const QString& text, int width,
                    QWidget& parent) {
    auto* box = new QLineEdit(text, &parent);
    box->setAccessibleName(accessibleName);
    box->setFixedWidth(width);
    return box;
}

// The buddy lets the caption's & mnemonic move focus to the box.
QLabel* buddyLabel(const QString& caption, QWidget& buddy, QWidget& parent) {
    auto* label = new QLabel(caption, &parent);
    label->setBuddy(&buddy);
    return label;
}

// The flags leave out Qt::ItemIsEditable, so a cell can be selected but not typed into.
QTableWidgetItem* tableItem(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setTextAlignment(Qt::AlignCenter);
    return item;
}

} // namespace

// A luck judged from the boxes: the outcome typed, where it sits on the chart, and its luck.
struct TypedLuck {
    AttackOutcome outcome;
    // Set by judgeTypedLuck from whether every territory was conquered; with outcome.conquered and
    // troops it picks the bar to mark.
    OutcomeSide side = OutcomeSide::DefenderHolds;
    int troops = 0; ///< the troops the chart's bars count for this outcome
    BattleLuck luck;
};

namespace {

// Reads the luck boxes and judges the outcome against the battle shown. Empty boxes are no
// question yet (std::monostate); a box that is wrong, or an outcome that cannot happen, is a
// problem in one sentence.
std::variant<std::monostate, TypedLuck, BattleProblem>
judgeTypedLuck(const BattleQuestion& question, const BattleResult& result,
               const std::array<QString, 3>& texts) {
    // Boxes holding only blanks count as empty, so stray spaces do not produce an error.
    if (texts[0].trimmed().isEmpty() && texts[1].trimmed().isEmpty() &&
        texts[2].trimmed().isEmpty()) {
        return std::monostate{};
    }
    // The library reads how it ended, with its defaults; a blank box is one not given.
    const auto given = [](const QString& text) -> std::optional<std::string> {
        if (text.trimmed().isEmpty()) {
            return std::nullopt;
        }
        return text.toStdString();
    };
    const BattleRequest& request = question.request;
    const auto territories = static_cast<int>(request.defenders.size());
    TypedLuck typed;
    try {
        // The first box goes over as it is, even when blank; only the other two can be left out.
        typed.outcome = readAttackOutcome(
            {texts[0].toStdString(), given(texts[1]), given(texts[2])}, request.defenders.size());
    } catch (const BattleInputError& error) {
        return BattleProblem{readerMessage(error.sentence())};
    }
    // The outcome is checked against the endings of the shown result, not of the boxes above, so
    // it always matches the bars on screen.
    try {
        typed.luck =
            judgeLuck(request, result.endings, typed.outcome, question.rules.balance.has_value());
    } catch (const BattleFailure& failure) {
        return BattleProblem{readerMessage(battleFailureSentence(failure))};
    }
    // With defenders 5, 3, 2 there are three territories: conquered 3 is AttackerConquers, and
    // conquered 2 is DefenderHolds but is still charted by attackerLeft, since only a single
    // territory charts defenders left.
    const bool conqueredAll = typed.outcome.conquered == territories;
    typed.side = conqueredAll ? OutcomeSide::AttackerConquers : OutcomeSide::DefenderHolds;
    // A single territory that holds is charted by its defenders left, everything else by the
    // attacking troops left.
    typed.troops =
        territories == 1 && !conqueredAll ? typed.outcome.defenderLeft : typed.outcome.attackerLeft;
    return typed;
}

} // namespace

// The view's answerer unless a test puts in its own.
BattleAnswer answerWithBattleLibrary(const BattleQuestion& question, RunProgress& progress) {
    // The RunProgress from the background work is handed to the library by address.
    return answerBattleQuestion(question, &progress);
}

// What the worker hands the view: the answer and the figures of its charts, shaped on the
// worker so that the view only draws them.
struct BattleView::Figures {
    BattleAnswer answer;
    // Shaped on the worker from answer.result; its note is also the text under the charts.
    OutcomeChart outcomes;
    // Built from answer.conquestByAttackers with the question's attacking troops.
    ConquestCurve curve;
};

// The answer in view, kept for Copy and for marking an outcome on the chart.
struct BattleView::Shown {
    // The question that produced these figures is kept with them, so luck and Copy never read the
    // boxes, which may already hold a newer question.
    BattleQuestion question;
    Figures figures;
};

// The view's work off the window's thread: the answer and its charts' figures, or why there are
// none.
struct BattleView::Work {
    using Outcome = std::variant<Figures, BattleProblem, RunCancelled>;

    // The background work is owned by the view and given its texts for showing progress and
    // cancelling.
    explicit Work(QWidget& owner)
        : background(owner, {BattleView::tr("Working out the whole battle..."),
                             BattleView::tr("Cancel"), BattleView::tr("Quarn Odds")}) {}

    BackgroundWork<Outcome> background;
};

namespace {

// Every way the work can end becomes a value, so that nothing thrown reaches Qt's event loop.
template <typename Outcome, typename Work> Outcome outcomeSafely(const Work& work) {
    // The clauses run most specific first: std::bad_alloc is itself a std::exception, so it must
    // come before that clause to get its own sentence, and the last clause turns anything else
    // into a problem too.
    try {
        return work();
    } catch (const RunCancelled&) {
        // Cancelling is not a problem: it stays RunCancelled, so the finished handler shows the
        // plain cancelled message rather than a red one.
        return RunCancelled{};
    } catch (const BattleInputError& error) {
        return BattleProblem{readerMessage(error.sentence())};
    } catch (const BattleFailure& failure) {
        return BattleProblem{BattleView::tr("This battle cannot be worked out: %1")
                                 .arg(readerMessage(battleFailureSentence(failure)))};
    } catch (const std::bad_alloc&) {
        return BattleProblem{BattleView::tr("There is not enough memory for this battle.")};
    } catch (const std::exception& failure) {
        return BattleProblem{BattleView::tr("This battle cannot be worked out: %1.")
                                 .arg(QString::fromStdString(failure.what()))};
    } catch (...) {
        return BattleProblem{BattleView::tr("This battle cannot be worked out.")};
    }
}

} // namespace

BattleView::BattleView(const CalculatorWindow& calculator, QWidget* parent)
    : QWidget(parent), calculator_(calculator), answerer_(answerWithBattleLibrary),
      longWorkThreshold_(longBattleWorkThreshold), work_(std::make_unique<Work>(*this)) {
    // The object names here and below let the widgets be looked up by name.
    setObjectName(QStringLiteral("battleView"));

    // From the top: the boxes, the dice, the message line, the figures beside the troops
    // needed and the luck, and the charts.
    QLayout* inputs = createInputs();
    QLayout* diceRow = createDiceRow();
    QLayout* rulesRow = createRulesRow();
    createMessageLine();
    auto* answers = new QHBoxLayout;
    answers->addLayout(createFigures(), 2);
    answers->addSpacing(16);
    answers->addLayout(createNeededColumn(), 3);
    QWidget* charts = createCharts();

    auto* page = new QVBoxLayout(this);
    page->addLayout(inputs);
    page->addLayout(diceRow);
    page->addLayout(rulesRow);
    page->addWidget(messageLine_);
    page->addLayout(answers);
    page->addWidget(charts, 1);

    // Runs only after every create step, because it chains their widgets, the luck boxes included,
    // which createNeededColumn makes through createLuckBox.
    setFocusOrder();
    // Must follow the create steps: it connects their boxes and seeds lastReadable_ from their
    // texts.
    connectChanges();
    // Starts in the empty state, with dashes, empty table cells and empty charts.
    clearFigures();
    // The first answer is not worked out in the constructor; showEvent starts it when the view
    // first appears.
    recomputePending_ = true;
}

// The three boxes of the battle and Calculate.
QLayout* BattleView::createInputs() {
    // The boxes open on 10 attackers against 10 defenders, stopping at 1.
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
    return inputs;
}

// What the dice are, and the way to the calculator that sets them.
QLayout* BattleView::createDiceRow() {
    diceButton_ = new QPushButton(tr("Set the d&ice..."), this);
    diceButton_->setObjectName(QStringLiteral("diceButton"));
    diceButton_->setAccessibleName(tr("Set the dice"));
    diceButton_->setAutoDefault(false);
    diceButton_->setToolTip(tr("The dice are set in the calculator, on the One roll tab"));

    diceLine_ = new QLabel(this);
    diceLine_->setObjectName(QStringLiteral("diceLine"));
    auto* diceRow = new QHBoxLayout;
    diceRow->addWidget(diceLine_);
    diceRow->addSpacing(12);
    diceRow->addWidget(diceButton_);
    diceRow->addStretch(1);
    // The view does not set the dice itself: the click is only passed on as a signal, and
    // recompute reads the dice from the calculator each time.
    connect(diceButton_, &QPushButton::clicked, this, &BattleView::diceChangeRequested);
    return diceRow;
}

// The rules of whole battles beyond the dice: three switches.
QLayout* BattleView::createRulesRow() {
    // The switches come from the shared maker, parented to the view; only the three pointers are
    // kept.
    const RuleSwitches switches = makeRuleSwitches(this, {}, RuleSwitchSet::Battles);
    everyPairBox_ = switches.everyPair;
    tiesBox_ = switches.ties;
    balancedBox_ = switches.balanced;
    auto* rulesRow = new QHBoxLayout;
    for (QCheckBox* box : {everyPairBox_, tiesBox_, balancedBox_}) {
        rulesRow->addWidget(box);
        rulesRow->addSpacing(12);
    }
    rulesRow->addStretch(1);
    return rulesRow;
}

// Builds the rules from the switches. balance_ is kept even while its box is unchecked, so
// unchecking and checking it again brings back the balance given to setRules. A checked ties box
// means TieRule::Attacker.
BattleRules BattleView::rules() const {
    BattleRules rules;
    rules.everyPair = everyPairBox_->isChecked();
    rules.ties = tiesBox_->isChecked() ? TieRule::Attacker : TieRule::Defender;
    if (balancedBox_->isChecked()) {
        rules.balance = balance_;
    }
    return rules;
}

void BattleView::setRules(const BattleRules& rules) {
    // Without a balance in `rules`, a default BalanceRule is kept, ready for when the box is
    // checked later.
    balance_ = rules.balance.value_or(BalanceRule{});
    everyPairBox_->setChecked(rules.everyPair);
    tiesBox_->setChecked(rules.ties == TieRule::Attacker);
    balancedBox_->setChecked(rules.balance.has_value());
    // Called as well as the toggles, because a check box emits toggled only when its state
    // changes; setting the same rules again still asks for a new answer.
    scheduleRecompute();
}

void BattleView::createMessageLine() {
    messageLine_ = new QLabel(this);
    messageLine_->setObjectName(QStringLiteral("messageLine"));
    messageLine_->setAccessibleName(tr("Message"));
    messageLine_->setWordWrap(true);
    // Plain text, so a message is never read as rich text, whatever characters it holds.
    messageLine_->setTextFormat(Qt::PlainText);
}

// The chance of conquest in large, the defender's chance and the expected losses.
QLayout* BattleView::createFigures() {
    chanceCaption_ = new QLabel(this);
    chanceCaption_->setObjectName(QStringLiteral("chanceCaption"));
    chanceFigure_ = new QLabel(this);
    chanceFigure_->setObjectName(QStringLiteral("chanceFigure"));
    chanceFigure_->setAccessibleName(tr("Chance of conquest"));
    // Selectable, so the figure can be copied with the mouse.
    chanceFigure_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont big = chanceFigure_->font();
    big.setPixelSize(chanceFigurePixels);
    big.setBold(true);
    chanceFigure_->setFont(big);
    holdLine_ = new QLabel(this);
    holdLine_->setObjectName(QStringLiteral("holdLine"));
    holdLine_->setAccessibleName(tr("The defender holds"));
    holdLine_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    attackerLosses_ = new QLabel(this);
    attackerLosses_->setObjectName(QStringLiteral("attackerLosses"));
    defenderLosses_ = new QLabel(this);
    defenderLosses_->setObjectName(QStringLiteral("defenderLosses"));

    auto* figures = new QGridLayout;
    figures->addWidget(chanceCaption_, 0, 0, 1, 2);
    figures->addWidget(chanceFigure_, 1, 0, 1, 2);
    figures->addWidget(holdLine_, 2, 0, 1, 2);
    figures->addWidget(new QLabel(tr("Expected losses of the attacker:"), this), 3, 0);
    figures->addWidget(attackerLosses_, 3, 1);
    figures->addWidget(new QLabel(tr("Expected losses of the defender:"), this), 4, 0);
    figures->addWidget(defenderLosses_, 4, 1);
    // The empty row and column take the spare room, keeping the figures at the top left.
    figures->setRowStretch(5, 1);
    figures->setColumnStretch(1, 1);
    QFont bold = chanceCaption_->font();
    bold.setBold(true);
    chanceCaption_->setFont(bold);
    return figures;
}

// The troops-needed table over the luck box.
QLayout* BattleView::createNeededColumn() {
    // One row for each chance in troopsNeededChances and three columns: the chance, the attackers
    // and the defenders. Column 0 is filled once here; showFigures fills columns 1 and 2 and
    // clearFigures empties them.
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
                              tableItem(readerNumber(fromUtf8(formatWantedChance(
                                  troopsNeededChances[row], ChanceStyle::Window)))));
    }
    // Rows are sized first, so the vertical header's length counts their final heights.
    neededTable_->resizeRowsToContents();
    // The header, every row and the frame on both sides: with both scroll bars off, the table
    // shows all its rows and never scrolls.
    neededTable_->setFixedHeight(neededTable_->horizontalHeader()->sizeHint().height() +
                                 neededTable_->verticalHeader()->length() +
                                 2 * neededTable_->frameWidth());
    auto* neededCaption = new QLabel(tr("Troops needed"), this);
    QFont bold = neededCaption->font();
    bold.setBold(true);
    neededCaption->setFont(bold);
    auto* neededColumn = new QVBoxLayout;
    neededColumn->addWidget(neededCaption);
    neededColumn->addWidget(neededTable_);
    neededColumn->addSpacing(8);
    neededColumn->addWidget(createLuckBox());
    neededColumn->addStretch(1);
    return neededColumn;
}

// The two charts side by side and the note on what they leave out.
QWidget* BattleView::createCharts() {
    outcomeChart_ = new OutcomeChartView(this);
    outcomeChart_->setObjectName(QStringLiteral("outcomeChart"));
    outcomeChart_->setAccessibleName(tr("How the battle ends"));
    conquestChart_ = new ConquestChartView(this);
    conquestChart_->setObjectName(QStringLiteral("conquestChart"));
    conquestChart_->setAccessibleName(tr("Chance of conquest by attacking troops"));
    for (QChartView* chart :
         {static_cast<QChartView*>(outcomeChart_), static_cast<QChartView*>(conquestChart_)}) {
        // The charts take no focus, so Tab passes over them; setFocusOrder does not list them.
        chart->setFocusPolicy(Qt::NoFocus);
        chart->setMinimumSize(320, 260);
    }
    outcomeNote_ = new QLabel(this);
    outcomeNote_->setObjectName(QStringLiteral("outcomeNote"));
    outcomeNote_->setWordWrap(true);
    outcomeNote_->setTextFormat(Qt::PlainText);
    // Hidden until showFigures finds a note for the outcome chart.
    outcomeNote_->hide();
    // The area holds both charts and the note, and it is what exportCharts draws.
    chartsArea_ = new QWidget(this);
    chartsArea_->setObjectName(QStringLiteral("chartsArea"));
    auto* charts = new QHBoxLayout;
    charts->addWidget(outcomeChart_, 1);
    charts->addWidget(conquestChart_, 1);
    auto* chartsColumn = new QVBoxLayout(chartsArea_);
    chartsColumn->setContentsMargins(0, 0, 0, 0);
    chartsColumn->addLayout(charts, 1);
    chartsColumn->addWidget(outcomeNote_);
    return chartsArea_;
}

void BattleView::setFocusOrder() {
    // Giving the view focus puts it in the attacking troops box.
    setFocusProxy(attackersBox_);
    setTabOrder(attackersBox_, defendersBox_);
    setTabOrder(defendersBox_, stopAtBox_);
    setTabOrder(stopAtBox_, calculateButton_);
    setTabOrder(calculateButton_, diceButton_);
    setTabOrder(diceButton_, everyPairBox_);
    setTabOrder(everyPairBox_, tiesBox_);
    setTabOrder(tiesBox_, balancedBox_);
    setTabOrder(balancedBox_, neededTable_);
    setTabOrder(neededTable_, attackersLeftBox_);
    setTabOrder(attackersLeftBox_, defendersLeftBox_);
    setTabOrder(defendersLeftBox_, conqueredBox_);
}

// Every change to a box, here or in the calculator, asks for a new answer after a pause.
void BattleView::connectChanges() {
    // start() on a running single-shot timer starts it over, so a burst of typing gives one
    // recompute, a delay after the last change.
    recomputeTimer_ = new QTimer(this);
    recomputeTimer_->setSingleShot(true);
    recomputeTimer_->setInterval(battleRecomputeDelayMilliseconds);
    connect(recomputeTimer_, &QTimer::timeout, this, [this] {
        // A hidden view spends no work; the question waits for showEvent.
        if (isVisible()) {
            recompute(false);
        } else {
            recomputePending_ = true; // worked out when the view shows
        }
    });

    // Seeded before any edit, so lastReadable_ holds the opening texts even if none is ever typed.
    lastReadable_ = inputTexts();
    for (QLineEdit* box : {attackersBox_, defendersBox_, stopAtBox_}) {
        // Connected before scheduleRecompute, so Qt calls it first for the same edit.
        connect(box, &QLineEdit::textChanged, this, &BattleView::noteReadableTexts);
        connect(box, &QLineEdit::textChanged, this, &BattleView::scheduleRecompute);
        connect(box, &QLineEdit::returnPressed, this, &BattleView::calculate);
    }
    connect(calculateButton_, &QPushButton::clicked, this, &BattleView::calculate);
    for (QCheckBox* box : {everyPairBox_, tiesBox_, balancedBox_}) {
        connect(box, &QCheckBox::toggled, this, &BattleView::scheduleRecompute);
    }

    // The dice are the calculator's: any change to its boxes asks for a new answer. The
    // calculator itself knows nothing of the view.
    for (QLineEdit* box : calculator_.findChildren<QLineEdit*>()) {
        connect(box, &QLineEdit::textChanged, this, &BattleView::scheduleRecompute);
    }
    for (QAbstractButton* button : calculator_.findChildren<QAbstractButton*>()) {
        // Only checkable buttons emit toggled, so the others are skipped.
        if (button->isCheckable()) {
            connect(button, &QAbstractButton::toggled, this, &BattleView::scheduleRecompute);
        }
    }
}

BattleView::~BattleView() {
    // The background work is stopped here, before the labels, tables and charts that its handlers
    // write to are destroyed.
    cancelWork();
}

void BattleView::setAnswerer(BattleAnswerer answerer) {
    // A null answerer brings back the library's.
    answerer_ = answerer ? std::move(answerer) : BattleAnswerer(answerWithBattleLibrary);
}

void BattleView::setLongWorkThreshold(double work) noexcept {
    // A negative threshold becomes 0; then any question with work above 0 is long and starts only
    // from Calculate.
    longWorkThreshold_ = work > 0.0 ? work : 0.0;
}

bool BattleView::isWorking() const noexcept {
    return work_->background.isRunning();
}

void BattleView::calculate() {
    // `pressed` lets a long question run, which the timer and showEvent do not.
    recompute(true);
}

void BattleView::scheduleRecompute() {
    recomputeTimer_->start();
}

void BattleView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (recomputePending_) {
        recompute(false);
    }
}

void BattleView::recompute(bool pressed) {
    // The timer is stopped so that a pending timeout does not work out the same question again.
    recomputeTimer_->stop();
    recomputePending_ = false;
    // The dice are read from the calculator at each recompute, so the dice line always matches the
    // question.
    const WindowContent dice = gatherWindowContent(calculator_);
    diceLine_->setText(describeDice(dice));
    const auto read = readBattleQuestion(
        {attackersBox_->text(), defendersBox_->text(), stopAtBox_->text()}, dice, rules());
    if (const auto* problem = std::get_if<BattleProblem>(&read)) {
        // Any running work is cancelled, so that an older answer cannot arrive after the problem
        // and replace it.
        retireWork();
        clearFigures();
        showMessage(problem->message, true);
        return;
    }
    const auto& question = std::get<BattleQuestion>(read);
    // Weighed before starting: a question that is long and not pressed is held back with a
    // message, and one that is pressed shows its progress at once.
    const bool isLong = battleQuestionWork(question) > longWorkThreshold_;
    if (isLong && !pressed) {
        retireWork();
        clearFigures();
        showMessage(tr("This battle takes a while to work out: press Calculate."), false);
        return;
    }
    startWork(question, isLong);
}

void BattleView::startWork(const BattleQuestion& question, bool showProgressAtOnce) {
    using namespace std::chrono_literals;
    // The worker shapes the charts' figures too: at the largest armies that is thousands of
    // outcomes, too many to go through on the window's thread.
    auto work = [answerer = answerer_, question](RunProgress& progress) {
        // answerer_ and question are copied into the lambda, so the worker uses neither view
        // member while the user edits.
        return outcomeSafely<Work::Outcome>([&]() -> Work::Outcome {
            Figures figures;
            figures.answer = answerer(question, progress);
            figures.outcomes = buildOutcomeChart(question.request, figures.answer.result);
            figures.curve =
                buildConquestCurve(figures.answer.conquestByAttackers, question.request.attackers);
            return figures;
        });
    };
    BackgroundWork<Work::Outcome>::Handlers handlers;
    // The question is captured by value, so the view shows the question that was answered, not
    // what the boxes hold when the work ends.
    handlers.finished = [this, question](Work::Outcome outcome) {
        if (const auto* figures = std::get_if<Figures>(&outcome)) {
            showFigures(question, *figures);
        } else if (const auto* failure = std::get_if<BattleProblem>(&outcome)) {
            clearFigures();
            showMessage(failure->message, true);
        } else {
            showCancelled();
        }
    };
    handlers.cancelled = [this] { showCancelled(); };
    handlers.progressShown = [this] { showMessage(tr("Working out the whole battle..."), false); };
    // Pressed long work shows progress at once; other work shows it only once
    // battleProgressDelayMilliseconds have passed.
    work_->background.start(std::move(work), std::move(handlers),
                            showProgressAtOnce ? 0ms : battleProgressDelayMilliseconds * 1ms);
}

void BattleView::retireWork() {
    work_->background.cancel();
}

void BattleView::showCancelled() {
    clearFigures();
    showMessage(tr("Cancelled. Press Calculate to work the battle out."), false);
}

void BattleView::cancelWork() noexcept {
    work_->background.cancelAndWait();
}

void BattleView::showFigures(const BattleQuestion& question, const Figures& figures) {
    // shown_ is replaced first, because showLuck below judges the luck boxes against it.
    shown_ = std::make_unique<Shown>(Shown{question, figures});
    const BattleAnswer& answer = figures.answer;
    const BattleResult& result = answer.result;
    // The empty message clears any earlier problem or "Working out" line.
    showMessage({}, false);
    const BattleRequest& request = question.request;
    const bool isChain = request.defenders.size() > 1;
    chanceCaption_->setText(readerMessage(conquestCaptionMessage(request)));
    chanceFigure_->setText(
        formatChance(shownComplement(result.winProbability, result.winPossible),
                     shownComplement(result.holdProbability, result.holdPossible)));
    holdLine_->setText(readerMessage(holdMessage(result, ChanceStyle::Window)));
    attackerLosses_->setText(
        tr("%1 troops")
            .arg(readerNumber(fromUtf8(formatDecimal(result.expectedAttackerLosses, 2)))));
    defenderLosses_->setText(
        tr("%1 troops")
            .arg(readerNumber(fromUtf8(formatDecimal(result.expectedDefenderLosses, 2)))));

    QStringList headers;
    for (const Message& header : troopsNeededHeaderMessages(request)) {
        headers << readerMessage(header);
    }
    neededTable_->setHorizontalHeaderLabels(headers);
    // A chain's defenders needed are those of one territory, which the header has no room for.
    neededTable_->horizontalHeaderItem(2)->setToolTip(
        isChain ? tr("The fewest defenders of one territory that hold against the attack")
                : QString());
    for (std::size_t row = 0; row < answer.troopsNeeded.size(); ++row) {
        const TroopsNeeded& needed = answer.troopsNeeded[row];
        neededTable_->setItem(static_cast<int>(row), 1,
                              tableItem(readerMessage(armyNeededMessage(needed.attackers))));
        neededTable_->setItem(static_cast<int>(row), 2,
                              tableItem(readerMessage(armyNeededMessage(needed.defenders))));
    }

    // Also draws the outcome chart, with any mark for the typed outcome; showFigures has no other
    // call that draws it.
    showLuck();
    outcomeNote_->setText(readerMessage(figures.outcomes.noteMessage));
    // The note is shown only when the outcome chart has one.
    outcomeNote_->setVisible(!figures.outcomes.note.empty());
    // Marks the chosen attackers at their chance of conquest; showCurve leaves the mark out when
    // they fall outside 1 to the curve's last attackers.
    conquestChart_->showCurve(figures.curve, request.attackers, result.winProbability);
}

QWidget* BattleView::createLuckBox() {
    auto* box = new QGroupBox(tr("How lucky?"), this);
    box->setObjectName(QStringLiteral("luckBox"));
    // The luck boxes are parented to the group box, so they are laid out and deleted with it.
    attackersLeftBox_ = countBox(tr("Attacking troops left"), QString(), 60, *box);
    attackersLeftBox_->setObjectName(QStringLiteral("attackersLeftBox"));
    attackersLeftBox_->setToolTip(tr("The troops left in the territory the attack last came "
                                     "from, when your battle ended"));
    defendersLeftBox_ = countBox(tr("Defending troops left"), QString(), 60, *box);
    defendersLeftBox_->setObjectName(QStringLiteral("defendersLeftBox"));
    // The placeholder shows the 0 that an empty box stands for when the attack conquered.
    defendersLeftBox_->setPlaceholderText(QStringLiteral("0"));
    defendersLeftBox_->setToolTip(tr("The defenders left in the territory where the attack "
                                     "stopped; 0 or empty when it conquered"));
    conqueredBox_ = countBox(tr("Territories taken"), QString(), 50, *box);
    conqueredBox_->setObjectName(QStringLiteral("conqueredBox"));
    conqueredBox_->setToolTip(tr("For a chain: the territories conquered; empty means all of "
                                 "them when no defender is left, none otherwise"));
    luckLine_ = new QLabel(box);
    luckLine_->setObjectName(QStringLiteral("luckLine"));
    luckLine_->setAccessibleName(tr("Luck"));
    luckLine_->setWordWrap(true);
    luckLine_->setTextFormat(Qt::PlainText);

    auto* boxes = new QHBoxLayout;
    boxes->addWidget(buddyLabel(tr("Attackers &left:"), *attackersLeftBox_, *box));
    boxes->addWidget(attackersLeftBox_);
    boxes->addSpacing(8);
    boxes->addWidget(buddyLabel(tr("Defe&nders left:"), *defendersLeftBox_, *box));
    boxes->addWidget(defendersLeftBox_);
    boxes->addSpacing(8);
    boxes->addWidget(buddyLabel(tr("Territories ta&ken:"), *conqueredBox_, *box));
    boxes->addWidget(conqueredBox_);
    boxes->addStretch(1);
    auto* column = new QVBoxLayout(box);
    column->addLayout(boxes);
    column->addWidget(luckLine_);
    for (QLineEdit* edit : {attackersLeftBox_, defendersLeftBox_, conqueredBox_}) {
        // The luck is judged again at each keystroke, without the timer: it only reads the answer
        // in view.
        connect(edit, &QLineEdit::textChanged, this, &BattleView::showLuck);
    }
    return box;
}

void BattleView::showLuck() {
    // With no answer in view there is nothing to judge against; the chart stays as clearFigures
    // left it.
    if (!shown_) {
        luckLine_->clear();
        return;
    }
    const OutcomeChart& chart = shown_->figures.outcomes;
    const auto judged = judgeTypedLuck(
        shown_->question, shown_->figures.answer.result,
        {attackersLeftBox_->text(), defendersLeftBox_->text(), conqueredBox_->text()});
    std::optional<std::size_t> marked;
    if (const auto* luck = std::get_if<TypedLuck>(&judged)) {
        // No bar is found when the typed outcome has no bar of its own on the chart, and then a
        // sentence says so.
        marked = findOutcomeBar(chart, luck->side, luck->outcome.conquered, luck->troops);
        QString words = readerMessage(luckMessage(luck->luck, ChanceStyle::Window));
        if (!marked) {
            words += QLatin1Char(' ') + tr("It is too unlikely to show on the chart.");
        }
        luckLine_->setText(words);
        // The colour is reset, since an earlier problem may have left the line red.
        luckLine_->setStyleSheet(QString());
    } else if (const auto* problem = std::get_if<BattleProblem>(&judged)) {
        luckLine_->setText(problem->message);
        luckLine_->setStyleSheet(QStringLiteral("color: #a00000;"));
    } else {
        luckLine_->setText(tr("Enter the troops left after your battle to see how lucky it "
                              "was."));
        luckLine_->setStyleSheet(QString());
    }
    // The chart is drawn again each time, so the mark moves or goes as the boxes change.
    outcomeChart_->showChart(chart, marked);
}

void BattleView::showMessage(const QString& message, bool isProblem) {
    messageLine_->setText(message);
    messageLine_->setStyleSheet(isProblem ? QStringLiteral("color: #a00000;") : QString());
}

void BattleView::clearFigures() {
    // Reset first, so showLuck and answerText return nothing until a new answer is shown.
    shown_.reset();
    chanceCaption_->setText(tr("Chance of conquest"));
    // A dash stands in the place of the chance.
    chanceFigure_->setText(QStringLiteral("\u2013"));
    holdLine_->clear();
    attackerLosses_->clear();
    defenderLosses_->clear();
    neededTable_->setHorizontalHeaderLabels(
        {tr("Chance"), tr("Attackers to conquer"), tr("Defenders to hold")});
    for (int row = 0; row < neededTable_->rowCount(); ++row) {
        neededTable_->setItem(row, 1, tableItem(QString()));
        neededTable_->setItem(row, 2, tableItem(QString()));
    }
    outcomeChart_->clear();
    luckLine_->clear();
    outcomeNote_->clear();
    outcomeNote_->hide();
    conquestChart_->clear();
}

QString BattleView::answerText() const {
    // Nothing in view gives an empty text.
    if (!shown_) {
        return {};
    }
    // From the answer in view and the luck judged against it, never from the labels, which may
    // already describe a question still being worked out.
    const auto judged = judgeTypedLuck(
        shown_->question, shown_->figures.answer.result,
        {attackersLeftBox_->text(), defendersLeftBox_->text(), conqueredBox_->text()});
    // Luck is written only when the boxes hold a judged outcome; empty boxes and problems leave it
    // out.
    std::optional<BattleLuck> luck;
    if (const auto* typed = std::get_if<TypedLuck>(&judged)) {
        luck = typed->luck;
    }
    return fromUtf8(writeBattleAnswerText(shown_->question, shown_->figures.answer,
                                          shown_->figures.outcomes, luck, ChanceStyle::Window));
}

// Returns an empty string on success, or a sentence naming the file. The ending decides the
// format, whatever its case: "charts.SVG" is written as SVG, and "charts.jpg" as PNG data.
QString BattleView::exportCharts(const QString& fileName) const {
    const QSize size = chartsArea_->size();
    if (fileName.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
        QSvgGenerator svg;
        svg.setFileName(fileName);
        svg.setSize(size);
        // The view box matches the size, so one SVG unit is one pixel of the widget.
        svg.setViewBox(QRect(QPoint(0, 0), size));
        svg.setTitle(tr("Quarn Odds: whole battle"));
        QPainter painter;
        if (!painter.begin(&svg)) {
            return tr("The chart could not be written to %1.").arg(fileName);
        }
        chartsArea_->render(&painter);
        if (!painter.end()) {
            return tr("The chart could not be written to %1.").arg(fileName);
        }
        return {};
    }
    // The area is grabbed at its current size on screen.
    const QPixmap image = chartsArea_->grab();
    if (!image.save(fileName, "PNG")) {
        return tr("The chart could not be written to %1.").arg(fileName);
    }
    return {};
}

// Keeps only texts the library can read, so text in the middle of an edit does not replace the
// last complete question.
void BattleView::noteReadableTexts() {
    const BattleInputTexts texts = inputTexts();
    try {
        (void)readBattleRequest({texts.attackers.toStdString(), texts.defenders.toStdString(),
                                 texts.stopAt.toStdString()});
        lastReadable_ = texts;
    } catch (const BattleInputError&) {
        // Being edited: the last texts that read stay.
    }
}

BattleInputTexts BattleView::inputTexts() const {
    return {attackersBox_->text(), defendersBox_->text(), stopAtBox_->text()};
}

// setText emits textChanged when the text changes, so this also updates lastReadable_ and asks for
// a new answer.
void BattleView::setInputTexts(const BattleInputTexts& texts) {
    attackersBox_->setText(texts.attackers);
    defendersBox_->setText(texts.defenders);
    stopAtBox_->setText(texts.stopAt);
}

} // namespace quarn

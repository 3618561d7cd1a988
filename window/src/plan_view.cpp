/*
 * Gathers a region of territories and the attack's choices from a table and boxes, plans it off
 * the window's thread and shows the answer beside the table. When the question is holding, the
 * same texts go to the hold panel instead. Data flows from the table and boxes through planTexts()
 * and planRequestOf() to the planner, and back through the finished handler to showAnswer() or
 * clearAnswer(). setPlanTexts() runs the other way, filling the table from examples, plan files
 * and resumed turns. request_, answer_ and answerTexts_ are set together after a plan and reset
 * together in clearAnswer(), and the Play button is enabled only while an answer is held.
 */
#include "quarn/plan_view.h"

#include "quarn/window_language.h"

#include "background_work.h"
#include "hold_answer.h"
#include "play_panel.h"
#include "region_drawing.h"
#include "rule_switches.h"

#include <quarn/battle_failure.h>
#include <quarn/battle_question.h>
#include <quarn/battle_rules_text.h>
#include <quarn/calculator_window.h>
#include <quarn/chance_text.h>
#include <quarn/plan_examples.h>
#include <quarn/plan_words.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <array>
#include <chrono>
#include <filesystem>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace quarn {
namespace {

// The table's columns in order. ColumnCount sizes the table and bounds the loop in nameCells, so
// the header labels there and in createRegionTable must keep this order.
enum Column {
    NameColumn,
    SideColumn,
    TroopsColumn,
    DiceColumn,
    RulesColumn,
    NeighboursColumn,
    ColumnCount
};

// A territory's own rules as its Own rules menu holds them: its troops at stake and who takes
// its ties, each empty for the region's ("3|attacker"), and "|file" after them for rules the
// menu has no entry for, kept as the file gave them.
// What else a file may give a territory of its own, kept on its Own rules menu by key.
template <class Territory> auto keptRules(Territory& territory) {
    // Each pair gives a dynamic property name on the row's rules menu and a pointer to the
    // matching optional field of the given territory. addTerritoryRow copies the fields into
    // properties and planTexts copies them back, so the pointers are used only while that
    // territory lives.
    return std::array{std::pair{"defenderAdd", &territory.defenderAdd},
                      std::pair{"attacker", &territory.attacker},
                      std::pair{"attackerAdd", &territory.attackerAdd}};
}

// Builds the data string the rules menu entries carry, with an empty side for an absent value. For
// example, troops at stake "3" and no ties give "3|", which is the data of the "Every pair
// compared" entry.
QString ownRulesOf(const PlanTexts::Territory& territory) {
    return QString::fromStdString(territory.troopsAtStake.value_or("") + "|" +
                                  territory.ties.value_or(""));
}

// Holds the sentence for the reader when planning fails. It is one of the three ends PlanOutcome
// can take.
struct PlanningProblem {
    QString message;
};
using PlanOutcome = std::variant<PlanAnswer, PlanningProblem, RunCancelled>;

// Passes the size explicitly, so a view that is not null-terminated is still read whole.
QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// In Qt 6, toStdString gives UTF-8, which matches fromUtf8 above.
std::string toUtf8(const QString& text) {
    return text.toStdString();
}

// A cell that has no item yet reads as empty, so callers need no null check.
QString trimmedCell(const QTableWidget& table, int row, int column) {
    const QTableWidgetItem* item = table.item(row, column);
    return item == nullptr ? QString() : item->text().trimmed();
}

// Pieces that are empty or only spaces are dropped. For example, "A, ,B," gives A and B.
QStringList namesIn(const QString& list) {
    QStringList names;
    for (const QString& name : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (!name.trimmed().isEmpty()) {
            names << name.trimmed();
        }
    }
    return names;
}

// The region's rules as its texts write them: troops "3" compare every pair, ties "attacker" go
// to the attacker; anything else (or a text that does not read) neither.
bool comparesEveryPair(const std::optional<std::string>& troops) {
    // An absent troops text gives false without being read.
    try {
        return troops && readEveryPair(*troops);
    } catch (const BattleInputError&) {
        return false;
    }
}

bool tiesGoToTheAttacker(const std::optional<std::string>& ties) {
    try {
        return ties && readTies(*ties) == TieRule::Attacker;
    } catch (const BattleInputError&) {
        return false;
    }
}

// The ties text that the region switch writes. tiesGoToTheAttacker reads it back as true, so
// saving and loading keep the switch.
std::string attackerTies() {
    return std::string("attacker");
}

// Every way planning can end becomes a value, so that nothing thrown reaches Qt's event loop.
PlanOutcome planSafely(const Planner& planner, const PlanRequest& request, RunProgress* progress) {
    try {
        return planner(request, progress);
    } catch (const RunCancelled&) {
        return RunCancelled{};
    } catch (const PlanFailure& failure) {
        return PlanningProblem{readerMessage(planFailureSentence(failure))};
    } catch (const BattleFailure& failure) {
        return PlanningProblem{readerMessage(battleFailureSentence(failure))};
    } catch (const std::bad_alloc&) {
        return PlanningProblem{PlanView::tr("There is not enough memory to plan this region.")};
    } catch (const std::exception& failure) {
        return PlanningProblem{PlanView::tr("This region cannot be planned: %1.")
                                   .arg(QString::fromStdString(failure.what()))};
    }
}

} // namespace

// Planning off the window's thread: the request is its own copy; Cancel reaches the planner at
// its next row of states.
struct PlanView::Work {
    // Gives the background work this view as its owner and the three texts it shows while planning
    // runs.
    explicit Work(QWidget& owner)
        : background(owner, {PlanView::tr("Planning the region..."), PlanView::tr("Cancel"),
                             PlanView::tr("Quarn Odds")}) {}

    BackgroundWork<PlanOutcome> background;
};

// The default planner calls solvePlan, and setPlanner may replace it. The widgets are built first,
// and loadExample comes last because setPlanTexts and clearAnswer touch the table, every box, the
// labels and the drawing.
PlanView::PlanView(const CalculatorWindow& calculator, QWidget* parent)
    : QWidget(parent), calculator_(calculator), work_(std::make_unique<Work>(*this)),
      planner_([](const PlanRequest& request, RunProgress* progress) {
          return solvePlan(request, progress);
      }) {
    setObjectName(QStringLiteral("planView"));

    // The left column stacks the region table, the choices and the message line.
    auto* left = new QWidget(this);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(createRegionTable(), 1);
    leftLayout->addWidget(createChoices());
    messageLine_ = new QLabel(left);
    messageLine_->setObjectName(QStringLiteral("planMessage"));
    messageLine_->setWordWrap(true);
    messageLine_->setAccessibleName(tr("Plan message"));
    leftLayout->addWidget(messageLine_);

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(left);
    // "Hold the region" answers in a panel of its own in place of the plan.
    answers_ = new QStackedWidget(splitter);
    // Page 0 of answers_ is the plan answer and page 1 is the hold panel. setHolding picks between
    // them by these positions.
    answers_->addWidget(createAnswer());
    holdPanel_ = new HoldAnswerPanel(answers_);
    answers_->addWidget(holdPanel_);
    // The hold panel's answer changes are forwarded as this view's own answerChanged.
    connect(holdPanel_, &HoldAnswerPanel::answerChanged, this, &PlanView::answerChanged);
    splitter->addWidget(answers_);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 1);
    // Kept so that showEvent can split the width once the view first has a size.
    splitter_ = splitter;
    // Playing the plan takes the place of the table and the plan.
    pages_ = new QStackedWidget(this);
    // Index 0 of pages_ is the splitter, and stopPlaying returns to it by that index.
    pages_->addWidget(splitter);
    playPanel_ = new PlayPanel(pages_);
    pages_->addWidget(playPanel_);
    connect(playPanel_, &PlayPanel::stopRequested, this, &PlanView::stopPlaying);
    // Planning again from play stops the play, loads the texts the panel gives and plans them
    // anew.
    connect(playPanel_, &PlayPanel::planAgainRequested, this, [this](const PlanTexts& texts) {
        stopPlaying();
        setPlanTexts(texts);
        plan();
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_);

    // Only loads the first example. The first showEvent plans it.
    loadExample(0);
}

PlanView::~PlanView() {
    // Stops and waits for this view's planning and for the panels' work, so that none of it still
    // runs while the view's widgets are destroyed.
    cancelWork();
}

QWidget* PlanView::createRegionTable() {
    auto* box = new QWidget(this);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    // The "&n" mnemonic focuses the table through the label's buddy.
    auto* caption = new QLabel(tr("Regio&n: your territories and theirs"), box);
    table_ = new QTableWidget(0, ColumnCount, box);
    table_->setObjectName(QStringLiteral("regionTable"));
    table_->setAccessibleName(tr("Region"));
    caption->setBuddy(table_);
    table_->setHorizontalHeaderLabels({tr("Name"), tr("Side"), tr("Troops"),
                                       tr("Own defender dice"), tr("Own rules"), tr("Neighbours")});
    table_->horizontalHeader()->setSectionResizeMode(NeighboursColumn, QHeaderView::Stretch);
    table_->verticalHeader()->setVisible(false);
    table_->setToolTip(tr("One row per territory: its name, whose it is, its troops, its "
                          "defenders' own dice if they roll better ones (such as 1..8,1..8), "
                          "its own rules if they are not the region's (a fortified territory "
                          "compares every pair), and its neighbours' names separated by commas"));
    // A rename refreshes the row's accessible names, and any edit marks a shown answer as stale.
    // addTerritoryRow and nameCells block the table's signals, so their own changes do not come
    // through here.
    connect(table_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (item->column() == NameColumn) {
            nameCells(item->row());
        }
        markChanged();
    });
    auto* buttons = new QHBoxLayout;
    auto* add = new QPushButton(tr("A&dd territory"), box);
    add->setObjectName(QStringLiteral("addTerritory"));
    auto* remove = new QPushButton(tr("Remove territor&y"), box);
    remove->setObjectName(QStringLiteral("removeTerritory"));
    connect(add, &QPushButton::clicked, this, [this] {
        // A new row is named by the count after it, is theirs, holds 3 troops and has no
        // neighbours. For example, with 4 rows it is "Territory 5".
        PlanTexts::Territory added;
        added.name = toUtf8(tr("Territory %1").arg(table_->rowCount() + 1));
        added.troops = 3;
        addTerritoryRow(added, false, {});
        table_->setCurrentCell(table_->rowCount() - 1, NameColumn);
        table_->setFocus();
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        // currentRow is -1 when no row is current, and then nothing is removed.
        const int row = table_->currentRow();
        if (row >= 0) {
            table_->removeRow(row);
        }
    });
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch();
    layout->addWidget(caption);
    layout->addWidget(table_, 1);
    layout->addLayout(buttons);
    return box;
}

QWidget* PlanView::createChoices() {
    auto* box = new QWidget(this);
    // Labels sit in columns 0 and 2 and their fields in columns 1 and 3. Only the field columns
    // stretch.
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    // Puts the caption at the given column and the field one column to its right. The buddy lets
    // the caption's mnemonic focus the field.
    const auto labelled = [&](const QString& caption, QWidget* field, const QString& name, int row,
                              int column) {
        auto* label = new QLabel(caption, box);
        label->setBuddy(field);
        field->setAccessibleName(name);
        grid->addWidget(label, row, column);
        grid->addWidget(field, row, column + 1);
    };
    reinforcementsBox_ = new QSpinBox(box);
    reinforcementsBox_->setObjectName(QStringLiteral("reinforcementsBox"));
    reinforcementsBox_->setRange(0, 10000);
    labelled(tr("Re&inforcements:"), reinforcementsBox_, tr("Reinforcements"), 0, 0);
    reinforceBox_ = new QLineEdit(box);
    reinforceBox_->setObjectName(QStringLiteral("reinforceBox"));
    reinforceBox_->setPlaceholderText(tr("any of yours"));
    reinforceBox_->setToolTip(tr("Your territories that may take the reinforcements, separated "
                                 "by commas; blank for any of yours"));
    labelled(tr("Pla&ced on:"), reinforceBox_, tr("Territories that may take reinforcements"), 0,
             2);
    moveInBox_ = new QComboBox(box);
    moveInBox_->setObjectName(QStringLiteral("moveInBox"));
    // Each item's data is the enum value. planTexts reads it with currentData and setPlanTexts
    // finds it with findData, so the order of the items does not matter.
    moveInBox_->addItem(tr("Best number"), static_cast<int>(MoveInRule::Best));
    moveInBox_->addItem(tr("All but one"), static_cast<int>(MoveInRule::AllButOne));
    moveInBox_->addItem(tr("One"), static_cast<int>(MoveInRule::One));
    moveInBox_->addItem(tr("At least the dice thrown"), static_cast<int>(MoveInRule::Dice));
    labelled(tr("&Move in:"), moveInBox_, tr("Move-in rule"), 1, 0);
    goalBox_ = new QComboBox(box);
    goalBox_->setObjectName(QStringLiteral("goalBox"));
    goalBox_->addItem(tr("Take every territory"), static_cast<int>(PlanGoal::All));
    goalBox_->addItem(tr("Take as many as can be"), static_cast<int>(PlanGoal::Count));
    labelled(tr("&Goal:"), goalBox_, tr("Goal"), 1, 2);
    // The region's rules, for both questions, as the battle views have them.
    const RuleSwitches switches =
        makeRuleSwitches(box, QStringLiteral("plan"), RuleSwitchSet::Plan);
    everyPairBox_ = switches.everyPair;
    tiesBox_ = switches.ties;
    // The region's two switches share row 2, each spanning a label column and a field column.
    grid->addWidget(everyPairBox_, 2, 0, 1, 2);
    grid->addWidget(tiesBox_, 2, 2, 1, 2);
    examplesBox_ = new QComboBox(box);
    examplesBox_->setObjectName(QStringLiteral("examplesBox"));
    // One entry per example in the same order, so an index of this box is an index into
    // planExamples() for loadExample.
    for (const PlanExample& example : planExamples()) {
        examplesBox_->addItem(readerMessage(Message(example.title)));
    }
    labelled(tr("E&xample:"), examplesBox_, tr("Example regions"), 3, 0);
    // activated fires only on the user's choice, not on setCurrentIndex, and the chosen example is
    // planned at once.
    connect(examplesBox_, &QComboBox::activated, this, [this](int index) {
        loadExample(index);
        plan();
    });

    // The boxes of long choices ask for the room of a few words only, not of their longest
    // choice, so that the table and boxes leave the answer its room.
    for (QComboBox* choice : {moveInBox_, goalBox_, examplesBox_}) {
        choice->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        choice->setMinimumContentsLength(12);
    }
    // Every change to a choice marks a shown answer as stale.
    connect(reinforcementsBox_, &QSpinBox::valueChanged, this, &PlanView::markChanged);
    connect(reinforceBox_, &QLineEdit::textEdited, this, &PlanView::markChanged);
    connect(moveInBox_, &QComboBox::currentIndexChanged, this, &PlanView::markChanged);
    connect(goalBox_, &QComboBox::currentIndexChanged, this, &PlanView::markChanged);
    connect(everyPairBox_, &QCheckBox::toggled, this, &PlanView::markChanged);
    connect(tiesBox_, &QCheckBox::toggled, this, &PlanView::markChanged);

    // The question: take their territories, or hold yours through their turn.
    questionBox_ = new QComboBox(box);
    questionBox_->setObjectName(QStringLiteral("questionBox"));
    // Index 0 means take and index 1 means hold. isHolding reads index 1.
    questionBox_->addItem(tr("Take the region"));
    questionBox_->addItem(tr("Hold the region"));
    questionBox_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    questionBox_->setMinimumContentsLength(12);
    questionBox_->setToolTip(tr("Take the region: plan your attack on their territories. Hold "
                                "the region: place your reinforcements so that their attack on "
                                "yours is least likely to take any"));
    labelled(tr("&Question:"), questionBox_, tr("Question"), 4, 0);
    theirReinforcementsBox_ = new QSpinBox(box);
    theirReinforcementsBox_->setObjectName(QStringLiteral("theirReinforcementsBox"));
    theirReinforcementsBox_->setRange(0, 10000);
    theirReinforcementsBox_->setToolTip(
        tr("The troops they place on their territories, seeing yours, before they attack"));
    labelled(tr("Their reinforcements:"), theirReinforcementsBox_, tr("Their reinforcements"), 4,
             2);
    // Fetches the label that labelled placed at row 4, column 2, so that it can be hidden and
    // shown with its box. labelled does not return it.
    theirReinforcementsLabel_ = qobject_cast<QLabel*>(
        grid->itemAtPosition(4, 2) != nullptr ? grid->itemAtPosition(4, 2)->widget() : nullptr);
    theirReinforcementsLabel_->hide(); // shown in Hold only
    theirReinforcementsBox_->hide();
    // setHolding, reached from here, finds the box already matching and does the work.
    connect(questionBox_, &QComboBox::currentIndexChanged, this,
            [this](int index) { setHolding(index == 1); });
    connect(theirReinforcementsBox_, &QSpinBox::valueChanged, this, &PlanView::markChanged);

    auto* buttons = new QHBoxLayout;
    auto* open = new QPushButton(tr("Open P&lan..."), box);
    open->setObjectName(QStringLiteral("openPlan"));
    connect(open, &QPushButton::clicked, this, &PlanView::askToOpen);
    auto* save = new QPushButton(tr("&Save Plan..."), box);
    save->setObjectName(QStringLiteral("savePlan"));
    connect(save, &QPushButton::clicked, this, &PlanView::askToSave);
    planButton_ = new QPushButton(tr("Pl&an"), box);
    planButton_->setObjectName(QStringLiteral("planButton"));
    planButton_->setDefault(true);
    connect(planButton_, &QPushButton::clicked, this, &PlanView::plan);
    buttons->addWidget(open);
    buttons->addWidget(save);
    buttons->addStretch();
    buttons->addWidget(planButton_);
    // The file and plan buttons share row 3 with the examples box, in the right-hand columns.
    grid->addLayout(buttons, 3, 2, 1, 2);
    return box;
}

QWidget* PlanView::createAnswer() {
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("planAnswer"));
    // A resizable widget fills the scroll area's width, so the wrapped labels wrap at that width.
    scroll->setWidgetResizable(true);
    auto* box = new QWidget(scroll);
    auto* layout = new QVBoxLayout(box);
    chanceLabel_ = new QLabel(box);
    chanceLabel_->setObjectName(QStringLiteral("planChance"));
    chanceLabel_->setAccessibleName(tr("Chance of taking every territory"));
    QFont large = chanceLabel_->font();
    // The chance is shown at twice the label's point size.
    large.setPointSizeF(large.pointSizeF() * 2.0);
    large.setBold(true);
    chanceLabel_->setFont(large);
    playButton_ = new QPushButton(tr("Play the plan"), box);
    playButton_->setObjectName(QStringLiteral("playButton"));
    playButton_->setAccessibleName(tr("Play the plan"));
    playButton_->setToolTip(
        tr("Play the turn roll by roll: press the result the dice give and see the chance from "
           "there (Ctrl+P)"));
    playButton_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    // Disabled until showAnswer has an answer. plan() and clearAnswer disable it again.
    playButton_->setEnabled(false);
    connect(playButton_, &QPushButton::clicked, this, &PlanView::playPlan);
    auto* chanceRow = new QHBoxLayout;
    chanceRow->addWidget(chanceLabel_, 1);
    chanceRow->addWidget(playButton_, 0, Qt::AlignVCenter);
    summaryLabel_ = new QLabel(box);
    summaryLabel_->setObjectName(QStringLiteral("planSummary"));
    summaryLabel_->setWordWrap(true);
    drawing_ = new RegionDrawing(box);
    stepsLabel_ = new QLabel(box);
    stepsLabel_->setObjectName(QStringLiteral("planSteps"));
    stepsLabel_->setAccessibleName(tr("The plan's steps"));
    stepsLabel_->setWordWrap(true);
    stepsLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    conqueredLabel_ = new QLabel(tr("Chance of taking exactly each number of territories:"), box);
    // No member holds the bars. showAnswer and clearAnswer find them by this object name.
    auto* bars = new ConqueredBars(box);
    bars->setObjectName(QStringLiteral("conqueredBars"));
    alternativesLabel_ = new QLabel(box);
    alternativesLabel_->setObjectName(QStringLiteral("planAlternatives"));
    alternativesLabel_->setWordWrap(true);
    layout->addLayout(chanceRow);
    layout->addWidget(summaryLabel_);
    layout->addWidget(drawing_, 1);
    layout->addWidget(stepsLabel_);
    layout->addWidget(conqueredLabel_);
    layout->addWidget(bars);
    layout->addWidget(alternativesLabel_);
    scroll->setWidget(box);
    return scroll;
}

void PlanView::addTerritoryRow(const PlanTexts::Territory& territory, bool yours,
                               const QString& neighbours) {
    // Blocks itemChanged while the row is built, so that each new cell does not call nameCells and
    // markChanged. nameCells is called once at the end instead.
    const QSignalBlocker blocker(table_);
    const int row = table_->rowCount();
    table_->insertRow(row);
    table_->setItem(row, NameColumn, new QTableWidgetItem(fromUtf8(territory.name)));
    auto* side = new QComboBox(table_);
    side->addItem(tr("Yours"));
    side->addItem(tr("Theirs"));
    // Index 0 is Yours and index 1 is Theirs. planTexts and markDefendingRows both read index 0 as
    // yours.
    side->setCurrentIndex(yours ? 0 : 1);
    // Connected after the first choice is set, so that loading a row marks nothing as changed.
    connect(side, &QComboBox::currentIndexChanged, this, [this] {
        markDefendingRows();
        markChanged();
    });
    table_->setCellWidget(row, SideColumn, side);
    table_->setItem(row, TroopsColumn, new QTableWidgetItem(QString::number(territory.troops)));
    table_->setItem(row, DiceColumn,
                    new QTableWidgetItem(fromUtf8(territory.defender.value_or(""))));
    auto* rules = new QComboBox(table_);
    // As wide as a short entry: the open list shows the long ones in full.
    rules->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    rules->setMinimumContentsLength(12);
    // Each entry carries "troops|ties" in the form ownRulesOf builds.
    rules->addItem(tr("The region's"), QStringLiteral("|"));
    rules->addItem(tr("Every pair compared"), QStringLiteral("3|"));
    rules->addItem(tr("Ties to the attacker"), QStringLiteral("|attacker"));
    rules->addItem(tr("Every pair compared, ties to the attacker"), QStringLiteral("3|attacker"));
    const QString own = ownRulesOf(territory);
    // findData needs an exact match. For example, troops "3" with ties "attacker" finds the fourth
    // entry. A pair the menu lacks, or any kept rule that is set, adds the file entry, whose data
    // gets a third part, "|file".
    int shown = rules->findData(own);
    if (shown < 0 || territory.defenderAdd || territory.attacker || territory.attackerAdd) {
        rules->addItem(tr("As in the plan file"), own + QStringLiteral("|file"));
        shown = rules->count() - 1;
        // Only the kept rules that are set become properties. If another entry is chosen later,
        // its data has two parts, and planTexts then ignores the properties.
        for (const auto& [key, text] : keptRules(territory)) {
            if (*text) {
                rules->setProperty(key, fromUtf8(**text));
            }
        }
    }
    rules->setCurrentIndex(shown);
    connect(rules, &QComboBox::currentIndexChanged, this, &PlanView::markChanged);
    table_->setCellWidget(row, RulesColumn, rules);
    table_->setItem(row, NeighboursColumn, new QTableWidgetItem(neighbours));
    nameCells(row);
    markDefendingRows();
}

// A row defends when it is theirs while taking, or yours while holding. For example, a Yours row
// (index 0) while holding gives true == true and defends.
void PlanView::markDefendingRows() {
    const QSignalBlocker blocker(table_);
    for (int row = 0; row < table_->rowCount(); ++row) {
        const auto* side = qobject_cast<const QComboBox*>(table_->cellWidget(row, SideColumn));
        const bool defends = (side != nullptr && side->currentIndex() == 0) == isHolding();
        if (QTableWidgetItem* dice = table_->item(row, DiceColumn)) {
            // Clearing ItemIsEnabled greys the dice cell but keeps its text. planTexts reads dice
            // only from defending rows.
            dice->setFlags(defends ? dice->flags() | Qt::ItemIsEnabled
                                   : dice->flags() & ~Qt::ItemIsEnabled);
        }
        if (QWidget* rules = table_->cellWidget(row, RulesColumn)) {
            rules->setEnabled(defends);
        }
    }
}

// Only an answer that is shown, with no planning in flight, can go stale. The style is reset
// because clearAnswer may have coloured the line red.
void PlanView::markChanged() {
    if (answer_ && !isWorking()) {
        messageLine_->setStyleSheet(QString());
        messageLine_->setText(tr("The region has changed since this plan: press Plan to plan it."));
    }
}

// Names each cell "column of territory" for assistive tools, using the one-based "row N" when the
// name is blank. Signals are blocked because setData emits itemChanged, which would call this
// again.
void PlanView::nameCells(int row) {
    const QString name = trimmedCell(*table_, row, NameColumn);
    const QString territory = name.isEmpty() ? tr("row %1").arg(row + 1) : name;
    const QSignalBlocker blocker(table_);
    // Must follow the order of Column, since column indexes this list.
    const QStringList columns{tr("Name"),      tr("Side"),
                              tr("Troops"),    tr("Own defender dice"),
                              tr("Own rules"), tr("Neighbours")};
    for (int column = 0; column < ColumnCount; ++column) {
        const QString accessible = tr("%1 of %2").arg(columns[column], territory);
        if (QTableWidgetItem* item = table_->item(row, column)) {
            item->setData(Qt::AccessibleTextRole, accessible);
        }
        if (QWidget* widget = table_->cellWidget(row, column)) {
            widget->setAccessibleName(accessible);
        }
    }
}

PlanTexts PlanView::planTexts() const {
    PlanTexts texts;
    const WindowContent dice = gatherWindowContent(calculator_);
    texts.dice = {attackerDiceText(dice), defenderDiceText(dice), attackerAddText(dice),
                  defenderAddText(dice), dice.optTwo ? "2" : "1"};
    for (int row = 0; row < table_->rowCount(); ++row) {
        PlanTexts::Territory territory;
        territory.name = toUtf8(trimmedCell(*table_, row, NameColumn));
        bool ok = false;
        const QString troops = trimmedCell(*table_, row, TroopsColumn);
        // toInt fails on an empty or non-numeric cell.
        territory.troops = troops.toInt(&ok);
        if (!ok) {
            territory.troops = 0; // the planner's sentence says what troops must be
        }
        const auto* side = qobject_cast<const QComboBox*>(table_->cellWidget(row, SideColumn));
        const bool yours = side != nullptr && side->currentIndex() == 0;
        const QString ownDice = trimmedCell(*table_, row, DiceColumn);
        // Only defending rows give their own dice.
        if ((!yours || isHolding()) && !ownDice.isEmpty()) { // a held territory's own too
            territory.defender = toUtf8(ownDice);
        }
        for (const QString& neighbour : namesIn(trimmedCell(*table_, row, NeighboursColumn))) {
            // Each border once, from the row that comes first.
            const std::pair<std::string, std::string> border{territory.name, toUtf8(neighbour)};
            const std::pair<std::string, std::string> back{border.second, border.first};
            if (std::find(texts.borders.begin(), texts.borders.end(), back) ==
                    texts.borders.end() &&
                std::find(texts.borders.begin(), texts.borders.end(), border) ==
                    texts.borders.end()) {
                texts.borders.push_back(border);
            }
        }
        // The rules of the defending side's rows: theirs when you take, yours when you hold.
        const auto* rules = qobject_cast<const QComboBox*>(table_->cellWidget(row, RulesColumn));
        if ((!yours || isHolding()) && rules != nullptr) {
            // For example, "3|attacker" splits into "3" and "attacker", "|" into two empty parts,
            // and the file entry "3||file" into three parts.
            const QStringList own = rules->currentData().toString().split(QLatin1Char('|'));
            if (own.size() >= 2 && !own[0].isEmpty()) {
                territory.troopsAtStake = toUtf8(own[0]);
            }
            if (own.size() >= 2 && !own[1].isEmpty()) {
                territory.ties = toUtf8(own[1]);
            }
            if (own.size() > 2) { // as in the plan file: what else it gave stays too
                for (const auto& [key, text] : keptRules(territory)) {
                    // A kept rule that was never set has no property and stays empty.
                    if (const QVariant kept = rules->property(key); kept.isValid()) {
                        *text = toUtf8(kept.toString());
                    }
                }
            }
        }
        (yours ? texts.yours : texts.theirs).push_back(std::move(territory));
    }
    // The region's switches: every pair compared over the calculator's troops, and the ties.
    if (everyPairBox_->isChecked()) {
        // The switch overrides the calculator's troops with "3". openPlanFile turns a file's "3"
        // back into "2" for the calculator.
        texts.dice.troops = std::string(1, '3');
    }
    if (tiesBox_->isChecked()) {
        texts.ties = attackerTies();
    }
    texts.reinforcements = reinforcementsBox_->value();
    for (const QString& name : namesIn(reinforceBox_->text())) {
        texts.reinforce.push_back(toUtf8(name));
    }
    texts.moveIn = static_cast<MoveInRule>(moveInBox_->currentData().toInt());
    texts.goal = static_cast<PlanGoal>(goalBox_->currentData().toInt());
    return texts;
}

void PlanView::setPlanTexts(const PlanTexts& texts) {
    table_->setRowCount(0);
    // Lists a territory's borders from either side. For example, borders (A,B) and (C,A) give A
    // the text "B, C".
    const auto neighboursOf = [&](const std::string& name) {
        QStringList names;
        for (const auto& [a, b] : texts.borders) {
            if (a == name) {
                names << fromUtf8(b);
            } else if (b == name) {
                names << fromUtf8(a);
            }
        }
        return names.join(QStringLiteral(", "));
    };
    // Your territories become rows before theirs, whatever order the texts' borders had.
    for (const auto& territory : texts.yours) {
        addTerritoryRow(territory, true, neighboursOf(territory.name));
    }
    for (const auto& territory : texts.theirs) {
        addTerritoryRow(territory, false, neighboursOf(territory.name));
    }
    table_->resizeColumnsToContents();
    table_->horizontalHeader()->setSectionResizeMode(NeighboursColumn, QHeaderView::Stretch);
    reinforcementsBox_->setValue(texts.reinforcements);
    QStringList reinforce;
    for (const auto& name : texts.reinforce) {
        reinforce << fromUtf8(name);
    }
    reinforceBox_->setText(reinforce.join(QStringLiteral(", ")));
    moveInBox_->setCurrentIndex(moveInBox_->findData(static_cast<int>(texts.moveIn)));
    goalBox_->setCurrentIndex(goalBox_->findData(static_cast<int>(texts.goal)));
    // The switches are set from the region's own texts, which are read tolerantly above.
    everyPairBox_->setChecked(comparesEveryPair(texts.dice.troops));
    tiesBox_->setChecked(tiesGoToTheAttacker(texts.ties));
    // Drops any answer with a plain, empty message. clearAnswer redraws the new region without a
    // plan.
    clearAnswer({}, false);
}

void PlanView::loadExample(int index) {
    const auto examples = planExamples();
    // An index with no example leaves the table as it was.
    if (index < 0 || static_cast<std::size_t>(index) >= examples.size()) {
        return;
    }
    const PlanExample& example = examples[static_cast<std::size_t>(index)];
    // The example's texts are built in the reader's language.
    setPlanTexts(planExampleTexts(example, readerLanguageCode()));
}

const PlanAnswer* PlanView::answer() const noexcept {
    // The pointer stays valid until the next showAnswer or clearAnswer replaces or resets answer_.
    return answer_ ? &*answer_ : nullptr;
}

QString PlanView::answerText() const {
    // In hold mode, the text is the hold panel's. Otherwise it is empty until both the answer and
    // its request are held.
    if (isHolding()) {
        return holdPanel_->answerText();
    }
    if (!answer_ || !request_) {
        return {};
    }
    return fromUtf8(planAnswerText(*request_, *answer_, ChanceStyle::Window));
}

bool PlanView::openPlanFile(const QString& path) {
    try {
        const PlanTexts texts = readPlanFile(std::filesystem::path(path.toStdU16String()));
        // The calculator holds one or two troops at stake; every pair compared (3) goes to the
        // region's switch, and so do ties that read.
        if (texts.ties) {
            (void)readTies(*texts.ties);
        }
        DiceOptions calculatorDice = texts.dice;
        if (calculatorDice.troops == "3") {
            calculatorDice.troops = std::string(1, '2');
        }
        emit diceFromFile(contentFromDiceOptions(calculatorDice));
        setPlanTexts(texts);
        plan();
        return true;
    } catch (const PlanTextError& error) {
        // On a failed read, the table is left as it was, the answer is cleared and the sentence is
        // shown in red.
        clearAnswer(readerMessage(error.sentence()), true);
        return false;
    } catch (const BattleInputError& error) {
        clearAnswer(readerMessage(error.sentence()), true);
        return false;
    }
}

bool PlanView::savePlanFile(const QString& path) {
    try {
        // Saves what the table and boxes hold now, not the last answer's texts.
        quarn::savePlanFile(std::filesystem::path(path.toStdU16String()), planTexts());
        return true;
    } catch (const PlanTextError& error) {
        // A failed save keeps the answer and shows the sentence on the message line.
        messageLine_->setText(readerMessage(error.sentence()));
        return false;
    }
}

void PlanView::askToOpen() {
    const QString path = QFileDialog::getOpenFileName(
        this, tr("Open Plan"), QString(), tr("Quarn Odds plans (*.json);;All files (*)"));
    // An empty path means the dialog was dismissed.
    if (!path.isEmpty()) {
        openPlanFile(path);
    }
}

void PlanView::askToSave() {
    const QString path =
        QFileDialog::getSaveFileName(this, tr("Save Plan"), QStringLiteral("region.json"),
                                     tr("Quarn Odds plans (*.json);;All files (*)"));
    if (!path.isEmpty()) {
        savePlanFile(path);
    }
}

void PlanView::setPlanner(Planner planner) {
    // Copied here before being moved to the play panel, so that the view and the panel plan with
    // the same planner.
    planner_ = planner;
    playPanel_->setPlanner(std::move(planner));
}

bool PlanView::isWorking() const noexcept {
    return work_->background.isRunning();
}

void PlanView::cancelWork() noexcept {
    // Waits for this view's planning, then cancels the play and hold panels' work.
    work_->background.cancelAndWait();
    playPanel_->cancelWork();
    holdPanel_->cancelWork();
}

void PlanView::setHoldSolver(HoldSolver solver) {
    holdPanel_->setSolver(std::move(solver));
}

int PlanView::theirReinforcements() const noexcept {
    return theirReinforcementsBox_->value();
}

void PlanView::setTheirReinforcements(int troops) {
    theirReinforcementsBox_->setValue(troops);
}

bool PlanView::isHolding() const noexcept {
    return questionBox_->currentIndex() == 1;
}

void PlanView::setHolding(bool holding) {
    if (isHolding() != holding) {
        // Changing the box emits currentIndexChanged, which calls back with the matching value, so
        // the work below runs once.
        questionBox_->setCurrentIndex(holding ? 1 : 0); // which calls back here
        return;
    }
    // A play in progress belongs to a take plan, so switching to hold ends it.
    if (holding && isPlaying()) {
        stopPlaying();
    }
    theirReinforcementsBox_->setVisible(holding);
    theirReinforcementsLabel_->setVisible(holding);
    // Any cell or box that depends on which side defends follows the new question.
    moveInBox_->setEnabled(!holding); // the move-in rule and the goal are the attack's
    goalBox_->setEnabled(!holding);
    markDefendingRows();
    answers_->setCurrentWidget(holding ? static_cast<QWidget*>(holdPanel_) : answers_->widget(0));
    // Replans only after the first showing has planned. Before that, showEvent will plan.
    if (plannedOnce_) {
        plan();
    }
}

bool PlanView::isPlaying() const noexcept {
    return pages_->currentWidget() == playPanel_;
}

void PlanView::playPlan() {
    // Play needs an answer, its request and its texts from the same plan, and no planning in
    // flight.
    if (!answer_ || !request_ || !answerTexts_ || isWorking()) {
        return;
    }
    playPanel_->start(*answerTexts_, *request_, *answer_);
    pages_->setCurrentWidget(playPanel_);
    playPanel_->focusFirst();
}

std::optional<PlayedTurn> PlanView::playedTurn() const {
    const PlaySession* session = playPanel_->session();
    // Gives nothing unless the play page is showing and has a session.
    if (!isPlaying() || session == nullptr) {
        return std::nullopt;
    }
    return PlayedTurn{playPanel_->texts(), session->replay()};
}

// Loads the turn's texts without planning. The replay waits in turnToResume_ until the next plan
// that finishes with an answer.
void PlanView::resumeTurn(const PlayedTurn& turn) {
    setPlanTexts(turn.texts);
    turnToResume_ = turn.replay;
}

void PlanView::stopPlaying() {
    playPanel_->cancelWork();
    // Returns to the table and plan, and focuses Play if an answer allows it.
    pages_->setCurrentIndex(0);
    if (playButton_->isEnabled()) {
        playButton_->setFocus(Qt::OtherFocusReason);
    }
}

void PlanView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A width of 0 means the layout has no real size yet, so the split waits for a later showing.
    if (!splitOnce_ && splitter_->width() > 0) {
        // Half each to begin with (or what the table and boxes need at least), so that the
        // answer has room beside them in any language.
        splitOnce_ = true;
        const int half = splitter_->width() / 2;
        splitter_->setSizes({half, splitter_->width() - half});
    }
    // The first showing plans the loaded region once.
    if (!plannedOnce_) {
        plannedOnce_ = true;
        plan();
    }
}

void PlanView::plan() {
    using namespace std::chrono_literals;
    // Holding hands the texts and their reinforcements to the hold panel, and no request is built
    // here.
    if (isHolding()) {
        holdPanel_->solve(planTexts(), theirReinforcementsBox_->value());
        return;
    }
    PlanRequest request;
    const PlanTexts texts = planTexts();
    try {
        // planRequestOf throws PlanTextError for texts it cannot read, such as an unknown
        // neighbour.
        request = planRequestOf(texts, typedRegionSource());
    } catch (const PlanTextError& error) {
        // The region changed under any work in flight: its answer is of no use any more.
        work_->background.cancel();
        planButton_->setEnabled(true);
        clearAnswer(readerMessage(error.sentence()), true);
        return;
    }
    // New planning takes the place of any in flight, whose region is no longer the table's.
    BackgroundWork<PlanOutcome>::Handlers handlers;
    // The request and texts are captured by value, so the answer shown is paired with what was
    // planned, even after the table changes.
    handlers.finished = [this, request, texts](PlanOutcome outcome) {
        planButton_->setEnabled(true);
        if (auto* answer = std::get_if<PlanAnswer>(&outcome)) {
            showAnswer(request, std::move(*answer));
            answerTexts_ = texts;
            if (turnToResume_) {
                // std::exchange empties turnToResume_ before the play starts, so a replay resumes
                // once. The play uses answer_ because showAnswer has just moved the answer into
                // it.
                const std::string replay = *std::exchange(turnToResume_, std::nullopt);
                playPanel_->start(texts, request, *answer_, replay);
                pages_->setCurrentWidget(playPanel_);
            }
        } else if (const auto* problem = std::get_if<PlanningProblem>(&outcome)) {
            clearAnswer(problem->message, true);
        } else {
            clearAnswer(tr("Planning was cancelled."), false);
        }
    };
    // Ends like an outcome of RunCancelled: plain message, no answer.
    handlers.cancelled = [this] {
        planButton_->setEnabled(true);
        clearAnswer(tr("Planning was cancelled."), false);
    };
    work_->background.start(
        [planner = planner_, request](RunProgress& progress) {
            return planSafely(planner, request, &progress);
        },
        std::move(handlers), 300ms);
    // Plan and Play stay disabled until one of the handlers runs, and any old message is cleared.
    planButton_->setEnabled(false);
    playButton_->setEnabled(false);
    messageLine_->clear();
}

void PlanView::showAnswer(PlanRequest request, PlanAnswer answer) {
    const Region& region = request.region;
    // The complement of the win chance is passed with mayFail to shownComplement, which decides
    // how the chance is written.
    const double notAll = 1.0 - answer.winProbability;
    chanceLabel_->setText(readerNumber(fromUtf8(formatChance(
        answer.winProbability, shownComplement(notAll, answer.mayFail), ChanceStyle::Window))));
    chanceLabel_->setToolTip(tr("The chance of taking every territory of theirs"));
    QString summary = tr("to take every territory; %1 of %2 territories taken on average.")
                          .arg(readerNumber(fromUtf8(formatDecimal(answer.expectedConquered, 2))))
                          .arg(answer.conquered.size() - 1);
    // Placement is described only when there are reinforcements to place.
    if (request.reinforcements > 0) {
        summary += QLatin1Char(' ') +
                   tr("Place the reinforcements: %1.")
                       .arg(readerMessage(placementMessage(region, answer.best.placement)));
    }
    summary += QLatin1Char(' ') +
               tr("Expected losses: yours %1, theirs %2.")
                   .arg(readerNumber(fromUtf8(formatDecimal(answer.expectedAttackerLosses, 2))),
                        readerNumber(fromUtf8(formatDecimal(answer.expectedDefenderLosses, 2))));
    summaryLabel_->setText(summary);
    QStringList steps;
    // Steps are numbered from 1. A step gets its move-in text only when moveIn has an entry at
    // that step.
    for (std::size_t k = 0; k < answer.best.steps.size(); ++k) {
        QString line = tr("%1. %2").arg(k + 1).arg(
            readerMessage(planStepMessage(region, answer.best.steps[k])));
        if (k < answer.moveIn.size()) {
            line += QStringLiteral(": ") +
                    readerMessage(moveInMessage(region, request.moveIn, answer.moveIn[k]));
        }
        // Each line is escaped because the label shows rich text joined by <br>.
        steps << line.toHtmlEscaped();
    }
    stepsLabel_->setText(steps.join(QStringLiteral("<br>")));
    // The drawing's accessible description gives the same steps in words, in the reader's
    // language.
    drawing_->setAccessibleDescription(
        QString::fromStdString(planStepsWords(region, answer.best.steps, readerLanguageCode())));
    QStringList alternatives;
    for (const PlanChoice& other : answer.alternatives) {
        alternatives << tr("%1: %2")
                            .arg(readerNumber(fromUtf8(formatChance(
                                     other.winProbability,
                                     shownComplement(1.0 - other.winProbability, answer.mayFail),
                                     ChanceStyle::Window))),
                                 QString::fromStdString(
                                     planStepsWords(region, other.steps, readerLanguageCode())))
                            .toHtmlEscaped();
    }
    // With no alternatives, the label says so instead of showing an empty list.
    alternativesLabel_->setText(
        alternatives.isEmpty()
            ? tr("No other plan: each territory can be attacked from one place only.")
            : tr("Other plans:") + QStringLiteral("<br>") +
                  alternatives.join(QStringLiteral("<br>")));
    findChild<ConqueredBars*>(QStringLiteral("conqueredBars"))->show(answer.conquered);
    drawing_->show(region, &answer);
    messageLine_->clear();
    // The request and answer are stored last, after the labels have been built from them, and only
    // then is Play enabled.
    request_ = std::move(request);
    answer_ = std::move(answer);
    playButton_->setEnabled(true);
    emit answerChanged();
}

void PlanView::clearAnswer(const QString& message, bool isProblem) {
    // The three optionals are reset together, so playPlan and answerText see no half-held answer.
    request_.reset();
    answer_.reset();
    answerTexts_.reset();
    playButton_->setEnabled(false);
    chanceLabel_->clear();
    summaryLabel_->clear();
    stepsLabel_->clear();
    alternativesLabel_->clear();
    findChild<ConqueredBars*>(QStringLiteral("conqueredBars"))->show({});
    try {
        // The drawing still shows the table's region without a plan, or is blank if the table does
        // not read as a region.
        drawing_->show(planRequestOf(planTexts(), typedRegionSource()).region, nullptr);
    } catch (const PlanTextError&) {
        drawing_->clear();
    }
    messageLine_->setText(message);
    // Problems are shown in red. Any other message uses the normal style.
    messageLine_->setStyleSheet(isProblem ? QStringLiteral("color: #b00020;") : QString());
    emit answerChanged();
}

} // namespace quarn

#include "quarn/main_window.h"

#include "quarn/battle_view.h"
#include "quarn/calculator_window.h"
#include "quarn/die_icon.h"
#include "quarn/help_dialogs.h"
#include "quarn/odds_table_view.h"

#include <quarn/dice_presets.h>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QKeySequence>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

namespace quarn {
namespace {

constexpr int calculatorTab = 0;
constexpr int battleTab = 1;
constexpr int tableTab = 2;

// Room for the battle view's boxes, figures and two charts side by side.
constexpr int openingWidth = 1000;
constexpr int openingHeight = 720;

// The calculator keeps its own size and places; the page only puts it in the middle, at the top.
QWidget* calculatorPage(CalculatorWindow& calculator) {
    auto* page = new QWidget;
    auto* layout = new QGridLayout(page);
    calculator.setFixedSize(calculator.size());
    layout->addWidget(&calculator, 0, 0, Qt::AlignHCenter | Qt::AlignTop);
    return page;
}

} // namespace

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(tr("Quarn Odds"));
    setWindowIcon(dieIcon());

    // Made without a parent, so that it is laid out inside the tab as a plain child widget.
    calculator_ = new CalculatorWindow;
    battleView_ = new BattleView(*calculator_);
    tableView_ = new OddsTableView(*calculator_);

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("tabs"));
    tabs_->setDocumentMode(true);
    tabs_->addTab(calculatorPage(*calculator_), tr("&One roll"));
    tabs_->addTab(battleView_, tr("&Whole battle"));
    tabs_->addTab(tableView_, tr("&Table"));
    tabs_->setTabToolTip(calculatorTab, tr("The odds of one roll of the dice (Ctrl+1)"));
    tabs_->setTabToolTip(battleTab, tr("The odds of an attack fought to the end (Ctrl+2)"));
    tabs_->setTabToolTip(tableTab, tr("The chance of conquest for many armies at once (Ctrl+3)"));
    tabs_->tabBar()->setAccessibleName(tr("Views"));
    setCentralWidget(tabs_);

    connect(battleView_, &BattleView::diceChangeRequested, this, &MainWindow::showCalculator);
    connect(tableView_, &OddsTableView::diceChangeRequested, this, &MainWindow::showCalculator);
    createMenus();
    resize(openingWidth, openingHeight);
    showCalculator();
}

MainWindow::~MainWindow() {
    battleView_->cancelWork();
    tableView_->cancelWork();
}

void MainWindow::createMenus() {
    QMenu* file = menuBar()->addMenu(tr("&File"));
    QAction* quit = file->addAction(tr("&Quit"), this, &QWidget::close);
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    quit->setMenuRole(QAction::QuitRole);

    QMenu* view = menuBar()->addMenu(tr("&View"));
    auto* views = new QActionGroup(this);
    QAction* oneRoll = view->addAction(tr("&One roll"), this, &MainWindow::showCalculator);
    oneRoll->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_1));
    QAction* wholeBattle = view->addAction(tr("&Whole battle"), this, &MainWindow::showBattleView);
    wholeBattle->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_2));
    QAction* table = view->addAction(tr("&Table"), this, &MainWindow::showTableView);
    table->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_3));
    for (QAction* action : {oneRoll, wholeBattle, table}) {
        action->setCheckable(true);
        views->addAction(action);
    }
    oneRoll->setChecked(true);
    connect(tabs_, &QTabWidget::currentChanged, this,
            [this, oneRoll, wholeBattle, table](int index) {
                (index == battleTab  ? wholeBattle
                 : index == tableTab ? table
                                     : oneRoll)
                    ->setChecked(true);
                // A tab chosen with the keyboard or a menu hands the focus to its page; one clicked
                // or walked to on the tab bar keeps it there.
                if (!tabs_->tabBar()->hasFocus()) {
                    focusPage(index);
                }
            });

    // One item per house rule, from the table; a preset sets only the calculator's dice.
    QMenu* presets = menuBar()->addMenu(tr("&Presets"));
    for (const DicePreset& preset : dicePresets) {
        QAction* item = presets->addAction(
            QString::fromUtf8(preset.title.data(), static_cast<qsizetype>(preset.title.size())));
        item->setObjectName(
            QStringLiteral("preset-") +
            QString::fromLatin1(preset.name.data(), static_cast<qsizetype>(preset.name.size())));
        connect(item, &QAction::triggered, this, [this, &preset] {
            WindowContent content = gatherWindowContent(*calculator_);
            applyDicePreset(preset, content);
            setWindowContent(*calculator_, content);
        });
    }

    QMenu* help = menuBar()->addMenu(tr("&Help"));
    QAction* helpText = help->addAction(tr("Quarn Odds &Help"), this, [this] { showHelp(*this); });
    helpText->setShortcut(QKeySequence(Qt::Key_F1));
    QAction* about = help->addAction(tr("&About Quarn Odds"), this, [this] { showAbout(*this); });
    about->setMenuRole(QAction::AboutRole);
}

void MainWindow::showCalculator() {
    tabs_->setCurrentIndex(calculatorTab);
    focusPage(calculatorTab);
}

void MainWindow::showBattleView() {
    tabs_->setCurrentIndex(battleTab);
    focusPage(battleTab);
}

void MainWindow::showTableView() {
    tabs_->setCurrentIndex(tableTab);
    focusPage(tableTab);
}

void MainWindow::focusPage(int index) {
    if (index == battleTab) {
        battleView_->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (index == tableTab) {
        tableView_->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Back to the control that had the focus in the calculator, Run at first.
    QWidget* target = calculator_->focusWidget();
    if (target == nullptr) {
        target = calculator_->findChild<QPushButton*>(QStringLiteral("cmdRun"));
    }
    if (target != nullptr) {
        target->setFocus(Qt::OtherFocusReason);
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The calculator and the view end what they run on their worker threads.
    QCloseEvent calculatorClosing;
    QApplication::sendEvent(calculator_, &calculatorClosing);
    battleView_->cancelWork();
    tableView_->cancelWork();
    QMainWindow::closeEvent(event);
}

} // namespace quarn

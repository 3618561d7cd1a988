#include "quarn/main_window.h"

#include "quarn/battle_view.h"
#include "quarn/calculator_window.h"
#include "quarn/die_icon.h"
#include "quarn/help_dialogs.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

namespace quarn {
namespace {

constexpr int calculatorTab = 0;
constexpr int battleTab = 1;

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

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("tabs"));
    tabs_->setDocumentMode(true);
    tabs_->addTab(calculatorPage(*calculator_), tr("&One roll"));
    tabs_->addTab(battleView_, tr("&Whole battle"));
    tabs_->setTabToolTip(calculatorTab, tr("The odds of one roll of the dice (Ctrl+1)"));
    tabs_->setTabToolTip(battleTab, tr("The odds of an attack fought to the end (Ctrl+2)"));
    tabs_->tabBar()->setAccessibleName(tr("Views"));
    setCentralWidget(tabs_);

    connect(battleView_, &BattleView::diceChangeRequested, this, &MainWindow::showCalculator);
    createMenus();
    resize(openingWidth, openingHeight);
    showCalculator();
}

MainWindow::~MainWindow() {
    battleView_->cancelWork();
}

void MainWindow::createMenus() {
    QMenu* file = menuBar()->addMenu(tr("&File"));
    QAction* exportChart = file->addAction(tr("&Export Chart..."), this, &MainWindow::exportChart);
    exportChart->setObjectName(QStringLiteral("exportChartAction"));
    file->addSeparator();
    QAction* quit = file->addAction(tr("&Quit"), this, &QWidget::close);
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    quit->setMenuRole(QAction::QuitRole);

    QMenu* edit = menuBar()->addMenu(tr("&Edit"));
    QAction* copy = edit->addAction(tr("&Copy"), this, &MainWindow::copyAnswer);
    copy->setObjectName(QStringLiteral("copyAction"));
    copy->setShortcut(QKeySequence::Copy);

    QMenu* view = menuBar()->addMenu(tr("&View"));
    auto* views = new QActionGroup(this);
    QAction* oneRoll = view->addAction(tr("&One roll"), this, &MainWindow::showCalculator);
    oneRoll->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_1));
    QAction* wholeBattle = view->addAction(tr("&Whole battle"), this, &MainWindow::showBattleView);
    wholeBattle->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_2));
    for (QAction* action : {oneRoll, wholeBattle}) {
        action->setCheckable(true);
        views->addAction(action);
    }
    oneRoll->setChecked(true);
    exportChart->setEnabled(false);
    connect(tabs_, &QTabWidget::currentChanged, this,
            [this, oneRoll, wholeBattle, exportChart](int index) {
                (index == battleTab ? wholeBattle : oneRoll)->setChecked(true);
                exportChart->setEnabled(index == battleTab); // the charts are the battle view's
                // A tab chosen with the keyboard or a menu hands the focus to its page; one clicked
                // or walked to on the tab bar keeps it there.
                if (!tabs_->tabBar()->hasFocus()) {
                    focusPage(index);
                }
            });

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

void MainWindow::focusPage(int index) {
    if (index == battleTab) {
        battleView_->setFocus(Qt::OtherFocusReason);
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

void MainWindow::copyAnswer() {
    const QString text =
        tabs_->currentIndex() == battleTab ? battleView_->answerText() : calculator_->reportText();
    if (!text.isEmpty()) {
        QGuiApplication::clipboard()->setText(text);
    }
}

void MainWindow::exportChart() {
    const QString fileName =
        QFileDialog::getSaveFileName(this, tr("Export Chart"), QStringLiteral("battle.png"),
                                     tr("PNG image (*.png);;SVG image (*.svg)"));
    if (fileName.isEmpty()) {
        return;
    }
    const QString problem = battleView_->exportCharts(fileName);
    if (!problem.isEmpty()) {
        QMessageBox::warning(this, tr("Quarn Odds"), problem);
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The calculator and the view end what they run on their worker threads.
    QCloseEvent calculatorClosing;
    QApplication::sendEvent(calculator_, &calculatorClosing);
    battleView_->cancelWork();
    QMainWindow::closeEvent(event);
}

} // namespace quarn

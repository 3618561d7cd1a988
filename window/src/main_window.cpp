#include "quarn/main_window.h"

#include "quarn/battle_view.h"
#include "quarn/calculator_window.h"
#include "quarn/die_icon.h"
#include "quarn/help_dialogs.h"
#include "quarn/odds_table_view.h"
#include "quarn/plan_view.h"
#include "quarn/window_language.h"

#include <quarn/battle_question.h>
#include <quarn/battle_rules_text.h>
#include <quarn/dice_presets.h>
#include <quarn/plan_examples.h>
#include <quarn/setup_file.h>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>

#include <filesystem>
#include <string>

namespace quarn {
namespace {

constexpr int calculatorTab = 0;
constexpr int battleTab = 1;
constexpr int tableTab = 2;
constexpr int planTab = 3;

// Room for the battle view's boxes, figures and two charts side by side.
constexpr int openingWidth = 1000;
constexpr int openingHeight = 720;

// The calculator keeps its own size and places; the page only puts it in the middle, at the top,
// with a note under it, in languages other than English, that its report stays English.
QWidget* calculatorPage(CalculatorWindow& calculator) {
    auto* page = new QWidget;
    auto* layout = new QGridLayout(page);
    calculator.setFixedSize(calculator.size());
    layout->addWidget(&calculator, 0, 0, Qt::AlignHCenter | Qt::AlignTop);
    auto* note = new QLabel(page);
    note->setObjectName(QStringLiteral("reportLanguageNote"));
    layout->addWidget(note, 1, 0, Qt::AlignHCenter | Qt::AlignTop);
    layout->setRowStretch(2, 1);
    return page;
}

void showProblemBox(QWidget& window, const QString& message) {
    QMessageBox::warning(&window, MainWindow::tr("Quarn Odds"), message);
}

QString fromUtf8(const std::string& text) {
    return QString::fromStdString(text);
}

std::filesystem::path pathOf(const QString& path) {
    return std::filesystem::path(path.toStdU16String());
}

const QString settingsFilter() {
    return MainWindow::tr("Quarn Odds settings (*.json);;All files (*)");
}

} // namespace

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent), reportProblem_(showProblemBox) {
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(tr("Quarn Odds"));
    setWindowIcon(dieIcon());

    // Made without a parent, so that it is laid out inside the tab as a plain child widget.
    calculator_ = new CalculatorWindow;

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("tabs"));
    tabs_->setDocumentMode(true);
    tabs_->addTab(calculatorPage(*calculator_), QString());
    setCentralWidget(tabs_);
    createViews();
    nameTabs();
    createMenus();
    resize(openingWidth, openingHeight);
    showCalculator();
}

void MainWindow::createViews() {
    battleView_ = new BattleView(*calculator_);
    tableView_ = new OddsTableView(*calculator_);
    planView_ = new PlanView(*calculator_);
    tabs_->insertTab(battleTab, battleView_, QString());
    tabs_->insertTab(tableTab, tableView_, QString());
    tabs_->insertTab(planTab, planView_, QString());
    connect(battleView_, &BattleView::diceChangeRequested, this, &MainWindow::showCalculator);
    connect(tableView_, &OddsTableView::diceChangeRequested, this, &MainWindow::showCalculator);
    connect(planView_, &PlanView::diceFromFile, this,
            [this](const WindowContent& dice) { setWindowContent(*calculator_, dice); });
}

void MainWindow::nameTabs() {
    setWindowTitle(tr("Quarn Odds"));
    tabs_->setTabText(calculatorTab, tr("&One roll"));
    tabs_->setTabText(battleTab, tr("&Whole battle"));
    tabs_->setTabText(tableTab, tr("&Table"));
    tabs_->setTabText(planTab, tr("&Plan"));
    tabs_->setTabToolTip(calculatorTab, tr("The odds of one roll of the dice (Ctrl+1)"));
    tabs_->setTabToolTip(battleTab, tr("The odds of an attack fought to the end (Ctrl+2)"));
    tabs_->setTabToolTip(tableTab, tr("The chance of conquest for many armies at once (Ctrl+3)"));
    tabs_->setTabToolTip(planTab, tr("The best plan to take a whole region (Ctrl+4)"));
    tabs_->tabBar()->setAccessibleName(tr("Views"));
    if (auto* note = tabs_->widget(calculatorTab)
                         ->findChild<QLabel*>(QStringLiteral("reportLanguageNote"))) {
        const bool english = readerLanguageCode() == "en";
        note->setText(english ? QString()
                              : tr("The report above stays in English in every language: its "
                                   "lines are fixed."));
        note->setVisible(!english);
    }
}

namespace {

// What the user typed into the boxes of a view, by the boxes' names.
void copyBoxes(const QWidget& from, QWidget& to) {
    for (const QLineEdit* box : from.findChildren<QLineEdit*>()) {
        if (box->objectName().isEmpty()) {
            continue;
        }
        auto* twin = to.findChild<QLineEdit*>(box->objectName());
        if (twin != nullptr && twin->text() != box->text()) {
            twin->setText(box->text());
        }
    }
}

// The region table cell by cell, as typed: the plan's texts would write a bad number as 0 and put
// the user's territories first.
void copyRegion(const QWidget& from, QWidget& to) {
    const auto* table = from.findChild<QTableWidget*>(QStringLiteral("regionTable"));
    auto* twin = to.findChild<QTableWidget*>(QStringLiteral("regionTable"));
    if (table == nullptr || twin == nullptr || table->rowCount() != twin->rowCount() ||
        table->columnCount() != twin->columnCount()) {
        return;
    }
    for (int row = 0; row < table->rowCount(); ++row) {
        for (int column = 0; column < table->columnCount(); ++column) {
            if (const auto* choice =
                    qobject_cast<const QComboBox*>(table->cellWidget(row, column))) {
                if (auto* twinChoice = qobject_cast<QComboBox*>(twin->cellWidget(row, column))) {
                    twinChoice->setCurrentIndex(choice->currentIndex());
                }
                continue;
            }
            const QTableWidgetItem* item = table->item(row, column);
            const QString text = item != nullptr ? item->text() : QString();
            QTableWidgetItem* twinItem = twin->item(row, column);
            if (twinItem == nullptr) {
                twinItem = new QTableWidgetItem;
                twin->setItem(row, column, twinItem);
            }
            if (twinItem->text() != text) {
                twinItem->setText(text);
            }
        }
    }
    // The example on show, without loading it over the table.
    const auto* example = from.findChild<QComboBox*>(QStringLiteral("examplesBox"));
    auto* twinExample = to.findChild<QComboBox*>(QStringLiteral("examplesBox"));
    if (example != nullptr && twinExample != nullptr) {
        const QSignalBlocker quiet(twinExample);
        twinExample->setCurrentIndex(example->currentIndex());
    }
}

} // namespace

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // A language change comes once for each catalogue removed or installed: the window's texts
    // are made again once, after the last of them.
    if (event->type() == QEvent::LanguageChange && !retranslatePending_) {
        retranslatePending_ = true;
        QMetaObject::invokeMethod(this, &MainWindow::retranslate, Qt::QueuedConnection);
    }
}

void MainWindow::setWindowLanguage(const QString& code) {
    useWindowLanguage(code);
    rememberWindowLanguage(currentWindowLanguage());
}

void MainWindow::retranslate() {
    retranslatePending_ = false;
    const int shown = tabs_->currentIndex();

    // The views are made again in the new language, with what was typed into them; their
    // answers are worked out again as after typing.
    BattleView* oldBattle = battleView_;
    OddsTableView* oldTable = tableView_;
    PlanView* oldPlan = planView_;
    for (auto* view : std::initializer_list<QWidget*>{oldBattle, oldTable, oldPlan}) {
        view->hide();
    }
    oldBattle->cancelWork();
    oldTable->cancelWork();
    oldPlan->cancelWork();
    const BattleInputTexts lastReadable = oldBattle->lastReadableTexts();
    const PlanTexts plan = oldPlan->planTexts();
    const std::optional<PlayedTurn> turn = oldPlan->playedTurn();
    const bool holding = oldPlan->isHolding();
    const int theirReinforcements = oldPlan->theirReinforcements();
    for (int tab : {planTab, tableTab, battleTab}) {
        tabs_->removeTab(tab);
    }
    createViews();
    battleView_->setInputTexts(lastReadable);
    copyBoxes(*oldBattle, *battleView_);
    copyBoxes(*oldTable, *tableView_);
    // An example as it was loaded is the example in the new language; anything typed stays,
    // and so do the names of a turn being played, which go on being played.
    const PlanTexts renamed = turn ? plan : renamedExample(plan, readerLanguageCode());
    planView_->setPlanTexts(renamed);
    if (renamed == plan) {
        copyRegion(*oldPlan, *planView_);
    }
    if (turn) {
        planView_->resumeTurn(*turn);
    }
    // The question stays, answered again when the view shows, as the plan is.
    planView_->setTheirReinforcements(theirReinforcements);
    planView_->setHolding(holding);
    delete oldBattle;
    delete oldTable;
    delete oldPlan;

    nameTabs();
    createMenus();
    tabs_->setCurrentIndex(shown);
    focusPage(shown);
}

MainWindow::~MainWindow() {
    battleView_->cancelWork();
    tableView_->cancelWork();
    planView_->cancelWork();
}

void MainWindow::createMenus() {
    // Made again in each language: the old menus go first.
    disconnect(tabsFollowing_);
    const QList<QAction*> oldMenus = menuBar()->actions();
    menuBar()->clear();
    for (QAction* action : oldMenus) {
        delete action->menu();
    }

    QMenu* file = menuBar()->addMenu(tr("&File"));
    QAction* open = file->addAction(tr("&Open Settings..."), this, &MainWindow::askToOpenSettings);
    open->setObjectName(QStringLiteral("openSettings"));
    open->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    QAction* save = file->addAction(tr("&Save Settings..."), this, &MainWindow::askToSaveSettings);
    save->setObjectName(QStringLiteral("saveSettings"));
    save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    QAction* reset = file->addAction(tr("&Reset to Defaults"), this, &MainWindow::resetToDefaults);
    reset->setObjectName(QStringLiteral("resetToDefaults"));
    file->addSeparator();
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
    auto* views = new QActionGroup(view);
    QAction* oneRoll = view->addAction(tr("&One roll"), this, &MainWindow::showCalculator);
    oneRoll->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_1));
    QAction* wholeBattle = view->addAction(tr("&Whole battle"), this, &MainWindow::showBattleView);
    wholeBattle->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_2));
    QAction* table = view->addAction(tr("&Table"), this, &MainWindow::showTableView);
    table->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_3));
    QAction* planAction = view->addAction(tr("&Plan"), this, &MainWindow::showPlanView);
    planAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_4));
    for (QAction* action : {oneRoll, wholeBattle, table, planAction}) {
        action->setCheckable(true);
        views->addAction(action);
    }
    (tabs_->currentIndex() == battleTab  ? wholeBattle
     : tabs_->currentIndex() == tableTab ? table
     : tabs_->currentIndex() == planTab  ? planAction
                                         : oneRoll)
        ->setChecked(true);
    exportChart->setEnabled(tabs_->currentIndex() == battleTab);

    // One item per language the window speaks, each named in its own language.
    view->addSeparator();
    QMenu* languages = view->addMenu(tr("&Language"));
    languages->setObjectName(QStringLiteral("languageMenu"));
    auto* languageGroup = new QActionGroup(languages);
    for (const QString& code : windowLanguages()) {
        QAction* item = languages->addAction(windowLanguageName(code));
        item->setObjectName(QStringLiteral("language-") + code);
        item->setCheckable(true);
        item->setChecked(code == currentWindowLanguage());
        languageGroup->addAction(item);
        connect(item, &QAction::triggered, this, [this, code] {
            if (code != currentWindowLanguage()) {
                setWindowLanguage(code);
            }
        });
    }

    tabsFollowing_ =
        connect(tabs_, &QTabWidget::currentChanged, this,
                [this, oneRoll, wholeBattle, table, planAction, exportChart](int index) {
                    (index == battleTab  ? wholeBattle
                     : index == tableTab ? table
                     : index == planTab  ? planAction
                                         : oneRoll)
                        ->setChecked(true);
                    exportChart->setEnabled(index == battleTab); // the charts are the battle view's
                    // A tab chosen with the keyboard or a menu hands the focus to its page; one
                    // clicked or walked to on the tab bar keeps it there.
                    if (!tabs_->tabBar()->hasFocus()) {
                        focusPage(index);
                    }
                });

    // One item per house rule, from the table; a preset sets the calculator's dice and the
    // battle view's every pair compared and ties.
    QMenu* presets = menuBar()->addMenu(tr("P&resets"));
    for (const DicePreset& preset : dicePresets) {
        QAction* item = presets->addAction(readerMessage(Message(preset.title)));
        item->setObjectName(
            QStringLiteral("preset-") +
            QString::fromLatin1(preset.name.data(), static_cast<qsizetype>(preset.name.size())));
        connect(item, &QAction::triggered, this, [this, &preset] {
            WindowContent content = gatherWindowContent(*calculator_);
            applyDicePreset(preset, content);
            setWindowContent(*calculator_, content);
            // The preset's rules of whole battles go to the battle view; balanced stays.
            BattleRules rules = battleView_->rules();
            rules.everyPair = presetRules(preset).everyPair;
            rules.ties = presetRules(preset).ties;
            battleView_->setRules(rules);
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

void MainWindow::showPlanView() {
    tabs_->setCurrentIndex(planTab);
    focusPage(planTab);
}

void MainWindow::focusPage(int index) {
    if (index == planTab) {
        planView_->setFocus(Qt::OtherFocusReason);
        return;
    }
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

void MainWindow::copyAnswer() {
    const int tab = tabs_->currentIndex();
    const QString text = tab == battleTab  ? battleView_->answerText()
                         : tab == tableTab ? tableView_->answerText()
                         : tab == planTab  ? planView_->answerText()
                                           : calculator_->reportText();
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

SetupTexts MainWindow::currentSetup() const {
    const BattleInputTexts battle = battleView_->inputTexts();
    return setupFromContent(gatherWindowContent(*calculator_), battle.attackers.toStdString(),
                            battle.defenders.toStdString(), battle.stopAt.toStdString(),
                            battleView_->rules());
}

void MainWindow::applySetup(const SetupTexts& setup, const std::string& fileName) {
    checkSetup(setup, fileName);
    setWindowContent(*calculator_, setupDice(setup));
    battleView_->setInputTexts(
        {fromUtf8(setup.attackers), fromUtf8(setup.defenders), fromUtf8(setup.stopAt)});
    battleView_->setRules(setupRules(setup));
}

bool MainWindow::saveSettings(const QString& path) {
    try {
        saveSetupFile(pathOf(path), currentSetup());
        return true;
    } catch (const SetupFileError& error) {
        reportProblem_(*this, readerMessage(error.sentence()));
        return false;
    }
}

bool MainWindow::openSettings(const QString& path) {
    try {
        const std::filesystem::path file = pathOf(path);
        applySetup(readSetupFile(file), file.string());
        return true;
    } catch (const SetupFileError& error) {
        reportProblem_(*this, readerMessage(error.sentence()));
        return false;
    }
}

void MainWindow::resetToDefaults() {
    applySetup(SetupTexts{}, {});
}

void MainWindow::setSettingsProblemReporter(SettingsProblemReporter reporter) {
    reportProblem_ = reporter ? std::move(reporter) : SettingsProblemReporter(showProblemBox);
}

QString MainWindow::rememberedSetupPath() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("quarn-odds/last-setup.json"));
}

void MainWindow::restoreRememberedSetup() {
    const QString path = rememberedSetupPath();
    if (!QFileInfo::exists(path)) {
        return;
    }
    // A battle box remembered empty (as an older version could) never costs the dice.
    try {
        const std::filesystem::path file = pathOf(path);
        applySetup(readSetupFileKeepingDice(file), file.string());
    } catch (const SetupFileError& error) {
        reportProblem_(*this, readerMessage(error.sentence()));
    }
}

bool MainWindow::rememberSetup() const {
    const QString path = rememberedSetupPath();
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        return false;
    }
    // A battle box being edited never costs the dice: the last battle that read is remembered.
    SetupTexts setup = currentSetup();
    try {
        (void)readBattleRequest({setup.attackers, setup.defenders, setup.stopAt});
    } catch (const BattleInputError&) {
        const BattleInputTexts battle = battleView_->lastReadableTexts();
        setup.attackers = battle.attackers.toStdString();
        setup.defenders = battle.defenders.toStdString();
        setup.stopAt = battle.stopAt.toStdString();
    }
    // A balanced battle that stops above 1 is refused: the balance and the dice are kept, and
    // the battle goes to the last troop, as reading the remembered file does.
    try {
        checkBalancedStop(setupRules(setup), readStopAt(setup.stopAt));
    } catch (const BattleInputError&) {
        setup.stopAt = SetupTexts{}.stopAt;
    }
    try {
        saveSetupFile(pathOf(path), setup);
        return true;
    } catch (const SetupFileError&) {
        return false;
    }
}

void MainWindow::askToOpenSettings() {
    const QString path =
        QFileDialog::getOpenFileName(this, tr("Open Settings"), QString(), settingsFilter());
    if (!path.isEmpty()) {
        openSettings(path);
    }
}

void MainWindow::askToSaveSettings() {
    QString path = QFileDialog::getSaveFileName(
        this, tr("Save Settings"), QStringLiteral("quarn-odds-settings.json"), settingsFilter());
    if (!path.isEmpty()) {
        saveSettings(path);
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The calculator and the view end what they run on their worker threads.
    QCloseEvent calculatorClosing;
    QApplication::sendEvent(calculator_, &calculatorClosing);
    battleView_->cancelWork();
    tableView_->cancelWork();
    planView_->cancelWork();
    QMainWindow::closeEvent(event);
}

} // namespace quarn

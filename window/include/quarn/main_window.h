#pragma once

// The program's main window: a menu bar over three tabs, "One roll" holding the calculator
// (CalculatorWindow, unchanged at its fixed size), "Whole battle" holding the battle view and
// "Table" holding the odds table and "Plan" holding the turn planner, all of which take their
// dice from the calculator. Menus:
// File > Open Settings... (Ctrl+O), Save Settings... (Ctrl+S), Reset to Defaults, Export Chart...,
// Quit (Ctrl+Q); Edit > Copy (Ctrl+C); View > One roll (Ctrl+1), Whole battle (Ctrl+2), Table
// (Ctrl+3), Plan (Ctrl+4), Language (English, Deutsch: one item per language the window
// speaks, switching at once and remembered for the next start); Presets, one item per house rule of
// dicePresets; Help > Quarn Odds Help (F1) and About Quarn Odds.
//
// The whole setup (the calculator's dice and the battle view's boxes) is one SetupTexts: saved
// and opened as a settings file, and remembered in the user's configuration folder on exit and
// restored at start.

#include <quarn/setup_file.h>

#include <QMainWindow>
#include <QString>

#include <functional>

class QCloseEvent;
class QEvent;
class QTabWidget;

namespace quarn {

class BattleView;
class CalculatorWindow;
class OddsTableView;
class PlanView;

/// Shows a problem with a settings file to the user: one sentence that names the file. The
/// window's default is a warning box titled "Quarn Odds"; tests put in their own.
using SettingsProblemReporter = std::function<void(QWidget& window, const QString& message)>;

class MainWindow : public QMainWindow {
    Q_OBJECT

  public:
    /// The window "mainWindow" with the calculator's tab in front and its Run button holding
    /// the focus.
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    CalculatorWindow& calculator() const noexcept { return *calculator_; }
    BattleView& battleView() const noexcept { return *battleView_; }
    OddsTableView& tableView() const noexcept { return *tableView_; }
    PlanView& planView() const noexcept { return *planView_; }

    /// View > Language: speaks `code` ("en", "de") from now on and remembers it for the next
    /// start. The menus, tabs and views take the new language when the window next handles its
    /// events; what was typed into the views stays, and their answers are worked out again.
    void setWindowLanguage(const QString& code);

    /// Brings the Plan tab to the front and focuses its region table.
    void showPlanView();

    /// Brings the calculator's tab to the front and focuses its Run button.
    void showCalculator();

    /// Brings the battle view's tab to the front and focuses its first box.
    void showBattleView();

    /// Edit > Copy: puts the answer in view on the clipboard as text, the calculator's report
    /// or the battle's figures and outcomes. Copies nothing while no answer shows.
    void copyAnswer();

    /// File > Export Chart...: asks for a file and writes the battle view's charts to it as PNG
    /// or SVG; a file that cannot be written gets a message box.
    void exportChart();

    /// Brings the odds table's tab to the front and focuses its first box.
    void showTableView();

    /// The whole setup on show: the calculator's dice and the battle view's boxes.
    SetupTexts currentSetup() const;

    /// Puts `setup` into the calculator and the battle view. Throws SetupFileError{BadValue}
    /// naming `fileName` when a value does not read (checkSetup), and then changes nothing.
    void applySetup(const SetupTexts& setup, const std::string& fileName);

    /// Writes the setup on show to the settings file `path`. A failure, or a value that would
    /// not read back (a battle box left empty), is reported (the reporter), writes nothing and
    /// returns false.
    bool saveSettings(const QString& path);

    /// Reads the settings file `path` and puts its setup in. A bad file is reported (the
    /// reporter), changes nothing and returns false.
    bool openSettings(const QString& path);

    /// Puts the opening setup back: the standard dice and 10 against 10, stopping at 1.
    void resetToDefaults();

    /// Replaces the warning box that reports a bad settings file.
    void setSettingsProblemReporter(SettingsProblemReporter reporter);

    /// Where the last setup is remembered: "quarn-odds/last-setup.json" in the user's
    /// configuration folder (QStandardPaths::GenericConfigLocation, ~/.config on Linux).
    static QString rememberedSetupPath();

    /// Puts in the setup remembered on the last exit, if any. A missing file changes nothing; a
    /// battle value that does not read keeps its default and the dice are put in
    /// (readSetupFileKeepingDice); any other bad file is reported and changes nothing.
    void restoreRememberedSetup();

    /// Remembers the setup on show for the next start, creating the folder when needed; a battle
    /// box that does not read is remembered as it last read (BattleView::lastReadableTexts), so
    /// that the dice are never lost for it. Returns false, reporting nothing, when it cannot be
    /// written: the program is closing.
    bool rememberSetup() const;

  protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void createViews();
    void nameTabs();
    void retranslate();
    void createMenus();
    void askToOpenSettings();
    void askToSaveSettings();
    void focusPage(int index);

    QTabWidget* tabs_ = nullptr;
    CalculatorWindow* calculator_ = nullptr;
    BattleView* battleView_ = nullptr;
    OddsTableView* tableView_ = nullptr;
    PlanView* planView_ = nullptr;
    SettingsProblemReporter reportProblem_;
    QMetaObject::Connection tabsFollowing_;
    bool retranslatePending_ = false;
};

} // namespace quarn

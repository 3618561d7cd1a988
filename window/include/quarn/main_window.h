#pragma once

// The program's main window: a menu bar over three tabs, "One roll" holding the calculator
// (CalculatorWindow, unchanged at its fixed size), "Whole battle" holding the battle view and
// "Table" holding the odds table, both of which take their dice from the calculator. Menus:
// File > Open Settings... (Ctrl+O), Save Settings... (Ctrl+S), Reset to Defaults, Quit (Ctrl+Q);
// View > One roll (Ctrl+1), Whole battle (Ctrl+2), Table (Ctrl+3); Presets, one item per house
// rule of dicePresets; Help > Quarn Odds Help (F1) and About Quarn Odds.
//
// The whole setup (the calculator's dice and the battle view's boxes) is one SetupTexts: saved
// and opened as a settings file, and remembered in the user's configuration folder on exit and
// restored at start.

#include <QMainWindow>

class QCloseEvent;
class QTabWidget;

namespace quarn {

class BattleView;
class CalculatorWindow;
class OddsTableView;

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

    /// Brings the calculator's tab to the front and focuses its Run button.
    void showCalculator();

    /// Brings the battle view's tab to the front and focuses its first box.
    void showBattleView();

    /// Brings the odds table's tab to the front and focuses its first box.
    void showTableView();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void createMenus();
    void focusPage(int index);

    QTabWidget* tabs_ = nullptr;
    CalculatorWindow* calculator_ = nullptr;
    BattleView* battleView_ = nullptr;
    OddsTableView* tableView_ = nullptr;
};

} // namespace quarn

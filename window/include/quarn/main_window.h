#pragma once

// The program's main window: a menu bar over two tabs, "One roll" holding the calculator
// (CalculatorWindow, unchanged at its fixed size) and "Whole battle" holding the battle view,
// which takes its dice from the calculator. Menus: File > Export Chart... and Quit (Ctrl+Q);
// Edit > Copy (Ctrl+C); View > One roll (Ctrl+1) and Whole battle (Ctrl+2); Help > Quarn Odds
// Help (F1) and About Quarn Odds.

#include <QMainWindow>

class QCloseEvent;
class QTabWidget;

namespace quarn {

class BattleView;
class CalculatorWindow;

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

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void createMenus();
    void focusPage(int index);

    QTabWidget* tabs_ = nullptr;
    CalculatorWindow* calculator_ = nullptr;
    BattleView* battleView_ = nullptr;
};

} // namespace quarn

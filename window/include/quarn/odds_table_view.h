#pragma once

// The odds table: the chance of conquest of one territory for every pair of an attacking and a
// defending army, as a heat map from red (the defender holds) through white (even) to blue (the
// attacker conquers), with the figure in each cell and a line where the chance crosses 50 %.
//
// The armies are ranges or lists ("1..30", "1, 2, 5"); the dice are the calculator's, watched
// through its contentChanged signal; three switches set the rules of whole battles (every pair
// compared, ties to the attacker, balanced), as in the battle view. A change is worked out after a
// short pause when the work is quick (oddsTableWork up to the threshold); a bigger table waits for
// Calculate and is worked out on a worker thread behind a window-modal progress dialog with Cancel,
// as the battle view does. Every figure comes from computeOddsTable.

#include <quarn/battle_rules.h>
#include <quarn/odds_table_text.h>

#include <QColor>
#include <QWidget>

#include <memory>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTimer;

namespace quarn {

class CalculatorWindow;
class OddsHeatMapModel;

/// The work (oddsTableWork) above which the table waits for Calculate and is worked out on a
/// worker thread: about 50 milliseconds, as for the battle view. Tables whose largest armies
/// multiply to about 6 million (2500 against 2500) are still worked out as they are typed.
inline constexpr double longTableWorkThreshold = 5e7;

/// The texts of the table's boxes when it opens.
inline constexpr const char* openingTableAttackers = "1..20";
inline constexpr const char* openingTableDefenders = "1..20";

/// The colour of a chance of conquest in the table: red at 0, white at 1/2, blue at 1, in
/// between along straight lines. A chance outside 0..1 (or NaN) takes the colour of the nearer
/// end.
QColor chanceColour(double chance) noexcept;

/// The item role of the table's model that gives a cell's chance of conquest as a double.
inline constexpr int chanceRole = Qt::UserRole + 1;

class OddsTableView : public QWidget {
    Q_OBJECT

  public:
    /// A table of 1..20 attackers against 1..20 defenders, stopping at 1, on the dice of
    /// `calculator`, which must outlive it. It is worked out when the view first shows.
    explicit OddsTableView(const CalculatorWindow& calculator, QWidget* parent = nullptr);
    ~OddsTableView() override;

    OddsTableView(const OddsTableView&) = delete;
    OddsTableView& operator=(const OddsTableView&) = delete;

    /// The table on show, or nullptr when there is none (bad input, a failure, Cancel, work not
    /// yet done).
    const OddsTable* table() const noexcept;

    /// The table on show as text, as Edit > Copy copies it (writeOddsTableText in the window's
    /// style); empty when there is no table.
    QString answerText() const;

    /// The rules of the switches: every pair compared, ties to the attacker, and balanced battles
    /// with the figures last set (the standard ones at first).
    BattleRules rules() const;
    /// Sets the switches (and the balance's figures) to `rules`; the table follows.
    void setRules(const BattleRules& rules);

    /// Sets the work (oddsTableWork) above which the view waits for Calculate and works on a
    /// worker thread. Negative values count as 0.
    void setLongWorkThreshold(double work) noexcept;

    /// True while work on the worker thread has not ended.
    bool isWorking() const noexcept;

    /// Stops work on the worker thread, if any, and waits for it to end. Nothing is shown.
    void cancelWork() noexcept;

  public slots:
    /// Works the table out now: at once when quick, otherwise on the worker thread.
    void calculate();

  signals:
    /// The user asked to change the dice, which are set in the calculator.
    void diceChangeRequested();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    struct LongWork;

    void scheduleRecompute();
    void recompute(bool pressed);
    void startLongWork(const WindowContent& dice, const BattleRules& rules,
                       const OddsTableRequest& request);
    void showTable(OddsTable table);
    void clearTable();
    void showMessage(const QString& message, bool isProblem);

    const CalculatorWindow& calculator_;
    double longWorkThreshold_ = longTableWorkThreshold;
    bool recomputePending_ = true;
    std::unique_ptr<LongWork> longWork_;
    std::optional<OddsTable> table_;

    QLineEdit* attackersBox_ = nullptr;
    QLineEdit* defendersBox_ = nullptr;
    QLineEdit* stopAtBox_ = nullptr;
    QPushButton* calculateButton_ = nullptr;
    QCheckBox* everyPairBox_ = nullptr;
    QCheckBox* tiesBox_ = nullptr;
    QCheckBox* balancedBox_ = nullptr;
    BalanceRule balance_;
    QLabel* diceLine_ = nullptr;
    QLabel* messageLine_ = nullptr;
    QTableView* heatMap_ = nullptr;
    OddsHeatMapModel* model_ = nullptr;
    QTimer* recomputeTimer_ = nullptr;
};

} // namespace quarn

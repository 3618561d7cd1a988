#pragma once

// What the battle view asks the engine and what it shows: the question read from the view's
// boxes and the calculator's dice, the answer gathered from the whole-battle engine, and the
// figures the view draws from it. Nothing here is a widget; the view only shows these values.

#include <quarn/battle_odds.h>
#include <quarn/battle_settings.h>
#include <quarn/run_progress.h>

#include <QString>

#include <array>
#include <atomic>
#include <optional>
#include <variant>
#include <vector>

namespace quarn {

/// The chances of the troops-needed table, from the lowest.
inline constexpr std::array<double, 5> troopsNeededChances{0.50, 0.75, 0.90, 0.95, 0.99};

/// One whole battle as the user asked it: the calculator's content for the dice, the attacking
/// troops (the one that stays behind included), the defending troops of each territory of the
/// chain in the order they are attacked, and the troops at which the attacker stops.
struct BattleQuestion {
    WindowContent dice;
    int attackers = 0;
    std::vector<int> defenders;
    int stopAt = 1;
};

/// Why a question has no answer (a box that is wrong, a battle the engine cannot fight), in a
/// sentence for the user.
struct BattleProblem {
    QString message;
};

/// The texts of the view's three boxes, exactly as typed.
struct BattleInputTexts {
    QString attackers;
    QString defenders;
    QString stopAt;
};

/// Reads the view's boxes into a question about `dice`. Each count is a whole number from 1 to
/// the engine's largest army (stop at from 1); the defenders are one count or several separated
/// by commas ("5, 3, 2"), blanks allowed around each. Returns the question, or the problem of
/// the first box that is wrong. Never throws.
std::variant<BattleQuestion, BattleProblem> readBattleQuestion(const BattleInputTexts& texts,
                                                               const WindowContent& dice);

/// One row of the troops-needed table: the smallest attacking army that conquers the chosen
/// defence with at least `chance`, and the smallest defending army of one territory that holds
/// against the chosen attackers with at least `chance`. Empty when no army up to the engine's
/// largest does it.
struct TroopsNeeded {
    double chance = 0.0;
    std::optional<int> attackers;
    std::optional<int> defenders;
};

/// Everything the battle view shows about one question.
struct BattleAnswer {
    BattleResult result; ///< the battle itself, as fightBattle answers it
    /// Element a: the chance that a attacking troops conquer the chosen defence, for a from 0
    /// to the last army the chart shows.
    std::vector<double> conquestByAttackers;
    std::vector<TroopsNeeded> troopsNeeded;
};

/// What working out a question ends in: the answer, why there is none, or the user's Cancel.
using QuestionOutcome = std::variant<BattleAnswer, BattleProblem, RunCancelled>;

/// The largest army, attacking or defending, that the engine takes.
int largestArmy() noexcept;

/// Shared between a battle worked out on a worker thread and the view that waits for it. The
/// work goes in stages (the battle, the chart, the table); `run` reports each stage's share
/// done and carries the user's Cancel.
struct BattleProgress {
    RunProgress run;
    std::atomic<int> stagesDone{0};
    std::atomic<int> stageCount{1};

    /// The share of all the work done, 0 to 1.
    double fractionDone() const noexcept;
};

/// Works out everything the view shows about `question` with the whole-battle engine.
/// Throws the engine's failures (BattleFailure for a battle it cannot fight, RunFailure when a
/// roll's tally fails) and RunCancelled soon after progress.run.requestCancel().
BattleAnswer answerBattleQuestion(const BattleQuestion& question, BattleProgress& progress);

/// The work of answerBattleQuestion in simple steps of about a nanosecond each (the unit of
/// countingWork): enough to decide whether it is done at once or behind a progress dialog.
/// Never fails.
double expectedBattleWork(const BattleQuestion& question) noexcept;

/// The work (expectedBattleWork) above which the battle view waits for Calculate and works on a
/// worker thread behind a progress dialog: about 50 milliseconds here. A longer pause after each
/// key would make typing stutter, and on a slower or busy machine pass the third of a second a
/// user notices; 600 against 600 on the calculator's opening dice is still done as it is typed.
inline constexpr double longBattleWorkThreshold = 5e7;

/// The dice of `content` in a few words: "3 attacker dice against 2, two troops a roll".
QString describeDice(const WindowContent& content);

/// A chance as the view shows it, in percent with two decimals ("47.99 %"). A chance that is
/// neither 0 nor 1 never shows as 0.00 % or 100.00 % ("< 0.01 %", "> 99.99 %").
QString formatChance(double chance);

/// The same, for a chance whose `complement` (1 - chance) is known with all its digits: a
/// chance that rounds to 1 but whose complement is above 0 shows as "> 99.99 %".
QString formatChance(double chance, double complement);

/// A chance asked for, in whole percent ("95 %").
QString formatWantedChance(double chance);

/// A number of troops with two decimals ("6.52").
QString formatTroops(double troops);

} // namespace quarn

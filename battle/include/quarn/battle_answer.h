#pragma once

// Everything a front end shows about one whole battle: the battle itself, the troops-needed
// table and the curve of the chance of conquest by attacking troops, worked out together so
// that each configuration of dice is counted once.

#include "quarn/battle_odds.h"
#include "quarn/battle_rules.h"
#include "quarn/battle_settings.h"
#include "quarn/run_progress.h"

#include <array>
#include <optional>
#include <vector>

namespace quarn {

/// One whole battle: the calculator's content for the dice, the battle asked and its rules.
struct BattleQuestion {
    WindowContent dice;
    BattleRequest request;
    BattleRules rules{};
};

/// The chances of the troops-needed table, from the lowest.
inline constexpr std::array<double, 5> troopsNeededChances{0.50, 0.75, 0.90, 0.95, 0.99};

/// One row of the troops-needed table: the smallest attacking army that conquers the chosen
/// defence with at least `chance`, and the smallest defending army of one territory that holds
/// against the chosen attackers with at least `chance`; empty when no army up to maxArmySize
/// does it.
struct TroopsNeeded {
    double chance = 0.0;
    std::optional<int> attackers;
    std::optional<int> defenders;
};

/// Everything about one question.
struct BattleAnswer {
    BattleResult result;
    /// Element a: the chance that a attacking troops conquer the chosen defence, for a from 0 to
    /// the last army worth showing: twice the chosen attackers, or a fifth past the army that
    /// conquers with the table's highest chance, within maxArmySize.
    std::vector<double> conquestByAttackers;
    /// One row per troopsNeededChances.
    std::vector<TroopsNeeded> troopsNeeded;
};

/// Works out the answer, reporting the share done through `progress` (several passes, each
/// from 0 to 1 in turn is not what a dialog wants: the share reported grows from 0 to 1 over
/// the whole answer). Throws BattleFailure{InvalidRequest} when a side has no die in use (the
/// readers of a question refuse that first, requireDiceForBattle), BattleFailure as
/// fightBattle, and RunCancelled.
BattleAnswer answerBattleQuestion(const BattleQuestion& question, RunProgress* progress = nullptr);

/// An upper bound of the work of answerBattleQuestion, in states of the battle worked out (each
/// some tens of nanoseconds), counting each configuration's rolls included: enough to decide
/// whether an answer is immediate or wants a progress dialog. Never fails.
double battleQuestionWork(const BattleQuestion& question) noexcept;

} // namespace quarn

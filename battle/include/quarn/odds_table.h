#pragma once

// The odds table: the chance of conquest of one territory for every pair of an attacking and a
// defending army, worked out in one backward pass.

#include "quarn/battle_dice.h"
#include "quarn/run_progress.h"

#include <vector>

namespace quarn {

/// The most values a side of the table takes.
inline constexpr int maxTableArmies = 200;

/// The armies of a table, its rows (attacking troops, the one that stays behind included) and
/// columns (defending troops of one territory), each 1..maxArmySize, in the order given.
struct OddsTableRequest {
    std::vector<int> attackers;
    std::vector<int> defenders;
    int stopAt = 1;
};

/// The chance of conquest for each pair: winProbability[row][column] for attackers[row] against
/// defenders[column], and holdProbability the chance of the other end, worked out on its own so
/// that a chance close to 1 keeps its digits.
struct OddsTable {
    std::vector<int> attackers;
    std::vector<int> defenders;
    int stopAt = 1;
    std::vector<std::vector<double>> winProbability;
    std::vector<std::vector<double>> holdProbability;
};

/// Throws BattleFailure{InvalidRequest} unless each side has 1..maxTableArmies values, each
/// 1..maxArmySize, and stopAt >= 1.
void checkOddsTableRequest(const OddsTableRequest& request);

/// The table of the request on the dice, in one backward pass over columns of defenders: about
/// max(attackers) x max(defenders) steps whatever the number of values. Throws like
/// checkOddsTableRequest, BattleFailure for a configuration of dice that a cell's battle reaches
/// with a chance above 0 and that fails, and RunCancelled when `progress` asks to stop;
/// reports the share done through `progress`.
OddsTable computeOddsTable(const BattleDice& dice, const OddsTableRequest& request,
                           RunProgress* progress = nullptr);

/// The work of computeOddsTable in simple steps of about a nanosecond (for deciding whether to
/// work on a worker thread). Never fails.
double oddsTableWork(const OddsTableRequest& request) noexcept;

} // namespace quarn

#pragma once

// The simple way to play a plan: each territory attacks the territories planned from it one
// after another in the order of the plan's steps, each battle to its end (taken, or one troop
// left), moving in after each conquest the number that is best for that order. Its figures, and
// its move-ins as advice a player can follow to the letter.

#include "plan_board.h"
#include "plan_part.h"
#include "quarn/plan_solver.h"

#include <vector>

namespace quarn::detail {

struct InOrderResult {
    PartValue value;
    /// The move-in after each step's conquest, in the order of the steps.
    std::vector<MoveInAdvice> moveIn;
};

/// Plays `steps` in their order with `troops` in each territory of yours (by index, after the
/// placement). Checks `progress` for a cancel once per battle.
InOrderResult playInOrder(const PlanBoard& board, const std::vector<PlanStep>& steps,
                          const std::vector<int>& troops, RunProgress* progress);

} // namespace quarn::detail

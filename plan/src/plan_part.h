#pragma once

// One part of a plan: a territory with the territories planned from it, each with its own part.
// Its attacks are one dynamic programme over the troops in the territory and the defenders left
// in each territory it attacks; what happens after a conquest in the taken territory's part is
// that part's own answer, read by the troops moved in.

#include "plan_board.h"
#include "quarn/plan_solver.h"
#include "quarn/roll_chances.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace quarn::detail {

/// The value of a state: the chance of taking everything still to take in the part, and the
/// expected number of territories taken in it from here.
struct PartValue {
    double win = 0.0;
    double count = 0.0;
};

/// Whether `a` is a better result than `b` for the goal: its figure first, the other on a tie.
inline bool betterFor(PlanGoal goal, const PartValue& a, const PartValue& b) noexcept {
    if (goal == PlanGoal::All) {
        return a.win != b.win ? a.win > b.win : a.count > b.count;
    }
    return a.count != b.count ? a.count > b.count : a.win > b.win;
}

/// The figures of a state beyond its value, for the chosen plan only: the attacker's and the
/// defender's expected losses, the chance of each number of conquests 0..size, and each
/// territory's chance of falling (in the part's own order): 3 + 2 x size figures, for a part with
/// `size` territories of theirs below its own.
inline std::size_t detailWidth(std::size_t size) noexcept {
    return 3 + 2 * size;
}
inline std::size_t sizeOfWidth(std::size_t width) noexcept {
    return (width - 3) / 2;
}

/// The shape of a part: its territory and the parts planned from it.
struct PartShape {
    int territory = 0;
    std::vector<int> children;           ///< territories attacked from it, ascending
    std::vector<std::size_t> childParts; ///< their parts, by index into the solver's list
    std::vector<int> territoriesInOrder; ///< of theirs below it: each child, then its part's
    bool attacksNothing() const noexcept { return children.empty(); }
};

/// What a solved part gives its parent: the value for each number of troops entering it.
struct PartAnswer {
    std::vector<PartValue> byTroops;
    bool constant = true; ///< the same value for every number of troops from 1 up
    /// With details only: width() figures per number of troops (see PartSolver::detailsAt).
    std::vector<double> details;
};

class PartSolver {
  public:
    PartSolver(const PlanBoard& board, const PartShape& shape,
               std::vector<const PartAnswer*> childAnswers, int troopsBound, bool withDetails);

    /// Solves every state; checks `progress` for a cancel once per row of states.
    void solve(RunProgress* progress);

    /// The answer for the parent; call after solve().
    PartAnswer answer() const;

    /// What following the best play gives, from the chances of each number of troops entering
    /// the part: the chances of the troops entering each child's part, the chance of each
    /// conquest by the child taken and the children still untaken after it (as bits, child k at
    /// bit k), the expected losses of both sides in the part's own battles, the chance of each
    /// number of children taken, and each child's chance of falling.
    struct Followed {
        std::vector<std::vector<double>> entering;
        std::map<std::pair<int, std::uint32_t>, double> conquests;
        double attackerLosses = 0.0;
        double defenderLosses = 0.0;
        std::vector<double> childrenTaken;
        std::vector<double> falls;
    };
    Followed follow(const std::vector<double>& entry) const;

    /// Frees the details of every state once answer() has given the part's own.
    void dropDetails() {
        details_.clear();
        details_.shrink_to_fit();
    }

    /// The children in the order the best play attacks them from `troops` troops when each falls
    /// at once (an order a player can follow).
    std::vector<int> attackOrder(int troops) const;

    /// The territories still to take in a state of the children (by territory index).
    std::vector<int> untakenIn(std::size_t state) const;

    /// The number of states: troops x the product of (defenders + 1) over the children.
    static double stateCount(const PlanBoard& board, const std::vector<int>& children,
                             int troopsBound);

  private:
    struct MoveChoice {
        int moved = 0;
        PartValue value;
    };
    std::size_t at(std::size_t state, int troops) const noexcept {
        return state * rowLength_ + static_cast<std::size_t>(troops);
    }
    const RollChances& chances(std::size_t child, int attackerDice, int defenderDice) const;
    MoveChoice chooseMove(std::size_t child, int troopsAfter, std::size_t rest,
                          int diceThrown) const;
    void finishRow(std::size_t state);
    // Reads the defenders left in each child in `state` into `left`; whether any are left.
    bool readDefendersLeft(std::size_t state, std::vector<int>& left) const;
    // Solves `state` with `troops` in the territory: its value, its best child to attack and,
    // with details, its details (`scratch` holds each attack's while they are weighed).
    void solveState(std::size_t state, int troops, const std::vector<int>& left, bool anyLeft,
                    std::vector<double>& scratch);
    // The value of attacking `child`, with `defenders` left there, from `state` with `troops`;
    // with `scratch` (detailWidth_ figures), the details of that attack written there too.
    PartValue attackValue(std::size_t state, int troops, std::size_t child, int defenders,
                          double* scratch) const;
    // Adds the details of a conquest of `child` with `chance`, `moved` troops moving in and the
    // rest of the part going on from the state at `restAt`.
    void addConquestDetails(double* scratch, double chance, std::size_t child, int moved,
                            std::size_t restAt) const;

    const PlanBoard& board_;
    const PartShape& shape_;
    std::vector<const PartAnswer*> childAnswers_;
    int troopsBound_;
    std::size_t rowLength_;
    bool withDetails_;
    PlanGoal goal_;
    MoveInRule rule_;
    std::vector<int> defenders_;
    std::vector<std::size_t> strides_;
    std::size_t stateCount_ = 1;
    std::vector<PartValue> values_;
    std::vector<std::int8_t> choice_;
    // For a child whose part attacks nothing: the best troops to keep, 1..n, over a row (the
    // most on a tie).
    std::vector<std::int32_t> bestKept_;
    // For the last child: the best troops to move in from at least `low` (1..4) up to n.
    std::vector<std::array<std::vector<std::int32_t>, 5>> bestMoved_;
    std::vector<double> details_;
    std::size_t detailWidth_ = 0;
    std::vector<std::size_t> childOffsets_; // where each child's territories start in the order
    mutable std::vector<std::array<const RollChances*, 20>> chances_;
};

} // namespace quarn::detail

/*
 * Solves one part of a plan by dynamic programming over (state, troops) cells. A state packs the
 * defenders left in each child as mixed-radix digits, and troops is the count in the attacking
 * territory. solve() fills rows in ascending state order, each row by ascending troops, so every
 * cell it reads (a smaller state, or the same state with fewer troops) is already known. A
 * conquest combines the taken child's PartAnswer with the value of this part's remaining state.
 * answer() hands the full-state row to the parent, follow() pushes entry chances forward through
 * the chosen attacks, and attackOrder() reads a fixed order out of choice_.
 */
#include "plan_part.h"

#include <algorithm>
#include <bit>

namespace quarn::detail {

namespace {

// The layout of a state's details: attacker losses, defender losses, the chance of each number
// of conquests 0..size, each territory's chance of falling.
constexpr std::size_t attackerLossAt = 0;
constexpr std::size_t defenderLossAt = 1;
// Conquest chances start here, size + 1 of them, and the size fall chances follow, so falls begin
// at conqueredAt + size + 1.
constexpr std::size_t conqueredAt = 2;

} // namespace

// Counts cells, not only states, in a double so a large product does not overflow an integer; a
// bound of 5 with children of 2 and 3 defenders gives 6 x 3 x 4 = 72.
double PartSolver::stateCount(const PlanBoard& board, const std::vector<int>& children,
                              int troopsBound) {
    double states = static_cast<double>(troopsBound) + 1.0;
    for (const int child : children) {
        states *= static_cast<double>(board.troops(child)) + 1.0;
    }
    return states;
}

PartSolver::PartSolver(const PlanBoard& board, const PartShape& shape,
                       std::vector<const PartAnswer*> childAnswers, int troopsBound,
                       bool withDetails)
    : board_(board), shape_(shape), childAnswers_(std::move(childAnswers)),
      troopsBound_(troopsBound), rowLength_(static_cast<std::size_t>(troopsBound) + 1),
      withDetails_(withDetails), goal_(board.request().goal), rule_(board.request().moveIn) {
    // Each child is one digit of the state, with radix defenders + 1, and its stride is the
    // product of the radixes before it. With 2 and 3 defenders the strides are 1 and 3 and
    // stateCount_ ends at 12. State 11 (2 + 3 x 3) is the full state with every defender there,
    // and state 0 has all children taken.
    for (const int child : shape.children) {
        defenders_.push_back(board.troops(child));
        strides_.push_back(stateCount_);
        stateCount_ *= static_cast<std::size_t>(board.troops(child)) + 1;
    }
    values_.resize(stateCount_ * rowLength_);
    // -1 marks a cell with no attack chosen; cells that solveState ends at once keep it.
    choice_.assign(stateCount_ * rowLength_, -1);
    chances_.resize(shape.children.size());
    for (auto& table : chances_) {
        table.fill(nullptr);
    }
    // Only chooseMove's branch for a constant child answer with something still left here reads
    // bestKept_. With a single child the rest after a conquest is always state 0, which the
    // bestMoved_ branch covers, so the table is skipped.
    const bool someChildAttacksNothing =
        std::any_of(childAnswers_.begin(), childAnswers_.end(),
                    [](const PartAnswer* answer) { return answer->constant; });
    if (someChildAttacksNothing && shape.children.size() > 1) {
        bestKept_.assign(stateCount_ * rowLength_, 0);
    }
    bestMoved_.resize(shape.children.size());
    for (std::size_t c = 0; c < shape.children.size(); ++c) {
        const auto& byTroops = childAnswers_[c]->byTroops;
        // For each lowest allowed move-in `low`, best[n] is the troops in low..n with the best
        // value in the child's part. Entries below low stay 0.
        for (int low = 1; low <= 4; ++low) {
            auto& best = bestMoved_[c][static_cast<std::size_t>(low)];
            best.assign(rowLength_, 0);
            int bestSoFar = 0;
            for (int n = low; n <= troopsBound_; ++n) {
                // Ties go to moving in more.
                if (bestSoFar == 0 ||
                    !betterFor(goal_, byTroops[static_cast<std::size_t>(bestSoFar)],
                               byTroops[static_cast<std::size_t>(n)])) {
                    bestSoFar = n;
                }
                best[static_cast<std::size_t>(n)] = bestSoFar;
            }
        }
    }
    // Each child takes 1 + its part's size fall slots: one for itself, then its part's
    // territories. With children whose parts hold 1 and 0 territories, the offsets are 0 and 2 and
    // size is 3.
    if (withDetails_) {
        detailWidth_ = detailWidth(shape.territoriesInOrder.size());
        details_.assign(stateCount_ * rowLength_ * detailWidth_, 0.0);
        std::size_t offset = 0;
        for (std::size_t c = 0; c < shape.children.size(); ++c) {
            childOffsets_.push_back(offset);
            offset += 1 + sizeOfWidth(childAnswers_[c]->details.size() / rowLength_);
        }
    }
}

// Caches a pointer per child and pair of dice counts, at slot attackerDice x 4 + defenderDice, so
// repeated cells skip the board lookup; it is mutable because const methods fill it.
const RollChances& PartSolver::chances(std::size_t child, int attackerDice,
                                       int defenderDice) const {
    auto& slot = chances_[child][static_cast<std::size_t>(attackerDice * 4 + defenderDice)];
    if (slot == nullptr) {
        slot = &board_.diceAgainst(shape_.children[child]).chances(attackerDice, defenderDice);
    }
    return *slot;
}

std::vector<int> PartSolver::untakenIn(std::size_t state) const {
    std::vector<int> untaken;
    for (std::size_t c = 0; c < defenders_.size(); ++c) {
        if ((state / strides_[c]) % (static_cast<std::size_t>(defenders_[c]) + 1) != 0) {
            untaken.push_back(shape_.children[c]);
        }
    }
    return untaken;
}

// Picks how many of troopsAfter move into the conquered child, with `rest` the state after the
// conquest; one troop always stays, so at most troopsAfter - 1 move.
PartSolver::MoveChoice PartSolver::chooseMove(std::size_t child, int troopsAfter, std::size_t rest,
                                              int diceThrown) const {
    const PartAnswer& taken = *childAnswers_[child];
    const auto combine = [&](int moved) {
        const PartValue& there = taken.byTroops[static_cast<std::size_t>(moved)];
        const PartValue& here = values_[at(rest, troopsAfter - moved)];
        // A win needs both the child's part and what is left here, so the chances multiply; the
        // count adds 1 for the conquest itself.
        return PartValue{there.win * here.win, 1.0 + there.count + here.count};
    };
    const int most = troopsAfter - 1;
    int least = 1;
    switch (rule_) {
    case MoveInRule::AllButOne:
        return {most, combine(most)};
    case MoveInRule::One:
        return {1, combine(1)};
    case MoveInRule::Dice:
        // Dice requires moving at least the attacker's dice, capped by what can move.
        least = std::min(diceThrown, most);
        break;
    case MoveInRule::Best:
        break;
    }
    // Every cell of state 0 is {1, 0} whatever stays behind, so only the child's part matters and
    // the precomputed best over least..most answers at once.
    const bool nothingLeftHere = rest == 0;
    if (nothingLeftHere) {
        const int moved =
            bestMoved_[child][static_cast<std::size_t>(least)][static_cast<std::size_t>(most)];
        return {moved, combine(moved)};
    }
    // A constant child answer leaves combine depending only on the kept troops, which range over
    // 1..troopsAfter - least. finishRow stored the best of those for the rest row, already solved
    // because rest is below the current state.
    if (taken.constant) {
        // Keep the best number from 1 to troopsAfter - least; ties keep more for what is left.
        const int kept = bestKept_[at(rest, troopsAfter - least)];
        return {troopsAfter - kept, combine(troopsAfter - kept)};
    }
    // Ties keep more for what is left to take from here.
    MoveChoice best{least, combine(least)};
    // Only a strictly better value replaces, so a tie keeps the smaller move-in.
    for (int moved = least + 1; moved <= most; ++moved) {
        const PartValue value = combine(moved);
        if (betterFor(goal_, value, best.value)) {
            best = {moved, value};
        }
    }
    return best;
}

// Runs once the whole row is solved, storing for each n the best kept troops in 1..n; ties go to
// the larger count, since only a strictly better earlier value holds its place.
void PartSolver::finishRow(std::size_t state) {
    if (bestKept_.empty()) {
        return;
    }
    int best = 1;
    for (int n = 1; n <= troopsBound_; ++n) {
        if (!betterFor(goal_, values_[at(state, best)], values_[at(state, n)])) {
            best = n;
        }
        bestKept_[at(state, n)] = best;
    }
}

// Rows run upward from state 0 because every transition lowers the state or, within a state, the
// troops. A cancel throws RunCancelled with the tables partly filled.
void PartSolver::solve(RunProgress* progress) {
    std::vector<int> left(defenders_.size(), 0);
    std::vector<double> scratch(detailWidth_);
    for (std::size_t state = 0; state < stateCount_; ++state) {
        if (progress != nullptr && progress->cancelRequested()) {
            throw RunCancelled{};
        }
        const bool anyLeft = readDefendersLeft(state, left);
        for (int troops = 0; troops <= troopsBound_; ++troops) {
            solveState(state, troops, left, anyLeft, scratch);
        }
        finishRow(state);
    }
}

bool PartSolver::readDefendersLeft(std::size_t state, std::vector<int>& left) const {
    bool anyLeft = false;
    for (std::size_t c = 0; c < left.size(); ++c) {
        left[c] =
            static_cast<int>((state / strides_[c]) % (static_cast<std::size_t>(defenders_[c]) + 1));
        anyLeft = anyLeft || left[c] > 0;
    }
    return anyLeft;
}

void PartSolver::solveState(std::size_t state, int troops, const std::vector<int>& left,
                            bool anyLeft, std::vector<double>& scratch) {
    const std::size_t here = at(state, troops);
    double* detail = withDetails_ ? &details_[here * detailWidth_] : nullptr;
    // Fewer than two troops cannot attack, as one must stay, so such a cell wins only if nothing
    // is left. Its details give no further conquest with chance 1, while losses and falls keep the
    // tables' initial zeros.
    if (!anyLeft || troops < 2) {
        values_[here] = anyLeft ? PartValue{} : PartValue{1.0, 0.0};
        if (detail != nullptr) {
            detail[conqueredAt] = 1.0;
        }
        return;
    }
    // A win of -1 marks that no child has been weighed yet. Later children replace the first only
    // when strictly better, so ties go to the lowest child index.
    PartValue best{-1.0, -1.0};
    for (std::size_t c = 0; c < left.size(); ++c) {
        if (left[c] == 0) {
            continue;
        }
        const bool chosenBefore = best.win >= 0.0;
        const PartValue value =
            attackValue(state, troops, c, left[c], detail != nullptr ? scratch.data() : nullptr);
        // scratch holds only the child just weighed, so its figures are copied while it leads.
        if (!chosenBefore || betterFor(goal_, value, best)) {
            best = value;
            choice_[here] = static_cast<std::int8_t>(c);
            if (detail != nullptr) {
                std::copy(scratch.begin(), scratch.end(), detail);
            }
        }
    }
    values_[here] = best;
}

// Takes the expectation over one roll's outcomes: a battle still going reads the cell it leads to,
// and a conquest goes through chooseMove.
PartValue PartSolver::attackValue(std::size_t state, int troops, std::size_t child, int defenders,
                                  double* scratch) const {
    const BattleDice& dice = board_.diceAgainst(shape_.children[child]);
    const int attackerDice = dice.attackerDiceThrown(troops);
    const RollChances& roll = chances(child, attackerDice, dice.defenderDiceThrown(defenders));
    PartValue value;
    if (scratch != nullptr) {
        std::fill(scratch, scratch + detailWidth_, 0.0);
    }
    forEachOutcome(roll, [&](double chance, int attackerLoss, int defenderLoss) {
        if (chance == 0.0) {
            return;
        }
        const int after = troops - attackerLoss;
        // A defenderLoss of 0 keeps the state and reads a cell with fewer troops, which solve's
        // ascending troop loop solved earlier.
        const std::size_t next = state - static_cast<std::size_t>(defenderLoss) * strides_[child];
        if (defenders - defenderLoss > 0) {
            const PartValue& v = values_[at(next, after)];
            value.win += chance * v.win;
            value.count += chance * v.count;
            if (scratch != nullptr) {
                const double* d = &details_[at(next, after) * detailWidth_];
                for (std::size_t k = 0; k < detailWidth_; ++k) {
                    scratch[k] += chance * d[k];
                }
            }
        } else {
            const MoveChoice move = chooseMove(child, after, next, attackerDice);
            value.win += chance * move.value.win;
            value.count += chance * move.value.count;
            if (scratch != nullptr) {
                addConquestDetails(scratch, chance, child, move.moved,
                                   at(next, after - move.moved));
            }
        }
        // The sub-cell's figures already hold later losses, so this roll's losses are added on top
        // in both branches.
        if (scratch != nullptr) {
            scratch[attackerLossAt] += chance * attackerLoss;
            scratch[defenderLossAt] += chance * defenderLoss;
        }
    });
    return value;
}

void PartSolver::addConquestDetails(double* scratch, double chance, std::size_t child, int moved,
                                    std::size_t restAt) const {
    const double* rest = &details_[restAt * detailWidth_];
    const PartAnswer& taken = *childAnswers_[child];
    const std::size_t takenWidth = taken.details.size() / rowLength_;
    const std::size_t takenSize = sizeOfWidth(takenWidth);
    const double* there = &taken.details[static_cast<std::size_t>(moved) * takenWidth];
    const std::size_t size = shape_.territoriesInOrder.size();
    scratch[attackerLossAt] += chance * (there[attackerLossAt] + rest[attackerLossAt]);
    scratch[defenderLossAt] += chance * (there[defenderLossAt] + rest[defenderLossAt]);
    // With a conquests in the child's part and b in the rest, the total is a + b + 1, counting the
    // child itself. Totals over size are dropped. For a = 1, b = 0, chance x there[3] x rest[2]
    // goes to scratch[4].
    for (std::size_t a = 0; a <= takenSize; ++a) {
        for (std::size_t b = 0; a + b + 1 <= size; ++b) {
            scratch[conqueredAt + a + b + 1] +=
                chance * there[conqueredAt + a] * rest[conqueredAt + b];
        }
    }
    const std::size_t fallsAt = conqueredAt + size + 1;
    for (std::size_t k = 0; k < size; ++k) {
        scratch[fallsAt + k] += chance * rest[fallsAt + k];
    }
    // The child falls on every conquest path, so its slot gains the full chance. The next
    // takenSize slots take the child part's falls, which sit after its conquest list.
    scratch[fallsAt + childOffsets_[child]] += chance;
    for (std::size_t k = 0; k < takenSize; ++k) {
        scratch[fallsAt + childOffsets_[child] + 1 + k] +=
            chance * there[conqueredAt + takenSize + 1 + k];
    }
}

PartAnswer PartSolver::answer() const {
    PartAnswer answer;
    const std::size_t full = stateCount_ - 1;
    answer.byTroops.assign(values_.begin() + static_cast<std::ptrdiff_t>(at(full, 0)),
                           values_.begin() + static_cast<std::ptrdiff_t>(at(full, 0) + rowLength_));
    // Compares troops 2..bound with troops 1, leaving troops 0 out; a bound below 2 leaves
    // constant true. A part with no children has the single state 0, whose every cell is {1, 0},
    // so its answer is constant.
    for (int n = 2; n <= troopsBound_; ++n) {
        const PartValue& a = answer.byTroops[static_cast<std::size_t>(n)];
        const PartValue& b = answer.byTroops[1];
        answer.constant = answer.constant && a.win == b.win && a.count == b.count;
    }
    if (withDetails_) {
        answer.details.assign(
            details_.begin() + static_cast<std::ptrdiff_t>(at(full, 0) * detailWidth_),
            details_.begin() +
                static_cast<std::ptrdiff_t>((at(full, 0) + rowLength_) * detailWidth_));
    }
    return answer;
}

// Pushes chance forward: reach[cell] collects the chance of passing through that cell, seeded from
// the entry chances in the full-state row.
PartSolver::Followed PartSolver::follow(const std::vector<double>& entry) const {
    const std::size_t children = defenders_.size();
    Followed out;
    out.entering.assign(children, std::vector<double>(rowLength_, 0.0));
    out.childrenTaken.assign(children + 1, 0.0);
    out.falls.assign(children, 0.0);
    std::vector<double> reach(values_.size(), 0.0);
    const std::size_t full = stateCount_ - 1;
    for (std::size_t n = 0; n < rowLength_; ++n) {
        reach[at(full, static_cast<int>(n))] = entry[n];
    }
    // The children still untaken in a state, as bits.
    const auto untaken = [this, children](std::size_t state) {
        std::uint32_t bits = 0;
        for (std::size_t k = 0; k < children; ++k) {
            if ((state / strides_[k]) % (static_cast<std::size_t>(defenders_[k]) + 1) != 0) {
                bits |= std::uint32_t{1} << k;
            }
        }
        return bits;
    };
    // States and troops run downward, the reverse of solve, so all chance flowing into a cell
    // arrives before the cell passes it on.
    for (std::size_t state = stateCount_; state-- > 0;) {
        for (int troops = troopsBound_; troops >= 0; --troops) {
            const double here = reach[at(state, troops)];
            const int c = troops >= 2 ? choice_[at(state, troops)] : -1;
            if (here == 0.0) {
                continue;
            }
            // A cell with no chosen attack ends the play; the children taken there are the total
            // minus the untaken bits.
            if (c < 0) { // the end of the part's attacks
                out.childrenTaken[children -
                                  static_cast<std::size_t>(std::popcount(untaken(state)))] += here;
                continue;
            }
            const auto child = static_cast<std::size_t>(c);
            const int left = static_cast<int>((state / strides_[child]) %
                                              (static_cast<std::size_t>(defenders_[child]) + 1));
            const BattleDice& dice = board_.diceAgainst(shape_.children[child]);
            const int attackerDice = dice.attackerDiceThrown(troops);
            const RollChances& roll = chances(child, attackerDice, dice.defenderDiceThrown(left));
            const auto outcome = [&](double chance, int attackerLoss, int defenderLoss) {
                if (chance == 0.0) {
                    return;
                }
                const double reached = here * chance;
                out.attackerLosses += reached * attackerLoss;
                out.defenderLosses += reached * defenderLoss;
                const int after = troops - attackerLoss;
                const std::size_t next =
                    state - static_cast<std::size_t>(defenderLoss) * strides_[child];
                if (left - defenderLoss > 0) {
                    reach[at(next, after)] += reached;
                    return;
                }
                const MoveChoice move = chooseMove(child, after, next, attackerDice);
                // These sums are the child part's entry chances by troops moved in, the form
                // follow() itself takes.
                out.entering[child][static_cast<std::size_t>(move.moved)] += reached;
                reach[at(next, after - move.moved)] += reached;
                out.falls[child] += reached;
                // The bits are read after the conquest, so bit c is already clear.
                out.conquests[{c, untaken(next)}] += reached;
            };
            forEachOutcome(roll, outcome);
        }
    }
    return out;
}

// Walks from the full state as if each chosen child fell at once with no losses, so troops stay
// fixed. Each step removes that child's whole digit. A cell without a choice takes the first
// untaken child, so every child is listed once and the walk ends at state 0.
std::vector<int> PartSolver::attackOrder(int troops) const {
    std::vector<int> order;
    std::size_t state = stateCount_ - 1;
    while (state != 0) {
        int c = troops >= 2 ? choice_[at(state, troops)] : -1;
        if (c < 0) {
            for (std::size_t k = 0; k < defenders_.size(); ++k) {
                if ((state / strides_[k]) % (static_cast<std::size_t>(defenders_[k]) + 1) != 0) {
                    c = static_cast<int>(k);
                    break;
                }
            }
        }
        const auto child = static_cast<std::size_t>(c);
        order.push_back(c);
        state -= static_cast<std::size_t>(defenders_[child]) * strides_[child];
    }
    return order;
}

} // namespace quarn::detail

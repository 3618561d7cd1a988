#include "quarn/plan_solver.h"

#include "plan_board.h"
#include "plan_in_order.h"
#include "plan_part.h"
#include "quarn/army_limits.h"
#include "quarn/battle_failure.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <numeric>
#include <string>
#include <unordered_map>

namespace quarn {
namespace {

using detail::betterFor;
using detail::PartAnswer;
using detail::PartShape;
using detail::PartSolver;
using detail::PartValue;
using detail::PlanBoard;
using detail::PlanParents;

PartValue together(const PartValue& a, const PartValue& b) noexcept {
    return {a.win * b.win, a.count + b.count};
}

// A part of some plan, with what solving it takes.
struct PartEntry {
    PartShape shape;
    double states = 0.0;
    double steps = 0.0;
    std::uint64_t key = 0;
    std::uint32_t below = 0; // the territories planned under its own, as bits
};

// One plan: the part of each of your territories (index into the parts), by territory.
struct PlanEntry {
    PlanParents parents{};
    std::map<int, std::size_t> rootParts;
};

// The best placement of up to `most` reinforcements for one plan, for every number at once.
struct PlacementTable {
    std::vector<int> variable;                // reinforceable territories whose part attacks
    std::vector<std::vector<PartValue>> best; // [j][r]: the first j + 1 of them with r troops
    std::vector<std::vector<int>> given;      // [j][r]: the troops the (j + 1)th takes
    PartValue fixed{1.0, 0.0};                // every other territory of yours
    int parking = -1;                         // a reinforceable territory that attacks nothing
};

// Every plan of a region with its parts, each part once.
class PlanSearch {
  public:
    PlanSearch(const PlanBoard& board, RunProgress* progress)
        : board_(board), progress_(progress), bound_(board.troopsBound()) {
        bool tooMany = false;
        const std::vector<PlanParents> all = board.plans(maxPlans, tooMany);
        work_.tooManyPlans = tooMany;
        work_.plans = all.size();
        if (tooMany) {
            return;
        }
        for (const PlanParents& parents : all) {
            PlanEntry plan;
            plan.parents = parents;
            std::vector<std::vector<int>> children(
                static_cast<std::size_t>(board.territoryCount()));
            for (const int t : board.theirs()) {
                children[static_cast<std::size_t>(parents[static_cast<std::size_t>(t)])].push_back(
                    t);
            }
            for (int t = 0; t < board.territoryCount(); ++t) {
                if (board.yours(t)) {
                    plan.rootParts[t] = registerPart(t, children).index;
                }
            }
            plans_.push_back(std::move(plan));
        }
        work_.parts = parts_.size();
        const double variable = static_cast<double>(board.reinforceable().size());
        const double r = static_cast<double>(board.reinforcements()) + 1.0;
        work_.placements = variable * r * (r + 1.0) / 2.0;
        for (const PartEntry& part : parts_) {
            work_.states += part.states;
            work_.steps += part.steps;
            if (part.states > work_.largestPartStates) {
                work_.largestPartStates = part.states;
                work_.largestPartTerritory = part.shape.territory;
            }
        }
        work_.steps += work_.placements * static_cast<double>(plans_.size());
        work_.memory = memoryOfSearch();
    }

    const PlanWork& work() const noexcept { return work_; }
    const std::vector<PlanEntry>& plans() const noexcept { return plans_; }
    const std::vector<PartEntry>& parts() const noexcept { return parts_; }
    const PartAnswer& answerOf(std::size_t part) const noexcept { return answers_[part]; }

    // The solved answer of `donor` that part `i` may take as its own: the same part with the
    // same troops everywhere under it (no territory of `changed` under it) and the same bound.
    const PartAnswer* shared(std::size_t i, const PlanSearch* donor, std::uint32_t changed) const {
        if (donor == nullptr || donor->bound_ != bound_ || (parts_[i].below & changed) != 0) {
            return nullptr;
        }
        const auto found = donor->index_.find(parts_[i].key);
        return found == donor->index_.end() || found->second >= donor->answers_.size()
                   ? nullptr
                   : &donor->answers_[found->second];
    }

    // The steps of solving the parts that `donor` cannot give (see shared()).
    double stepsBeside(const PlanSearch* donor, std::uint32_t changed) const {
        double steps = 0.0;
        for (std::size_t i = 0; i < parts_.size(); ++i) {
            if (donor == nullptr || donor->bound_ != bound_ || (parts_[i].below & changed) != 0 ||
                !donor->index_.contains(parts_[i].key)) {
                steps += parts_[i].steps;
            }
        }
        return steps;
    }

    // The best value over every plan, with `troops` in each of your territories (by index) and
    // no reinforcement left to place.
    PartValue bestValue(const std::vector<int>& troops) const {
        const PlanGoal goal = board_.request().goal;
        PartValue best{-1.0, -1.0};
        for (const PlanEntry& plan : plans_) {
            PartValue value{1.0, 0.0};
            for (const auto& [territory, part] : plan.rootParts) {
                value = together(value, answers_[part].byTroops[static_cast<std::size_t>(
                                            troops[static_cast<std::size_t>(territory)])]);
            }
            if (best.win < 0.0 || betterFor(goal, value, best)) {
                best = value;
            }
        }
        return best;
    }

    // Solves every part, children before parents, taking from `donor` what it can give (see
    // shared()); the share done goes to `progress` up to `share`.
    void solveParts(double share, const PlanSearch* donor = nullptr, std::uint32_t changed = 0) {
        double done = 0.0;
        answers_.resize(parts_.size());
        for (std::size_t i = 0; i < parts_.size(); ++i) {
            const PartShape& shape = parts_[i].shape;
            if (const PartAnswer* given = shared(i, donor, changed)) {
                answers_[i] = *given;
                continue;
            }
            std::vector<const PartAnswer*> children;
            for (const std::size_t child : shape.childParts) {
                children.push_back(&answers_[child]);
            }
            if (shape.attacksNothing()) {
                answers_[i].byTroops.assign(static_cast<std::size_t>(bound_) + 1, {1.0, 0.0});
                answers_[i].byTroops[0] = {};
            } else {
                PartSolver solver(board_, shape, std::move(children), bound_, false);
                solver.solve(progress_);
                answers_[i] = solver.answer();
            }
            done += parts_[i].steps;
            if (share > 0.0) {
                report(share * done / std::max(1.0, work_.steps));
            }
        }
    }

    PlacementTable placementTable(const PlanEntry& plan, int most) const {
        PlacementTable table;
        const auto& reinforceable = board_.reinforceable();
        for (const auto& [territory, part] : plan.rootParts) {
            const bool canTake =
                std::binary_search(reinforceable.begin(), reinforceable.end(), territory);
            const PartAnswer& answer = answers_[part];
            if (canTake && !answer.constant) {
                table.variable.push_back(territory);
            } else {
                if (canTake && table.parking < 0) {
                    table.parking = territory;
                }
                table.fixed =
                    together(table.fixed,
                             answer.byTroops[static_cast<std::size_t>(board_.troops(territory))]);
            }
        }
        const auto width = static_cast<std::size_t>(most) + 1;
        const PlanGoal goal = board_.request().goal;
        for (std::size_t j = 0; j < table.variable.size(); ++j) {
            const int territory = table.variable[j];
            const auto& byTroops = answers_[plan.rootParts.at(territory)].byTroops;
            const int troops = board_.troops(territory);
            std::vector<PartValue> best(width);
            std::vector<int> given(width, 0);
            for (std::size_t r = 0; r < width; ++r) {
                // Every one of the r is placed: the first territory takes what the others leave.
                const std::size_t fewest = j == 0 ? r : 0;
                for (std::size_t x = fewest; x <= r; ++x) {
                    const PartValue mine = byTroops[static_cast<std::size_t>(troops) + x];
                    const PartValue value =
                        j == 0 ? mine : together(table.best[j - 1][r - x], mine);
                    if (x == fewest || betterFor(goal, value, best[r])) {
                        best[r] = value;
                        given[r] = static_cast<int>(x);
                    }
                }
            }
            table.best.push_back(std::move(best));
            table.given.push_back(std::move(given));
        }
        return table;
    }

    // The value of a plan with `reinforcements` placed best, and that placement when asked.
    PartValue placedValue(const PlacementTable& table, int reinforcements,
                          std::vector<int>* placement) const {
        const PlanGoal goal = board_.request().goal;
        if (placement != nullptr) {
            placement->assign(static_cast<std::size_t>(board_.territoryCount()), 0);
        }
        if (table.variable.empty()) {
            if (placement != nullptr && reinforcements > 0) {
                (*placement)[static_cast<std::size_t>(table.parking)] = reinforcements;
            }
            return table.fixed;
        }
        const auto& last = table.best.back();
        int used = reinforcements;
        if (table.parking >= 0) {
            for (int r = 0; r < reinforcements; ++r) {
                if (betterFor(goal, last[static_cast<std::size_t>(r)],
                              last[static_cast<std::size_t>(used)])) {
                    used = r;
                }
            }
        }
        if (placement != nullptr) {
            (*placement)[static_cast<std::size_t>(std::max(table.parking, 0))] +=
                reinforcements - used;
            int r = used;
            for (std::size_t j = table.variable.size(); j-- > 0;) {
                const int x = table.given[j][static_cast<std::size_t>(r)];
                (*placement)[static_cast<std::size_t>(table.variable[j])] += x;
                r -= x;
            }
        }
        return together(table.fixed, last[static_cast<std::size_t>(used)]);
    }

  private:
    // The bytes the search takes at most, counted before any work: every part solved one at a
    // time with every part's answer kept (the next move solves each position after a roll so
    // too), then the best plan's parts solved again at once for its details and followed, the
    // largest part's details and its chances of being reached held at a time.
    double memoryOfSearch() const {
        const double row = static_cast<double>(bound_) + 1.0;
        const double answers =
            static_cast<double>(parts_.size()) * row * static_cast<double>(sizeof(PartValue));
        const auto solving = [&](const PartEntry& part) {
            if (part.shape.attacksNothing()) {
                return 0.0;
            }
            const double children = static_cast<double>(part.shape.children.size());
            const double perState = static_cast<double>(sizeof(PartValue)) + 1.0 +
                                    (children > 1.0 ? sizeof(std::int32_t) : 0.0);
            return part.states * perState + children * 5.0 * row * sizeof(std::int32_t);
        };
        const auto detailing = [&](const PartEntry& part) {
            const bool leavesOnly =
                std::all_of(part.shape.childParts.begin(), part.shape.childParts.end(),
                            [&](std::size_t c) { return parts_[c].shape.attacksNothing(); });
            const bool byFollowing = board_.yours(part.shape.territory) && leavesOnly;
            const double width =
                static_cast<double>(detail::detailWidth(part.shape.territoriesInOrder.size()));
            return part.shape.attacksNothing() || byFollowing
                       ? 0.0
                       : part.states * width * sizeof(double);
        };
        double firstPass = 0.0;
        for (const PartEntry& part : parts_) {
            firstPass = std::max(firstPass, solving(part));
        }
        double detailPass = 0.0;
        for (const PlanEntry& plan : plans_) {
            double kept = 0.0;
            double largest = 0.0;
            const auto walk = [&](const auto& self, std::size_t index) -> void {
                const PartEntry& part = parts_[index];
                kept += solving(part);
                largest = std::max(largest, detailing(part) + part.states * sizeof(double));
                for (const std::size_t child : part.shape.childParts) {
                    self(self, child);
                }
            };
            for (const auto& [territory, part] : plan.rootParts) {
                walk(walk, part);
            }
            detailPass = std::max(detailPass, kept + largest);
        }
        return std::max(firstPass + answers, detailPass) + 2.0 * answers;
    }

    struct Registered {
        std::size_t index;
        std::uint64_t key;
    };

    // The key of a part: its territory in the low four bits, then for every territory below it
    // the territory it is attacked from, plus one: four bits each, after the first four.
    static_assert(maxRegionTerritories + 1 <= 16 && 4 + 4 * maxRegionTerritories <= 64,
                  "a part's key holds a territory and its parent in four bits each");
    Registered registerPart(int territory, const std::vector<std::vector<int>>& children) {
        std::uint64_t key = static_cast<std::uint64_t>(territory);
        std::uint32_t under = 0;
        PartShape shape;
        shape.territory = territory;
        shape.children = children[static_cast<std::size_t>(territory)];
        for (const int child : shape.children) {
            const Registered below = registerPart(child, children);
            key |= (static_cast<std::uint64_t>(territory) + 1) << (4 + 4 * child);
            key |= below.key & ~std::uint64_t{0xF};
            under |= (std::uint32_t{1} << child) | parts_[below.index].below;
            shape.childParts.push_back(below.index);
            shape.territoriesInOrder.push_back(child);
            const auto& deeper = parts_[below.index].shape.territoriesInOrder;
            shape.territoriesInOrder.insert(shape.territoriesInOrder.end(), deeper.begin(),
                                            deeper.end());
        }
        if (const auto found = index_.find(key); found != index_.end()) {
            return {found->second, key};
        }
        PartEntry entry;
        entry.states = PartSolver::stateCount(board_, shape.children, bound_);
        entry.steps =
            entry.states * static_cast<double>(std::max<std::size_t>(1, shape.children.size()));
        const MoveInRule rule = board_.request().moveIn;
        if (shape.children.size() > 1 && (rule == MoveInRule::Best || rule == MoveInRule::Dice)) {
            for (std::size_t c = 0; c < shape.children.size(); ++c) {
                if (!parts_[shape.childParts[c]].shape.attacksNothing()) {
                    entry.steps += entry.states /
                                   (static_cast<double>(board_.troops(shape.children[c])) + 1.0) *
                                   static_cast<double>(bound_);
                }
            }
        }
        if (shape.attacksNothing()) {
            entry.states = 0.0;
            entry.steps = static_cast<double>(bound_);
        }
        entry.shape = std::move(shape);
        entry.key = key;
        entry.below = under;
        parts_.push_back(std::move(entry));
        index_.emplace(key, parts_.size() - 1);
        return {parts_.size() - 1, key};
    }

    void report(double fraction) const {
        if (progress_ != nullptr) {
            progress_->setFractionDone(std::clamp(fraction, 0.0, 1.0));
        }
    }

    const PlanBoard& board_;
    RunProgress* progress_;
    int bound_;
    PlanWork work_;
    std::vector<PlanEntry> plans_;
    std::vector<PartEntry> parts_;
    std::unordered_map<std::uint64_t, std::size_t> index_;
    std::vector<PartAnswer> answers_;
};

// The steps of a plan, each part's children in `orderOf(part)`, depth first from your
// territories in their order.
template <class Order>
std::vector<PlanStep> stepsOf(const PlanSearch& search, const PlanEntry& plan, Order orderOf) {
    std::vector<PlanStep> steps;
    const auto walk = [&](const auto& self, std::size_t part) -> void {
        const PartShape& shape = search.parts()[part].shape;
        for (const int c : orderOf(part)) {
            const auto child = static_cast<std::size_t>(c);
            steps.push_back({shape.children[child], shape.territory});
            self(self, shape.childParts[child]);
        }
    };
    for (const auto& [territory, part] : plan.rootParts) {
        walk(walk, part);
    }
    return steps;
}

std::vector<int> inIndexOrder(const PlanSearch& search, std::size_t part) {
    std::vector<int> order(search.parts()[part].shape.children.size());
    std::iota(order.begin(), order.end(), 0);
    return order;
}

// The children of a part in the order the best play most often takes them: first the one most
// often taken first, then, of the others, the one most often taken next after it, and so on;
// `fallback` orders those that are never taken so. `conquests`: the chance of each conquest by
// the child taken and the children still untaken after it, as bits.
std::vector<int> mostOftenOrder(std::size_t count,
                                const std::map<std::pair<int, std::uint32_t>, double>& conquests,
                                const std::vector<int>& fallback) {
    std::vector<int> order;
    std::uint32_t left = (std::uint32_t{1} << count) - 1;
    while (left != 0) {
        std::vector<double> chance(count, 0.0);
        for (const auto& [conquest, reached] : conquests) {
            const std::uint32_t bit = std::uint32_t{1} << conquest.first;
            if ((left & bit) != 0 && conquest.second == (left & ~bit)) {
                chance[static_cast<std::size_t>(conquest.first)] += reached;
            }
        }
        int next = -1;
        for (const int c : fallback) { // on a tie, the best play's order when each falls at once
            if ((left & (std::uint32_t{1} << c)) != 0 &&
                (next < 0 ||
                 chance[static_cast<std::size_t>(c)] > chance[static_cast<std::size_t>(next)])) {
                next = c;
            }
        }
        order.push_back(next);
        left &= ~(std::uint32_t{1} << next);
    }
    return order;
}

struct RankedPlan {
    std::size_t plan;
    PartValue value;
};

std::vector<RankedPlan> rankPlans(const PlanSearch& search, int reinforcements, PlanGoal goal) {
    std::vector<RankedPlan> ranked;
    for (std::size_t p = 0; p < search.plans().size(); ++p) {
        const PlacementTable table = search.placementTable(search.plans()[p], reinforcements);
        ranked.push_back({p, search.placedValue(table, reinforcements, nullptr)});
    }
    std::stable_sort(ranked.begin(), ranked.end(),
                     [goal](const RankedPlan& a, const RankedPlan& b) {
                         return betterFor(goal, a.value, b.value);
                     });
    return ranked;
}

// A plan with its reinforcements placed best, and its figures; its steps are left to the caller.
PlanChoice placedChoice(const PlanSearch& search, const PlanEntry& plan, int reinforcements) {
    PlanChoice choice;
    const PlacementTable table = search.placementTable(plan, reinforcements);
    const PartValue value = search.placedValue(table, reinforcements, &choice.placement);
    choice.winProbability = value.win;
    choice.expectedConquered = value.count;
    return choice;
}

// The parts of a plan, children before parents, from your territories in their order.
std::vector<std::size_t> partsInSolvingOrder(const PlanSearch& search, const PlanEntry& plan) {
    std::vector<std::size_t> parts;
    const auto collect = [&](const auto& self, std::size_t part) -> void {
        for (const std::size_t child : search.parts()[part].shape.childParts) {
            self(self, child);
        }
        parts.push_back(part);
    };
    for (const auto& [territory, part] : plan.rootParts) {
        collect(collect, part);
    }
    return parts;
}

// Whether a part's figures come from following its best play forward rather than from the
// details of its states: a root whose children attack nothing, in a fraction of the memory.
bool figuresByFollowing(const PlanBoard& board, const PlanSearch& search, std::size_t part) {
    const PartShape& shape = search.parts()[part].shape;
    return board.yours(shape.territory) &&
           std::all_of(shape.childParts.begin(), shape.childParts.end(), [&](std::size_t child) {
               return search.parts()[child].shape.attacksNothing();
           });
}

// The parts of the best plan solved again, with their details where they are needed: each
// part's answer, and the solver of each part that attacks something, kept to follow its play.
struct DetailedParts {
    std::map<std::size_t, PartAnswer> answers;
    std::map<std::size_t, std::unique_ptr<PartSolver>> solvers;
};

DetailedParts solveWithDetails(const PlanBoard& board, const PlanSearch& search,
                               const std::vector<std::size_t>& parts, RunProgress* progress) {
    const int bound = board.troopsBound();
    const auto rowLength = static_cast<std::size_t>(bound) + 1;
    DetailedParts detailed;
    for (const std::size_t part : parts) {
        const PartShape& shape = search.parts()[part].shape;
        if (shape.attacksNothing()) {
            PartAnswer leaf = search.answerOf(part);
            leaf.details.assign(rowLength * detail::detailWidth(0), 0.0);
            for (std::size_t n = 0; n < rowLength; ++n) {
                leaf.details[n * detail::detailWidth(0) + 2] = 1.0;
            }
            detailed.answers[part] = std::move(leaf);
            continue;
        }
        std::vector<const PartAnswer*> children;
        for (const std::size_t child : shape.childParts) {
            children.push_back(&detailed.answers.at(child));
        }
        auto solver = std::make_unique<PartSolver>(board, shape, std::move(children), bound,
                                                   !figuresByFollowing(board, search, part));
        solver->solve(progress);
        detailed.answers[part] = solver->answer();
        solver->dropDetails();
        detailed.solvers[part] = std::move(solver);
    }
    return detailed;
}

// The best play followed from the top: the order it most often takes each part's children in,
// and what following gives each root whose figures come from following.
struct FollowedPlay {
    std::map<std::size_t, std::vector<int>> orders;
    std::map<std::size_t, PartSolver::Followed> roots;
};

FollowedPlay followBestPlay(const PlanBoard& board, const PlanSearch& search, const PlanEntry& plan,
                            const std::vector<std::size_t>& parts, const DetailedParts& detailed,
                            const std::vector<int>& placement) {
    const auto rowLength = static_cast<std::size_t>(board.troopsBound()) + 1;
    // The chance of each number of troops entering each part.
    std::map<std::size_t, std::vector<double>> entries;
    for (const auto& [territory, part] : plan.rootParts) {
        entries[part].assign(rowLength, 0.0);
        entries[part][static_cast<std::size_t>(
            board.troops(territory) + placement[static_cast<std::size_t>(territory)])] = 1.0;
    }
    FollowedPlay play;
    for (auto part = parts.rbegin(); part != parts.rend(); ++part) {
        const std::vector<double>& entry = entries[*part];
        const auto solver = detailed.solvers.find(*part);
        if (solver == detailed.solvers.end()) {
            continue;
        }
        const PartShape& shape = search.parts()[*part].shape;
        PartSolver::Followed followed = solver->second->follow(entry);
        for (std::size_t c = 0; c < shape.children.size(); ++c) {
            entries[shape.childParts[c]] = followed.entering[c];
        }
        const int likeliest =
            static_cast<int>(std::max_element(entry.begin(), entry.end()) - entry.begin());
        play.orders[*part] = mostOftenOrder(shape.children.size(), followed.conquests,
                                            solver->second->attackOrder(likeliest));
        if (figuresByFollowing(board, search, *part)) {
            play.roots[*part] = std::move(followed);
        }
    }
    return play;
}

// The figures of a root's part entered with `troops`, laid out as a state's details.
std::vector<double> rootFigures(const PlanSearch& search, std::size_t part, int troops,
                                const DetailedParts& detailed, const FollowedPlay& play) {
    const PartShape& shape = search.parts()[part].shape;
    const std::size_t size = shape.territoriesInOrder.size();
    const std::size_t width = detail::detailWidth(size);
    std::vector<double> row(width, 0.0);
    if (const auto followed = play.roots.find(part); followed != play.roots.end()) {
        // Its children attack nothing: they are its territories in order.
        row[0] = followed->second.attackerLosses;
        row[1] = followed->second.defenderLosses;
        std::copy(followed->second.childrenTaken.begin(), followed->second.childrenTaken.end(),
                  row.begin() + 2);
        std::copy(followed->second.falls.begin(), followed->second.falls.end(),
                  row.begin() + static_cast<std::ptrdiff_t>(2 + size + 1));
    } else if (!shape.attacksNothing()) {
        const double* d =
            &detailed.answers.at(part).details[static_cast<std::size_t>(troops) * width];
        std::copy(d, d + width, row.begin());
    } else {
        row[2] = 1.0;
    }
    return row;
}

// Puts the roots' figures together into the answer: independent, so the numbers conquered
// convolve; the losses add up, and each territory's chance of falling is its root's.
void addRootFigures(const PlanBoard& board, const PlanSearch& search, const PlanEntry& plan,
                    const DetailedParts& detailed, const FollowedPlay& play, PlanAnswer& answer) {
    const std::size_t theirs = board.theirs().size();
    answer.conquered.assign(theirs + 1, 0.0);
    answer.conquered[0] = 1.0;
    answer.takenProbability.assign(static_cast<std::size_t>(board.territoryCount()), 0.0);
    for (const auto& [territory, part] : plan.rootParts) {
        const int troops =
            board.troops(territory) + answer.best.placement[static_cast<std::size_t>(territory)];
        const PartShape& shape = search.parts()[part].shape;
        const std::size_t size = shape.territoriesInOrder.size();
        const std::vector<double> row = rootFigures(search, part, troops, detailed, play);
        answer.expectedAttackerLosses += row[0];
        answer.expectedDefenderLosses += row[1];
        std::vector<double> sum(theirs + 1, 0.0);
        for (std::size_t a = 0; a <= theirs; ++a) {
            for (std::size_t b = 0; b <= size && a + b <= theirs; ++b) {
                sum[a + b] += answer.conquered[a] * row[2 + b];
            }
        }
        answer.conquered = std::move(sum);
        for (std::size_t k = 0; k < size; ++k) {
            answer.takenProbability[static_cast<std::size_t>(shape.territoriesInOrder[k])] =
                row[2 + size + 1 + k];
        }
    }
}

// The best plan played in the order of its steps, each battle to its end: its figures and
// move-ins.
void addInOrderPlay(const PlanBoard& board, RunProgress* progress, PlanAnswer& answer) {
    std::vector<int> troops(static_cast<std::size_t>(board.territoryCount()), 0);
    for (int t = 0; t < board.territoryCount(); ++t) {
        if (board.yours(t)) {
            troops[static_cast<std::size_t>(t)] =
                board.troops(t) + answer.best.placement[static_cast<std::size_t>(t)];
        }
    }
    detail::InOrderResult inOrder = detail::playInOrder(board, answer.best.steps, troops, progress);
    answer.inOrder = {inOrder.value.win, inOrder.value.count};
    answer.moveIn = std::move(inOrder.moveIn);
}

// A territory stays theirs in some play when every number of attacker dice can lose the first
// roll against it, or when one on the way to it does.
void markWhatMayHold(const PlanBoard& board, PlanAnswer& answer) {
    answer.mayHold.assign(static_cast<std::size_t>(board.territoryCount()), false);
    for (const PlanStep& step : answer.best.steps) { // each after the territory it comes from
        const auto at = static_cast<std::size_t>(step.territory);
        answer.mayHold[at] =
            board.canHold(step.territory) ||
            (!board.yours(step.from) && answer.mayHold[static_cast<std::size_t>(step.from)]);
        answer.mayFail = answer.mayFail || answer.mayHold[at];
    }
}

// The next best plans after the first of `ranked`, each with its own best placement (at most 3).
std::vector<PlanChoice> alternativesOf(const PlanSearch& search,
                                       const std::vector<RankedPlan>& ranked, int reinforcements) {
    std::vector<PlanChoice> alternatives;
    for (std::size_t k = 1; k < ranked.size() && alternatives.size() < 3; ++k) {
        const PlanEntry& other = search.plans()[ranked[k].plan];
        PlanChoice choice = placedChoice(search, other, reinforcements);
        choice.steps =
            stepsOf(search, other, [&](std::size_t part) { return inIndexOrder(search, part); });
        alternatives.push_back(std::move(choice));
    }
    return alternatives;
}

// The answer of the best of `ranked`: its placement and figures, its parts solved again with
// their details and its best play followed, its steps in the order that play most often takes
// them, the same plan played in that order, and the next best plans.
PlanAnswer answerFor(const PlanBoard& board, const PlanSearch& search,
                     const std::vector<RankedPlan>& ranked, RunProgress* progress) {
    const PlanEntry& plan = search.plans()[ranked.front().plan];
    PlanAnswer answer;
    answer.work = search.work();
    answer.best = placedChoice(search, plan, board.reinforcements());
    answer.winProbability = answer.best.winProbability;
    answer.expectedConquered = answer.best.expectedConquered;

    const std::vector<std::size_t> parts = partsInSolvingOrder(search, plan);
    const DetailedParts detailed = solveWithDetails(board, search, parts, progress);
    const FollowedPlay play =
        followBestPlay(board, search, plan, parts, detailed, answer.best.placement);
    addRootFigures(board, search, plan, detailed, play, answer);
    answer.best.steps = stepsOf(search, plan, [&](std::size_t part) {
        const auto order = play.orders.find(part);
        return order == play.orders.end() ? std::vector<int>{} : order->second;
    });
    addInOrderPlay(board, progress, answer);
    markWhatMayHold(board, answer);
    answer.alternatives = alternativesOf(search, ranked, board.reinforcements());
    return answer;
}

// The numbers of troops the move-in rule allows after a conquest that leaves `after` troops in
// the attacking territory, with `dice` thrown in the roll that took it; fewest first.
std::vector<int> allowedMoves(MoveInRule rule, int after, int dice) {
    const int most = std::max(1, after - 1);
    int least = 1;
    switch (rule) {
    case MoveInRule::AllButOne:
        least = most;
        break;
    case MoveInRule::One:
        return {1};
    case MoveInRule::Dice:
        least = std::clamp(dice, 1, most);
        break;
    case MoveInRule::Best:
        break;
    }
    std::vector<int> moves;
    for (int m = least; m <= most; ++m) {
        moves.push_back(m);
    }
    return moves;
}

// One outcome of a roll: its chance and the troops each side loses.
struct RollOutcome {
    double chance = 0.0;
    int attackerLoss = 0;
    int defenderLoss = 0;
};

std::vector<RollOutcome> outcomesOf(const RollChances& roll) {
    std::vector<RollOutcome> outcomes;
    forEachOutcome(roll, [&outcomes](double chance, int attackerLoss, int defenderLoss) {
        outcomes.push_back({chance, attackerLoss, defenderLoss});
    });
    return outcomes;
}

// A position after a roll, as the planner solves it: `attack` with `defenders` left, or taken
// (defenders 0, then yours).
PlanRequest positionAfter(const PlanRequest& request, int attack, int defenders) {
    PlanRequest after = request;
    after.reinforcements = 0;
    after.reinforce.clear();
    after.conquest.reset();
    RegionTerritory& territory = after.region.territories[static_cast<std::size_t>(attack)];
    if (defenders > 0) {
        territory.troops = defenders;
    } else {
        territory.yours = true;
        territory.troops = 1; // a stand-in: a root's answer is read for every number of troops
        territory.dice.reset();
    }
    return after;
}

bool anyTheirs(const Region& region) {
    return std::any_of(region.territories.begin(), region.territories.end(),
                       [](const RegionTerritory& t) { return !t.yours; });
}

// Every roll that can be made from `troops` (by territory), and the positions its outcomes lead
// to: weighed by solving each position after a roll once, one at a time, with the parts that do
// not change taken from the position's own search.
class NextMoves {
  public:
    NextMoves(const PlanBoard& board, const PlanSearch& search, std::vector<int> troops)
        : board_(board), search_(search), troops_(std::move(troops)) {
        for (int from = 0; from < board.territoryCount(); ++from) {
            if (!board.yours(from) || troops_[static_cast<std::size_t>(from)] < 2) {
                continue;
            }
            for (const int attack : board.neighbours(from)) {
                if (!board.yours(attack)) {
                    rolls_.push_back({from, attack, 0.0, 0.0});
                }
            }
        }
        forOutcomes([&](std::size_t roll, const RollOutcome& outcome, int) {
            const int attack = rolls_[roll].attack;
            const std::pair position{attack,
                                     std::max(0, board.troops(attack) - outcome.defenderLoss)};
            if (outcome.defenderLoss > 0 &&
                std::find(positions_.begin(), positions_.end(), position) == positions_.end()) {
                positions_.push_back(position);
            }
        });
    }

    // The steps of weighing every roll, counted before any work: the parts each position after
    // a roll solves, and every plan read for every outcome and move-in.
    double steps() const {
        double steps = 0.0;
        for (const auto& [attack, left] : positions_) {
            const PlanRequest after = positionAfter(board_.request(), attack, left);
            if (anyTheirs(after.region)) {
                const PlanBoard board(after, 0, board_.troopsBound());
                const PlanSearch search(board, nullptr);
                steps += search.stepsBeside(&search_, std::uint32_t{1} << attack);
            }
        }
        const double plans = static_cast<double>(search_.plans().size());
        steps += static_cast<double>(rolls_.size()) * plans *
                 (2.0 + 2.0 * static_cast<double>(board_.troopsBound()));
        return steps;
    }

    // Every roll with its figures, best for the goal first.
    std::vector<NextRoll> weigh(RunProgress* progress) {
        const PlanGoal goal = board_.request().goal;
        std::vector<PartValue> values(rolls_.size());
        // The outcomes that stay in this position's own search: the defenders lose nothing.
        forOutcomes([&](std::size_t roll, const RollOutcome& outcome, int) {
            if (outcome.defenderLoss == 0) {
                add(values[roll], outcome.chance, valueWith(search_, roll, outcome, 0));
            }
        });
        for (const auto& position : positions_) {
            // Named copies: a lambda cannot capture a structured binding in every compiler the
            // project builds with.
            const int attack = position.first;
            const int left = position.second;
            if (progress != nullptr && progress->cancelRequested()) {
                throw RunCancelled{};
            }
            const PlanRequest after = positionAfter(board_.request(), attack, left);
            std::optional<PlanBoard> board;
            std::optional<PlanSearch> search;
            if (anyTheirs(after.region)) {
                board.emplace(after, 0, board_.troopsBound());
                search.emplace(*board, progress);
                search->solveParts(0.0, &search_, std::uint32_t{1} << attack);
            }
            forOutcomes([&](std::size_t roll, const RollOutcome& outcome, int dice) {
                const NextRoll& shape = rolls_[roll];
                const int defenders = board_.troops(shape.attack) - outcome.defenderLoss;
                if (shape.attack != attack || std::max(defenders, 0) != left ||
                    outcome.defenderLoss == 0) {
                    return;
                }
                if (left > 0) {
                    add(values[roll], outcome.chance, valueWith(*search, roll, outcome, 0));
                    return;
                }
                // A conquest: the best move-in the rule allows, the conquest counted.
                PartValue best{-1.0, -1.0};
                const int troopsAfter =
                    troops_[static_cast<std::size_t>(shape.from)] - outcome.attackerLoss;
                for (const int moved : allowedMoves(board_.request().moveIn, troopsAfter, dice)) {
                    const PartValue value =
                        search ? valueWith(*search, roll, outcome, moved) : PartValue{1.0, 0.0};
                    if (best.win < 0.0 || betterFor(goal, value, best)) {
                        best = value;
                    }
                }
                add(values[roll], outcome.chance, {best.win, best.count + 1.0});
            });
        }
        std::vector<NextRoll> rolls = rolls_;
        for (std::size_t k = 0; k < rolls.size(); ++k) {
            rolls[k].winProbability = values[k].win;
            rolls[k].expectedConquered = values[k].count;
        }
        std::stable_sort(rolls.begin(), rolls.end(), [goal](const NextRoll& a, const NextRoll& b) {
            return betterFor(goal, {a.winProbability, a.expectedConquered},
                             {b.winProbability, b.expectedConquered});
        });
        return rolls;
    }

  private:
    // Calls `f(roll, outcome, attacker dice thrown)` for every outcome of every roll.
    template <class F> void forOutcomes(F f) const {
        for (std::size_t k = 0; k < rolls_.size(); ++k) {
            const NextRoll& roll = rolls_[k];
            const BattleDice& dice = board_.diceAgainst(roll.attack);
            const int attackerDice =
                dice.attackerDiceThrown(troops_[static_cast<std::size_t>(roll.from)]);
            const RollChances& chances =
                dice.chances(attackerDice, dice.defenderDiceThrown(board_.troops(roll.attack)));
            for (const RollOutcome& outcome : outcomesOf(chances)) {
                if (outcome.chance > 0.0) {
                    f(k, outcome, attackerDice);
                }
            }
        }
    }

    // The best value in `search` with the troops after the outcome of roll `k`, `moved` of them
    // moved into the territory it took (0: not taken).
    PartValue valueWith(const PlanSearch& search, std::size_t k, const RollOutcome& outcome,
                        int moved) const {
        std::vector<int> troops = troops_;
        const NextRoll& roll = rolls_[k];
        troops[static_cast<std::size_t>(roll.from)] -= outcome.attackerLoss + moved;
        if (moved > 0) {
            troops[static_cast<std::size_t>(roll.attack)] = moved;
        }
        return search.bestValue(troops);
    }

    static void add(PartValue& sum, double chance, const PartValue& value) {
        sum.win += chance * value.win;
        sum.count += chance * value.count;
    }

    const PlanBoard& board_;
    const PlanSearch& search_;
    std::vector<int> troops_;
    std::vector<NextRoll> rolls_;
    std::vector<std::pair<int, int>> positions_;
};

// Your troops in each territory before the reinforcements (0 for theirs), or after `placement`.
std::vector<int> troopsOf(const PlanBoard& board, const std::vector<int>* placement) {
    std::vector<int> troops(static_cast<std::size_t>(board.territoryCount()), 0);
    for (int t = 0; t < board.territoryCount(); ++t) {
        if (board.yours(t)) {
            troops[static_cast<std::size_t>(t)] =
                board.troops(t) +
                (placement != nullptr ? (*placement)[static_cast<std::size_t>(t)] : 0);
        }
    }
    return troops;
}

// The troops that may stand in each territory of yours once the reinforcements are placed, at
// most: for counting the rolls before the placement is known.
std::vector<int> mostTroopsOf(const PlanBoard& board) {
    std::vector<int> troops = troopsOf(board, nullptr);
    for (const int t : board.reinforceable()) {
        troops[static_cast<std::size_t>(t)] += board.reinforcements();
    }
    return troops;
}

// The work of a position with no conquest waiting, the next move included when asked.
PlanWork positionWork(const PlanBoard& board, const PlanSearch& search, bool withNext) {
    PlanWork work = search.work();
    if (withNext && !work.tooManyPlans) {
        work.nextSteps = NextMoves(board, search, mostTroopsOf(board)).steps();
        work.steps += work.nextSteps;
    }
    return work;
}

PlanAnswer solvePosition(const PlanRequest& request, RunProgress* progress, bool withNext) {
    const PlanBoard board(request, request.reinforcements);
    PlanSearch search(board, progress);
    const PlanWork work = positionWork(board, search, withNext);
    checkPlanWork(request, work);
    search.solveParts(0.9 * (work.steps - work.nextSteps) / std::max(1.0, work.steps));
    const auto ranked = rankPlans(search, board.reinforcements(), request.goal);
    PlanAnswer answer = answerFor(board, search, ranked, progress);
    answer.work = work;
    if (withNext) {
        answer.nextOptions =
            NextMoves(board, search, troopsOf(board, &answer.best.placement)).weigh(progress);
        answer.nextWeighed = true;
    }
    if (progress != nullptr) {
        progress->setFractionDone(1.0);
    }
    return answer;
}

// The answer of a region whose every territory is yours: taken already.
PlanAnswer takenAnswer(const PlanRequest& request) {
    PlanAnswer answer;
    const std::size_t count = request.region.territories.size();
    answer.best.placement.assign(count, 0);
    answer.best.winProbability = answer.winProbability = 1.0;
    answer.conquered = {1.0};
    answer.inOrder = {1.0, 0.0};
    answer.takenProbability.assign(count, 0.0);
    answer.mayHold.assign(count, false);
    answer.nextWeighed = true;
    return answer;
}

// The position of `request` after moving `moved` troops in for its conquest waiting.
PlanRequest movedIn(const PlanRequest& request, int moved) {
    PlanRequest after = request;
    const PendingConquest conquest = *request.conquest;
    after.conquest.reset();
    after.region.territories[static_cast<std::size_t>(conquest.from)].troops -= moved;
    after.region.territories[static_cast<std::size_t>(conquest.to)].troops = moved;
    return after;
}

// A position with a conquest waiting: every move-in weighed in one search (the territory taken
// as a root read for every number of troops), then the plan after the best.
PlanWork conquestWork(const PlanRequest& request, PlanAnswer* answer, RunProgress* progress) {
    checkPlanRequest(request);
    const PendingConquest conquest = *request.conquest;
    const int troops = request.region.territories[static_cast<std::size_t>(conquest.from)].troops;
    const std::vector<int> moves = allowedMoves(request.moveIn, troops, conquest.dice);
    if (!anyTheirs(request.region)) {
        if (answer != nullptr) {
            *answer = takenAnswer(request);
            for (const int moved : moves) {
                answer->nextMoveInOptions.push_back({moved, 1.0, 0.0});
            }
        }
        return {};
    }
    PlanRequest stand = request;
    stand.conquest.reset();
    stand.region.territories[static_cast<std::size_t>(conquest.to)].troops = 1; // a stand-in
    const PlanBoard board(stand, 0);
    PlanSearch search(board, progress);
    PlanWork work = search.work();
    if (!work.tooManyPlans) {
        // The plan after the move-in solves a region no larger than this one.
        work.nextSteps = work.steps + static_cast<double>(work.plans * moves.size());
        work.steps += work.nextSteps;
    }
    checkPlanWork(stand, work);
    if (answer == nullptr) {
        return work;
    }
    search.solveParts(0.45);
    std::vector<NextMoveIn> options;
    std::vector<int> troopsNow = troopsOf(board, nullptr);
    for (const int moved : moves) {
        troopsNow[static_cast<std::size_t>(conquest.from)] = troops - moved;
        troopsNow[static_cast<std::size_t>(conquest.to)] = moved;
        const PartValue value = search.bestValue(troopsNow);
        options.push_back({moved, value.win, value.count});
    }
    const PlanGoal goal = request.goal;
    std::stable_sort(options.begin(), options.end(),
                     [goal](const NextMoveIn& a, const NextMoveIn& b) {
                         return betterFor(goal, {a.winProbability, a.expectedConquered},
                                          {b.winProbability, b.expectedConquered});
                     });
    *answer = solvePosition(movedIn(request, options.front().troops), progress, false);
    answer->nextMoveInOptions = std::move(options);
    answer->nextWeighed = true;
    answer->work = work;
    return work;
}

} // namespace

PlanWork estimatePlanWork(const PlanRequest& request) {
    if (request.conquest) {
        return conquestWork(request, nullptr, nullptr);
    }
    const PlanBoard board(request, request.reinforcements);
    const PlanSearch search(board, nullptr);
    return positionWork(board, search, true);
}

void checkPlanWork(const PlanRequest& request, const PlanWork& work) {
    CheckFacts facts;
    if (work.tooManyPlans) {
        facts.most = static_cast<double>(maxPlans);
        throw PlanFailure(PlanCheck::TooManyPlans, facts);
    }
    if (work.largestPartStates > maxPartStates) {
        facts.name =
            request.region.territories[static_cast<std::size_t>(work.largestPartTerritory)].name;
        facts.estimate = work.largestPartStates;
        facts.most = maxPartStates;
        throw PlanFailure(PlanCheck::PartTooBig, facts);
    }
    if (work.memory > maxPlanMemory) {
        facts.estimate = work.memory;
        facts.most = maxPlanMemory;
        throw PlanFailure(PlanCheck::TooMuchMemory, facts);
    }
    if (work.steps > maxPlanSteps) {
        facts.estimate = work.steps;
        facts.plans = static_cast<double>(work.plans);
        facts.most = maxPlanSteps;
        throw PlanFailure(PlanCheck::TooManySteps, facts);
    }
}

PlanAnswer solvePlan(const PlanRequest& request, RunProgress* progress) {
    if (request.conquest) {
        PlanAnswer answer;
        conquestWork(request, &answer, progress);
        return answer;
    }
    return solvePosition(request, progress, true);
}

ReinforcementsNeeded reinforcementsNeeded(const PlanRequest& request, double chance,
                                          RunProgress* progress) {
    if (request.conquest) {
        throw PlanFailure(PlanCheck::NoReinforcementsLeft);
    }
    PlanRequest asked = request;
    asked.goal = PlanGoal::All;
    ReinforcementsNeeded result;
    if (chance >= 1.0 && PlanBoard(asked, 0).anyCanHold()) {
        result.neverCertain = true; // a chance of 1 that rounding shows is still not certainty
        return result;
    }
    // Whether the region with `count` reinforcements is within the planner's limits.
    const auto within = [&asked, progress](int count) {
        const PlanBoard board(asked, count);
        const PlanSearch search(board, progress);
        try {
            checkPlanWork(asked, search.work());
        } catch (const PlanFailure&) {
            return false;
        }
        return true;
    };
    int most = 0;
    int searched = -1;
    bool last = false; // the most the limits allow, found between two numbers tried
    while (true) {
        const PlanBoard board(asked, most);
        PlanSearch search(board, progress);
        try {
            checkPlanWork(asked, search.work());
        } catch (const PlanFailure&) {
            if (searched < 0) {
                throw; // not even the region as it stands can be planned
            }
            // Past the limits: the most that is within them lies between the last two tried.
            int low = searched;
            int high = most;
            while (high - low > 1) {
                const int middle = low + (high - low) / 2;
                (within(middle) ? low : high) = middle;
            }
            if (low == searched) {
                break;
            }
            most = low;
            last = true;
            continue;
        }
        search.solveParts(0.5);
        for (const PlanEntry& plan : search.plans()) {
            const PlacementTable table = search.placementTable(plan, most);
            for (int r = searched + 1; r <= most; ++r) {
                if (search.placedValue(table, r, nullptr).win >= chance &&
                    (!result.reinforcements || r < *result.reinforcements)) {
                    result.reinforcements = r;
                }
            }
        }
        searched = most;
        if (result.reinforcements || most >= maxArmySize || last) {
            break;
        }
        most = std::min(maxArmySize, std::max(4, most * 2));
    }
    result.searchedUpTo = searched;
    if (result.reinforcements) {
        asked.reinforcements = *result.reinforcements;
        result.answer = solvePosition(asked, progress, false);
    }
    return result;
}

} // namespace quarn

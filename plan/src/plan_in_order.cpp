#include "plan_in_order.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <map>
#include <memory>
#include <utility>

namespace quarn::detail {
namespace {

using Values = std::vector<PartValue>; // by troops, 0..bound

// The fewest troops the rule moves in after a conquest that leaves `after` in the attacking
// territory, `dice` thrown in the roll that took it; the most is after - 1.
int leastMoved(MoveInRule rule, int after, int dice) {
    const int most = std::max(1, after - 1);
    switch (rule) {
    case MoveInRule::AllButOne:
        return most;
    case MoveInRule::One:
        return 1;
    case MoveInRule::Dice:
        return std::clamp(dice, 1, most);
    case MoveInRule::Best:
        break;
    }
    return 1;
}

int mostMoved(MoveInRule rule, int after) {
    return rule == MoveInRule::One ? 1 : std::max(1, after - 1);
}

// One battle of the order: `child` attacked from its parent, then what is left to attack from
// the parent (`next`, by troops left there) and the child's own part (`taken`, by troops moved
// in). The move-in chosen for each number of troops left after the conquering roll and each
// fewest the rule allows (1..3).
class Battle {
  public:
    Battle(const PlanBoard& board, int child, const Values& taken, const Values& next)
        : dice_(board.diceAgainst(child)), defenders_(board.troops(child)),
          bound_(board.troopsBound()), rule_(board.request().moveIn), goal_(board.request().goal),
          taken_(taken), next_(next) {
        for (std::size_t least = 0; least < moved_.size(); ++least) {
            moved_[least].assign(static_cast<std::size_t>(bound_) + 1, 0);
            conquests_[least].assign(static_cast<std::size_t>(bound_) + 1, PartValue{-1.0, -1.0});
        }
        nothingNext_ = std::all_of(next_.begin() + 1, next_.end(), [this](const PartValue& v) {
            return v.win == next_[1].win && v.count == next_[1].count;
        });
    }

    // The value of the battle and all after it, by the troops in the parent when it begins.
    Values solve() {
        std::array<Values, 4> rows; // rows[d % 4]: defenders d left
        for (auto& row : rows) {
            row.assign(static_cast<std::size_t>(bound_) + 1, PartValue{});
        }
        for (int d = 1; d <= defenders_; ++d) {
            Values& row = rows[static_cast<std::size_t>(d % 4)];
            for (int a = 0; a <= bound_; ++a) {
                PartValue value;
                if (a >= 2) {
                    const int dice = dice_.attackerDiceThrown(a);
                    forEachOutcome(
                        roll(a, d), [&](double chance, int attackerLoses, int defenderLoses) {
                            if (chance == 0.0) {
                                return;
                            }
                            const int after = a - attackerLoses;
                            const PartValue there =
                                d - defenderLoses <= 0
                                    ? conquest(after, leastMoved(rule_, after, dice))
                                    : rows[static_cast<std::size_t>((d - defenderLoses) % 4)]
                                          [static_cast<std::size_t>(after)];
                            value.win += chance * there.win;
                            value.count += chance * there.count;
                        });
                }
                row[static_cast<std::size_t>(a)] = value;
            }
        }
        return rows[static_cast<std::size_t>(defenders_ % 4)];
    }

    // Follows the battle from `entry` (the chance of each number of troops in the parent as it
    // begins): the chance of each number left in the parent after it (0 where it failed), the
    // chance of each number moved into the child, and each conquest reached.
    struct Followed {
        std::vector<double> left;
        std::vector<double> movedIn;
        std::map<std::pair<int, int>, double> conquests; // (troops after, fewest) -> chance
    };
    Followed follow(const std::vector<double>& entry) const {
        const auto width = static_cast<std::size_t>(bound_) + 1;
        Followed out{std::vector<double>(width, 0.0), std::vector<double>(width, 0.0), {}};
        std::array<std::vector<double>, 4> rows;
        for (auto& row : rows) {
            row.assign(width, 0.0);
        }
        rows[static_cast<std::size_t>(defenders_ % 4)] = entry;
        for (int d = defenders_; d >= 1; --d) {
            std::vector<double>& row = rows[static_cast<std::size_t>(d % 4)];
            for (int a = bound_; a >= 0; --a) {
                const double here = row[static_cast<std::size_t>(a)];
                if (here == 0.0) {
                    continue;
                }
                if (a < 2) {
                    out.left[static_cast<std::size_t>(a)] += here; // failed: no more from it
                    continue;
                }
                const int dice = dice_.attackerDiceThrown(a);
                forEachOutcome(roll(a, d), [&](double chance, int attackerLoses,
                                               int defenderLoses) {
                    if (chance == 0.0) {
                        return;
                    }
                    const int after = a - attackerLoses;
                    if (d - defenderLoses > 0) {
                        rows[static_cast<std::size_t>((d - defenderLoses) % 4)]
                            [static_cast<std::size_t>(after)] += here * chance;
                        return;
                    }
                    const int least = leastMoved(rule_, after, dice);
                    const int moved = this->moved(after, least);
                    out.movedIn[static_cast<std::size_t>(moved)] += here * chance;
                    out.left[static_cast<std::size_t>(std::max(0, after - moved))] += here * chance;
                    out.conquests[{after, least}] += here * chance;
                });
            }
            std::fill(row.begin(), row.end(), 0.0);
        }
        return out;
    }

    int moved(int after, int least) const {
        return moved_[slot(least)][static_cast<std::size_t>(after)];
    }

  private:
    // Where a fewest is kept: 1..3 under the dice rule, 1 under best, 0 under the rules that
    // allow one number only.
    std::size_t slot(int least) const noexcept {
        return rule_ == MoveInRule::Dice   ? static_cast<std::size_t>(least)
               : rule_ == MoveInRule::Best ? 1
                                           : 0;
    }

    const RollChances& roll(int attackers, int defenders) const {
        const int a = dice_.attackerDiceThrown(attackers);
        const int d = dice_.defenderDiceThrown(defenders);
        const RollChances*& slot = chances_[static_cast<std::size_t>(a * 4 + d)];
        if (slot == nullptr) {
            slot = &dice_.chances(a, d);
        }
        return *slot;
    }

    // The value of a conquest leaving `after` in the parent, at least `least` to move in: the
    // best move-in for the order, ties keeping more in the parent while something is left to
    // attack from it and moving in more when nothing is.
    PartValue conquest(int after, int least) {
        PartValue& memo = conquests_[slot(least)][static_cast<std::size_t>(after)];
        if (memo.win >= 0.0) {
            return memo;
        }
        PartValue best{-1.0, -1.0};
        int chosen = least;
        const int most = std::max(least, mostMoved(rule_, after));
        for (int m = least; m <= most; ++m) {
            const PartValue& there = taken_[static_cast<std::size_t>(m)];
            const PartValue& here = next_[static_cast<std::size_t>(std::max(0, after - m))];
            const PartValue value{there.win * here.win, 1.0 + there.count + here.count};
            const bool tieTakesIt =
                nothingNext_ && value.win == best.win && value.count == best.count;
            if (best.win < 0.0 || betterFor(goal_, value, best) || tieTakesIt) {
                best = value;
                chosen = m;
            }
        }
        moved_[slot(least)][static_cast<std::size_t>(after)] = chosen;
        memo = best;
        return best;
    }

    const BattleDice& dice_;
    int defenders_;
    int bound_;
    MoveInRule rule_;
    PlanGoal goal_;
    const Values& taken_;
    const Values& next_;
    std::array<std::vector<int>, 4> moved_; // [fewest][troops after]
    std::array<Values, 4> conquests_;       // [fewest][troops after], win < 0 until worked out
    bool nothingNext_ = false;
    mutable std::array<const RollChances*, 20> chances_{};
};

// Sums up the conquests of one step into advice a player follows to the letter.
MoveInAdvice adviceOf(const PlanStep& step, const std::vector<int>& still, MoveInRule rule,
                      const Battle& battle, const std::map<std::pair<int, int>, double>& reached) {
    MoveInAdvice advice;
    advice.territory = step.territory;
    advice.from = step.from;
    advice.othersLeft = !still.empty();
    advice.keptFor = still;
    struct Seen {
        int after;
        int least;
        int moved;
    };
    std::vector<Seen> seen;
    for (const auto& [key, chance] : reached) {
        if (chance > 0.0) {
            seen.push_back({key.first, key.second, battle.moved(key.first, key.second)});
            advice.chance += chance;
        }
    }
    if (seen.empty()) {
        return advice;
    }
    const auto choice = [rule](const Seen& s) { return mostMoved(rule, s.after) > s.least; };
    if (std::none_of(seen.begin(), seen.end(), choice)) {
        advice.pattern = MoveInPattern::NoChoice;
        advice.moveLow = seen.front().moved;
        advice.allSame = std::all_of(seen.begin(), seen.end(),
                                     [&](const Seen& s) { return s.moved == advice.moveLow; });
        return advice;
    }
    const auto kept = [](const Seen& s) { return s.after - s.moved; };
    advice.keepLow = advice.keepHigh = kept(seen.front());
    advice.moveLow = seen.front().moved;
    for (const Seen& s : seen) {
        advice.keepLow = std::min(advice.keepLow, kept(s));
        advice.keepHigh = std::max(advice.keepHigh, kept(s));
    }
    const bool allButOne =
        std::all_of(seen.begin(), seen.end(), [](const Seen& s) { return s.moved == s.after - 1; });
    const bool sameMove = std::all_of(seen.begin(), seen.end(),
                                      [&](const Seen& s) { return s.moved == advice.moveLow; });
    const bool keepsOne = std::all_of(seen.begin(), seen.end(), [&](const Seen& s) {
        return kept(s) == std::min(advice.keepHigh, s.after - s.least);
    });
    advice.keepCapped = std::any_of(seen.begin(), seen.end(), [&](const Seen& s) {
        return s.after - s.least < advice.keepHigh;
    });
    if (allButOne) {
        advice.pattern = MoveInPattern::AllButOne;
    } else if (sameMove) {
        advice.pattern = MoveInPattern::Move;
    } else if (keepsOne) {
        advice.pattern = MoveInPattern::Keep;
    } else {
        advice.pattern = MoveInPattern::Varies;
        std::map<int, int> keptByAfter; // the likelier fewest decides, for the dice rule
        std::map<int, double> chanceByAfter;
        for (const auto& [key, chance] : reached) {
            if (chance > chanceByAfter[key.first]) {
                chanceByAfter[key.first] = chance;
                keptByAfter[key.first] = key.first - battle.moved(key.first, key.second);
            }
        }
        for (const auto& [after, keep] : keptByAfter) {
            if (!advice.keeps.empty() && advice.keeps.back().kept == keep &&
                advice.keeps.back().toTroops + 1 == after) {
                advice.keeps.back().toTroops = after;
            } else {
                advice.keeps.push_back({keep, after, after});
            }
        }
    }
    return advice;
}

} // namespace

InOrderResult playInOrder(const PlanBoard& board, const std::vector<PlanStep>& steps,
                          const std::vector<int>& troops, RunProgress* progress) {
    const auto count = static_cast<std::size_t>(board.territoryCount());
    const auto width = static_cast<std::size_t>(board.troopsBound()) + 1;
    std::vector<std::vector<std::size_t>> children(count); // step indices, in order
    for (std::size_t k = 0; k < steps.size(); ++k) {
        children[static_cast<std::size_t>(steps[k].from)].push_back(k);
    }
    // Each territory's value by the troops entering it, children after parents in the steps, so
    // solved from the last step back.
    Values leaf(1, PartValue{}); // no troop entering takes nothing
    leaf.resize(width, PartValue{1.0, 0.0});
    std::vector<Values> partValue(count, leaf);
    // after[k]: the value of what is left to attack from step k's parent once k is taken.
    std::vector<Values> after(steps.size());
    std::vector<std::unique_ptr<Battle>> battles(steps.size());
    std::vector<int> order; // the territories that attack, parents after children
    for (std::size_t k = steps.size(); k-- > 0;) {
        const int from = steps[k].from;
        if (children[static_cast<std::size_t>(from)].front() == k) {
            order.push_back(from);
        }
    }
    const auto solveTerritory = [&](int territory) {
        const auto& mine = children[static_cast<std::size_t>(territory)];
        Values next(width, PartValue{1.0, 0.0});
        for (std::size_t j = mine.size(); j-- > 0;) {
            if (progress != nullptr && progress->cancelRequested()) {
                throw RunCancelled{};
            }
            const std::size_t k = mine[j];
            after[k] = next;
            battles[k] = std::make_unique<Battle>(
                board, steps[k].territory, partValue[static_cast<std::size_t>(steps[k].territory)],
                after[k]);
            next = battles[k]->solve();
        }
        partValue[static_cast<std::size_t>(territory)] = std::move(next);
    };
    for (const int territory : order) {
        solveTerritory(territory);
    }

    InOrderResult result;
    result.value = PartValue{1.0, 0.0};
    std::vector<std::vector<double>> entry(count);
    for (std::size_t t = 0; t < count; ++t) {
        if (board.yours(static_cast<int>(t)) && !children[t].empty()) {
            const PartValue& v = partValue[t][static_cast<std::size_t>(troops[t])];
            result.value = {result.value.win * v.win, result.value.count + v.count};
            entry[t].assign(width, 0.0);
            entry[t][static_cast<std::size_t>(troops[t])] = 1.0;
        }
    }
    result.moveIn.resize(steps.size());
    for (std::size_t k = 0; k < steps.size(); ++k) {
        const auto from = static_cast<std::size_t>(steps[k].from);
        const auto to = static_cast<std::size_t>(steps[k].territory);
        const Battle::Followed followed = battles[k]->follow(entry[from]);
        entry[from] = followed.left;
        entry[to] = followed.movedIn;
        std::vector<int> still;
        const auto& mine = children[from];
        for (auto j = std::find(mine.begin(), mine.end(), k) + 1; j != mine.end(); ++j) {
            still.push_back(steps[*j].territory);
        }
        result.moveIn[k] =
            adviceOf(steps[k], still, board.request().moveIn, *battles[k], followed.conquests);
    }
    return result;
}

} // namespace quarn::detail

/*
 * Finds by brute force the best value a plan can reach over a small region, as a check on the
 * library's planner. plans() lists each way to give every territory of theirs one neighbour to be
 * attacked from without a cycle. best() lists each split of the reinforcements over the targets,
 * and for each plan and split valueOf() runs play(), an exhaustive recursion over troops and taken
 * flags that is memoised per plan. better() ranks two values by the request's goal, and dice_
 * holds one BattleDice per territory, indexed like the region's territories.
 */
#include "plan_reference.h"

#include <algorithm>
#include <functional>

namespace quarn::test {

// A territory's own dice and rules override the region's; each territory gets its own BattleDice
// so play() can look up the defender's dice by index.
ReferencePlanner::ReferencePlanner(const PlanRequest& request) : request_(request) {
    for (const RegionTerritory& territory : request.region.territories) {
        dice_.push_back(std::make_unique<BattleDice>(
            territory.dice ? *territory.dice : request.region.dice,
            territory.rules ? *territory.rules : request.region.rules));
    }
}

// Goal All ranks by win chance and breaks ties on expected conquests; any other goal does the
// reverse. The comparison is strict, so an equal value never replaces the one already kept.
bool ReferencePlanner::better(const ReferenceValue& a, const ReferenceValue& b) const {
    if (request_.goal == PlanGoal::All) {
        return a.win != b.win ? a.win > b.win : a.count > b.count;
    }
    return a.count != b.count ? a.count > b.count : a.win > b.win;
}

std::vector<std::vector<int>> ReferencePlanner::plans() const {
    const auto& territories = request_.region.territories;
    const int n = static_cast<int>(territories.size());
    std::vector<std::vector<int>> candidates(territories.size());
    // Borders are undirected: either end that is theirs may be attacked from the other end,
    // whoever holds it.
    for (const auto& [a, b] : request_.region.borders) {
        if (!territories[static_cast<std::size_t>(a)].yours) {
            candidates[static_cast<std::size_t>(a)].push_back(b);
        }
        if (!territories[static_cast<std::size_t>(b)].yours) {
            candidates[static_cast<std::size_t>(b)].push_back(a);
        }
    }
    std::vector<std::vector<int>> found;
    std::vector<int> parents(territories.size(), -1);
    // Assigns a parent to each territory of theirs in index order, trying every distinct
    // neighbour; yours keep -1. A territory of theirs with no border has no options, so no plan
    // reaches t == n and the list comes back empty.
    std::function<void(int)> choose = [&](int t) {
        if (t == n) {
            // Keep it when every arrow leads back to one of yours.
            for (int start = 0; start < n; ++start) {
                int at = start;
                // Following at most n+1 arrows from any start must reach a parent of -1, which
                // only yours have; still having a parent after that means a cycle. Example, North
                // (yours), Gate and Crown in a chain: Gate from North with Crown from Gate is
                // kept, while Gate from Crown with Crown from Gate loops and is dropped.
                for (int steps = 0; steps <= n && parents[static_cast<std::size_t>(at)] >= 0;
                     ++steps) {
                    at = parents[static_cast<std::size_t>(at)];
                }
                if (parents[static_cast<std::size_t>(at)] >= 0) {
                    return;
                }
            }
            found.push_back(parents);
            return;
        }
        if (territories[static_cast<std::size_t>(t)].yours) {
            choose(t + 1);
            return;
        }
        // Sorting and unique list a neighbour once even if the border appears twice, so no plan is
        // found twice.
        auto options = candidates[static_cast<std::size_t>(t)];
        std::sort(options.begin(), options.end());
        options.erase(std::unique(options.begin(), options.end()), options.end());
        for (const int from : options) {
            parents[static_cast<std::size_t>(t)] = from;
            choose(t + 1);
        }
        parents[static_cast<std::size_t>(t)] = -1;
    };
    choose(0);
    return found;
}

ReferenceValue ReferencePlanner::play(const std::vector<int>& parents, std::vector<int>& troops,
                                      std::vector<bool>& taken,
                                      std::map<std::vector<int>, ReferenceValue>& memo) const {
    const auto& territories = request_.region.territories;
    // The key is the troops followed by 0/1 taken flags. parents is not part of it, so a memo
    // holds for one plan only, and valueOf() makes a fresh map for each call.
    std::vector<int> key = troops;
    for (const bool t : taken) {
        key.push_back(t ? 1 : 0);
    }
    if (const auto found = memo.find(key); found != memo.end()) {
        return found->second;
    }
    bool allTaken = true;
    ReferenceValue best{0.0, 0.0};
    bool any = false;
    for (std::size_t v = 0; v < territories.size(); ++v) {
        // Only territories still theirs can be attacked, and only from their plan parent once that
        // parent is held with at least two troops.
        if (territories[v].yours || taken[v]) {
            continue;
        }
        allTaken = false;
        const auto from = static_cast<std::size_t>(parents[v]);
        const bool held = territories[from].yours || taken[from];
        if (!held || troops[from] < 2) {
            continue;
        }
        const BattleDice& dice = *dice_[v];
        const int attackerDice = dice.attackerDiceThrown(troops[from]);
        const RollChances& roll = dice.chances(attackerDice, dice.defenderDiceThrown(troops[v]));
        ReferenceValue value;
        // Applies one roll result to troops in place, recurses, and adds the weighted value. It
        // then undoes the losses so the next outcome and the next attack see the same state.
        // Zero-chance outcomes are skipped.
        const auto outcome = [&](double chance, int attackerLoss, int defenderLoss) {
            if (chance == 0.0) {
                return;
            }
            troops[from] -= attackerLoss;
            troops[v] -= defenderLoss;
            if (troops[v] > 0) {
                const ReferenceValue next = play(parents, troops, taken, memo);
                value.win += chance * next.win;
                value.count += chance * next.count;
            } else {
                // On a conquest the attacker picks how many troops to move in, always leaving one
                // behind; the rule narrows the range. Example: with 6 troops left and 3 attacker
                // dice, most = 5, so Best tries 1..5, AllButOne 5, One 1 and Dice 3..5.
                const int most = troops[from] - 1;
                int least = 1;
                int top = most;
                switch (request_.moveIn) {
                case MoveInRule::Best:
                    break;
                case MoveInRule::AllButOne:
                    least = most;
                    break;
                case MoveInRule::One:
                    top = 1;
                    break;
                case MoveInRule::Dice:
                    least = std::min(attackerDice, most);
                    break;
                }
                ReferenceValue bestMove{-1.0, -1.0};
                const int before = troops[from];
                // The territory is marked taken only while the move choices are explored and
                // cleared afterwards, so later outcomes see it as still theirs.
                taken[v] = true;
                for (int moved = least; moved <= top; ++moved) {
                    troops[from] = before - moved;
                    troops[v] = moved;
                    const ReferenceValue next = play(parents, troops, taken, memo);
                    // The conquest itself adds one to the count of every continuation.
                    const ReferenceValue withThis{next.win, next.count + 1.0};
                    if (bestMove.win < 0.0 || better(withThis, bestMove)) {
                        bestMove = withThis;
                    }
                }
                taken[v] = false;
                troops[from] = before;
                troops[v] = 0;
                value.win += chance * bestMove.win;
                value.count += chance * bestMove.count;
            }
            troops[from] += attackerLoss;
            troops[v] += defenderLoss;
        };
        // The three modes split the roll's losses between the two sides: three troops lost in all,
        // two, or one.
        if (roll.threeTroops) {
            for (int lost = 0; lost <= 3; ++lost) {
                outcome(roll.attackerLosesOfThree[static_cast<std::size_t>(lost)], lost, 3 - lost);
            }
        } else if (roll.troopMode == TroopMode::TwoTroops) {
            outcome(roll.attackerTakesTwo, 0, 2);
            outcome(roll.splits, 1, 1);
            outcome(roll.defenderTakesTwo, 2, 0);
        } else {
            outcome(roll.attackerWins, 0, 1);
            outcome(roll.defenderWins, 1, 0);
        }
        // The value here is the best attack; stopping is never weighed. With no attack possible,
        // best stays {0, 0}.
        if (!any || better(value, best)) {
            best = value;
            any = true;
        }
    }
    // With nothing left to take the region is won: win 1 and no further conquests, since each
    // conquest was counted when it happened.
    if (allTaken) {
        best = {1.0, 0.0};
    }
    memo.emplace(std::move(key), best);
    return best;
}

ReferenceValue ReferencePlanner::valueOf(const std::vector<int>& parents,
                                         const std::vector<int>& added) const {
    std::vector<int> troops;
    for (std::size_t t = 0; t < request_.region.territories.size(); ++t) {
        troops.push_back(request_.region.territories[t].troops + added[t]);
    }
    std::vector<bool> taken(troops.size(), false);
    std::map<std::vector<int>, ReferenceValue> memo;
    return play(parents, troops, taken, memo);
}

ReferenceValue ReferencePlanner::best() const {
    const auto& territories = request_.region.territories;
    // An empty reinforce list makes every territory of yours a target.
    std::vector<int> targets = request_.reinforce;
    if (targets.empty()) {
        for (std::size_t t = 0; t < territories.size(); ++t) {
            if (territories[t].yours) {
                targets.push_back(static_cast<int>(t));
            }
        }
    }
    std::vector<std::vector<int>> placements;
    std::vector<int> added(territories.size(), 0);
    // Enumerates every split of reinforcements over the targets, with the last target taking what
    // is left. Example: 3 over two targets gives (0,3), (1,2), (2,1), (3,0).
    std::function<void(std::size_t, int)> place = [&](std::size_t k, int left) {
        if (k + 1 == targets.size()) {
            added[static_cast<std::size_t>(targets[k])] = left;
            placements.push_back(added);
            added[static_cast<std::size_t>(targets[k])] = 0;
            return;
        }
        for (int x = 0; x <= left; ++x) {
            added[static_cast<std::size_t>(targets[k])] = x;
            place(k + 1, left - x);
        }
        added[static_cast<std::size_t>(targets[k])] = 0;
    };
    place(0, request_.reinforcements);
    // Starts below any real value; if there are no plans it is returned as {-1, -1}.
    ReferenceValue best{-1.0, -1.0};
    for (const auto& parents : plans()) {
        for (const auto& placement : placements) {
            const ReferenceValue value = valueOf(parents, placement);
            if (best.win < 0.0 || better(value, best)) {
                best = value;
            }
        }
    }
    return best;
}

} // namespace quarn::test

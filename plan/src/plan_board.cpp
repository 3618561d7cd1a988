/*
 * Prepares a region for plan searches. PlanBoard validates the request with the given
 * reinforcement count, then keeps sorted neighbour lists without repeats, the dice that apply when
 * attacking each territory, the territories of theirs, your reinforceable territories and the most
 * troops any of yours may reach. canHold and anyCanHold tell whether a territory of theirs can
 * hold against every attack. plans lists each way to give every territory of theirs a neighbour to
 * be attacked from, with no loops.
 */
#include "plan_board.h"

#include "quarn/battle_failure.h"

#include <algorithm>
#include <functional>

namespace quarn::detail {

PlanBoard::PlanBoard(const PlanRequest& request, int reinforcements, int boundAtLeast)
    : request_(request), reinforcements_(reinforcements), troopsBound_(boundAtLeast) {
    // The request is checked with this reinforcement count rather than its own, so the indexes
    // used below are valid.
    PlanRequest checked = request;
    checked.reinforcements = reinforcements;
    checkPlanRequest(checked);

    const auto& all = territories();
    const int count = territoryCount();
    neighbours_.resize(all.size());
    for (const auto& [a, b] : request.region.borders) {
        auto& ofA = neighbours_[static_cast<std::size_t>(a)];
        auto& ofB = neighbours_[static_cast<std::size_t>(b)];
        // Lists are always filled in pairs, so finding b among a's neighbours means a is already
        // among b's; this drops repeated borders.
        if (std::find(ofA.begin(), ofA.end(), b) == ofA.end()) {
            ofA.push_back(b);
            ofB.push_back(a);
        }
    }
    for (auto& list : neighbours_) {
        std::sort(list.begin(), list.end());
    }

    // The first dice serve every territory without dice or rules of its own, and each territory of
    // theirs that has either gets its own. The pointers in diceAgainst_ stay valid as dice_ grows,
    // since each BattleDice has its own allocation.
    dice_.push_back(std::make_unique<BattleDice>(request.region.dice, request.region.rules));
    diceAgainst_.assign(all.size(), dice_.front().get());
    for (int t = 0; t < count; ++t) {
        const RegionTerritory& territory = all[static_cast<std::size_t>(t)];
        if (territory.yours) {
            continue;
        }
        theirs_.push_back(t);
        if (territory.dice || territory.rules) {
            dice_.push_back(
                std::make_unique<BattleDice>(territory.dice.value_or(request.region.dice),
                                             territory.rules.value_or(request.region.rules)));
            diceAgainst_[static_cast<std::size_t>(t)] = dice_.back().get();
        }
    }

    if (request.reinforce.empty()) {
        for (int t = 0; t < count; ++t) {
            if (yours(t)) {
                reinforceable_.push_back(t);
            }
        }
    } else {
        reinforceable_ = request.reinforce;
        std::sort(reinforceable_.begin(), reinforceable_.end());
        reinforceable_.erase(std::unique(reinforceable_.begin(), reinforceable_.end()),
                             reinforceable_.end());
    }
    // troopsBound_ ends as the largest of boundAtLeast and each of your territories' troops, plus
    // all reinforcements when that territory is reinforceable.
    for (int t = 0; t < count; ++t) {
        if (yours(t)) {
            const bool reinforced =
                std::binary_search(reinforceable_.begin(), reinforceable_.end(), t);
            troopsBound_ = std::max(troopsBound_, troops(t) + (reinforced ? reinforcements_ : 0));
        }
    }
}

bool PlanBoard::yours(int territory) const noexcept {
    return territories()[static_cast<std::size_t>(territory)].yours;
}

int PlanBoard::troops(int territory) const noexcept {
    return territories()[static_cast<std::size_t>(territory)].troops;
}

const std::vector<int>& PlanBoard::neighbours(int territory) const noexcept {
    return neighbours_[static_cast<std::size_t>(territory)];
}

const BattleDice& PlanBoard::diceAgainst(int territory) const noexcept {
    return *diceAgainst_[static_cast<std::size_t>(territory)];
}

// A territory holds only if, for every number of attacker dice in use, the attacker has some
// chance of losing troops; one roll where the attacker cannot lose means it can fall.
bool PlanBoard::canHold(int territory) const {
    const BattleDice& dice = diceAgainst(territory);
    const int defenderDice = dice.defenderDiceThrown(troops(territory));
    try {
        for (int a = 1; a <= dice.attackerDiceInUse(); ++a) {
            const RollChances& roll = dice.chances(a, defenderDice);
            if (attackerLosesAny(roll) <= 0.0) {
                return false;
            }
        }
    } catch (const BattleFailure&) {
        return false; // a roll that cannot be counted is the battle's failure to report
    }
    return true;
}

bool PlanBoard::anyCanHold() const {
    return std::any_of(theirs_.begin(), theirs_.end(), [this](int t) { return canHold(t); });
}

// Each territory of theirs gets a parent from among its neighbours, and parent chains may not
// loop, so once all are chosen every chain ends at one of yours. Neighbour lists are sorted, so
// plans come in a fixed order. The search stops once more than limit plans are found, leaving
// limit + 1 in the result and tooMany set.
std::vector<PlanParents> PlanBoard::plans(std::size_t limit, bool& tooMany) const {
    // Marks territories of theirs not yet given a parent; yours keep noParent.
    constexpr std::int8_t unassigned = -2;
    PlanParents parents;
    parents.fill(noParent);
    for (const int t : theirs_) {
        parents[static_cast<std::size_t>(t)] = unassigned;
    }
    std::vector<PlanParents> found;
    tooMany = false;

    // Whether attacking `territory` from `from` closes a loop of arrows.
    const auto closesLoop = [&](int territory, int from) {
        // Follows parents from `from` through territories of theirs: reaching `territory` means a
        // loop, while reaching one of yours or an unchosen one ends the chain.
        for (int at = from; !yours(at);) {
            if (at == territory) {
                return true;
            }
            const std::int8_t next = parents[static_cast<std::size_t>(at)];
            if (next == unassigned) {
                return false;
            }
            at = next;
        }
        return false;
    };

    const std::function<void(std::size_t)> choose = [&](std::size_t k) {
        if (tooMany) {
            return;
        }
        if (k == theirs_.size()) {
            found.push_back(parents);
            tooMany = found.size() > limit;
            return;
        }
        const int territory = theirs_[k];
        for (const int from : neighbours(territory)) {
            if (closesLoop(territory, from)) {
                continue;
            }
            parents[static_cast<std::size_t>(territory)] = static_cast<std::int8_t>(from);
            choose(k + 1);
        }
        // Resets after every neighbour has been tried, so the caller's next choices see this
        // territory as unchosen.
        parents[static_cast<std::size_t>(territory)] = unassigned;
    };
    choose(0);
    return found;
}

} // namespace quarn::detail

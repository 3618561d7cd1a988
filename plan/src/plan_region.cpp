#include "quarn/plan_region.h"

#include "quarn/army_limits.h"
#include "quarn/roll_chances.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace quarn {

PlanFailure::PlanFailure(PlanProblem problem, std::string message)
    : problem_(problem), message_(std::move(message)) {}

namespace {

std::string quoted(const RegionTerritory& territory) {
    return "\"" + territory.name + "\"";
}

[[noreturn]] void fail(PlanProblem problem, std::string message) {
    throw PlanFailure(problem, std::move(message));
}

} // namespace

void checkPlanRequest(const PlanRequest& request) {
    const auto& territories = request.region.territories;
    const int count = static_cast<int>(territories.size());
    const auto yoursCount = std::count_if(territories.begin(), territories.end(),
                                          [](const RegionTerritory& t) { return t.yours; });
    if (yoursCount == 0) {
        fail(PlanProblem::NoTerritory, "The region has no territory of yours to attack from.");
    }
    if (yoursCount == count) {
        fail(PlanProblem::NoTerritory, "The region has no territory of theirs to take.");
    }
    if (count > maxRegionTerritories) {
        fail(PlanProblem::TooManyTerritories, "The region has " + std::to_string(count) +
                                                  " territories; the planner takes at most " +
                                                  std::to_string(maxRegionTerritories) + ".");
    }
    for (const RegionTerritory& territory : territories) {
        if (territory.troops < 1 || territory.troops > maxArmySize) {
            fail(PlanProblem::BadTroops, "The troops of " + quoted(territory) +
                                             " must be from 1 to " + std::to_string(maxArmySize) +
                                             ", not " + std::to_string(territory.troops) + ".");
        }
    }
    std::vector<std::vector<int>> neighbours(territories.size());
    for (const auto& [a, b] : request.region.borders) {
        if (a < 0 || b < 0 || a >= count || b >= count) {
            fail(PlanProblem::BadBorder, "A border names a territory the region does not have.");
        }
        if (a == b) {
            fail(PlanProblem::BadBorder, "A border joins " +
                                             quoted(territories[static_cast<std::size_t>(a)]) +
                                             " to itself.");
        }
        neighbours[static_cast<std::size_t>(a)].push_back(b);
        neighbours[static_cast<std::size_t>(b)].push_back(a);
    }
    // Reachable: from yours, through territories of theirs only.
    std::vector<bool> reached(territories.size(), false);
    std::vector<int> frontier;
    for (int t = 0; t < count; ++t) {
        if (territories[static_cast<std::size_t>(t)].yours) {
            reached[static_cast<std::size_t>(t)] = true;
            frontier.push_back(t);
        }
    }
    while (!frontier.empty()) {
        const int at = frontier.back();
        frontier.pop_back();
        for (const int next : neighbours[static_cast<std::size_t>(at)]) {
            if (!reached[static_cast<std::size_t>(next)] &&
                !territories[static_cast<std::size_t>(next)].yours) {
                reached[static_cast<std::size_t>(next)] = true;
                frontier.push_back(next);
            }
        }
    }
    for (int t = 0; t < count; ++t) {
        if (!reached[static_cast<std::size_t>(t)]) {
            fail(PlanProblem::Unreachable, "No plan can reach " +
                                               quoted(territories[static_cast<std::size_t>(t)]) +
                                               ": no border leads to it from your territories.");
        }
    }
    if (request.reinforcements < 0 || request.reinforcements > maxArmySize) {
        fail(PlanProblem::BadReinforcements, "The reinforcements must be from 0 to " +
                                                 std::to_string(maxArmySize) + ", not " +
                                                 std::to_string(request.reinforcements) + ".");
    }
    for (const int t : request.reinforce) {
        if (t < 0 || t >= count || !territories[static_cast<std::size_t>(t)].yours) {
            fail(PlanProblem::BadReinforcements,
                 t >= 0 && t < count
                     ? "Reinforcements go on your territories only, not on " +
                           quoted(territories[static_cast<std::size_t>(t)]) + "."
                     : std::string("Reinforcements go on a territory the region does not have."));
        }
    }
    if (attackerDiceInUse(request.region.dice) == 0) {
        fail(PlanProblem::NoDice, "The attacker has no die in use, so no roll can be decided.");
    }
    for (const RegionTerritory& territory : territories) {
        const WindowContent& dice = territory.dice ? *territory.dice : request.region.dice;
        if (!territory.yours && defenderDiceInUse(dice) == 0) {
            fail(PlanProblem::NoDice, "The defenders of " + quoted(territory) +
                                          " have no die in use, so no roll can be decided.");
        }
    }
}

} // namespace quarn

#include "quarn/plan_region.h"

#include "quarn/army_limits.h"
#include "quarn/roll_chances.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quarn {

PlanFailure::PlanFailure(PlanProblem problem, Message sentence)
    : problem_(problem), sentence_(std::move(sentence)), english_(sentence_.english()) {}

namespace {

[[noreturn]] void fail(PlanProblem problem, Message sentence) {
    throw PlanFailure(problem, std::move(sentence));
}

// `sentence` with the territory's name as {name}.
Message naming(Message sentence, const RegionTerritory& territory) {
    return std::move(sentence.text("name", territory.name));
}

// The conquest waiting of `request`, whose territories and troops are checked already.
void checkConquest(const PlanRequest& request, const std::vector<std::vector<int>>& neighbours) {
    const PendingConquest& conquest = *request.conquest;
    const auto& territories = request.region.territories;
    const RegionTerritory& from = territories[static_cast<std::size_t>(conquest.from)];
    const RegionTerritory& to = territories[static_cast<std::size_t>(conquest.to)];
    if (!to.yours) {
        fail(PlanProblem::BadConquest,
             naming(Message("The conquest waiting takes \"{name}\", which must be listed among "
                            "your territories, with 0 troops."),
                    to));
    }
    if (!from.yours) {
        fail(PlanProblem::BadConquest,
             naming(Message("The conquest waiting is made from \"{name}\", which is not a "
                            "territory of yours."),
                    from));
    }
    const auto& around = neighbours[static_cast<std::size_t>(conquest.from)];
    if (std::find(around.begin(), around.end(), conquest.to) == around.end()) {
        fail(PlanProblem::BadConquest,
             Message("The conquest waiting takes \"{to}\" from \"{from}\", which does not "
                     "border it.")
                 .text("to", to.name)
                 .text("from", from.name));
    }
    if (from.troops < 2) {
        fail(PlanProblem::BadConquest,
             naming(Message("The conquest waiting is made from \"{name}\", which holds "
                            "{troops} troops; a move-in needs 2 or more, one to move in and one "
                            "to stay."),
                    from)
                 .count("troops", from.troops));
    }
    if (conquest.dice < 1 || conquest.dice > 3) {
        fail(PlanProblem::BadConquest,
             Message("The dice of the conquest waiting must be from 1 to 3, not {dice}.")
                 .count("dice", conquest.dice));
    }
    if (request.reinforcements != 0) {
        fail(PlanProblem::BadConquest,
             Message("A conquest waits for its move-in, so the reinforcements are placed "
                     "already and must be 0, not {count}.")
                 .count("count", request.reinforcements));
    }
}

} // namespace

void checkPlanRequest(const PlanRequest& request) {
    const auto& territories = request.region.territories;
    const int count = static_cast<int>(territories.size());
    const auto yoursCount = std::count_if(territories.begin(), territories.end(),
                                          [](const RegionTerritory& t) { return t.yours; });
    if (yoursCount == 0) {
        fail(PlanProblem::NoTerritory,
             Message("The region has no territory of yours to attack from."));
    }
    const std::optional<PendingConquest>& conquest = request.conquest;
    if (yoursCount == count && !conquest) {
        fail(PlanProblem::NoTerritory, Message("The region has no territory of theirs to take."));
    }
    if (count > maxRegionTerritories) {
        fail(PlanProblem::TooManyTerritories,
             Message("The region has {count} territories; the planner takes at most {most}.")
                 .count("count", count)
                 .count("most", maxRegionTerritories));
    }
    if (conquest && (conquest->from < 0 || conquest->to < 0 || conquest->from >= count ||
                     conquest->to >= count)) {
        fail(PlanProblem::BadConquest,
             Message("The conquest waiting names a territory the region does not have."));
    }
    for (int t = 0; t < count; ++t) {
        const RegionTerritory& territory = territories[static_cast<std::size_t>(t)];
        if (conquest && conquest->to == t) {
            if (territory.troops != 0) {
                fail(PlanProblem::BadConquest,
                     naming(Message("\"{name}\" has just been taken, so it holds 0 troops until "
                                    "the move-in, not {troops}."),
                            territory)
                         .count("troops", territory.troops));
            }
            continue;
        }
        if (territory.troops < 1 || territory.troops > maxArmySize) {
            fail(PlanProblem::BadTroops,
                 naming(Message("The troops of \"{name}\" must be from {low} to {high}, not "
                                "{troops}."),
                        territory)
                     .count("low", 1)
                     .count("high", maxArmySize)
                     .count("troops", territory.troops));
        }
    }
    std::vector<std::vector<int>> neighbours(territories.size());
    for (const auto& [a, b] : request.region.borders) {
        if (a < 0 || b < 0 || a >= count || b >= count) {
            fail(PlanProblem::BadBorder,
                 Message("A border names a territory the region does not have."));
        }
        if (a == b) {
            fail(PlanProblem::BadBorder, naming(Message("A border joins \"{name}\" to itself."),
                                                territories[static_cast<std::size_t>(a)]));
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
            fail(PlanProblem::Unreachable,
                 naming(Message("No plan can reach \"{name}\": no border leads to it from your "
                                "territories."),
                        territories[static_cast<std::size_t>(t)]));
        }
    }
    if (request.reinforcements < 0 || request.reinforcements > maxArmySize) {
        fail(PlanProblem::BadReinforcements,
             Message("The reinforcements must be from {low} to {high}, not {count}.")
                 .count("low", 0)
                 .count("high", maxArmySize)
                 .count("count", request.reinforcements));
    }
    for (const int t : request.reinforce) {
        if (t < 0 || t >= count || !territories[static_cast<std::size_t>(t)].yours) {
            fail(PlanProblem::BadReinforcements,
                 t >= 0 && t < count
                     ? naming(Message("Reinforcements go on your territories only, not on "
                                      "\"{name}\"."),
                              territories[static_cast<std::size_t>(t)])
                     : Message("Reinforcements go on a territory the region does not have."));
        }
    }
    if (conquest) {
        checkConquest(request, neighbours);
    }
    const bool balanced =
        request.region.rules.balance ||
        std::any_of(territories.begin(), territories.end(), [](const RegionTerritory& territory) {
            return territory.rules && territory.rules->balance;
        });
    if (balanced) {
        fail(PlanProblem::Balanced,
             Message("The planner does not take balanced battles: balancing reshapes the ends of "
                     "one battle fought to its end, and a plan's play switches between "
                     "territories from one roll to the next."));
    }
    if (attackerDiceInUse(request.region.dice) == 0) {
        fail(PlanProblem::NoDice,
             Message("The attacker has no die in use, so no roll can be decided."));
    }
    for (const RegionTerritory& territory : territories) {
        const WindowContent& dice = territory.dice ? *territory.dice : request.region.dice;
        if (!territory.yours && defenderDiceInUse(dice) == 0) {
            fail(PlanProblem::NoDice,
                 naming(Message("The defenders of \"{name}\" have no die in use, so no roll can "
                                "be decided."),
                        territory));
        }
    }
}

} // namespace quarn

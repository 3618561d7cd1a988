/*
 * Checks a plan request before any planning. checkPlanRequest runs its checks in a fixed order and
 * throws a PlanFailure at the first one that fails, carrying the check and facts such as the
 * territory named and the range allowed. Each check has a name for logs, kept in step with
 * PlanCheck by a static assertion, and planProblemOf folds the checks into coarser problems.
 */
#include "quarn/plan_region.h"

#include "quarn/army_limits.h"
#include "quarn/roll_chances.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quarn {

namespace {

// Each check's name in the code, for logs.
constexpr const char* checkNames[] = {
    "NoTerritoryOfYours",
    "NoTerritoryOfTheirs",
    "TooManyTerritories",
    "ConquestNamesNoTerritory",
    "TakenHoldsTroops",
    "BadTroops",
    "BorderNamesNoTerritory",
    "BorderToItself",
    "Unreachable",
    "BadReinforcements",
    "ReinforceTheirs",
    "ReinforceNoTerritory",
    "ConquestTakesTheirs",
    "ConquestFromTheirs",
    "ConquestNotBordering",
    "ConquestFewTroops",
    "ConquestBadDice",
    "ConquestReinforcements",
    "NoReinforcementsLeft",
    "Balanced",
    "NoAttackerDice",
    "NoDefenderDice",
    "TooManyPlans",
    "PartTooBig",
    "TooMuchMemory",
    "TooManySteps",
};
// This compares only the count with the enum; the order of the names must match PlanCheck's values
// by hand, since the array is indexed by them.
static_assert(std::size(checkNames) == static_cast<std::size_t>(PlanCheck::TooManySteps) + 1,
              "a name for every check");

} // namespace

// Maps each check to one problem; the return after the switch is reached only by a value outside
// the enum, which maps to TooBig.
PlanProblem planProblemOf(PlanCheck check) noexcept {
    switch (check) {
    case PlanCheck::NoTerritoryOfYours:
    case PlanCheck::NoTerritoryOfTheirs:
        return PlanProblem::NoTerritory;
    case PlanCheck::TooManyTerritories:
        return PlanProblem::TooManyTerritories;
    case PlanCheck::BadTroops:
        return PlanProblem::BadTroops;
    case PlanCheck::BorderNamesNoTerritory:
    case PlanCheck::BorderToItself:
        return PlanProblem::BadBorder;
    case PlanCheck::Unreachable:
        return PlanProblem::Unreachable;
    case PlanCheck::BadReinforcements:
    case PlanCheck::ReinforceTheirs:
    case PlanCheck::ReinforceNoTerritory:
        return PlanProblem::BadReinforcements;
    case PlanCheck::ConquestNamesNoTerritory:
    case PlanCheck::TakenHoldsTroops:
    case PlanCheck::ConquestTakesTheirs:
    case PlanCheck::ConquestFromTheirs:
    case PlanCheck::ConquestNotBordering:
    case PlanCheck::ConquestFewTroops:
    case PlanCheck::ConquestBadDice:
    case PlanCheck::ConquestReinforcements:
    case PlanCheck::NoReinforcementsLeft:
        return PlanProblem::BadConquest;
    case PlanCheck::Balanced:
        return PlanProblem::Balanced;
    case PlanCheck::NoAttackerDice:
    case PlanCheck::NoDefenderDice:
        return PlanProblem::NoDice;
    case PlanCheck::TooManyPlans:
    case PlanCheck::PartTooBig:
    case PlanCheck::TooMuchMemory:
    case PlanCheck::TooManySteps:
        return PlanProblem::TooBig;
    }
    return PlanProblem::TooBig;
}

// The log indexes checkNames by the check's value, so `check` must be one of the listed PlanCheck
// values.
PlanFailure::PlanFailure(PlanCheck check, CheckFacts facts)
    : check_(check), facts_(std::move(facts)),
      log_(std::string("the plan request fails its check ") +
           checkNames[static_cast<std::size_t>(check)]) {}

namespace {

[[noreturn]] void fail(PlanCheck check, CheckFacts facts = {}) {
    throw PlanFailure(check, std::move(facts));
}

CheckFacts naming(const RegionTerritory& territory) {
    return CheckFacts::of(territory.name);
}

// The facts of a conquest of `to` from `from`.
CheckFacts bordering(const RegionTerritory& to, const RegionTerritory& from) {
    // The facts name the taken territory, with the attacking one in `from`.
    CheckFacts facts = naming(to);
    facts.from = from.name;
    return facts;
}

// The conquest waiting of `request`, whose territories and troops are checked already.
void checkConquest(const PlanRequest& request, const std::vector<std::vector<int>>& neighbours) {
    // Indexes territories and neighbours without checks, relying on checkPlanRequest having
    // already confirmed that both conquest indices are in range.
    const PendingConquest& conquest = *request.conquest;
    const auto& territories = request.region.territories;
    const RegionTerritory& from = territories[static_cast<std::size_t>(conquest.from)];
    const RegionTerritory& to = territories[static_cast<std::size_t>(conquest.to)];
    if (!to.yours) {
        fail(PlanCheck::ConquestTakesTheirs, naming(to));
    }
    if (!from.yours) {
        fail(PlanCheck::ConquestFromTheirs, naming(from));
    }
    const auto& around = neighbours[static_cast<std::size_t>(conquest.from)];
    // Only from's neighbour list is searched; borders are entered both ways, so a border listed as
    // to–from is found too.
    if (std::find(around.begin(), around.end(), conquest.to) == around.end()) {
        fail(PlanCheck::ConquestNotBordering, bordering(to, from));
    }
    // The facts give the attacker's troops and the least allowed, 2.
    if (from.troops < 2) {
        fail(PlanCheck::ConquestFewTroops, CheckFacts::of(from.name, from.troops, 2));
    }
    if (conquest.dice < 1 || conquest.dice > 3) {
        fail(PlanCheck::ConquestBadDice, CheckFacts::of("", conquest.dice, 1, 3));
    }
    // Any reinforcements with a conquest waiting fail the check.
    if (request.reinforcements != 0) {
        fail(PlanCheck::ConquestReinforcements, CheckFacts::of("", request.reinforcements));
    }
}

} // namespace

void checkPlanRequest(const PlanRequest& request) {
    const auto& territories = request.region.territories;
    const int count = static_cast<int>(territories.size());
    const auto yoursCount = std::count_if(territories.begin(), territories.end(),
                                          [](const RegionTerritory& t) { return t.yours; });
    // A region with nothing of yours fails first. A region wholly yours fails only when no
    // conquest is waiting, because the move-in is still to be played.
    if (yoursCount == 0) {
        fail(PlanCheck::NoTerritoryOfYours);
    }
    const std::optional<PendingConquest>& conquest = request.conquest;
    if (yoursCount == count && !conquest) {
        fail(PlanCheck::NoTerritoryOfTheirs);
    }
    if (count > maxRegionTerritories) {
        fail(PlanCheck::TooManyTerritories, CheckFacts::of("", count, 0, maxRegionTerritories));
    }
    // The conquest's indices are checked here, before the troop loop compares them with each
    // territory.
    if (conquest && (conquest->from < 0 || conquest->to < 0 || conquest->from >= count ||
                     conquest->to >= count)) {
        fail(PlanCheck::ConquestNamesNoTerritory);
    }
    for (int t = 0; t < count; ++t) {
        const RegionTerritory& territory = territories[static_cast<std::size_t>(t)];
        // The territory just taken must hold exactly 0 troops and skips the 1 to maxArmySize range
        // that every other territory must meet.
        if (conquest && conquest->to == t) {
            if (territory.troops != 0) {
                fail(PlanCheck::TakenHoldsTroops, CheckFacts::of(territory.name, territory.troops));
            }
            continue;
        }
        if (territory.troops < 1 || territory.troops > maxArmySize) {
            fail(PlanCheck::BadTroops,
                 CheckFacts::of(territory.name, territory.troops, 1, maxArmySize));
        }
    }
    // Each border adds both territories to each other's neighbour lists; a border listed twice
    // adds a neighbour twice, which the search and checkConquest both tolerate.
    std::vector<std::vector<int>> neighbours(territories.size());
    for (const auto& [a, b] : request.region.borders) {
        if (a < 0 || b < 0 || a >= count || b >= count) {
            fail(PlanCheck::BorderNamesNoTerritory);
        }
        if (a == b) {
            fail(PlanCheck::BorderToItself, naming(territories[static_cast<std::size_t>(a)]));
        }
        neighbours[static_cast<std::size_t>(a)].push_back(b);
        neighbours[static_cast<std::size_t>(b)].push_back(a);
    }
    // Reachable: from yours, through territories of theirs only.
    std::vector<bool> reached(territories.size(), false);
    // A depth-first walk that starts from every territory of yours and steps only into territories
    // of theirs. Territories of yours start reached, so only one of theirs can fail, such as one
    // that no territory of yours reaches through a chain of theirs.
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
            fail(PlanCheck::Unreachable, naming(territories[static_cast<std::size_t>(t)]));
        }
    }
    // Reinforcements may be anywhere from 0 to maxArmySize.
    if (request.reinforcements < 0 || request.reinforcements > maxArmySize) {
        fail(PlanCheck::BadReinforcements,
             CheckFacts::of("", request.reinforcements, 0, maxArmySize));
    }
    // Each listed territory must exist and be yours; an empty list passes.
    for (const int t : request.reinforce) {
        if (t < 0 || t >= count) {
            fail(PlanCheck::ReinforceNoTerritory);
        }
        if (!territories[static_cast<std::size_t>(t)].yours) {
            fail(PlanCheck::ReinforceTheirs, naming(territories[static_cast<std::size_t>(t)]));
        }
    }
    if (conquest) {
        checkConquest(request, neighbours);
    }
    // A balance rule on the region or on any single territory fails the whole request.
    const bool balanced =
        request.region.rules.balance ||
        std::any_of(territories.begin(), territories.end(), [](const RegionTerritory& territory) {
            return territory.rules && territory.rules->balance;
        });
    if (balanced) {
        fail(PlanCheck::Balanced);
    }
    // Attacker dice are checked only in the region's dice, but each territory of theirs is checked
    // for defender dice in its own dice when set, else in the region's.
    if (attackerDiceInUse(request.region.dice) == 0) {
        fail(PlanCheck::NoAttackerDice);
    }
    for (const RegionTerritory& territory : territories) {
        const WindowContent& dice = territory.dice ? *territory.dice : request.region.dice;
        if (!territory.yours && defenderDiceInUse(dice) == 0) {
            fail(PlanCheck::NoDefenderDice, naming(territory));
        }
    }
}

} // namespace quarn

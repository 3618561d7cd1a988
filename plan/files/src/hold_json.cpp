/*
 * Turns a hold answer into one line of JSON for programs. answerObject builds the shared object
 * with ordered_json, so keys come out in the order they are set. byName turns vectors indexed like
 * region.territories into objects keyed by territory name. holdReinforcementsNeededJson writes its
 * own three keys first and appends answerObject's keys after them. severalAttackersJson writes a
 * separate shape that reads the region as a row of attackers and one defender.
 */
#include "quarn/hold_json.h"

#include "quarn/hold_words.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace quarn {
namespace {

using Json = nlohmann::ordered_json;

// Whether a territory of theirs borders one of yours.
bool bordersYours(const Region& region, std::size_t territory) {
    // Every border is scanned on each call, so byName costs the number of territories times the
    // number of borders.
    return std::any_of(region.borders.begin(), region.borders.end(), [&](const auto& border) {
        const auto a = static_cast<std::size_t>(border.first);
        const auto b = static_cast<std::size_t>(border.second);
        return (a == territory && region.territories[b].yours) ||
               (b == territory && region.territories[a].yours);
    });
}

// A figure of each territory of yours (`yours`) or of each of theirs that borders one of yours.
template <class Value>
Json byName(const Region& region, const std::vector<Value>& values, bool yours) {
    // values[t] is read for each listed territory, so values needs an entry at every territory
    // index. Two territories with one name leave only the later figure under that name. Their
    // territories that border none of yours are left out.
    Json object = Json::object();
    for (std::size_t t = 0; t < region.territories.size(); ++t) {
        const RegionTerritory& territory = region.territories[t];
        if (territory.yours == yours && (yours || bordersYours(region, t))) {
            object[territory.name] = values[t];
        }
    }
    return object;
}

Json answerObject(const HoldRequest& request, const HoldAnswer& answer) {
    const Region& region = request.region;
    Json json;
    json["reinforcements"] = request.reinforcements;
    json["theirReinforcements"] = request.theirReinforcements;
    json["holdProbability"] = answer.holdProbability;
    json["breakProbability"] = answer.breakProbability;
    json["safe"] = answer.safe;
    json["placement"] = byName(region, answer.best.placement, true);
    json["theirPlacement"] = byName(region, answer.best.theirPlacement, false);
    // The object holds territory names rather than indices, and is null when the answer has no
    // first attack.
    json["firstAttack"] =
        answer.firstAttack
            ? Json{{"from",
                    region.territories[static_cast<std::size_t>(answer.firstAttack->from)].name},
                   {"attack",
                    region.territories[static_cast<std::size_t>(answer.firstAttack->attack)].name}}
            : Json(nullptr);
    json["fallProbability"] = byName(region, answer.fallProbability, true);
    json["breakFromProbability"] = byName(region, answer.breakFromProbability, false);
    Json alternatives = Json::array();
    for (const HoldChoice& other : answer.alternatives) {
        alternatives.push_back({{"placement", byName(region, other.placement, true)},
                                {"theirPlacement", byName(region, other.theirPlacement, false)},
                                {"holdProbability", other.holdProbability}});
    }
    json["alternatives"] = std::move(alternatives);
    // The answer's sentence in English, in the command line's chance style.
    json["words"] = holdAnswerMessage(request, answer, ChanceStyle::CommandLine).english();
    json["work"] = {{"states", answer.work.states},
                    {"steps", answer.work.steps},
                    {"memoryBytes", answer.work.memoryBytes},
                    {"yourPlacements", answer.work.yourPlacements},
                    {"theirPlacements", answer.work.theirPlacements}};
    return json;
}

std::string dumped(const Json& json) {
    // Indent -1 writes one compact line. The replace handler writes U+FFFD for invalid UTF-8 in a
    // name instead of throwing.
    return json.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
}

} // namespace

std::string holdAnswerJson(const HoldRequest& request, const HoldAnswer& answer) {
    return dumped(answerObject(request, answer));
}

std::string holdReinforcementsNeededJson(const HoldRequest& request, double chance,
                                         const HoldReinforcementsNeeded& needed) {
    Json json;
    json["chance"] = chance;
    json["reinforcementsNeeded"] =
        needed.reinforcements ? Json(*needed.reinforcements) : Json(nullptr);
    json["searchedUpTo"] = needed.searchedUpTo;
    // This relies on reinforcements being set whenever answer is. The request is copied with that
    // count, so the appended "reinforcements" key shows the count found rather than the one asked.
    if (needed.answer) {
        HoldRequest asked = request;
        asked.reinforcements = *needed.reinforcements;
        const Json answer = answerObject(asked, *needed.answer);
        // None of answerObject's keys is chance, reinforcementsNeeded or searchedUpTo, so copying
        // adds keys after those three without replacing them.
        for (auto entry = answer.begin(); entry != answer.end(); ++entry) {
            json[entry.key()] = entry.value();
        }
    }
    return dumped(json);
}

std::string severalAttackersJson(const HoldRequest& request, const HoldAnswer& answer) {
    const auto& territories = request.region.territories;
    Json json;
    Json attackers = Json::array();
    Json from = Json::array();
    // Every territory but the last is an attacker, and the last is the defender. The bound t + 1 <
    // size keeps the last out of both arrays, so conquestFrom[t] pairs with attackers[t].
    for (std::size_t t = 0; t + 1 < territories.size(); ++t) {
        attackers.push_back(territories[t].troops);
        from.push_back(answer.breakFromProbability[t]);
    }
    json["attackers"] = std::move(attackers);
    json["defenders"] = territories.back().troops;
    json["stopAt"] = request.stopAt;
    json["winProbability"] = answer.breakProbability;
    json["holdProbability"] = answer.holdProbability;
    // Here the first attacker is written as its index among the attackers, not as a name the way
    // answerObject writes it.
    json["firstAttacker"] = answer.firstAttack ? Json(answer.firstAttack->from) : Json(nullptr);
    json["conquestFrom"] = std::move(from);
    return dumped(json);
}

} // namespace quarn

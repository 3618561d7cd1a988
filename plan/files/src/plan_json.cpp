/*
 * Turns a planner's request and answer into JSON text. answerObject builds the main object, and
 * its key order is the order it inserts keys, because ordered_json keeps that order. stepsJson and
 * placementJson turn territory indices into names. addNextMove adds next-move fields, and
 * answerObject calls it only when the answer weighed them. reinforcementsNeededJson writes its own
 * four keys first and then copies every key of an answerObject after them; dumped turns both into
 * text.
 */
#include "quarn/plan_json.h"

#include "quarn/plan_file.h"
#include "quarn/plan_words.h"

#include <nlohmann/json.hpp>

namespace quarn {
namespace {

using Json = nlohmann::ordered_json;

// Each step's `territory` and `from` are indices into region.territories and must lie within it.
// The list keeps the steps' order.
Json stepsJson(const Region& region, const std::vector<PlanStep>& steps) {
    Json list = Json::array();
    for (const PlanStep& step : steps) {
        list.push_back(
            {{"territory", region.territories[static_cast<std::size_t>(step.territory)].name},
             {"from", region.territories[static_cast<std::size_t>(step.from)].name}});
    }
    return list;
}

// Only your territories become keys, and `placement` is read by territory index. Two territories
// with the same name would share one key, and the later value would be kept.
Json placementJson(const Region& region, const std::vector<int>& placement) {
    Json object = Json::object();
    for (std::size_t t = 0; t < region.territories.size(); ++t) {
        if (region.territories[t].yours) {
            object[region.territories[t].name] = placement[t];
        }
    }
    return object;
}

std::string_view patternName(MoveInPattern pattern) {
    switch (pattern) {
    case MoveInPattern::AllButOne:
        return "all-but-one";
    case MoveInPattern::Keep:
        return "keep";
    case MoveInPattern::Move:
        return "move";
    case MoveInPattern::Varies:
        return "varies";
    case MoveInPattern::NoChoice:
        return "no-choice";
    }
    // Reached only for a value outside the enum's cases.
    return "varies";
}

// The next move: every roll that can be made now, or every move-in of a conquest waiting, each
// with the goal's figure.
void addNextMove(Json& json, const PlanRequest& request, const PlanAnswer& answer) {
    const Region& region = request.region;
    const bool all = request.goal == PlanGoal::All;
    // One key carries the goal's figure: the chance of winning under PlanGoal::All, and the
    // expected count of conquests otherwise.
    const char* figureKey = all ? "winProbability" : "expectedConquered";
    const auto figure = [all](double win, double count) { return all ? win : count; };
    // With a conquest waiting, only move-in options are written and the function returns early. So
    // the output holds either nextMoveIn/nextMoveInOptions or next/nextOptions, never both.
    if (request.conquest) {
        Json options = Json::array();
        for (const NextMoveIn& option : answer.nextMoveInOptions) {
            options.push_back(
                {{"troops", option.troops},
                 {figureKey, figure(option.winProbability, option.expectedConquered)}});
        }
        // The first option stands as the move to make, or null when there are none. It is copied
        // before `options` is moved away below.
        json["nextMoveIn"] = options.empty() ? Json(nullptr) : options.front();
        json["nextMoveInOptions"] = std::move(options);
        return;
    }
    Json options = Json::array();
    for (const NextRoll& roll : answer.nextOptions) {
        options.push_back(
            {{"from", region.territories[static_cast<std::size_t>(roll.from)].name},
             {"attack", region.territories[static_cast<std::size_t>(roll.attack)].name},
             {figureKey, figure(roll.winProbability, roll.expectedConquered)}});
    }
    // As with move-ins, the front roll is the one shown as next, or null on an empty list.
    json["next"] = options.empty() ? Json(nullptr) : options.front();
    json["nextOptions"] = std::move(options);
}

Json answerObject(const PlanRequest& request, const PlanAnswer& answer) {
    const Region& region = request.region;
    // A null Json becomes an object at its first keyed assignment.
    Json json;
    json["goal"] = planGoalName(request.goal);
    json["moveInRule"] = moveInRuleName(request.moveIn);
    json["reinforcements"] = request.reinforcements;
    json["winProbability"] = answer.winProbability;
    json["expectedConquered"] = answer.expectedConquered;
    json["inOrder"] = {{"winProbability", answer.inOrder.winProbability},
                       {"expectedConquered", answer.inOrder.expectedConquered}};
    json["mayFail"] = answer.mayFail;
    json["conquered"] = answer.conquered;
    Json taken = Json::object();
    // Only territories of theirs get a taken chance, read from takenProbability by territory
    // index.
    for (std::size_t t = 0; t < region.territories.size(); ++t) {
        if (!region.territories[t].yours) {
            taken[region.territories[t].name] = answer.takenProbability[t];
        }
    }
    json["takenProbability"] = std::move(taken);
    json["expectedLosses"] = {{"yours", answer.expectedAttackerLosses},
                              {"theirs", answer.expectedDefenderLosses}};
    json["plan"] = stepsJson(region, answer.best.steps);
    json["placement"] = placementJson(region, answer.best.placement);
    // Without weighing, the next-move keys are absent from the object rather than null.
    if (answer.nextWeighed) {
        addNextMove(json, request, answer);
    }
    Json moveIn = Json::array();
    for (const MoveInAdvice& advice : answer.moveIn) {
        Json kept = Json::array();
        for (const int t : advice.keptFor) {
            kept.push_back(region.territories[static_cast<std::size_t>(t)].name);
        }
        Json keeps = Json::array();
        for (const KeepRange& range : advice.keeps) {
            keeps.push_back({{"kept", range.kept},
                             {"fromTroops", range.fromTroops},
                             {"toTroops", range.toTroops}});
        }
        moveIn.push_back(
            {{"territory", region.territories[static_cast<std::size_t>(advice.territory)].name},
             {"from", region.territories[static_cast<std::size_t>(advice.from)].name},
             {"pattern", patternName(advice.pattern)},
             {"keepLow", advice.keepLow},
             {"keepHigh", advice.keepHigh},
             {"keeps", std::move(keeps)},
             {"moveLow", advice.moveLow},
             {"keptFor", std::move(kept)},
             {"chance", advice.chance},
             {"words", moveInWords(region, request.moveIn, advice)}});
    }
    json["moveIn"] = std::move(moveIn);
    Json alternatives = Json::array();
    for (const PlanChoice& other : answer.alternatives) {
        alternatives.push_back({{"plan", stepsJson(region, other.steps)},
                                {"placement", placementJson(region, other.placement)},
                                {"winProbability", other.winProbability},
                                {"expectedConquered", other.expectedConquered}});
    }
    json["alternatives"] = std::move(alternatives);
    json["work"] = {{"plans", answer.work.plans},
                    {"parts", answer.work.parts},
                    {"states", answer.work.states},
                    {"steps", answer.work.steps},
                    {"memory", answer.work.memory}};
    return json;
}

std::string dumped(const Json& json) {
    // An indent of -1 gives one compact line. With ensure_ascii false, non-ASCII names stay as
    // they are. The replace handler puts U+FFFD in place of invalid UTF-8 instead of throwing.
    return json.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
}

} // namespace

std::string planAnswerJson(const PlanRequest& request, const PlanAnswer& answer) {
    return dumped(answerObject(request, answer));
}

std::string reinforcementsNeededJson(const PlanRequest& request, double chance,
                                     const ReinforcementsNeeded& needed) {
    Json json;
    json["chance"] = chance;
    // Null when the search found no count that reaches `chance`.
    json["reinforcementsNeeded"] =
        needed.reinforcements ? Json(*needed.reinforcements) : Json(nullptr);
    json["searchedUpTo"] = needed.searchedUpTo;
    json["neverCertain"] = needed.neverCertain;
    // An answer is only present together with a count, so *needed.reinforcements is read here.
    if (needed.answer) {
        PlanRequest asked = request;
        asked.reinforcements = *needed.reinforcements;
        // The copy asks with the count found and the All goal, so the merged "reinforcements" key
        // reports that count. The figures then read as chances of winning.
        asked.goal = PlanGoal::All;
        const Json plan = answerObject(asked, *needed.answer);
        // Merging appends the answer's keys after chance, reinforcementsNeeded, searchedUpTo and
        // neverCertain, in the answer's own order.
        for (auto entry = plan.begin(); entry != plan.end(); ++entry) {
            json[entry.key()] = entry.value();
        }
    }
    return dumped(json);
}

} // namespace quarn

#include "plan_command.h"

#include "json_text.h"
#include "quarn/army_limits.h"
#include "quarn/battle_question.h"
#include "quarn/plan_examples.h"
#include "quarn/plan_file.h"
#include "quarn/plan_words.h"

#include <charconv>

namespace quarn::detail {
namespace {

using Json = nlohmann::ordered_json;

[[noreturn]] void refuse(const std::string& message) {
    throw PlanTextError(PlanTextProblem::Malformed, message);
}

std::vector<std::string> names(std::string_view text) {
    std::vector<std::string> list;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find(',', start), text.size());
        std::string name(text.substr(start, end - start));
        name.erase(0, name.find_first_not_of(" \t"));
        name.erase(name.find_last_not_of(" \t") + 1);
        list.push_back(name);
        start = end + 1;
    }
    return list;
}

int readReinforcements(const std::string& text) {
    int value = -1;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    while (first != last && *first == ' ') {
        ++first;
    }
    while (last != first && last[-1] == ' ') {
        --last;
    }
    const auto [end, error] = std::from_chars(first, last, value);
    if (first == last || error != std::errc{} || end != last || value < 0 || value > maxArmySize) {
        refuse("--reinforcements: the reinforcements must be a whole number from 0 to " +
               std::to_string(maxArmySize) + ", not \"" + text + "\".");
    }
    return value;
}

// The region of the line: a plan file, or the short form; the line's choices over it.
PlanTexts planTextsOf(const PlanOptions& options, const DiceOptions& dice) {
    const bool shortForm = options.yours || options.theirs || options.borders;
    const int given = (options.file ? 1 : 0) + (shortForm ? 1 : 0) + (options.example ? 1 : 0);
    if (given > 1) {
        refuse("plan takes one region: a plan file, --example, or --yours, --theirs and "
               "--borders.");
    }
    if (given == 0) {
        refuse("plan needs a region: a plan file, --example NAME, or --yours, --theirs and "
               "--borders.");
    }
    PlanTexts texts;
    if (options.example) {
        const PlanExample* example = findPlanExample(*options.example);
        if (example == nullptr) {
            std::string known;
            for (const PlanExample& one : planExamples()) {
                known += (known.empty() ? "" : ", ") + std::string(one.name);
            }
            refuse("--example: there is no example region \"" + *options.example +
                   "\"; the examples are " + known + ".");
        }
        texts = readPlan(example->file, example->name);
    } else if (options.file) {
        texts = readPlanFile(*options.file);
    } else {
        if (!options.yours || !options.theirs) {
            refuse(std::string(options.yours ? "--theirs" : "--yours") +
                   " is needed too: the short form takes --yours, --theirs and --borders.");
        }
        texts = readShortPlan(*options.yours, *options.theirs, options.borders.value_or(""));
    }
    DiceOptions& mine = texts.dice;
    mine.attacker = dice.attacker ? dice.attacker : mine.attacker;
    mine.defender = dice.defender ? dice.defender : mine.defender;
    mine.attackerAdd = dice.attackerAdd ? dice.attackerAdd : mine.attackerAdd;
    mine.defenderAdd = dice.defenderAdd ? dice.defenderAdd : mine.defenderAdd;
    mine.troops = dice.troops ? dice.troops : mine.troops;
    if (options.goal) {
        const auto goal = readPlanGoal(*options.goal);
        if (!goal) {
            refuse("--goal: the goal is all or count, not \"" + *options.goal + "\".");
        }
        texts.goal = *goal;
    }
    if (options.moveIn) {
        const auto rule = readMoveInRule(*options.moveIn);
        if (!rule) {
            refuse("--move-in: the move-in rule is best, all-but-one, one or dice, not \"" +
                   *options.moveIn + "\".");
        }
        texts.moveIn = *rule;
    }
    if (options.reinforcements) {
        texts.reinforcements = readReinforcements(*options.reinforcements);
    }
    if (options.reinforce) {
        texts.reinforce = names(*options.reinforce);
    }
    return texts;
}

Json stepsJson(const Region& region, const std::vector<PlanStep>& steps) {
    Json list = Json::array();
    for (const PlanStep& step : steps) {
        list.push_back(
            {{"territory", region.territories[static_cast<std::size_t>(step.territory)].name},
             {"from", region.territories[static_cast<std::size_t>(step.from)].name}});
    }
    return list;
}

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
    }
    return "varies";
}

Json answerJson(const PlanRequest& request, const PlanAnswer& answer) {
    const Region& region = request.region;
    Json json;
    json["goal"] = planGoalName(request.goal);
    json["moveInRule"] = moveInRuleName(request.moveIn);
    json["reinforcements"] = request.reinforcements;
    json["winProbability"] = answer.winProbability;
    json["expectedConquered"] = answer.expectedConquered;
    json["mayFail"] = answer.mayFail;
    json["conquered"] = answer.conquered;
    Json taken = Json::object();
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
    Json moveIn = Json::array();
    for (const MoveInAdvice& advice : answer.moveIn) {
        Json kept = Json::array();
        for (const int t : advice.keptFor) {
            kept.push_back(region.territories[static_cast<std::size_t>(t)].name);
        }
        moveIn.push_back(
            {{"territory", region.territories[static_cast<std::size_t>(advice.territory)].name},
             {"from", region.territories[static_cast<std::size_t>(advice.from)].name},
             {"pattern", patternName(advice.pattern)},
             {"keepLow", advice.keepLow},
             {"keepHigh", advice.keepHigh},
             {"keepMostOften", advice.keepMostOften},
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
                    {"steps", answer.work.steps}};
    return json;
}

} // namespace

void addPlanOptions(CLI::App& command, PlanOptions& options) {
    command.add_option("file", options.file, "A plan file (quarn-odds-plan JSON)")
        ->type_name("FILE");
    std::string examples;
    for (const PlanExample& one : planExamples()) {
        examples += (examples.empty() ? "" : ", ") + std::string(one.name);
    }
    command.add_option("--example", options.example, "An example region: " + examples)
        ->type_name("NAME");
    command
        .add_option("--yours", options.yours,
                    "Your territories as NAME=TROOPS, separated by commas (North=12)")
        ->type_name("LIST");
    command
        .add_option("--theirs", options.theirs,
                    "Their territories as NAME=TROOPS, separated by commas (Gate=3,Marsh=2)")
        ->type_name("LIST");
    command
        .add_option("--borders", options.borders,
                    "Borders as NAME-NAME, separated by commas (North-Gate,Gate-Marsh)")
        ->type_name("LIST");
    command
        .add_option("--goal", options.goal,
                    "all: the best chance of taking every territory (default); count: the "
                    "most territories expected")
        ->type_name("all|count");
    command
        .add_option("--move-in", options.moveIn,
                    "Troops moved in after a conquest: best (default), all-but-one, one, or dice "
                    "(at least the dice thrown)")
        ->type_name("RULE");
    command
        .add_option("--reinforcements", options.reinforcements,
                    "Troops to place on your territories before the attack (default: the file's, "
                    "or 0)")
        ->type_name("R");
    command
        .add_option("--reinforce", options.reinforce,
                    "Your territories that may take them, separated by commas (default: all)")
        ->type_name("LIST");
    command
        .add_option("--chance", options.chance,
                    "Find the fewest reinforcements that take every territory with this chance "
                    "(0.9 or 90%)")
        ->type_name("P");
}

CommandLineStatus runPlan(const PlanOptions& options, const DiceOptions& dice, std::ostream& out) {
    const PlanTexts texts = planTextsOf(options, dice);
    const std::string source = options.file ? "The plan file \"" + *options.file + "\""
                               : options.example
                                   ? "The example \"" + *options.example + "\""
                                   : std::string("The region of --yours, --theirs and --borders");
    PlanRequest request = planRequestOf(texts, source);
    if (options.chance) {
        const double wanted = readChance(*options.chance);
        if (request.goal == PlanGoal::Count) {
            refuse("--chance asks for the chance of taking every territory, so it goes with "
                   "--goal all.");
        }
        const ReinforcementsNeeded needed = reinforcementsNeeded(request, wanted);
        if (options.json) {
            Json json;
            json["chance"] = wanted;
            json["reinforcementsNeeded"] =
                needed.reinforcements ? Json(*needed.reinforcements) : Json(nullptr);
            json["searchedUpTo"] = needed.searchedUpTo;
            json["neverCertain"] = needed.neverCertain;
            if (needed.answer) {
                PlanRequest asked = request;
                asked.reinforcements = *needed.reinforcements;
                const Json plan = answerJson(asked, *needed.answer);
                for (auto entry = plan.begin(); entry != plan.end(); ++entry) {
                    json[entry.key()] = entry.value();
                }
            }
            out << jsonText(json) << "\n";
        } else {
            out << reinforcementsNeededText(request, wanted, needed, ChanceStyle::CommandLine);
        }
        return CommandLineStatus::Success;
    }
    const PlanAnswer answer = solvePlan(request);
    out << (options.json ? jsonText(answerJson(request, answer)) + "\n"
                         : planAnswerText(request, answer, ChanceStyle::CommandLine));
    return CommandLineStatus::Success;
}

} // namespace quarn::detail

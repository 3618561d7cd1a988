// The Plan view's calls of the module: a region as the page's table holds it read into the
// planner's question, its plan file, the example regions, the layout to draw and the best plan
// with every figure and sentence the view shows. Reading, planning and wording all happen in the
// planner's libraries; this file only turns the table's texts into their calls and their answers
// back into JavaScript values.
#include "quarn/battle_failure.h"
#include "quarn/battle_question.h"
#include "quarn/chance_text.h"
#include "quarn/hold_json.h"
#include "quarn/hold_words.h"
#include "quarn/plan_examples.h"
#include "quarn/plan_file.h"
#include "quarn/plan_json.h"
#include "quarn/plan_play.h"
#include "quarn/plan_play_words.h"
#include "quarn/plan_solver.h"
#include "quarn/plan_words.h"
#include "quarn/region_layout.h"
#include "quarn/run_progress.h"
#include "quarn/sentence_language.h"

#include "message_value.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <numeric>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using emscripten::val;
using quarn::PlanTextError;
using quarn::PlanTextPlace;
using quarn::PlanTexts;

// The name of the region in the sentences of the view's fields.
const quarn::Message regionSource = quarn::typedRegionSource();

std::string textOf(const val& object, const char* name) {
    const val value = object[name];
    return value.isUndefined() || value.isNull() ? std::string() : value.as<std::string>();
}

std::optional<std::string> optionalTextOf(const val& object, const char* name) {
    std::string text = textOf(object, name);
    if (text.find_first_not_of(" \t") == std::string::npos) {
        return std::nullopt;
    }
    return text;
}

// The texts of a comma-separated list, without the blanks around them; empty entries dropped.
std::vector<std::string> listOf(const std::string& text) {
    std::vector<std::string> entries;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find(',', start), text.size());
        std::string entry = text.substr(start, end - start);
        entry.erase(0, entry.find_first_not_of(" \t"));
        entry.erase(entry.find_last_not_of(" \t") + 1);
        if (!entry.empty()) {
            entries.push_back(std::move(entry));
        }
        start = end + 1;
    }
    return entries;
}

std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) {
        text += (text.empty() ? "" : ", ") + name;
    }
    return text;
}

// A territory's own rules beside its defender dice, by their key in a row of the table, which
// has no cell for most of them: they go through it as a plan file gave them.
constexpr std::array ownRules{
    std::pair{"defenderAdd", &PlanTexts::Territory::defenderAdd},
    std::pair{"attacker", &PlanTexts::Territory::attacker},
    std::pair{"attackerAdd", &PlanTexts::Territory::attackerAdd},
    std::pair{"troopsAtStake", &PlanTexts::Territory::troopsAtStake},
    std::pair{"ties", &PlanTexts::Territory::ties},
};

// A problem by a field: {field, row, message}; row -1 for the fields beside the table and for
// the region as a whole (field "region").
val problemOf(const std::string& field, int row, const quarn::Message& message) {
    val problem = val::object();
    problem.set("field", field);
    problem.set("row", row);
    problem.set("message", quarn::web::messageValue(message));
    return problem;
}

// The table's texts read into PlanTexts, with the row each territory and border came from.
struct ReadFields {
    PlanTexts texts;
    std::vector<int> yoursRow;
    std::vector<int> theirsRow;
    std::vector<int> borderRow;
    val problems = val::array();
    bool failed = false;

    void fail(const std::string& field, int row, const quarn::Message& message) {
        problems.call<void>("push", problemOf(field, row, message));
        failed = true;
    }
};

/// Reads `fields`: {rows: [{name, side: "yours" | "theirs", troops, defender, neighbours, and
/// the ownRules}], reinforcements, reinforce, moveIn, goal, dice: {attacker, defender,
/// attackerAdd, defenderAdd, troops}, ties}, every value as typed (a blank own rule: the
/// region's). A name or count that does not read is told by its cell, and the rest of the
/// region is then not checked.
ReadFields readFields(const val& fields) {
    ReadFields read;
    PlanTexts& texts = read.texts;
    const std::vector<val> rows = emscripten::vecFromJSArray<val>(fields["rows"]);
    std::vector<std::string> names(rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const int row = static_cast<int>(r);
        PlanTexts::Territory territory;
        try {
            territory.name = quarn::readTerritoryName(textOf(rows[r], "name"), regionSource);
            names[r] = territory.name;
        } catch (const PlanTextError& error) {
            read.fail("name", row, error.sentence());
        }
        try {
            const std::string name = names[r].empty() ? textOf(rows[r], "name") : names[r];
            territory.troops =
                quarn::readPlanCount(textOf(rows[r], "troops"), quarn::troopsCountName(name), 1);
        } catch (const PlanTextError& error) {
            read.fail("troops", row, error.sentence());
        }
        const bool yours = textOf(rows[r], "side") == "yours";
        // A held territory defends with its own dice too.
        if (!yours || textOf(fields, "question") == "hold") {
            territory.defender = optionalTextOf(rows[r], "defender");
            for (const auto& [key, text] : ownRules) {
                territory.*text = optionalTextOf(rows[r], key);
            }
        }
        (yours ? texts.yours : texts.theirs).push_back(std::move(territory));
        (yours ? read.yoursRow : read.theirsRow).push_back(row);
    }
    std::set<std::pair<std::string, std::string>> seen;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (const std::string& neighbour : listOf(textOf(rows[r], "neighbours"))) {
            const std::pair<std::string, std::string> border{names[r], neighbour};
            if (seen.contains(border) || seen.contains({neighbour, names[r]})) {
                continue;
            }
            seen.insert(border);
            texts.borders.push_back(border);
            read.borderRow.push_back(static_cast<int>(r));
        }
    }
    try {
        texts.reinforcements = quarn::readPlanCount(textOf(fields, "reinforcements"),
                                                    quarn::reinforcementsCountName(), 0);
    } catch (const PlanTextError& error) {
        read.fail("reinforcements", -1, error.sentence());
    }
    texts.reinforce = listOf(textOf(fields, "reinforce"));
    const auto rule = quarn::readMoveInRule(textOf(fields, "moveIn"));
    const auto goal = quarn::readPlanGoal(textOf(fields, "goal"));
    if (!rule || !goal) {
        throw std::invalid_argument("moveIn and goal are the plan file's names");
    }
    texts.moveIn = *rule;
    texts.goal = *goal;
    const val dice = fields["dice"];
    texts.dice = {textOf(dice, "attacker"), textOf(dice, "defender"), textOf(dice, "attackerAdd"),
                  textOf(dice, "defenderAdd"), textOf(dice, "troops")};
    texts.ties = optionalTextOf(fields, "ties");
    return read;
}

// The cell or field of a problem planRequestOf found.
val placedProblem(const ReadFields& read, const PlanTextError& error) {
    const PlanTextPlace& place = error.place();
    const auto rowOf = [&]() {
        const std::vector<int>& rows = place.yours ? read.yoursRow : read.theirsRow;
        return place.index >= 0 && static_cast<std::size_t>(place.index) < rows.size()
                   ? rows[static_cast<std::size_t>(place.index)]
                   : -1;
    };
    switch (place.field) {
    case PlanTextPlace::Field::Name:
        return problemOf("name", rowOf(), error.sentence());
    case PlanTextPlace::Field::Troops:
        return problemOf("troops", rowOf(), error.sentence());
    case PlanTextPlace::Field::Defender:
        return problemOf("defender", rowOf(), error.sentence());
    case PlanTextPlace::Field::Border:
        return problemOf("neighbours", read.borderRow.at(static_cast<std::size_t>(place.index)),
                         error.sentence());
    case PlanTextPlace::Field::Reinforcements:
        return problemOf("reinforcements", -1, error.sentence());
    case PlanTextPlace::Field::Reinforce:
        return problemOf("reinforce", -1, error.sentence());
    case PlanTextPlace::Field::Dice:
        return problemOf("dice-" + place.diceKey, -1, error.sentence());
    case PlanTextPlace::Field::Conquest: // the page's table has no conquest waiting
    case PlanTextPlace::Field::None:
        break;
    }
    return problemOf("region", -1, error.sentence());
}

// The question of `fields`, or the problems to show.
struct Question {
    ReadFields read;
    std::optional<quarn::PlanRequest> request;
};

Question questionOf(const val& fields) {
    Question question{readFields(fields), std::nullopt};
    if (question.read.failed) {
        return question;
    }
    try {
        question.request = quarn::planRequestOf(question.read.texts, regionSource);
    } catch (const PlanTextError& error) {
        question.read.problems.call<void>("push", placedProblem(question.read, error));
    }
    return question;
}

// The page's table of a plan file's texts, the reverse of readFields: each border in the row of
// the territory it names first.
val fieldsOf(const PlanTexts& texts) {
    val rows = val::array();
    for (const bool yours : {true, false}) {
        for (const PlanTexts::Territory& territory : yours ? texts.yours : texts.theirs) {
            std::vector<std::string> neighbours;
            for (const auto& [a, b] : texts.borders) {
                if (a == territory.name) {
                    neighbours.push_back(b);
                }
            }
            val row = val::object();
            row.set("name", territory.name);
            row.set("side", std::string(yours ? "yours" : "theirs"));
            row.set("troops", std::to_string(territory.troops));
            row.set("defender", territory.defender.value_or(""));
            row.set("neighbours", joined(neighbours));
            for (const auto& [key, text] : ownRules) {
                row.set(key, (territory.*text).value_or(""));
            }
            rows.call<void>("push", row);
        }
    }
    val fields = val::object();
    fields.set("rows", rows);
    fields.set("reinforcements", std::to_string(texts.reinforcements));
    fields.set("reinforce", joined(texts.reinforce));
    fields.set("moveIn", std::string(quarn::moveInRuleName(texts.moveIn)));
    fields.set("goal", std::string(quarn::planGoalName(texts.goal)));
    val dice = val::object();
    dice.set("attacker", texts.dice.attacker.value_or(""));
    dice.set("defender", texts.dice.defender.value_or(""));
    dice.set("attackerAdd", texts.dice.attackerAdd.value_or(""));
    dice.set("defenderAdd", texts.dice.defenderAdd.value_or(""));
    dice.set("troops", texts.dice.troops.value_or(""));
    fields.set("dice", dice);
    fields.set("ties", texts.ties.value_or(""));
    return fields;
}

// What the drawing needs of a region: each territory (in the planner's order: yours, then
// theirs) with its row of the table and its place, the borders by index, and the territories
// that may take reinforcements.
template <typename Request> val drawingOfRequest(const ReadFields& read, const Request& request) {
    const std::vector<quarn::TerritoryPlace> places = quarn::layoutRegion(request.region);
    val territories = val::array();
    std::size_t yours = 0;
    std::size_t theirs = 0;
    for (std::size_t t = 0; t < request.region.territories.size(); ++t) {
        const quarn::RegionTerritory& territory = request.region.territories[t];
        val entry = val::object();
        entry.set("name", territory.name);
        entry.set("yours", territory.yours);
        entry.set("troops", territory.troops);
        entry.set("row", territory.yours ? read.yoursRow[yours++] : read.theirsRow[theirs++]);
        entry.set("layer", places[t].layer);
        entry.set("slot", places[t].slot);
        entry.set("along", places[t].along);
        entry.set("across", places[t].across);
        const bool reinforced =
            territory.yours && (request.reinforce.empty() ||
                                std::find(request.reinforce.begin(), request.reinforce.end(),
                                          static_cast<int>(t)) != request.reinforce.end());
        entry.set("mayReinforce", reinforced);
        territories.call<void>("push", entry);
    }
    val borders = val::array();
    for (const auto& [a, b] : request.region.borders) {
        val pair = val::array();
        pair.call<void>("push", a);
        pair.call<void>("push", b);
        borders.call<void>("push", pair);
    }
    val drawing = val::object();
    drawing.set("territories", territories);
    drawing.set("borders", borders);
    drawing.set("reinforcements", request.reinforcements);
    return drawing;
}

val drawingOf(const Question& question) {
    return drawingOfRequest(question.read, *question.request);
}

/// The region of the table's `fields` (as readFields takes them): {region: drawing, file: the
/// plan file}, or {problems: [{field, row, message}]}. Never throws for bad texts.
val readPlanFieldsForScript(const val& fields) {
    const Question question = questionOf(fields);
    val reply = val::object();
    if (!question.request) {
        reply.set("problems", question.read.problems);
        return reply;
    }
    reply.set("region", drawingOf(question));
    reply.set("file", quarn::writePlan(question.read.texts));
    return reply;
}

/// The table's fields of a plan file's `bytes` called `fileName`: {fields}, or {message} with
/// the plan file's sentence when it does not read.
val readPlanFileForScript(const std::string& bytes, const std::string& fileName) {
    val reply = val::object();
    try {
        reply.set("fields", fieldsOf(quarn::readPlan(bytes, fileName)));
    } catch (const PlanTextError& error) {
        reply.set("message", quarn::web::messageValue(error.sentence()));
    }
    return reply;
}

/// The example regions, smallest first: [{name, title, fields, named}], `named` holding the
/// fields with the territories named in each language besides English, by its code.
val planExamplesForScript() {
    val examples = val::array();
    for (const quarn::PlanExample& example : quarn::planExamples()) {
        val entry = val::object();
        entry.set("name", std::string(example.name));
        entry.set("title", quarn::web::messageValue(quarn::Message(example.title)));
        entry.set("fields", fieldsOf(quarn::readPlan(example.file, example.name)));
        val named = val::object();
        for (const quarn::SentenceLanguage& language : quarn::sentenceLanguages()) {
            named.set(std::string(language.code),
                      fieldsOf(quarn::planExampleTexts(example, language.code)));
        }
        entry.set("named", named);
        examples.call<void>("push", entry);
    }
    return examples;
}

// Tells the page's progress callback of each further hundredth of the work done.
struct ProgressReport {
    val callback;
    double lastReported = 0.0;

    static void observe(void* context, double fraction) noexcept {
        auto* report = static_cast<ProgressReport*>(context);
        if (fraction >= report->lastReported + 0.01) {
            report->lastReported = fraction;
            report->callback(fraction);
        }
    }
};

std::string chanceText(double chance, double complement, bool otherPossible) {
    return quarn::formatChance(chance, quarn::shownComplement(complement, otherPossible),
                               quarn::ChanceStyle::Window);
}

/// The best plan of the table's `fields`, calling `onProgress(fraction)` as the work goes (a
/// function, or undefined): {region: drawing, answer: {json (the command line's --json),
/// text (its words, for a copy), chanceText, expectedText, placementText, stepsText,
/// takenText (by territory index), conqueredText (k = 0..n), alternatives: [text],
/// yoursLostText, theirsLostText}}; or {problems} as readPlanFields; or {failure: sentence}
/// when the planner cannot answer.
val answerPlanForScript(const val& fields, const val& onProgress) {
    const Question question = questionOf(fields);
    val reply = val::object();
    if (!question.request) {
        reply.set("problems", question.read.problems);
        return reply;
    }
    const quarn::PlanRequest& request = *question.request;
    reply.set("region", drawingOf(question));
    try {
        quarn::RunProgress progress;
        ProgressReport report{onProgress};
        if (onProgress.typeOf().as<std::string>() == "function") {
            progress.setObserver(&ProgressReport::observe, &report);
        }
        const quarn::PlanAnswer answer = quarn::solvePlan(request, &progress);
        const quarn::Region& region = request.region;
        const double notAll =
            std::accumulate(answer.conquered.begin(), answer.conquered.end() - 1, 0.0);
        val shown = val::object();
        shown.set("json", quarn::planAnswerJson(request, answer));
        shown.set("text", quarn::planAnswerText(request, answer, quarn::ChanceStyle::Window));
        shown.set("chanceText", chanceText(answer.winProbability, notAll, answer.mayFail));
        shown.set("expectedText", quarn::formatDecimal(answer.expectedConquered, 3));
        shown.set("placementText",
                  quarn::web::messageValue(quarn::placementMessage(region, answer.best.placement)));
        // Each step's move-in advice as a message, which the page renders in the language in use.
        val moveInTexts = val::array();
        for (const quarn::MoveInAdvice& advice : answer.moveIn) {
            moveInTexts.call<void>("push", quarn::web::messageValue(quarn::moveInMessage(
                                               region, request.moveIn, advice)));
        }
        shown.set("moveInTexts", moveInTexts);
        // Each step as a message, which the page renders in the language in use.
        val steps = val::array();
        for (const quarn::PlanStep& step : answer.best.steps) {
            steps.call<void>("push",
                             quarn::web::messageValue(quarn::planStepMessage(region, step)));
        }
        shown.set("stepTexts", steps);
        val taken = val::array();
        for (std::size_t t = 0; t < region.territories.size(); ++t) {
            const double p = answer.takenProbability[t];
            taken.call<void>("push", region.territories[t].yours
                                         ? std::string()
                                         : chanceText(p, 1.0 - p, answer.mayHold[t]));
        }
        shown.set("takenText", taken);
        val conquered = val::array();
        for (std::size_t k = 0; k < answer.conquered.size(); ++k) {
            const bool all = k + 1 == answer.conquered.size();
            conquered.call<void>(
                "push", all ? chanceText(answer.conquered[k], notAll, answer.mayFail)
                            : chanceText(answer.conquered[k], 1.0 - answer.conquered[k], true));
        }
        shown.set("conqueredText", conquered);
        val alternatives = val::array();
        for (const quarn::PlanChoice& other : answer.alternatives) {
            alternatives.call<void>("push",
                                    quarn::web::messageValue(quarn::alternativeMessage(
                                        request, answer, other, quarn::ChanceStyle::Window)));
        }
        shown.set("alternatives", alternatives);
        shown.set("yoursLostText", quarn::formatDecimal(answer.expectedAttackerLosses, 2));
        shown.set("theirsLostText", quarn::formatDecimal(answer.expectedDefenderLosses, 2));
        // The text that starts playing this plan: its placement made, no roll yet (playTurn).
        shown.set("playText", quarn::PlaySession::start(request, answer).replay());
        reply.set("answer", shown);
    } catch (const quarn::PlanFailure& failure) {
        reply.set("failure", quarn::web::messageValue(quarn::planFailureSentence(failure)));
    } catch (const quarn::BattleFailure& failure) {
        reply.set("failure", quarn::web::messageValue(quarn::battleFailureSentence(failure)));
    }
    return reply;
}

// The turn of `question` replayed from `text`, or the sentence that refuses it.
struct Played {
    std::optional<quarn::PlaySession> session;
    std::optional<quarn::Message> failure;
};

Played playedOf(const Question& question, const std::string& text) {
    Played played;
    try {
        played.session = quarn::PlaySession::resume(*question.request, text);
    } catch (const quarn::PlayFailure& failure) {
        played.failure = failure.sentence();
    } catch (const quarn::PlanFailure& failure) {
        played.failure = quarn::planFailureSentence(failure);
    } catch (const quarn::BattleFailure& failure) {
        played.failure = quarn::battleFailureSentence(failure);
    }
    return played;
}

val figuresValue(const quarn::PlayFigures& figures) {
    val value = val::object();
    value.set("winProbability", figures.winProbability);
    value.set("expectedTaken", figures.expectedTaken);
    value.set("mayFail", figures.mayFail);
    return value;
}

quarn::PlayFigures figuresOf(const val& value) {
    return {value["winProbability"].as<double>(), value["expectedTaken"].as<double>(),
            value["mayFail"].as<bool>()};
}

// The turn's text after one more step from `session`.
std::string textAfter(const quarn::PlaySession& session, const quarn::PlayRoll& roll,
                      const quarn::PlayResult& result) {
    quarn::PlaySession after = session;
    after.play(roll, result);
    return after.replay();
}

std::string textAfter(const quarn::PlaySession& session, int troops) {
    quarn::PlaySession after = session;
    after.moveIn(troops);
    return after.replay();
}

/// The turn of the table's `fields` played as `text` says (the `playText` of answerPlan's
/// answer to start it): {play: {text, texts (the text after 0, 1, ... steps: undo and restart
/// go back to one of them), history: [message], region: the drawing with the troops as they
/// stand (each territory's `yours` now and `taken` this turn), conquest: {from, to, dice} or
/// null, finished, outcome: message, rolls: [{from, attack, attackerDice, defenderDice,
/// sentence, results: [{attackerLoss, defenderLoss, chance, chanceText (the chance as the page
/// shows it), words, choice, text}]}], moveIns:
/// [{troops, words, text}], figures: {winProbability, expectedTaken, mayFail} once the turn is
/// over (null otherwise: answerPlayPosition gives them), planAgain: the table's fields of the
/// position (null while a conquest waits)}}; {problems} as readPlanFields; or {failure:
/// sentence} for a text that does not replay. Quick: no planning.
val playTurnForScript(const val& fields, const std::string& text) {
    const Question question = questionOf(fields);
    val reply = val::object();
    if (!question.request) {
        reply.set("problems", question.read.problems);
        return reply;
    }
    const Played played = playedOf(question, text);
    if (!played.session) {
        reply.set("failure", quarn::web::messageValue(*played.failure));
        return reply;
    }
    const quarn::PlaySession& session = *played.session;
    const quarn::PlayPosition& position = session.position();
    const quarn::Region& region = position.region;
    val play = val::object();
    play.set("text", session.replay());
    val texts = val::array();
    for (std::size_t k = 0; k <= session.steps().size(); ++k) {
        texts.call<void>("push", session.replay(k));
    }
    play.set("texts", texts);
    val history = val::array();
    for (const quarn::Message& line : quarn::playHistoryMessages(session)) {
        history.call<void>("push", quarn::web::messageValue(line));
    }
    play.set("history", history);

    val drawing = drawingOf(question);
    const val territories = drawing["territories"];
    for (std::size_t t = 0; t < region.territories.size(); ++t) {
        val entry = territories[t];
        entry.set("troops", region.territories[t].troops);
        entry.set("yours", region.territories[t].yours);
        entry.set("taken",
                  region.territories[t].yours && !question.request->region.territories[t].yours);
    }
    play.set("region", drawing);
    val conquest = val::null();
    if (position.conquest) {
        conquest = val::object();
        conquest.set("from", position.conquest->from);
        conquest.set("to", position.conquest->to);
        conquest.set("dice", position.conquest->dice);
    }
    play.set("conquest", conquest);
    play.set("finished", session.finished());
    play.set("outcome", quarn::web::messageValue(quarn::playOutcomeMessage(session)));

    val rolls = val::array();
    for (const quarn::PlayRoll& roll : session.rolls()) {
        val entry = val::object();
        entry.set("from", roll.from);
        entry.set("attack", roll.attack);
        entry.set("attackerDice", roll.attackerDice);
        entry.set("defenderDice", roll.defenderDice);
        entry.set("sentence", quarn::web::messageValue(quarn::playRollMessage(region, roll)));
        val results = val::array();
        try {
            const std::vector<quarn::PlayResult> possible = session.results(roll);
            for (const quarn::PlayResult& result : possible) {
                val shown = val::object();
                shown.set("attackerLoss", result.attackerLoss);
                shown.set("defenderLoss", result.defenderLoss);
                shown.set("chance", result.chance);
                shown.set("chanceText",
                          chanceText(result.chance, 1.0 - result.chance, possible.size() > 1));
                const quarn::Message words = quarn::playResultMessage(result);
                shown.set("words", quarn::web::messageValue(words));
                shown.set("choice", quarn::web::messageValue(quarn::playChoiceMessage(
                                        words, result.chance, possible.size() > 1)));
                shown.set("text", textAfter(session, roll, result));
                results.call<void>("push", shown);
            }
        } catch (const quarn::BattleFailure& failure) {
            entry.set("failure", quarn::web::messageValue(quarn::battleFailureSentence(failure)));
        }
        entry.set("results", results);
        rolls.call<void>("push", entry);
    }
    play.set("rolls", rolls);
    val moveIns = val::array();
    for (const int troops : session.moveInChoices()) {
        val entry = val::object();
        entry.set("troops", troops);
        entry.set("words", quarn::web::messageValue(quarn::playMoveInMessage(troops)));
        entry.set("text", textAfter(session, troops));
        moveIns.call<void>("push", entry);
    }
    play.set("moveIns", moveIns);
    const std::optional<quarn::PlayFigures> figures = session.figures();
    play.set("figures", figures ? figuresValue(*figures) : val::null());
    play.set("planAgain", position.conquest
                              ? val::null()
                              : fieldsOf(quarn::playPositionTexts(question.read.texts, session)));
    reply.set("play", play);
    return reply;
}

/// The chance from the position of the turn `text` of the table's `fields`, for the worker,
/// calling `onProgress(fraction)` as the work goes: {answer: {text, figures (for the turn:
/// {winProbability, expectedTaken, mayFail}), chance: message (the figure alone), advisedRoll:
/// {from, attack} or null, rollOptions: [{from, attack, chance, choice ("North attacks Gate: 3
/// dice against 2 (61.37 %)")}] best first, advisedMoveIn:
/// troops or null, moveInOptions: [{troops, chance, choice ("Move in 3 troops (41.20 %)")}] best
/// first}}; {problems}; or {failure:
/// sentence}.
val answerPlayPositionForScript(const val& fields, const std::string& text, const val& onProgress) {
    const Question question = questionOf(fields);
    val reply = val::object();
    if (!question.request) {
        reply.set("problems", question.read.problems);
        return reply;
    }
    Played played = playedOf(question, text);
    if (!played.session) {
        reply.set("failure", quarn::web::messageValue(*played.failure));
        return reply;
    }
    quarn::PlaySession& session = *played.session;
    const quarn::PlanGoal goal = question.request->goal;
    const int toTake = session.territoriesToTake();
    const auto chanceOf = [&](double win, double expected, bool mayFail) {
        return quarn::web::messageValue(
            quarn::playChanceMessage(goal, {win, expected, mayFail}, toTake));
    };
    val answer = val::object();
    answer.set("text", session.replay());
    val rollOptions = val::array();
    val moveInOptions = val::array();
    val advisedRoll = val::null();
    val advisedMoveIn = val::null();
    try {
        if (!session.figures()) {
            quarn::RunProgress progress;
            ProgressReport report{onProgress};
            if (onProgress.typeOf().as<std::string>() == "function") {
                progress.setObserver(&ProgressReport::observe, &report);
            }
            session.record(session.replay(),
                           quarn::solvePlan(session.positionRequest(), &progress));
        }
        const quarn::PlayFigures figures = *session.figures();
        answer.set("figures", figuresValue(figures));
        answer.set("chance",
                   chanceOf(figures.winProbability, figures.expectedTaken, figures.mayFail));
        const int taken = session.territoriesTaken();
        if (const quarn::PlanAnswer* solved = session.answer()) {
            for (const quarn::NextRoll& option : solved->nextOptions) {
                val entry = val::object();
                entry.set("from", option.from);
                entry.set("attack", option.attack);
                entry.set("chance", chanceOf(option.winProbability,
                                             taken + option.expectedConquered, solved->mayFail));
                entry.set("choice",
                          quarn::web::messageValue(quarn::playChoiceMessage(
                              quarn::playRollMessage(session.position().region,
                                                     session.roll(option.from, option.attack)),
                              option.winProbability, solved->mayFail)));
                rollOptions.call<void>("push", entry);
            }
            for (const quarn::NextMoveIn& option : solved->nextMoveInOptions) {
                val entry = val::object();
                entry.set("troops", option.troops);
                entry.set("chance", chanceOf(option.winProbability,
                                             taken + option.expectedConquered, solved->mayFail));
                entry.set("choice", quarn::web::messageValue(quarn::playChoiceMessage(
                                        quarn::playMoveInMessage(option.troops),
                                        option.winProbability, solved->mayFail)));
                moveInOptions.call<void>("push", entry);
            }
        }
        if (const std::optional<quarn::PlayRoll> roll = session.advisedRoll()) {
            advisedRoll = val::object();
            advisedRoll.set("from", roll->from);
            advisedRoll.set("attack", roll->attack);
        }
        if (const std::optional<int> troops = session.advisedMoveIn()) {
            advisedMoveIn = val(*troops);
        }
    } catch (const quarn::PlanFailure& failure) {
        reply.set("failure", quarn::web::messageValue(quarn::planFailureSentence(failure)));
        return reply;
    } catch (const quarn::BattleFailure& failure) {
        reply.set("failure", quarn::web::messageValue(quarn::battleFailureSentence(failure)));
        return reply;
    }
    answer.set("rollOptions", rollOptions);
    answer.set("moveInOptions", moveInOptions);
    answer.set("advisedRoll", advisedRoll);
    answer.set("advisedMoveIn", advisedMoveIn);
    reply.set("answer", answer);
    return reply;
}

/// How the chance moved from `before` to `after` (the figures of answerPlayPosition or
/// playTurn) with the goal named `goal` ("all" or "count", as the fields say it): a message.
val playChanceMovedForScript(const std::string& goal, const val& before, const val& after) {
    const std::optional<quarn::PlanGoal> read = quarn::readPlanGoal(goal);
    if (!read) {
        throw std::invalid_argument("goal is the plan file's name");
    }
    return quarn::web::messageValue(
        quarn::chanceMovedMessage(*read, figuresOf(before), figuresOf(after)));
}

} // namespace

/// "Hold the region" for the table's `fields` (with `question: "hold"`: the rows marked yours
/// are held, their own defender dice theirs to defend with) and the opponent's
/// `theirReinforcements` as typed: {region: drawing, answer: {json (hold --json), text (its
/// words, for a copy), chanceText, sentence, placed (both sides' troops placed, by territory
/// index), firstAttack: {from, attack} or null, alternatives: [message]}}; or {problems} as
/// readPlanFields; or {failure: sentence} when the question cannot be answered.
val answerHoldForScript(const val& fields, const std::string& theirReinforcements,
                        const val& onProgress) {
    ReadFields read = readFields(fields);
    val reply = val::object();
    int their = 0;
    try {
        their =
            quarn::readPlanCount(theirReinforcements, quarn::Message("Their reinforcements"), 0);
    } catch (const PlanTextError& error) {
        read.fail("their-reinforcements", -1, error.sentence());
    }
    if (read.failed) {
        reply.set("problems", read.problems);
        return reply;
    }
    std::optional<quarn::HoldRequest> asked;
    try {
        asked = quarn::holdRequestOf(read.texts, their, regionSource);
    } catch (const PlanTextError& error) {
        read.problems.call<void>("push", placedProblem(read, error));
        reply.set("problems", read.problems);
        return reply;
    }
    const quarn::HoldRequest& request = *asked;
    reply.set("region", drawingOfRequest(read, request));
    try {
        quarn::RunProgress progress;
        ProgressReport report{onProgress};
        if (onProgress.typeOf().as<std::string>() == "function") {
            progress.setObserver(&ProgressReport::observe, &report);
        }
        const quarn::HoldAnswer answer = quarn::solveHold(request, &progress);
        val shown = val::object();
        shown.set("json", quarn::holdAnswerJson(request, answer));
        shown.set("text", quarn::holdAnswerText(request, answer, quarn::ChanceStyle::Window));
        shown.set("chanceText", chanceText(answer.holdProbability, answer.breakProbability,
                                           answer.breakProbability > 0.0));
        shown.set("sentence", quarn::web::messageValue(quarn::holdAnswerMessage(
                                  request, answer, quarn::ChanceStyle::Window)));
        val placed = val::array();
        for (std::size_t t = 0; t < request.region.territories.size(); ++t) {
            const auto at = [t](const std::vector<int>& placement) {
                return t < placement.size() ? placement[t] : 0;
            };
            placed.call<void>("push", at(answer.best.placement) + at(answer.best.theirPlacement));
        }
        shown.set("placed", placed);
        val first = val::null();
        if (answer.firstAttack) {
            first = val::object();
            first.set("from", answer.firstAttack->from);
            first.set("attack", answer.firstAttack->attack);
        }
        shown.set("firstAttack", first);
        val alternatives = val::array();
        for (const quarn::HoldChoice& other : answer.alternatives) {
            alternatives.call<void>("push",
                                    quarn::web::messageValue(quarn::holdAlternativeMessage(
                                        request, answer, other, quarn::ChanceStyle::Window)));
        }
        shown.set("alternatives", alternatives);
        reply.set("answer", shown);
    } catch (const quarn::HoldFailure& failure) {
        reply.set("failure", quarn::web::messageValue(quarn::holdFailureSentence(failure)));
    } catch (const quarn::BattleFailure& failure) {
        reply.set("failure", quarn::web::messageValue(quarn::battleFailureSentence(failure)));
    }
    return reply;
}

EMSCRIPTEN_BINDINGS(quarn_odds_plan) {
    emscripten::function("readPlanFields", &readPlanFieldsForScript);
    emscripten::function("readPlanFile", &readPlanFileForScript);
    emscripten::function("planExamples", &planExamplesForScript);
    emscripten::function("answerPlan", &answerPlanForScript);
    emscripten::function("playTurn", &playTurnForScript);
    emscripten::function("answerPlayPosition", &answerPlayPositionForScript);
    emscripten::function("playChanceMoved", &playChanceMovedForScript);
    emscripten::function("answerHold", &answerHoldForScript);
}

// The module of the web page, quarn-odds.mjs: the command line exactly as quarn-odds-cli runs
// it, and the answers of the page's views (one roll, the whole battle with its charts, luck and
// copied text, the odds table, presets and settings files) with their progress, for the page's
// Web Worker and for node. Reading, checking, answering and wording all happen in the libraries;
// this file only turns JavaScript values into their calls and their answers back.
#include "quarn/battle_answer.h"
#include "quarn/battle_answer_text.h"
#include "quarn/battle_failure.h"
#include "quarn/battle_luck.h"
#include "quarn/battle_question.h"
#include "quarn/battle_rules_text.h"
#include "quarn/chance_text.h"
#include "quarn/command_line.h"
#include "quarn/dice_presets.h"
#include "quarn/dice_text.h"
#include "quarn/luck_words.h"
#include "quarn/odds_table.h"
#include "quarn/odds_table_text.h"
#include "quarn/outcome_bar.h"
#include "quarn/outcome_chart.h"
#include "quarn/roll_question.h"
#include "quarn/roll_report_text.h"
#include "quarn/run_command.h"
#include "quarn/run_progress.h"
#include "quarn/setup_file.h"
#include "quarn/window_content_fields.h"

#include "message_value.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <array>
#include <cstddef>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace {

using emscripten::val;

/// Runs the command line on `arguments` (an array of strings, without the program's name) and
/// returns {status, out, err}: the exit status and what quarn-odds-cli writes to standard output
/// and standard error. Throws a JavaScript error when `arguments` is not an array of strings.
val runCommandLineForScript(const val& arguments) {
    const std::vector<std::string> words = emscripten::vecFromJSArray<std::string>(arguments);
    std::ostringstream out;
    std::ostringstream err;
    const quarn::CommandLineStatus status = quarn::runCommandLine(words, out, err);
    val answer = val::object();
    answer.set("status", static_cast<int>(status));
    answer.set("out", out.str());
    answer.set("err", err.str());
    return answer;
}

std::optional<std::string> optionalText(const val& object, const char* name) {
    const val value = object[name];
    if (value.isUndefined() || value.isNull()) {
        return std::nullopt;
    }
    return value.as<std::string>();
}

// The page's names of the fields, which are also the ids of their boxes and the address's keys.
const char* fieldName(quarn::BattleField field) {
    switch (field) {
    case quarn::BattleField::Attackers:
        return "attackers";
    case quarn::BattleField::Defenders:
        return "defenders";
    case quarn::BattleField::StopAt:
        return "stop-at";
    case quarn::BattleField::Chance:
        return "chance";
    case quarn::BattleField::AttackerDice:
        return "attacker";
    case quarn::BattleField::DefenderDice:
        return "defender";
    case quarn::BattleField::AttackerAdd:
        return "attacker-add";
    case quarn::BattleField::DefenderAdd:
        return "defender-add";
    case quarn::BattleField::Troops:
        return "troops";
    case quarn::BattleField::AttackerLeft:
        return "attacker-left";
    case quarn::BattleField::DefenderLeft:
        return "defender-left";
    case quarn::BattleField::Conquered:
        return "conquered";
    case quarn::BattleField::Ties:
        return "ties";
    case quarn::BattleField::Balanced:
        return "balanced";
    case quarn::BattleField::Balance:
        return "balance";
    }
    return "";
}

template <typename T> val arrayOf(const std::vector<T>& values) {
    return val::array(values.begin(), values.end());
}

val armyOrNull(const std::optional<int>& army) {
    return army ? val(*army) : val::null();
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

const char* sideName(quarn::OutcomeSide side) {
    return side == quarn::OutcomeSide::DefenderHolds ? "defender" : "attacker";
}

// The chart "How the battle ends" as the library shapes it, with the chance axis' marks written.
val outcomeChartOf(const quarn::OutcomeChart& chart) {
    using quarn::ChanceStyle;
    val figures = val::object();
    figures.set("isChain", chart.isChain);
    figures.set("axisTitle", quarn::web::messageValue(chart.axisTitleMessage));
    figures.set("note", quarn::web::messageValue(chart.noteMessage));
    val bars = val::array();
    for (const quarn::OutcomeBar& bar : chart.bars) {
        val shown = val::object();
        shown.set("side", std::string(sideName(bar.side)));
        shown.set("firstConquered", bar.firstConquered);
        shown.set("lastConquered", bar.lastConquered);
        shown.set("firstTroops", bar.firstTroops);
        shown.set("lastTroops", bar.lastTroops);
        shown.set("chance", bar.chance);
        shown.set("chanceText",
                  quarn::formatChance(bar.chance, 1.0 - bar.chance, ChanceStyle::Window));
        shown.set("label", quarn::web::messageValue(bar.labelMessage));
        shown.set("axisLabel", quarn::web::messageValue(bar.axisLabelMessage));
        bars.call<void>("push", shown);
    }
    figures.set("bars", bars);
    const quarn::ChanceAxis& axis = chart.chanceAxis;
    val marks = val::array();
    const int steps = static_cast<int>(axis.top / axis.step + 0.5);
    for (int step = 0; step <= steps; ++step) {
        val mark = val::object();
        const double percent = step * axis.step;
        mark.set("chance", percent / 100.0);
        mark.set("text", quarn::formatDecimal(percent, axis.decimals) + " %");
        marks.call<void>("push", mark);
    }
    figures.set("chanceMarks", marks);
    figures.set("top", axis.top / 100.0);
    return figures;
}

// The curve "Chance of conquest by attacking troops" as the library shapes it, with the
// chosen army's point.
val conquestCurveOf(const quarn::BattleAnswer& answer, int chosen) {
    const quarn::ConquestCurve curve =
        quarn::buildConquestCurve(answer.conquestByAttackers, chosen);
    val figures = val::object();
    figures.set("attackers", arrayOf(curve.attackers));
    figures.set("chances", arrayOf(curve.chances));
    figures.set("lastAttackers", curve.lastAttackers);
    figures.set("chosen", chosen);
    const bool shown =
        chosen >= 1 && static_cast<std::size_t>(chosen) < answer.conquestByAttackers.size();
    figures.set("chosenChance",
                shown ? val(answer.conquestByAttackers[static_cast<std::size_t>(chosen)])
                      : val::null());
    return figures;
}

val answerOf(const quarn::BattleRequest& request, const quarn::BattleAnswer& answer) {
    using quarn::ChanceStyle;
    const quarn::BattleResult& result = answer.result;
    val figures = val::object();
    figures.set("winProbability", result.winProbability);
    figures.set("holdProbability", result.holdProbability);
    figures.set(
        "chanceText",
        quarn::formatChance(quarn::shownComplement(result.winProbability, result.winPossible),
                            quarn::shownComplement(result.holdProbability, result.holdPossible),
                            ChanceStyle::Window));
    figures.set("conqueredProbabilities", arrayOf(result.conqueredProbabilities));
    figures.set("caption", quarn::web::messageValue(quarn::conquestCaptionMessage(request)));
    val headers = val::array();
    for (const quarn::Message& header : quarn::troopsNeededHeaderMessages(request)) {
        headers.call<void>("push", quarn::web::messageValue(header));
    }
    figures.set("neededHeaders", headers);
    figures.set("attackerLossesText", quarn::formatDecimal(result.expectedAttackerLosses, 2));
    figures.set("defenderLossesText", quarn::formatDecimal(result.expectedDefenderLosses, 2));
    val endings = val::array();
    for (const quarn::BattleEnding& ending : result.endings) {
        val end = val::object();
        end.set("conquered", ending.conquered);
        end.set("attackerLeft", ending.attackerLeft);
        end.set("defenderLeft", ending.defenderLeft);
        end.set("chance", ending.chance);
        endings.call<void>("push", end);
    }
    figures.set("endings", endings);
    figures.set("conquestByAttackers", arrayOf(answer.conquestByAttackers));
    val rows = val::array();
    for (const quarn::TroopsNeeded& needed : answer.troopsNeeded) {
        val row = val::object();
        row.set("chance", needed.chance);
        row.set("chanceText", quarn::formatWantedChance(needed.chance, ChanceStyle::Window));
        row.set("attackers", armyOrNull(needed.attackers));
        row.set("defenders", armyOrNull(needed.defenders));
        row.set("attackersText",
                quarn::web::messageValue(quarn::armyNeededMessage(needed.attackers)));
        row.set("defendersText",
                quarn::web::messageValue(quarn::armyNeededMessage(needed.defenders)));
        rows.call<void>("push", row);
    }
    figures.set("troopsNeeded", rows);
    figures.set("chart", outcomeChartOf(quarn::buildOutcomeChart(request, result)));
    figures.set("curve", conquestCurveOf(answer, request.attackers));
    return figures;
}

quarn::DiceOptions diceOptionsOf(const val& dice) {
    quarn::DiceOptions options;
    options.attacker = optionalText(dice, "attacker");
    options.defender = optionalText(dice, "defender");
    options.attackerAdd = optionalText(dice, "attackerAdd");
    options.defenderAdd = optionalText(dice, "defenderAdd");
    options.troops = optionalText(dice, "troops");
    return options;
}

// The dice options of `dice` as the calculator takes them: troops 3 (every pair compared, a
// rule of whole battles that rulesOf reads) as its two troops, as a settings file's troops 3
// give the window's calculator two.
quarn::DiceOptions battleDiceOptionsOf(const val& dice) {
    quarn::DiceOptions options = diceOptionsOf(dice);
    if (options.troops) {
        const std::size_t first = options.troops->find_first_not_of(" \t");
        if (first != std::string::npos &&
            options.troops->substr(first, options.troops->find_last_not_of(" \t") + 1 - first) ==
                "3") {
            options.troops = "2";
        }
    }
    return options;
}

// The rules of whole battles of a question: every pair compared for the dice's troops 3, and
// the texts' ties ("attacker" or "defender") and balanced ("1" or "0") with the balance's
// figures (as --balance takes them; left out, the online edition's), each left out keeping the
// game's rule. Throws BattleInputError (Troops, Ties, Balanced, Balance) for a text that does
// not read, as the command line and settings files refuse it.
quarn::BattleRules rulesOf(const val& texts, const val& dice) {
    quarn::BattleRules rules;
    if (const auto troops = optionalText(dice, "troops")) {
        rules.everyPair = quarn::readEveryPair(*troops);
    }
    if (const auto ties = optionalText(texts, "ties")) {
        rules.ties = quarn::readTies(*ties);
    }
    if (const auto balanced = optionalText(texts, "balanced");
        balanced && quarn::readBalanced(*balanced)) {
        const auto balance = optionalText(texts, "balance");
        rules.balance = balance ? quarn::readBalance(*balance) : quarn::BalanceRule{};
    }
    return rules;
}

val problemOf(const quarn::BattleInputError& error) {
    val problem = val::object();
    problem.set("field", std::string(fieldName(error.field())));
    problem.set("message", quarn::web::messageValue(error.sentence()));
    return problem;
}

template <std::size_t Count>
val dieBoxes(const quarn::WindowContent& content, const std::array<quarn::DieFields, Count>& dice) {
    val boxes = val::array();
    for (const quarn::DieFields& die : dice) {
        val box = val::object();
        box.set("use", content.*die.use == 1);
        box.set("low", content.*die.low);
        box.set("high", content.*die.high);
        boxes.call<void>("push", box);
    }
    return boxes;
}

val boxesOf(const quarn::WindowContent& content) {
    val boxes = val::object();
    boxes.set("attacker", dieBoxes(content, quarn::attackerDieFields));
    boxes.set("defender", dieBoxes(content, quarn::defenderDieFields));
    for (const char* side : {"attacker", "defender"}) {
        const std::string name(side);
        val amounts = val::array();
        amounts.call<void>("push", content.*quarn::windowContentField(name + "-add-1").text);
        amounts.call<void>("push", content.*quarn::windowContentField(name + "-add-2").text);
        boxes.set(name + "Add", amounts);
    }
    boxes.set("troops", content.*quarn::windowContentField("two-troops").option ? 2 : 1);
    return boxes;
}

/// The calculator's boxes for the dice options of `dice` (as answerBattle takes them, dice
/// notation such as "3d8" included): {boxes: {attacker: [{use, low, high}] x 4, defender: x 3,
/// attackerAdd: [highest, second], defenderAdd: [...], troops: 1 | 2}}, or {problem: {field,
/// message}} when a text does not read. Never throws for bad texts.
val diceBoxesForScript(const val& dice) {
    val reply = val::object();
    try {
        reply.set("boxes", boxesOf(quarn::contentFromDiceOptions(battleDiceOptionsOf(dice))));
    } catch (const quarn::BattleInputError& error) {
        reply.set("problem", problemOf(error));
    }
    return reply;
}

/// The house rules, in the order of the window's Presets menu: [{name, title}].
val presetsForScript() {
    val list = val::array();
    for (const quarn::DicePreset& preset : quarn::dicePresets) {
        val item = val::object();
        item.set("name", std::string(preset.name));
        item.set("title", quarn::web::messageValue(quarn::Message(preset.title)));
        list.call<void>("push", item);
    }
    return list;
}

/// The dice of the preset named `name`, as the window's Presets menu sets them: {dice:
/// {attacker, defender, attackerAdd, defenderAdd, troops} as dice options, boxes: as
/// diceBoxes gives them}, or {problem: {field: "preset", message}} when no preset has that name.
val presetDiceForScript(const std::string& name) {
    val reply = val::object();
    const quarn::DicePreset* preset = quarn::findDicePreset(name);
    if (preset == nullptr) {
        val problem = val::object();
        problem.set("field", std::string("preset"));
        problem.set("message", quarn::web::messageValue(quarn::unknownPresetMessage(name)));
        reply.set("problem", problem);
        return reply;
    }
    quarn::WindowContent content = quarn::defaultWindowContent();
    quarn::applyDicePreset(*preset, content);
    val dice = val::object();
    dice.set("attacker", quarn::attackerDiceText(content));
    dice.set("defender", quarn::defenderDiceText(content));
    dice.set("attackerAdd", quarn::attackerAddText(content));
    dice.set("defenderAdd", quarn::defenderAddText(content));
    dice.set("troops", std::to_string(preset->everyPair ? 3 : preset->troops));
    reply.set("dice", dice);
    reply.set("ties", quarn::tiesText(preset->ties));
    reply.set("boxes", boxesOf(content));
    return reply;
}

// The dice line of the battle view for the dice of `dice`, or null when they do not read.
val diceLineOf(const val& dice) {
    try {
        return quarn::web::messageValue(
            quarn::battleDiceMessage(quarn::contentFromDiceOptions(battleDiceOptionsOf(dice))));
    } catch (const quarn::BattleInputError&) {
        return val::null();
    }
}

/// The one-roll question on the dice of `dice` (as answerBattle takes them). Returns {report}
/// (the report as the command line's roll prints it), {problem: {field, message}} when a text
/// does not read or a die in use has no roll (field: "attacker", "defender", "attacker-add",
/// "defender-add" or "troops"), or {failure: sentence} when the run fails (an overflow). Throws
/// only when out of memory.
val answerRollForScript(const val& dice) {
    val reply = val::object();
    try {
        const quarn::WindowContent content =
            quarn::contentFromDiceOptions(battleDiceOptionsOf(dice));
        quarn::requireRollExists(content);
        const auto outcome = quarn::RunCommand(content);
        if (const auto* failure = std::get_if<quarn::RunFailure>(&outcome)) {
            reply.set("failure",
                      quarn::web::messageValue(quarn::runFailureMessage(content, *failure)));
        } else {
            reply.set("report", quarn::rollReportText(std::get<quarn::ResultField>(outcome)));
        }
    } catch (const quarn::BattleInputError& error) {
        reply.set("problem", problemOf(error));
    }
    return reply;
}

// The last battle answered, so that the luck of its outcomes is judged, and the answer copied,
// without fighting it again: the question as asked (texts and dice), as read, its answer and
// its chart.
struct AnsweredBattle {
    std::string asked;
    quarn::BattleQuestion question;
    quarn::BattleAnswer answer;
    quarn::OutcomeChart chart;
};
std::optional<AnsweredBattle> lastBattle;

std::string askedOf(const val& texts, const val& dice) {
    const val json = val::global("JSON");
    return json.call<std::string>("stringify", texts) + json.call<std::string>("stringify", dice);
}

/// Answers the whole-battle question of `texts` ({attackers, defenders, stopAt} as typed) on the
/// dice of `dice` (the command line's dice options as strings: attacker, defender, attackerAdd,
/// defenderAdd, troops; a missing one keeps the opening value), calling `onProgress(fraction)`
/// as the work goes (a function, or undefined). Returns {request: {attackers, defenders,
/// stopAt}, answer: {...}}, or {problem: {field, message}} when a text does not read (field is
/// the box's name: "attackers", "defenders", "stop-at", "attacker", ...), or {failure:
/// sentence} when the engine cannot fight the battle; each with diceLine, the line that sums up
/// the dice (null when they do not read). Throws only when out of memory.
val answerBattleForScript(const val& texts, const val& dice, const val& onProgress) {
    val reply = val::object();
    reply.set("diceLine", diceLineOf(dice));
    try {
        const quarn::BattleRequest request = quarn::readBattleRequest(
            {texts["attackers"].as<std::string>(), texts["defenders"].as<std::string>(),
             texts["stopAt"].as<std::string>()});
        const quarn::BattleRules rules = rulesOf(texts, dice);
        quarn::checkBalancedStop(rules, request.stopAt);
        const quarn::WindowContent content =
            quarn::contentFromDiceOptions(battleDiceOptionsOf(dice));
        quarn::requireDiceForBattle(content);

        quarn::RunProgress progress;
        ProgressReport report{onProgress};
        if (onProgress.typeOf().as<std::string>() == "function") {
            progress.setObserver(&ProgressReport::observe, &report);
        }
        const quarn::BattleAnswer answer =
            quarn::answerBattleQuestion({content, request, rules}, &progress);
        lastBattle = AnsweredBattle{askedOf(texts, dice),
                                    {content, request, rules},
                                    answer,
                                    quarn::buildOutcomeChart(request, answer.result)};
        val asked = val::object();
        asked.set("attackers", request.attackers);
        asked.set("defenders", arrayOf(request.defenders));
        asked.set("stopAt", request.stopAt);
        reply.set("request", asked);
        reply.set("answer", answerOf(request, answer));
    } catch (const quarn::BattleInputError& error) {
        reply.set("problem", problemOf(error));
    } catch (const quarn::BattleFailure& failure) {
        reply.set("failure", quarn::web::messageValue(quarn::battleFailureSentence(failure)));
    }
    return reply;
}

/// The odds table of `texts` ({attackers, defenders, stopAt} as typed: "1..20", "1, 2, 5") on
/// the dice of `dice` (as answerBattle takes them), calling `onProgress(fraction)` as the work
/// goes. Returns {table: {attackers, defenders, stopAt, chances: [[chance]], texts: [[chance as
/// the window shows it]], copyText: the table as the window's Edit > Copy writes it}} (a row
/// per attacking army), {problem: {field, message}} for a text
/// that does not read ("attackers", "defenders", "stop-at", a dice option) or {failure:
/// sentence} when a cell's battle cannot be fought; each with diceLine as answerBattle gives it.
/// Throws only when out of memory.
val answerTableForScript(const val& texts, const val& dice, const val& onProgress) {
    val reply = val::object();
    reply.set("diceLine", diceLineOf(dice));
    try {
        const quarn::OddsTableRequest request = quarn::readOddsTableRequest(
            texts["attackers"].as<std::string>(), texts["defenders"].as<std::string>(),
            texts["stopAt"].as<std::string>());
        const quarn::BattleRules rules = rulesOf(texts, dice);
        quarn::checkBalancedStop(rules, request.stopAt);
        const quarn::WindowContent content =
            quarn::contentFromDiceOptions(battleDiceOptionsOf(dice));
        quarn::requireDiceForBattle(content);
        quarn::RunProgress progress;
        ProgressReport report{onProgress};
        if (onProgress.typeOf().as<std::string>() == "function") {
            progress.setObserver(&ProgressReport::observe, &report);
        }
        const quarn::OddsTable table =
            quarn::computeOddsTable(quarn::BattleDice(content, rules), request, &progress);
        val shown = val::object();
        shown.set("attackers", arrayOf(table.attackers));
        shown.set("defenders", arrayOf(table.defenders));
        shown.set("stopAt", table.stopAt);
        val chances = val::array();
        val chanceTexts = val::array();
        for (std::size_t row = 0; row < table.attackers.size(); ++row) {
            chances.call<void>("push", arrayOf(table.winProbability[row]));
            val line = val::array();
            for (std::size_t column = 0; column < table.defenders.size(); ++column) {
                line.call<void>("push", quarn::formatChance(table.winProbability[row][column],
                                                            table.holdProbability[row][column],
                                                            quarn::ChanceStyle::Window));
            }
            chanceTexts.call<void>("push", line);
        }
        shown.set("chances", chances);
        shown.set("texts", chanceTexts);
        shown.set("copyText", quarn::writeOddsTableText(table, quarn::ChanceStyle::Window));
        reply.set("table", shown);
    } catch (const quarn::BattleInputError& error) {
        reply.set("problem", problemOf(error));
    } catch (const quarn::BattleFailure& failure) {
        reply.set("failure", quarn::web::messageValue(quarn::battleFailureSentence(failure)));
    }
    return reply;
}

/// Reads the bytes of a settings file (a Uint8Array) called `fileName` as the window's Open
/// Settings and --settings do: {settings: {attacker, defender, attackerAdd, defenderAdd, troops,
/// attackers, defenders, stopAt}} (every value a text), or {problem: sentence}, the sentence
/// naming the file and what is wrong.
val readSettingsForScript(const val& bytes, const std::string& fileName) {
    val reply = val::object();
    const std::vector<unsigned char> data =
        emscripten::convertJSArrayToNumberVector<unsigned char>(bytes);
    try {
        const quarn::SetupTexts setup =
            quarn::readSetup(std::string(data.begin(), data.end()), fileName);
        val settings = val::object();
        settings.set("attacker", setup.attacker);
        settings.set("defender", setup.defender);
        settings.set("attackerAdd", setup.attackerAdd);
        settings.set("defenderAdd", setup.defenderAdd);
        settings.set("troops", setup.troops);
        settings.set("attackers", setup.attackers);
        settings.set("defenders", setup.defenders);
        settings.set("stopAt", setup.stopAt);
        settings.set("ties", setup.ties);
        settings.set("balanced", std::string(setup.balanced ? "1" : "0"));
        settings.set("balance", setup.balance);
        reply.set("settings", settings);
    } catch (const quarn::SetupFileError& error) {
        reply.set("problem", quarn::web::messageValue(error.sentence()));
    }
    return reply;
}

/// The settings file of `settings` (as readSettings gives them) as Save Settings writes it:
/// {text}, or {problem: sentence} when a value would not read back, so that a file saved
/// always opens.
val writeSettingsForScript(const val& settings) {
    val reply = val::object();
    quarn::SetupTexts setup;
    setup.attacker = settings["attacker"].as<std::string>();
    setup.defender = settings["defender"].as<std::string>();
    setup.attackerAdd = settings["attackerAdd"].as<std::string>();
    setup.defenderAdd = settings["defenderAdd"].as<std::string>();
    setup.troops = settings["troops"].as<std::string>();
    setup.attackers = settings["attackers"].as<std::string>();
    setup.defenders = settings["defenders"].as<std::string>();
    setup.stopAt = settings["stopAt"].as<std::string>();
    setup.ties = optionalText(settings, "ties").value_or(setup.ties);
    setup.balance = optionalText(settings, "balance").value_or(setup.balance);
    try {
        if (const auto balanced = optionalText(settings, "balanced")) {
            setup.balanced = quarn::readBalanced(*balanced);
        }
        quarn::checkSetup(setup, "quarn-odds-settings.json");
        reply.set("text", quarn::writeSetup(setup));
    } catch (const quarn::SetupFileError& error) {
        reply.set("problem", quarn::web::messageValue(error.sentence()));
    } catch (const quarn::BattleInputError& error) {
        reply.set("problem", quarn::web::messageValue(error.sentence())); // "balanced"
    }
    return reply;
}

std::optional<std::string> nonBlank(const val& object, const char* name) {
    std::optional<std::string> text = optionalText(object, name);
    if (text && text->find_first_not_of(" \t") == std::string::npos) {
        return std::nullopt;
    }
    return text;
}

// The battle of `texts` and `dice`: the last one answered, or worked out now. Throws
// BattleInputError for a text that does not read, and what answerBattleQuestion throws.
const AnsweredBattle& battleOf(const val& texts, const val& dice) {
    const std::string asked = askedOf(texts, dice);
    if (!lastBattle || lastBattle->asked != asked) {
        const quarn::BattleRequest request = quarn::readBattleRequest(
            {texts["attackers"].as<std::string>(), texts["defenders"].as<std::string>(),
             texts["stopAt"].as<std::string>()});
        const quarn::BattleRules rules = rulesOf(texts, dice);
        quarn::checkBalancedStop(rules, request.stopAt);
        const quarn::WindowContent content =
            quarn::contentFromDiceOptions(battleDiceOptionsOf(dice));
        quarn::requireDiceForBattle(content);
        const quarn::BattleAnswer answer = quarn::answerBattleQuestion({content, request, rules});
        lastBattle = AnsweredBattle{asked,
                                    {content, request, rules},
                                    answer,
                                    quarn::buildOutcomeChart(request, answer.result)};
    }
    return *lastBattle;
}

// How the attack of `battle` ended, as typed, and its luck. Throws BattleInputError for a text
// that does not read, BattleFailure for an outcome that cannot happen.
std::pair<quarn::AttackOutcome, quarn::BattleLuck> luckOf(const AnsweredBattle& battle,
                                                          const val& outcomeTexts) {
    const quarn::AttackOutcome outcome = quarn::readAttackOutcome(
        {optionalText(outcomeTexts, "attackerLeft").value_or(""),
         nonBlank(outcomeTexts, "defenderLeft"), nonBlank(outcomeTexts, "conquered")},
        battle.question.request.defenders.size());
    return {outcome, quarn::judgeLuck(battle.question.request, battle.answer.result.endings,
                                      outcome, battle.question.rules.balance.has_value())};
}

/// How lucky an attacker was: the outcome of `outcome` ({attackerLeft, defenderLeft,
/// conquered} as typed; a blank defenderLeft or conquered takes the library's default) among
/// every ending of the battle of `texts` and `dice` (as answerBattle takes them; fought again
/// only when it is not the last battle answered). Returns {luck: {betterProbability,
/// sameProbability, worseProbability, percentile, sentence, marked}}, marked being the index of
/// the chart's bar that holds the outcome (null when the chart leaves it out), or {problem:
/// {field, message}} for a text that does not read ("attacker-left", "defender-left",
/// "conquered", or a field of the battle), or {failure: sentence} for an outcome that cannot
/// happen. Throws only when out of memory.
val answerLuckForScript(const val& texts, const val& dice, const val& outcomeTexts) {
    val reply = val::object();
    try {
        const AnsweredBattle& battle = battleOf(texts, dice);
        const auto [outcome, luck] = luckOf(battle, outcomeTexts);
        const std::optional<std::size_t> marked = quarn::findAttackOutcomeBar(
            battle.chart, outcome, battle.question.request.defenders.size());
        val judged = val::object();
        judged.set("betterProbability", luck.betterProbability);
        judged.set("sameProbability", luck.sameProbability);
        judged.set("worseProbability", luck.worseProbability);
        judged.set("percentile", luck.percentile);
        judged.set("sentence",
                   quarn::web::messageValue(quarn::luckMessage(luck, quarn::ChanceStyle::Window)));
        judged.set("marked", marked ? val(static_cast<int>(*marked)) : val::null());
        reply.set("luck", judged);
    } catch (const quarn::BattleInputError& error) {
        reply.set("problem", problemOf(error));
    } catch (const quarn::BattleFailure& failure) {
        reply.set("failure", quarn::web::messageValue(quarn::battleFailureSentence(failure)));
    }
    return reply;
}

/// The answer to the battle of `texts` and `dice` as text, as the window's Edit > Copy writes it
/// (writeBattleAnswerText), with the luck of `outcomeTexts` when they read as an outcome that can
/// happen: {text}, or {problem} or {failure} as answerBattle gives them. Throws only when out of
/// memory.
val battleAnswerTextForScript(const val& texts, const val& dice, const val& outcomeTexts) {
    val reply = val::object();
    try {
        const AnsweredBattle& battle = battleOf(texts, dice);
        std::optional<quarn::BattleLuck> luck;
        try {
            luck = luckOf(battle, outcomeTexts).second;
        } catch (const quarn::BattleInputError&) {
        } catch (const quarn::BattleFailure&) {
            // No outcome typed, or none that can happen: the answer without its luck.
        }
        reply.set("text", quarn::writeBattleAnswerText(battle.question, battle.answer, battle.chart,
                                                       luck, quarn::ChanceStyle::Window));
    } catch (const quarn::BattleInputError& error) {
        reply.set("problem", problemOf(error));
    } catch (const quarn::BattleFailure& failure) {
        reply.set("failure", quarn::web::messageValue(quarn::battleFailureSentence(failure)));
    }
    return reply;
}

} // namespace

EMSCRIPTEN_BINDINGS(quarn_odds) {
    emscripten::function("runCommandLine", &runCommandLineForScript);
    emscripten::function("answerBattle", &answerBattleForScript);
    emscripten::function("answerRoll", &answerRollForScript);
    emscripten::function("answerLuck", &answerLuckForScript);
    emscripten::function("battleAnswerText", &battleAnswerTextForScript);
    emscripten::function("presets", &presetsForScript);
    emscripten::function("answerTable", &answerTableForScript);
    emscripten::function("readSettings", &readSettingsForScript);
    emscripten::function("writeSettings", &writeSettingsForScript);
    emscripten::function("presetDice", &presetDiceForScript);
    emscripten::function("diceBoxes", &diceBoxesForScript);
}

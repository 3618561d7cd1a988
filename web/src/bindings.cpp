// The module of the web page, quarn-odds.mjs: the command line exactly as quarn-odds-cli runs
// it, and the one answer of the whole-battle view that the command line does not give, for the
// page's Web Worker and for node.
#include "quarn/battle_dice.h"
#include "quarn/battle_failure.h"
#include "quarn/battle_odds.h"
#include "quarn/command_line.h"
#include "quarn/dice_options.h"
#include "quarn/run_failure.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <exception>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

/// Runs the command line on `arguments` (an array of strings, without the program's name) and
/// returns {status, out, err}: the exit status and what quarn-odds-cli writes to standard output
/// and standard error. Throws a JavaScript error when `arguments` is not an array of strings.
emscripten::val runCommandLineForScript(const emscripten::val& arguments) {
    const std::vector<std::string> words = emscripten::vecFromJSArray<std::string>(arguments);
    std::ostringstream out;
    std::ostringstream err;
    const quarn::CommandLineStatus status = quarn::runCommandLine(words, out, err);
    emscripten::val answer = emscripten::val::object();
    answer.set("status", static_cast<int>(status));
    answer.set("out", out.str());
    answer.set("err", err.str());
    return answer;
}

std::optional<std::string> optionalText(const emscripten::val& object, const char* name) {
    const emscripten::val value = object[name];
    if (value.isUndefined() || value.isNull()) {
        return std::nullopt;
    }
    return value.as<std::string>();
}

/// The chance of conquering the chain `defenders` for every number of attackers from 0 to
/// `maxAttackers`, on the dice of `dice` (an object with the command line's dice options as
/// strings: attacker, defender, attackerAdd, defenderAdd, troops; a missing one keeps the
/// opening value). Returns {chances: array of numbers} or {error: one line naming what is wrong}
/// for bad dice, an out-of-range request or a failed count; never throws for those.
emscripten::val conquestChanceByAttackersForScript(const emscripten::val& dice,
                                                   const emscripten::val& defenders, int stopAt,
                                                   int maxAttackers) {
    emscripten::val answer = emscripten::val::object();
    try {
        quarn::DiceOptions options;
        options.attacker = optionalText(dice, "attacker");
        options.defender = optionalText(dice, "defender");
        options.attackerAdd = optionalText(dice, "attackerAdd");
        options.defenderAdd = optionalText(dice, "defenderAdd");
        options.troops = optionalText(dice, "troops");
        const quarn::BattleDice battleDice(quarn::contentFromDiceOptions(options));
        const std::vector<int> chain = emscripten::vecFromJSArray<int>(defenders);
        const std::vector<double> chances =
            quarn::conquestChanceByAttackers(battleDice, chain, stopAt, maxAttackers);
        answer.set("chances", emscripten::val::array(chances));
    } catch (const quarn::CommandLineError& error) {
        answer.set("error", std::string(error.what()));
    } catch (const quarn::BattleFailure& failure) {
        answer.set("error", std::string(failure.what()));
    } catch (const quarn::RunFailure&) {
        answer.set("error", std::string("the rolls could not be counted"));
    }
    return answer;
}

} // namespace

EMSCRIPTEN_BINDINGS(quarn_odds) {
    emscripten::function("runCommandLine", &runCommandLineForScript);
    emscripten::function("conquestChanceByAttackers", &conquestChanceByAttackersForScript);
}

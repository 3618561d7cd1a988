// Fuzzes the command line (runCommandLine) with arguments split from arbitrary bytes: every NUL
// byte ends an argument, so "battle\0--attackers\05" is three arguments and arguments may hold
// any other byte, line breaks included. "--settings" and its value are dropped, so that no input
// reads or writes a file. Before running, the work the arguments could ask for is bounded from
// every value they give each option (the dice's counting work, of a preset's dice too, attackers
// times defenders for a battle or its luck, up to maxArmySize times the other side for the
// troops-needed searches, the largest armies of a table); arguments over maxWork are skipped.
// For the rest:
//  * runCommandLine does not throw and returns 0, 1 or 2;
//  * it writes to exactly one stream: the answer on standard output for 0, nothing there and
//    something on standard error otherwise; what it writes to standard error is one line
//    starting with the program's name when no argument holds a line break;
//  * an answer that is a JSON object parses, and its chances of conquest and of holding add up
//    to 1, each from 0 to 1.

#include "battle_work.h"

#include <quarn/army_limits.h>
#include <quarn/battle_question.h>
#include <quarn/command_line.h>
#include <quarn/dice_presets.h>
#include <quarn/dice_text.h>
#include <quarn/odds_table_text.h>
#include <quarn/run_command.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <numeric>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Arguments = std::vector<std::string>;

// Arguments whose work passes this bound are skipped: about 3 ms of optimised code, some tens of
// milliseconds under the sanitizers. It admits a battle of about 300 against 300, the
// troops-needed searches against 10 troops, a table of up to about 600 against 600 and dice of
// up to about 1..1000 in a roll.
constexpr double maxWork = 3e6;
// More values for one option than this are skipped (the program refuses a repeated option; the
// bound keeps the estimate's combinations few).
constexpr std::size_t maxValuesPerOption = 4;
constexpr std::size_t maxArguments = 64;

std::string_view input; // the bytes under test, for the failure message

[[noreturn]] void fail(const char* what, const std::string& detail = {}) {
    std::fprintf(stderr, "runCommandLine: %s\n%s\n  input (%zu bytes): \"", what, detail.c_str(),
                 input.size());
    for (const char c : input) {
        if (c == '\0') {
            std::fputs("\\0", stderr);
        } else {
            std::fputc(c, stderr);
        }
    }
    std::fputs("\"\n", stderr);
    std::abort();
}

Arguments argumentsFrom(std::string_view bytes) {
    Arguments arguments;
    if (bytes.empty()) {
        return arguments;
    }
    std::size_t start = 0;
    while (true) {
        const std::size_t end = bytes.find('\0', start);
        arguments.emplace_back(bytes.substr(start, end - start));
        if (end == std::string_view::npos) {
            return arguments;
        }
        start = end + 1;
    }
}

// The arguments without the settings file option and its value: the fuzzer stays away from the
// file system.
Arguments withoutFiles(const Arguments& arguments) {
    Arguments kept;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == "--settings") {
            ++i;
        } else if (!arguments[i].starts_with("--settings=")) {
            kept.push_back(arguments[i]);
        }
    }
    return kept;
}

// Every value the arguments could give `option`: the argument after it and the text after
// "option=". Over-counts on purpose (a value that the program takes for an option of its own is
// counted too), so that the estimate is an upper bound.
std::vector<std::string> valuesOf(const Arguments& arguments, std::string_view option) {
    std::vector<std::string> values;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == option && i + 1 < arguments.size()) {
            values.push_back(arguments[i + 1]);
        } else if (argument.size() > option.size() && argument.starts_with(option) &&
                   argument[option.size()] == '=') {
            values.push_back(argument.substr(option.size() + 1));
        }
    }
    return values;
}

bool mentions(const Arguments& arguments, std::string_view word) {
    return std::find(arguments.begin(), arguments.end(), word) != arguments.end();
}

// The values of an option that can be absent: nullopt (its default) and every value given.
std::vector<std::optional<std::string>> choicesOf(const std::vector<std::string>& values) {
    std::vector<std::optional<std::string>> choices{std::nullopt};
    choices.insert(choices.end(), values.begin(), values.end());
    return choices;
}

// The most counting work of any dice the arguments could give, for one roll and for every
// configuration of a battle. The amounts and the troops are left at their defaults: with amounts
// of 0 every die that reads at all reads, and counting costs the same whatever is added.
struct DiceBound {
    double roll = 0.0;
    double battle = 0.0;
};

// The dice texts of a side: the opening dice, every value given, and those of every preset
// named.
std::vector<std::optional<std::string>> diceChoices(const Arguments& arguments,
                                                    std::string_view option, bool attacker) {
    std::vector<std::optional<std::string>> choices = choicesOf(valuesOf(arguments, option));
    for (const std::string& name : valuesOf(arguments, "--preset")) {
        if (const quarn::DicePreset* preset = quarn::findDicePreset(name)) {
            quarn::WindowContent content = quarn::defaultWindowContent();
            quarn::applyDicePreset(*preset, content);
            choices.emplace_back(attacker ? quarn::attackerDiceText(content)
                                          : quarn::defenderDiceText(content));
        }
    }
    return choices;
}

DiceBound diceBound(const Arguments& arguments) {
    DiceBound bound;
    for (const auto& attacker : diceChoices(arguments, "--attacker", true)) {
        for (const auto& defender : diceChoices(arguments, "--defender", false)) {
            quarn::DiceOptions dice;
            dice.attacker = attacker;
            dice.defender = defender;
            // An empty value is read as "none" by the program.
            for (std::optional<std::string>* side : {&dice.attacker, &dice.defender}) {
                if (*side && (*side)->empty()) {
                    *side = "none";
                }
            }
            try {
                const quarn::WindowContent content = quarn::contentFromDiceOptions(dice);
                bound.roll = std::max(bound.roll, quarn::expectedRunWork(content));
                bound.battle = std::max(bound.battle, quarn::fuzz::diceWork(content));
            } catch (const quarn::BattleInputError&) {
                // Refused before any counting.
            }
        }
    }
    return bound;
}

// The largest attacking army and the largest sum of defenders the arguments could give (0 when
// none reads: the command is refused before any battle).
double largestAttackers(const Arguments& arguments) {
    double largest = 0.0;
    for (const std::string& value : valuesOf(arguments, "--attackers")) {
        try {
            largest = std::max(largest, static_cast<double>(quarn::readAttackers(value)));
        } catch (const quarn::BattleInputError&) {
        }
    }
    return largest;
}

double largestDefence(const Arguments& arguments) {
    double largest = 0.0;
    for (const std::string& value : valuesOf(arguments, "--defenders")) {
        try {
            const std::vector<int> chain = quarn::readDefenders(value);
            largest = std::max(largest, std::accumulate(chain.begin(), chain.end(), 0.0));
        } catch (const quarn::BattleInputError&) {
        }
    }
    return largest;
}

// The largest work of a table the arguments could ask for (oddsTableWork, in the same steps).
double largestTable(const Arguments& arguments) {
    double largest = 0.0;
    for (const std::string& attackers : valuesOf(arguments, "--attackers")) {
        for (const std::string& defenders : valuesOf(arguments, "--defenders")) {
            try {
                largest = std::max(largest, quarn::oddsTableWork(quarn::readOddsTableRequest(
                                                attackers, defenders, "1")));
            } catch (const quarn::BattleInputError&) {
            }
        }
    }
    return largest;
}

// An upper bound of the work of running the arguments, or nothing when they give some option too
// many values to bound cheaply.
std::optional<double> workBound(const Arguments& arguments) {
    for (const char* option :
         {"--attacker", "--defender", "--attackers", "--defenders", "--preset"}) {
        if (valuesOf(arguments, option).size() > maxValuesPerOption) {
            return std::nullopt;
        }
    }
    const DiceBound dice = diceBound(arguments);
    const double attackers = largestAttackers(arguments);
    const double defenders = largestDefence(arguments);
    constexpr double army = quarn::maxArmySize;
    double work = 0.0;
    // A command is its first argument, but every command named anywhere is counted.
    if (mentions(arguments, "roll")) {
        work = std::max(work, dice.roll);
    }
    if (mentions(arguments, "battle") || mentions(arguments, "luck")) {
        work = std::max(work, dice.battle + quarn::fuzz::stateWork(attackers * defenders));
    }
    if (mentions(arguments, "table")) {
        work = std::max(work, dice.battle + largestTable(arguments));
    }
    if (mentions(arguments, "needed")) {
        // The search goes up to the largest army against the other side, and the battle of its
        // answer checks it.
        const double side = std::max(attackers, defenders);
        work = std::max(work, dice.battle + quarn::fuzz::stateWork(2.0 * army * side));
    }
    return work;
}

bool holdsLineBreak(const Arguments& arguments) {
    return std::any_of(arguments.begin(), arguments.end(), [](const std::string& argument) {
        return argument.find_first_of("\r\n") != std::string::npos;
    });
}

void checkJson(const std::string& out) {
    nlohmann::json answer;
    try {
        answer = nlohmann::json::parse(out);
    } catch (const nlohmann::json::exception& e) {
        fail("an answer that starts like JSON does not parse", e.what());
    }
    if (!answer.is_object()) {
        fail("the JSON answer is not an object");
    }
    // A battle's or a needed army's chances.
    const auto checkPair = [&](const nlohmann::json& win, const nlohmann::json& hold) {
        if (!win.is_number() || !hold.is_number()) {
            fail("a chance of conquest or of holding is not a number", out);
        }
        const double conquest = win.get<double>();
        const double holding = hold.get<double>();
        if (!(conquest >= 0.0 && conquest <= 1.0 && holding >= 0.0 && holding <= 1.0) ||
            !(std::abs(conquest + holding - 1.0) <= 1e-12)) {
            fail("the chances of conquest and of holding do not add up to 1", out);
        }
    };
    if (!answer.contains("winProbability") || answer["winProbability"].is_null()) {
        return;
    }
    const nlohmann::json& win = answer["winProbability"];
    if (!win.is_array()) {
        checkPair(win, answer["holdProbability"]);
        return;
    }
    // A table: a row of chances of conquest for each attacking army.
    for (const nlohmann::json& row : win) {
        if (!row.is_array()) {
            fail("a table's row is not a row of chances", out);
        }
        for (const nlohmann::json& cell : row) {
            if (!cell.is_number() || !(cell.get<double>() >= 0.0 && cell.get<double>() <= 1.0)) {
                fail("a table's cell is not a chance", out);
            }
        }
    }
}

void checkRun(const Arguments& arguments) {
    std::ostringstream out;
    std::ostringstream err;
    quarn::CommandLineStatus status{};
    try {
        status = quarn::runCommandLine(arguments, out, err);
    } catch (const std::exception& e) {
        fail("an exception escaped", e.what());
    } catch (...) {
        fail("an exception escaped");
    }
    const int code = static_cast<int>(status);
    if (code < 0 || code > 2) {
        fail("an exit status other than 0, 1 or 2");
    }
    const std::string written = out.str();
    const std::string complaint = err.str();
    if (code == 0 && (written.empty() || !complaint.empty())) {
        fail("success without an answer, or with a complaint", complaint);
    }
    if (code != 0 && (!written.empty() || complaint.empty())) {
        fail("a failure with an answer, or without a complaint", written);
    }
    if (code != 0 && !holdsLineBreak(arguments)) {
        if (!complaint.starts_with("quarn-odds-cli: ") ||
            complaint.find('\n') != complaint.size() - 1) {
            fail("the complaint is not one line naming the program", complaint);
        }
    }
    if (code == 0 && written.starts_with('{')) {
        checkJson(written);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    input = std::string_view(reinterpret_cast<const char*>(data), size);
    const Arguments arguments = withoutFiles(argumentsFrom(input));
    if (arguments.size() > maxArguments) {
        return -1;
    }
    const std::optional<double> work = workBound(arguments);
    if (!work || !(*work <= maxWork)) {
        return -1; // too slow to fuzz; kept out of the corpus
    }
    checkRun(arguments);
    return 0;
}

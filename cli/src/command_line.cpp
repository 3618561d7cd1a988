#include "quarn/command_line.h"

#include "quarn/battle.h"
#include "quarn/battle_question.h"
#include "quarn/dice_text.h"
#include "quarn/odds_report.h"
#include "quarn/outcome_counting.h"
#include "quarn/roll_enumeration.h"
#include "quarn/roll_question.h"
#include "quarn/run_command.h"
#include "quarn/run_failure.h"
#include "quarn/version.h"
#include "reports.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <optional>
#include <set>
#include <stdexcept>

namespace quarn {
namespace {

constexpr const char* programName = "quarn-odds-cli";

// Bad input that only the command line can have (an option missing, two that exclude each
// other); the message names the option.
class CommandLineError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The option that gives a field of the question.
const char* optionOf(BattleField field) noexcept {
    switch (field) {
    case BattleField::Attackers:
        return "--attackers";
    case BattleField::Defenders:
        return "--defenders";
    case BattleField::StopAt:
        return "--stop-at";
    case BattleField::Chance:
        return "--chance";
    case BattleField::AttackerDice:
        return "--attacker";
    case BattleField::DefenderDice:
        return "--defender";
    case BattleField::AttackerAdd:
        return "--attacker-add";
    case BattleField::DefenderAdd:
        return "--defender-add";
    case BattleField::Troops:
        return "--troops";
    }
    return "--";
}

// The options that take a value. CLI11 would take a value such as "-2..2" for an option of its
// own, so "--attacker -2..2" is joined into "--attacker=-2..2" before CLI11 sees it.
const std::set<std::string, std::less<>> optionsWithValue = {
    "--attacker",  "--defender",  "--attacker-add", "--defender-add", "--troops",
    "--attackers", "--defenders", "--stop-at",      "--chance",
};

// CLI11 takes the next argument for an empty value ("--defender="); "none" and a blank say the
// same to our own reading of the value.
std::string nonEmpty(const std::string& option, const std::string& value) {
    if (!value.empty()) {
        return value;
    }
    return option == "--attacker" || option == "--defender" ? "none" : " ";
}

std::vector<std::string> joinOptionValues(const std::vector<std::string>& arguments) {
    std::vector<std::string> joined;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const std::size_t equals = argument.find('=');
        if (optionsWithValue.contains(argument) && i + 1 < arguments.size()) {
            joined.push_back(argument + "=" + nonEmpty(argument, arguments[i + 1]));
            ++i;
        } else if (equals != std::string::npos && equals + 1 == argument.size() &&
                   optionsWithValue.contains(argument.substr(0, equals))) {
            joined.push_back(argument + nonEmpty(argument.substr(0, equals), ""));
        } else {
            joined.push_back(argument);
        }
    }
    return joined;
}

struct Options {
    DiceOptions dice;
    bool json = false;
    std::optional<std::string> attackers;
    std::optional<std::string> defenders;
    std::optional<std::string> stopAt;
    std::optional<std::string> chance;
};

void addDiceOptions(CLI::App& command, Options& options) {
    command
        .add_option("--attacker", options.dice.attacker,
                    "Attacker dice in use in slot order: LOW..HIGH each, NdM for N dice of 1..M, "
                    "NxLOW..HIGH (default 3d6)")
        ->type_name("DICE");
    command
        .add_option("--defender", options.dice.defender,
                    "Defender dice in use in slot order: LOW..HIGH each, NdM for N dice of 1..M, "
                    "NxLOW..HIGH (default 2d6)")
        ->type_name("DICE");
    command
        .add_option("--attacker-add", options.dice.attackerAdd,
                    "Amounts added to the attacker's highest and second-highest die (default 0,0)")
        ->type_name("HIGHEST,SECOND");
    command
        .add_option("--defender-add", options.dice.defenderAdd,
                    "Amounts added to the defender's highest and second-highest die (default 0,0)")
        ->type_name("HIGHEST,SECOND");
    command.add_option("--troops", options.dice.troops, "Troops at stake in a roll (default 2)")
        ->type_name("1|2");
    command.add_flag("--json", options.json, "Print one JSON object");
}

const std::string& required(const std::optional<std::string>& value, const char* option) {
    if (!value) {
        throw CommandLineError(std::string(option) + " is required");
    }
    return *value;
}

int stopAtOf(const Options& options) {
    return options.stopAt ? readStopAt(*options.stopAt) : 1;
}

// The dice of a whole battle: each side needs a die.
WindowContent battleDiceOf(const Options& options) {
    WindowContent content = contentFromDiceOptions(options.dice);
    requireDiceForBattle(content);
    return content;
}

CommandLineStatus roll(const Options& options, std::ostream& out, std::ostream& err) {
    const WindowContent content = contentFromDiceOptions(options.dice);
    requireRollExists(content);
    if (!options.json) {
        const auto outcome = RunCommand(content);
        if (const auto* failure = std::get_if<RunFailure>(&outcome)) {
            err << programName << ": " << describeRunFailure(content, *failure) << '\n';
            return CommandLineStatus::RunFailed;
        }
        out << detail::rollText(std::get<ResultField>(outcome));
        return CommandLineStatus::Success;
    }
    // The same steps as Run, keeping the tally for the JSON.
    try {
        const BattleSettings settings = readBattleSettings(content);
        const OddsTally tally = tallyRolls(settings);
        const OddsSummary summary = summarizeOdds(tally, settings.troopMode);
        out << detail::rollJson(tally, summary, settings.troopMode);
        return CommandLineStatus::Success;
    } catch (const RunFailure& failure) {
        err << programName << ": " << describeRunFailure(content, failure) << '\n';
        return CommandLineStatus::RunFailed;
    }
}

CommandLineStatus battle(const Options& options, std::ostream& out) {
    BattleRequest request;
    request.attackers = readAttackers(required(options.attackers, "--attackers"));
    request.defenders = readDefenders(required(options.defenders, "--defenders"));
    request.stopAt = stopAtOf(options);
    const BattleDice dice(battleDiceOf(options));
    const BattleResult result = fightBattle(dice, request);
    out << (options.json ? detail::battleJson(request, result)
                         : detail::battleText(request, result));
    return CommandLineStatus::Success;
}

CommandLineStatus needed(const Options& options, std::ostream& out) {
    if (options.attackers.has_value() == options.defenders.has_value()) {
        throw CommandLineError("needed takes either --defenders (the attackers needed) or "
                               "--attackers (the defenders needed)");
    }
    detail::NeededAnswer answer;
    answer.defendersView = options.attackers.has_value();
    answer.chance = readChance(required(options.chance, "--chance"));
    answer.stopAt = stopAtOf(options);
    const BattleDice dice(battleDiceOf(options));
    BattleRequest request;
    request.stopAt = answer.stopAt;
    if (answer.defendersView) {
        answer.attackers = readAttackers(*options.attackers);
        answer.needed = defendersNeeded(dice, answer.attackers, answer.chance, answer.stopAt);
        request.attackers = answer.attackers;
        request.defenders = {answer.needed.value_or(1)};
    } else {
        answer.defenders = readDefenders(*options.defenders);
        answer.needed = attackersNeeded(dice, answer.defenders, answer.chance, answer.stopAt);
        request.attackers = answer.needed.value_or(1);
        request.defenders = answer.defenders;
    }
    if (answer.needed) {
        const BattleResult result = fightBattle(dice, request);
        answer.winProbability = result.winProbability;
        answer.holdProbability = result.holdProbability;
    }
    out << (options.json ? detail::neededJson(answer) : detail::neededText(answer));
    return CommandLineStatus::Success;
}

} // namespace

CommandLineStatus runCommandLine(const std::vector<std::string>& arguments, std::ostream& out,
                                 std::ostream& err) {
    CLI::App app("Exact odds of dice battles: one roll, a whole battle, or the troops needed.",
                 programName);
    app.require_subcommand(1);
    std::string versionLines = versionText(programName);
    versionLines.pop_back(); // CLI11 ends the text with its own line break
    app.set_version_flag("--version", versionLines,
                         "Print the version, the copyright and the licence");
    Options options;
    app.footer("Examples:\n"
               "  quarn-odds-cli roll --attacker 3d8 --defender 2d6\n"
               "  quarn-odds-cli battle --attackers 10 --defenders 5,3,2\n"
               "  quarn-odds-cli needed --defenders 10 --chance 90%");

    CLI::App* rollCommand = app.add_subcommand("roll", "The odds of one roll, as Run reports them");
    addDiceOptions(*rollCommand, options);

    CLI::App* battleCommand =
        app.add_subcommand("battle", "The odds of a whole battle, or of a chain of territories");
    battleCommand
        ->add_option("--attackers", options.attackers,
                     "Troops in the attacking territory, the one that stays behind included")
        ->type_name("A");
    battleCommand
        ->add_option("--defenders", options.defenders,
                     "Defending troops, or a chain of territories attacked in turn (5,3,2)")
        ->type_name("D1[,D2,...]");
    battleCommand
        ->add_option("--stop-at", options.stopAt,
                     "Attack only while more than this many troops are left (default 1)")
        ->type_name("K");
    addDiceOptions(*battleCommand, options);

    CLI::App* neededCommand = app.add_subcommand(
        "needed", "The smallest army that conquers (--defenders) or holds (--attackers)");
    neededCommand
        ->add_option("--defenders", options.defenders,
                     "The defence to conquer: the attackers needed are found")
        ->type_name("D1[,D2,...]");
    neededCommand
        ->add_option("--attackers", options.attackers,
                     "The attack to hold against: the defenders needed are found")
        ->type_name("A");
    neededCommand
        ->add_option("--chance", options.chance,
                     "The chance wanted, from 0 to 1 (0.9) or a percentage (90%)")
        ->type_name("P");
    neededCommand
        ->add_option("--stop-at", options.stopAt,
                     "Attack only while more than this many troops are left (default 1)")
        ->type_name("K");
    addDiceOptions(*neededCommand, options);

    // CLI11 would only say that a subcommand is required; name the one given, if any.
    const bool optionFirst = !arguments.empty() && arguments.front().starts_with("-");
    if (!optionFirst &&
        (arguments.empty() || (arguments.front() != "roll" && arguments.front() != "battle" &&
                               arguments.front() != "needed"))) {
        err << programName << ": "
            << (arguments.empty() ? std::string("no command given")
                                  : "unknown command \"" + arguments.front() + "\"")
            << "; use roll, battle or needed (--help tells more)\n";
        return CommandLineStatus::BadInput;
    }

    try {
        std::vector<std::string> reversed = joinOptionValues(arguments);
        std::reverse(reversed.begin(), reversed.end()); // CLI11 takes the arguments backwards
        app.parse(reversed);
    } catch (const CLI::CallForVersion& versionCall) {
        app.exit(versionCall, out, err);
        return CommandLineStatus::Success;
    } catch (const CLI::CallForHelp& help) {
        app.exit(help, out, err);
        return CommandLineStatus::Success;
    } catch (const CLI::CallForAllHelp& help) {
        app.exit(help, out, err);
        return CommandLineStatus::Success;
    } catch (const CLI::ParseError& error) {
        err << programName << ": " << error.what() << '\n';
        return CommandLineStatus::BadInput;
    }

    try {
        if (rollCommand->parsed()) {
            return roll(options, out, err);
        }
        if (battleCommand->parsed()) {
            return battle(options, out);
        }
        return needed(options, out);
    } catch (const CommandLineError& error) {
        err << programName << ": " << error.what() << '\n';
        return CommandLineStatus::BadInput;
    } catch (const BattleInputError& error) {
        err << programName << ": " << optionOf(error.field()) << ": " << error.message() << '\n';
        return CommandLineStatus::BadInput;
    } catch (const BattleFailure& failure) {
        err << programName << ": " << describeBattleFailure(failure) << '\n';
        return failure.kind() == BattleFailureKind::Overflow ||
                       failure.kind() == BattleFailureKind::DivisionByZero
                   ? CommandLineStatus::RunFailed
                   : CommandLineStatus::BadInput;
    }
}

} // namespace quarn

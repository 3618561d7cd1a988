/*
 * Runs the command-line program: it builds a CLI11 parser with seven commands whose options all
 * write into one shared Options value, rewrites the arguments so that values beginning with a dash
 * stay with their option, parses them, and runs the one command given. Between parsing and
 * running, the settings file and the preset fill whatever the line left out, and rulesOf reads the
 * rules of whole battles; this order matters, because a preset can set troops to 3 and rulesOf
 * turns that into every pair compared. Each known kind of error is caught in runCommandLine and
 * becomes one line on the error stream with an exit status, so nothing is written to the answer
 * stream when input is bad.
 */
#include "quarn/command_line.h"

#include "hold_command.h"
#include "plan_command.h"
#include "quarn/battle.h"
#include "quarn/battle_question.h"
#include "quarn/battle_rules_text.h"
#include "quarn/dice_presets.h"
#include "quarn/dice_text.h"
#include "quarn/hold_words.h"
#include "quarn/luck_words.h"
#include "quarn/message.h"
#include "quarn/number_text.h"
#include "quarn/odds_report.h"
#include "quarn/odds_table_text.h"
#include "quarn/outcome_counting.h"
#include "quarn/plan_file.h"
#include "quarn/plan_region.h"
#include "quarn/plan_words.h"
#include "quarn/roll_enumeration.h"
#include "quarn/roll_question.h"
#include "quarn/roll_report_text.h"
#include "quarn/run_command.h"
#include "quarn/run_failure.h"
#include "quarn/sentence_text.h"
#include "quarn/setup_file.h"
#include "quarn/version.h"
#include "reports.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <new>
#include <optional>
#include <set>
#include <stdexcept>

namespace quarn {
namespace {

// Starts every error line, names the program in CLI11's help, and is passed to the version text.
constexpr const char* programName = "quarn-odds-cli";

// Bad input that only the command line can have (an option missing, two that exclude each
// other); the message names the option.
class CommandLineError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The option that gives a field of the question.
std::string optionOf(BattleField field) {
    // The option's name is the field's name with "--" in front, so an error on a field is reported
    // under the option the user typed.
    return "--" + std::string(battleFieldName(field));
}

// Every command of `app` (its subcommands), in the order they were declared.
std::vector<const CLI::App*> commandsOf(const CLI::App& app) {
    // The predicate accepts every subcommand, so all of them are returned; the pointers belong to
    // `app` and stay valid only while it lives.
    return app.get_subcommands([](const CLI::App*) { return true; });
}

// The long options that take a value, of `app` and of every command under it, as they are
// declared: no list of them is kept by hand. CLI11 would take a value such as "-2..2" for an
// option of its own, so "--attacker -2..2" is joined into "--attacker=-2..2" before CLI11 sees
// it.
std::set<std::string, std::less<>> optionsTakingValues(const CLI::App& app) {
    std::set<std::string, std::less<>> names;
    // Only options that expect at least one item are collected. Flags such as --json, --csv and
    // --balanced expect none, so they are left out and never take the argument that follows them.
    const auto add = [&names](const CLI::App& command) {
        for (const CLI::Option* option : command.get_options()) {
            if (option->get_items_expected_min() > 0) {
                for (const std::string& name : option->get_lnames()) {
                    names.insert("--" + name);
                }
            }
        }
    };
    // The program's own options (--settings, --preset) come first, then each command's. A name
    // declared by several commands is entered once.
    add(app);
    for (const CLI::App* command : commandsOf(app)) {
        add(*command);
    }
    return names;
}

// CLI11 takes the next argument for an empty value ("--defender="); "none" and a blank say the
// same to our own reading of the value.
std::string nonEmpty(const std::string& option, const std::string& value) {
    // A value that was given is returned untouched; only an empty one is replaced.
    if (!value.empty()) {
        return value;
    }
    // For the dice options, "none" means no die in use, just as an empty list does. Any other
    // option gets a single blank, which its own reader sees as blank text rather than as a missing
    // value.
    return option == "--attacker" || option == "--defender" ? "none" : " ";
}

// Example: {"battle", "--defender", "-2..2", "--attackers", "10"} becomes {"battle",
// "--defender=-2..2", "--attackers=10"}. The argument after a known option is joined to it
// whatever it looks like, and that is what keeps a leading dash from being read as an option.
std::vector<std::string> joinOptionValues(const std::vector<std::string>& arguments,
                                          const CLI::App& app) {
    const std::set<std::string, std::less<>> withValue = optionsTakingValues(app);
    const auto takesValue = [&withValue](const std::string& option) {
        return withValue.contains(option);
    };
    std::vector<std::string> joined;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const std::size_t equals = argument.find('=');
        // A known option that is the last argument fails this test and is kept as it is, so CLI11
        // reports the missing value.
        if (takesValue(argument) && i + 1 < arguments.size()) {
            joined.push_back(argument + "=" + nonEmpty(argument, arguments[i + 1]));
            ++i;
        } else if (equals != std::string::npos && equals + 1 == argument.size() &&
                   takesValue(argument.substr(0, equals))) {
            joined.push_back(argument + nonEmpty(argument.substr(0, equals), ""));
        } else {
            // Command names, flags, "--option=value" with text after the "=", and unknown options
            // all pass through unchanged for CLI11 to judge.
            joined.push_back(argument);
        }
    }
    return joined;
}

// One value shared by every command's option bindings. Options are kept as optional text so that
// "not given" differs from any value: the settings file and the preset fill only the empty ones,
// and the readers check the text later.
struct Options {
    DiceOptions dice;
    bool json = false;
    bool csv = false;
    std::optional<std::string> attackers;
    std::optional<std::string> defenders;
    std::optional<std::string> stopAt;
    std::optional<std::string> chance;
    std::optional<std::string> attackerLeft;
    std::optional<std::string> defenderLeft;
    std::optional<std::string> conquered;
    std::optional<std::string> settings;
    std::optional<std::string> preset;
    std::optional<std::string> ties;
    bool balanced = false;
    std::optional<std::string> balance;
    // Left at its default for the plan command, which takes its ties and balance as text instead.
    BattleRules rules; // read from the three above and --troops
};

// A rule of whole battles given where it does not read or does not apply: the option and one
// sentence.
class RuleOptionError : public std::exception {
  public:
    // Only the English text of the sentence is kept. what() returns it, and runCommandLine prints
    // option() in front of it.
    RuleOptionError(std::string option, Message sentence)
        : option_(std::move(option)), english_(sentence.english()) {}
    const std::string& option() const noexcept { return option_; }
    const char* what() const noexcept override { return english_.c_str(); }

  private:
    std::string option_;
    std::string english_;
};

// The command that was parsed; it is chosen once in runCommandLine and decides how the settings
// file, the preset and the rules are read.
enum class Command { Roll, Battle, Needed, Luck, Table, Plan, Hold };

// Options before the command too: "quarn-odds-cli --settings FILE battle".
void addSetupOptions(CLI::App& command, Options& options) {
    // addDiceOptions calls this too, so --settings and --preset work both before and after the
    // command name, and both positions write into the same fields.
    command
        .add_option("--settings", options.settings,
                    "Take the dice and the battle from this settings file; options given on the "
                    "line override it")
        ->type_name("FILE");
    command
        .add_option("--preset", options.preset,
                    "Take the dice from a house rule: " + presetNames() +
                        "; dice options given on the line override it")
        ->type_name("NAME");
}

// The dice, the rules of whole battles and the battle of the settings file, then of the preset,
// under what the line gives. The one-roll calculator takes the file's and the preset's dice as
// the window's calculator does: troops 3 as its two troops, and no rule of whole battles.
void takeSettingsAndPreset(Options& options, Command command) {
    // The precedence is the line over the preset over the settings file. The preset replaces the
    // file's dice and ties as a whole rather than field by field, while the file's balance and
    // armies pass through a preset untouched.
    DiceOptions base;
    std::optional<std::string> ties;
    std::optional<std::string> balance;
    if (options.settings) {
        // readSetupFile throws SetupFileError on a bad file; runCommandLine turns that into one
        // error line.
        const SetupTexts file = readSetupFile(*options.settings);
        base = setupDiceOptions(file);
        if (command == Command::Roll) {
            base = diceOptionsOf(setupDice(file));
        } else {
            ties = file.ties;
            // The file's balance figures are taken only when the file marks the battle as
            // balanced; otherwise no balanced rule comes from the file.
            if (file.balanced) {
                balance = file.balance;
            }
        }
        // Filling --defenders while the line gave --attackers would set both sides, and needed
        // refuses that. So the file's defence is used only when neither side is on the line, and
        // the file's attackers are never used here.
        if (command == Command::Needed) {
            // The line's --attackers asks for the defender's view; otherwise the file's defence
            // is the one to conquer.
            if (!options.attackers && !options.defenders) {
                options.defenders = file.defenders;
            }
        } else {
            options.attackers = options.attackers.value_or(file.attackers);
            options.defenders = options.defenders.value_or(file.defenders);
        }
        // Taken for every command; roll never reads it.
        options.stopAt = options.stopAt.value_or(file.stopAt);
    }
    if (options.preset) {
        const DicePreset* preset = findDicePreset(*options.preset);
        // The unknown name is quoted through shownText, and the message lists the preset names.
        if (preset == nullptr) {
            throw CommandLineError("--preset: there is no preset \"" + shownText(*options.preset) +
                                   "\"; the presets are " + presetNames());
        }
        // The preset is applied over the opening window content, so any die it does not set keeps
        // its opening value, and the file's dice are dropped entirely.
        WindowContent content = defaultWindowContent();
        applyDicePreset(*preset, content);
        base = diceOptionsOf(content);
        if (command != Command::Roll) {
            const BattleRules rules = presetRules(*preset);
            // Troops "3" is the text that rulesOf reads as every pair compared. Roll never gets
            // it, because the one-roll calculator refuses 3.
            if (rules.everyPair) {
                base.troops = "3";
            }
            ties = tiesText(rules.ties);
        }
    }
    // Ties given on the line win over those from the preset or the file.
    options.ties = options.ties ? options.ties : ties;
    // Either balance option on the line shuts out the file's figures. "--balanced" alone then
    // gives the default BalanceRule in rulesOf, not the file's figures.
    if (!options.balanced && !options.balance) {
        options.balance = balance;
    }
    DiceOptions& dice = options.dice;
    // Each field is merged on its own: "--preset X --defender 3d6" keeps the preset's attacker
    // dice, adds and troops, and takes the defender dice from the line.
    dice.attacker = dice.attacker ? dice.attacker : base.attacker;
    dice.defender = dice.defender ? dice.defender : base.defender;
    dice.attackerAdd = dice.attackerAdd ? dice.attackerAdd : base.attackerAdd;
    dice.defenderAdd = dice.defenderAdd ? dice.defenderAdd : base.defenderAdd;
    dice.troops = dice.troops ? dice.troops : base.troops;
}

// Balanced battles, for the commands that fight whole battles to the last troop.
void addBalanceOptions(CLI::App& command, Options& options) {
    // Only battle, needed, luck and table take these, but rulesOf reads the fields for every
    // command; for the others they stay empty.
    command.add_flag("--balanced", options.balanced,
                     "Reshape each battle's ends as balanced battles do (cutoff 5%, win power "
                     "1.3, trim 10%, outcome power 1.8)");
    command
        .add_option("--balance", options.balance,
                    "Balanced battles with these figures: cutoff, win power, trim, outcome power")
        ->type_name("C,P,T,O");
}

void addStopAtOption(CLI::App& command, Options& options) {
    // Kept as text; readStopAt checks it later, in rulesOf and in stopAtOf.
    command
        .add_option("--stop-at", options.stopAt,
                    "Attack only while more than this many troops are left (default 1)")
        ->type_name("K");
}

void addBattleOptions(CLI::App& command, Options& options) {
    command
        .add_option("--attackers", options.attackers,
                    "Troops in the attacking territory, the one that stays behind included")
        ->type_name("A");
    command
        .add_option("--defenders", options.defenders,
                    "Defending troops, or a chain of territories attacked in turn (5,3,2)")
        ->type_name("D1[,D2,...]");
    addStopAtOption(command, options);
}

void addDiceOptions(CLI::App& command, Options& options) {
    // Besides the dice, every command that calls this also takes --troops, --ties, --json,
    // --settings and --preset. The dice texts stay unread until contentFromDiceOptions.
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
    command
        .add_option("--troops", options.dice.troops,
                    "Troops at stake in a roll (default 2); 3 compares every pair of dice, up to "
                    "three, in whole battles")
        ->type_name("1|2|3");
    command
        .add_option("--ties", options.ties,
                    "Who takes a compared pair of equal values in whole battles (default "
                    "defender)")
        ->type_name("attacker|defender");
    command.add_flag("--json", options.json, "Print one JSON object");
    addSetupOptions(command, options);
}

// Only battle and table declare --csv; for the other commands options.csv stays false.
void refuseJsonWithCsv(const Options& options) {
    if (options.json && options.csv) {
        throw CommandLineError("--json and --csv cannot be given together");
    }
}

// The reference points into `value`, so it is valid only while the Options it belongs to lives.
const std::string& required(const std::optional<std::string>& value, const char* option) {
    if (!value) {
        throw CommandLineError(std::string(option) + " is required");
    }
    return *value;
}

int stopAtOf(const Options& options) {
    // Without --stop-at the attack goes on while more than one troop is left; a bad value throws
    // from readStopAt.
    return options.stopAt ? readStopAt(*options.stopAt) : 1;
}

// Only spaces and tabs are trimmed: "\t 3 " gives "3", and text that is all blanks gives an empty
// string.
std::string trimmedText(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return std::string(text.substr(first, text.find_last_not_of(" \t") - first + 1));
}

// The rules of whole battles the options give, read as the settings files and the other front
// ends read them (battle_rules_text.h); "--troops 3" becomes every pair compared over the
// calculator's two troops.
BattleRules rulesOf(Options& options, Command command) {
    BattleRules rules;
    // "3" is recognised after trimming. Troops are rewritten to "2" because the dice content
    // accepts only 1 or 2, and this rewrite is why the plan command saves the dice before calling
    // this and puts them back afterwards.
    if (options.dice.troops && trimmedText(*options.dice.troops) == "3") {
        if (command == Command::Roll) {
            throw RuleOptionError(
                "--troops", Message("The one-roll calculator compares one or two pairs of dice: "
                                    "3 troops at stake are for whole battles only."));
        }
        rules.everyPair = true;
        options.dice.troops = "2";
    } else if (options.dice.troops && command != Command::Roll) {
        (void)readEveryPair(*options.dice.troops); // the sentence that names all three
    }
    if (options.ties) {
        rules.ties = readTies(*options.ties);
        // Ties to the defender are accepted for roll, since the one-roll calculator already gives
        // them to the defender; only ties to the attacker are refused.
        if (command == Command::Roll && rules.ties == TieRule::Attacker) {
            throw RuleOptionError(
                "--ties", Message("The one-roll calculator gives ties to the defender: ties to "
                                  "the attacker are for whole battles only."));
        }
    }
    // Figures from --balance win over the bare --balanced flag.
    if (options.balance) {
        rules.balance = readBalance(*options.balance);
    } else if (options.balanced) {
        rules.balance = BalanceRule{};
    }
    // Runs for every command, roll included, so a malformed --stop-at is reported here, before any
    // dice are read.
    checkBalancedStop(rules, readStopAt(options.stopAt.value_or("1")));
    return rules;
}

// The dice of a whole battle: each side needs a die.
WindowContent battleDiceOf(const Options& options) {
    // contentFromDiceOptions refuses malformed dice first; requireDiceForBattle then refuses
    // content in which a side has no die in use.
    WindowContent content = contentFromDiceOptions(options.dice);
    requireDiceForBattle(content);
    return content;
}

CommandLineStatus roll(const Options& options, std::ostream& out, std::ostream& err) {
    const WindowContent content = contentFromDiceOptions(options.dice);
    // Refused before either output path, so the text and JSON answers share the same refusal.
    requireRollExists(content);
    if (!options.json) {
        // RunCommand returns either the result field or a RunFailure. A failure writes one line to
        // err and nothing to out, and gives RunFailed.
        const auto outcome = RunCommand(content);
        if (const auto* failure = std::get_if<RunFailure>(&outcome)) {
            err << programName << ": " << describeRunFailure(content, *failure) << '\n';
            return CommandLineStatus::RunFailed;
        }
        out << rollReportText(std::get<ResultField>(outcome));
        return CommandLineStatus::Success;
    }
    // The same steps as Run, keeping the tally for the JSON.
    try {
        // Each of these steps may throw RunFailure; it is caught below and reported exactly as on
        // the text path.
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

BattleRequest battleRequestOf(const Options& options) {
    BattleRequest request;
    // Both sides are required; the defenders may be a comma-separated chain of territories.
    request.attackers = readAttackers(required(options.attackers, "--attackers"));
    request.defenders = readDefenders(required(options.defenders, "--defenders"));
    request.stopAt = stopAtOf(options);
    return request;
}

CommandLineStatus battle(const Options& options, std::ostream& out) {
    refuseJsonWithCsv(options);
    // When --attackers names more than one army, that path takes the text as it is; the
    // single-battle path below needs one count.
    if (detail::severalAttackers(options.attackers)) {
        return detail::runSeveralAttackers(
            *options.attackers, required(options.defenders, "--defenders"), stopAtOf(options),
            battleDiceOf(options), options.rules, options.json, options.csv, out);
    }
    const BattleRequest request = battleRequestOf(options);
    const BattleDice dice(battleDiceOf(options), options.rules);
    const BattleResult result = fightBattle(dice, request);
    // At most one of json and csv is set, because refuseJsonWithCsv ran first.
    out << (options.json  ? detail::battleJson(request, result, dice)
            : options.csv ? detail::battleCsv(result)
                          : detail::battleText(request, result));
    return CommandLineStatus::Success;
}

CommandLineStatus luck(const Options& options, std::ostream& out) {
    const BattleRequest request = battleRequestOf(options);
    // --attacker-left is required. The defenders left and the territories conquered are optional,
    // and they are read against the number of defending territories in the chain.
    const AttackOutcome outcome =
        readAttackOutcome({required(options.attackerLeft, "--attacker-left"), options.defenderLeft,
                           options.conquered},
                          request.defenders.size());
    checkAttackOutcome(request, outcome); // an impossible outcome before any work
    const BattleDice dice(battleDiceOf(options), options.rules);
    const BattleLuck result = battleLuck(dice, request, outcome);
    out << (options.json ? detail::luckJson(request, outcome, result, dice)
                         : detail::luckText(request, outcome, result));
    return CommandLineStatus::Success;
}

CommandLineStatus table(const Options& options, std::ostream& out) {
    refuseJsonWithCsv(options);
    const OddsTableRequest request = readOddsTableRequest(
        required(options.attackers, "--attackers"), required(options.defenders, "--defenders"),
        options.stopAt.value_or("1"));
    const BattleDice dice(battleDiceOf(options), options.rules);
    const OddsTable result = computeOddsTable(dice, request);
    out << (options.json  ? detail::tableJson(result, dice)
            : options.csv ? writeOddsTableCsv(result)
                          : writeOddsTableText(result, ChanceStyle::CommandLine));
    return CommandLineStatus::Success;
}

CommandLineStatus needed(const Options& options, std::ostream& out) {
    // Exactly one side must be given: both or neither is refused. Which one is given chooses the
    // view, so --attackers asks for the defenders needed.
    if (options.attackers.has_value() == options.defenders.has_value()) {
        throw CommandLineError("needed takes either --defenders (the attackers needed) or "
                               "--attackers (the defenders needed)");
    }
    detail::NeededAnswer answer;
    answer.defendersView = options.attackers.has_value();
    answer.chance = readChance(required(options.chance, "--chance"));
    answer.stopAt = stopAtOf(options);
    const BattleDice dice(battleDiceOf(options), options.rules);
    BattleRequest request;
    request.stopAt = answer.stopAt;
    if (answer.defendersView) {
        answer.attackers = readAttackers(*options.attackers);
        // The result is empty when no army reaches the chance; the request built from it is then
        // never fought.
        answer.needed = defendersNeeded(dice, answer.attackers, answer.chance, answer.stopAt);
        request.attackers = answer.attackers;
        request.defenders = {answer.needed.value_or(1)};
    } else {
        answer.defenders = readDefenders(*options.defenders);
        answer.needed = attackersNeeded(dice, answer.defenders, answer.chance, answer.stopAt);
        request.attackers = answer.needed.value_or(1);
        request.defenders = answer.defenders;
    }
    // The chances reported with the found army come from fighting it once more. Without an army
    // they keep their defaults, and the writers report that none was found.
    if (answer.needed) {
        const BattleResult result = fightBattle(dice, request);
        answer.winProbability = result.winProbability;
        answer.holdProbability = result.holdProbability;
    }
    out << (options.json ? detail::neededJson(answer, dice) : detail::neededText(answer));
    return CommandLineStatus::Success;
}

} // namespace

CommandLineStatus runCommandLine(const std::vector<std::string>& arguments, std::ostream& out,
                                 std::ostream& err) {
    CLI::App app(
        "Exact odds of dice battles: one roll, a whole battle, the troops needed, the luck "
        "of an outcome, a table of odds, or the best plan to take a region.",
        programName);
    // A bare program name or options alone are refused by CLI11; the command-name check below
    // first gives its own message.
    app.require_subcommand(1);
    std::string versionLines = versionText(programName);
    // Precondition: versionText ends with a line break; without it this would remove the text's
    // last character.
    versionLines.pop_back(); // CLI11 ends the text with its own line break
    app.set_version_flag("--version", versionLines,
                         "Print the version, the copyright and the licence");
    Options options;
    // Declared on the program as well, so "--settings FILE battle" works with the option before
    // the command.
    addSetupOptions(app, options);
    app.footer("Examples:\n"
               "  quarn-odds-cli roll --attacker 3d8 --defender 2d6\n"
               "  quarn-odds-cli battle --attackers 10 --defenders 5,3,2\n"
               "  quarn-odds-cli needed --defenders 10 --chance 90%\n"
               "  quarn-odds-cli luck --attackers 10 --defenders 10 --attacker-left 5\n"
               "  quarn-odds-cli table --attackers 1..30 --defenders 1..30 --csv\n"
               "  quarn-odds-cli --preset attacker-d8 needed --defenders 8 --chance 0.9\n"
               "  quarn-odds-cli plan --yours North=12 --theirs Gate=3,Crown=4 --borders "
               "North-Gate,Gate-Crown\n"
               "  quarn-odds-cli --settings my-setup.json battle --attackers 25");

    CLI::App* rollCommand = app.add_subcommand("roll", "The odds of one roll, as Run reports them");
    addDiceOptions(*rollCommand, options);

    CLI::App* battleCommand =
        app.add_subcommand("battle", "The odds of a whole battle, or of a chain of territories");
    addBattleOptions(*battleCommand, options);
    addDiceOptions(*battleCommand, options);
    addBalanceOptions(*battleCommand, options);
    battleCommand->add_flag("--csv", options.csv,
                            "Print every end of the attack as CSV: territories conquered, "
                            "attacking troops left, defenders left, chance");
    battleCommand->footer("Example: a chain of three territories, each end of it as CSV\n"
                          "  quarn-odds-cli battle --attackers 20 --defenders 5,3,2 --csv");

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
    addStopAtOption(*neededCommand, options);
    addDiceOptions(*neededCommand, options);
    addBalanceOptions(*neededCommand, options);

    CLI::App* luckCommand = app.add_subcommand(
        "luck", "How lucky the attacker was: how an attack ended against all it could have");
    addBattleOptions(*luckCommand, options);
    luckCommand
        ->add_option("--attacker-left", options.attackerLeft,
                     "Attacking troops left in the territory the attack last came from")
        ->type_name("I");
    luckCommand
        ->add_option("--defender-left", options.defenderLeft,
                     "Defending troops left where the attack stopped (default 0: conquered)")
        ->type_name("J");
    luckCommand
        ->add_option("--conquered", options.conquered,
                     "Territories conquered (default: all when no defender is left, otherwise "
                     "none for one territory)")
        ->type_name("K");
    addDiceOptions(*luckCommand, options);
    addBalanceOptions(*luckCommand, options);
    luckCommand->footer(
        "Example: 10 troops took a territory of 10 and kept 5; how lucky was that?\n"
        "  quarn-odds-cli luck --attackers 10 --defenders 10 --attacker-left 5");

    CLI::App* tableCommand = app.add_subcommand(
        "table", "The chance of conquest for every pair of attacking and defending armies");
    tableCommand
        ->add_option("--attackers", options.attackers,
                     "Attacking armies of the rows: ranges or lists, such as 1..30 or 1,2,5 "
                     "(at most 200)")
        ->type_name("LIST");
    tableCommand
        ->add_option("--defenders", options.defenders,
                     "Defending armies of the columns, one territory each (at most 200)")
        ->type_name("LIST");
    addStopAtOption(*tableCommand, options);
    addDiceOptions(*tableCommand, options);
    addBalanceOptions(*tableCommand, options);
    tableCommand->add_flag("--csv", options.csv, "Print the table as CSV");
    tableCommand->footer(
        "Example: every army from 1 to 30 on each side, eight-sided attacker dice\n"
        "  quarn-odds-cli table --attackers 1..30 --defenders 1..30 "
        "--preset attacker-d8");

    // The plan's own options go into their own struct; the dice, ties and balance still come from
    // the shared Options.
    detail::PlanOptions planOptions;
    CLI::App* planCommand = app.add_subcommand(
        "plan", "The best plan to take a region: where to attack from, what to move in, where "
                "to place reinforcements");
    detail::addPlanOptions(*planCommand, planOptions);
    addDiceOptions(*planCommand, options);
    planCommand->footer("Examples: a region in a plan file; the same region on the line\n"
                        "  quarn-odds-cli plan region.json --reinforcements 5\n"
                        "  quarn-odds-cli plan --yours North=12 --theirs Gate=3,Crown=4 --borders "
                        "North-Gate,Gate-Crown --chance 90%");

    detail::HoldOptions holdOptions;
    CLI::App* holdCommand = app.add_subcommand(
        "hold", "Keeping a region through the opponent's turn: where to place your reinforcements "
                "against their best reply and attack");
    detail::addHoldOptions(*holdCommand, holdOptions);
    addDiceOptions(*holdCommand, options);
    holdCommand->footer("Example: two of yours against one of theirs, 10 reinforcements each\n"
                        "  quarn-odds-cli hold --yours Gate=12,Crown=12 --theirs Birch=10 "
                        "--borders Gate-Birch,Crown-Birch --reinforcements 10 "
                        "--their-reinforcements 10");

    // CLI11 would only say that a subcommand is required; name the one given, if any.
    const std::vector<const CLI::App*> commands = commandsOf(app);
    // The check runs before parsing. An argument list that starts with an option is left to CLI11,
    // so "--settings FILE battle", "--help" and "--version" still reach it.
    const bool optionFirst = !arguments.empty() && arguments.front().starts_with("-");
    const bool known = !arguments.empty() &&
                       std::any_of(commands.begin(), commands.end(), [&](const CLI::App* command) {
                           return command->get_name() == arguments.front();
                       });
    if (!optionFirst && !known) {
        std::string names;
        for (std::size_t k = 0; k < commands.size(); ++k) {
            // For the seven commands in declaration order this gives "roll, battle, needed, luck,
            // table, plan or hold".
            names += (k == 0                     ? ""
                      : k + 1 == commands.size() ? " or "
                                                 : ", ") +
                     commands[k]->get_name();
        }
        err << programName << ": "
            << (arguments.empty() ? std::string("no command given")
                                  : "unknown command \"" + shownText(arguments.front()) + "\"")
            << "; use " << names << " (--help tells more)\n";
        return CommandLineStatus::BadInput;
    }

    try {
        // Values are joined before reversing, so each pair is found in the typed order. CLI11
        // consumes a vector from its back, so the reversed vector is read in the order typed.
        std::vector<std::string> reversed = joinOptionValues(arguments, app);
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
        // The parser's message may quote what was typed.
        err << programName << ": " << shownText(error.what()) << '\n';
        return CommandLineStatus::BadInput;
    }

    try {
        // require_subcommand(1) ensures one command parsed, so table is the only one left when all
        // the others are false.
        const Command command = rollCommand->parsed()     ? Command::Roll
                                : battleCommand->parsed() ? Command::Battle
                                : neededCommand->parsed() ? Command::Needed
                                : luckCommand->parsed()   ? Command::Luck
                                : holdCommand->parsed()   ? Command::Hold
                                : planCommand->parsed()   ? Command::Plan
                                                          : Command::Table;
        // The file and the preset must fill the options before rulesOf reads troops, ties and
        // balance.
        takeSettingsAndPreset(options, command);
        if (command == Command::Plan) {
            // The region reads the troops and ties as typed, over its plan file's.
            planOptions.ties = options.ties;
            planOptions.balance = options.balance;
            DiceOptions checked = options.dice;
            (void)rulesOf(options, command);
            options.dice = checked;
        } else {
            options.rules = rulesOf(options, command);
        }
        switch (command) {
        case Command::Roll:
            return roll(options, out, err);
        case Command::Battle:
            return battle(options, out);
        case Command::Needed:
            return needed(options, out);
        case Command::Luck:
            return luck(options, out);
        case Command::Table:
            return table(options, out);
        case Command::Hold:
            // Hold takes the rules read from the options; plan, below, takes only the dice and the
            // texts it was given.
            holdOptions.json = options.json;
            return detail::runHold(holdOptions, options.dice, options.rules, out);
        case Command::Plan:
            planOptions.json = options.json;
            return detail::runPlan(planOptions, options.dice, out);
        }
        // Every enumerator returns inside the switch; this line is reached only by a value outside
        // the enum.
        return CommandLineStatus::BadInput;
    } catch (const CommandLineError& error) {
        // Each known error kind becomes one line on err. All input errors give BadInput, while
        // running out of memory and counting failures give RunFailed.
        err << programName << ": " << error.what() << '\n';
        return CommandLineStatus::BadInput;
    } catch (const RuleOptionError& error) {
        err << programName << ": " << error.option() << ": " << error.what() << '\n';
        return CommandLineStatus::BadInput;
    } catch (const detail::PlanOptionError& error) {
        err << programName << ": " << error.what() << '\n';
        return CommandLineStatus::BadInput;
    } catch (const PlanTextError& error) {
        err << programName << ": " << error.message() << '\n';
        return CommandLineStatus::BadInput;
    } catch (const HoldFailure& failure) {
        err << programName << ": " << holdFailureSentence(failure).english() << '\n';
        return CommandLineStatus::BadInput;
    } catch (const PlanFailure& failure) {
        err << programName << ": " << planFailureSentence(failure).english() << '\n';
        return CommandLineStatus::BadInput;
    } catch (const SetupFileError& error) {
        err << programName << ": " << error.message() << '\n';
        return CommandLineStatus::BadInput;
    } catch (const BattleInputError& error) {
        // A battle input error names its field, and it is printed under the matching option, such
        // as "--defenders".
        err << programName << ": " << optionOf(error.field()) << ": " << error.message() << '\n';
        return CommandLineStatus::BadInput;
    } catch (const std::bad_alloc&) {
        // Every limit is counted before work; this is the system's memory running out anyway.
        err << programName << ": "
            << Message("The system gives the work less memory than it takes.").english() << '\n';
        return CommandLineStatus::RunFailed;
    } catch (const BattleFailure& failure) {
        err << programName << ": " << describeBattleFailure(failure) << '\n';
        // Overflow and division by zero are failures of the counting, matching the RunFailed
        // status; every other battle failure is blamed on the input.
        return failure.kind() == BattleFailureKind::Overflow ||
                       failure.kind() == BattleFailureKind::DivisionByZero
                   ? CommandLineStatus::RunFailed
                   : CommandLineStatus::BadInput;
    }
}

} // namespace quarn

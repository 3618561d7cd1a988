// The rules of online play on the command line: every pair compared (--troops 3), ties to the
// attacker, balanced battles and their figures, from options, settings files and presets.

#include "program_run.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace quarn {
namespace {

using test::jsonOf;
using test::ProgramRun;
using test::run;

// Returns arguments with more appended. The first list is taken by value, so shared lists such as
// tenAgainstTen stay as they are for the next row.
std::vector<std::string> with(std::vector<std::string> arguments,
                              const std::vector<std::string>& more) {
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
}

// One refused command line: its name names the test, and says is the exact sentence expected.
struct Refusal {
    const char* name;
    std::vector<std::string> arguments;
    const char* says; // the one line on standard error, after "quarn-odds-cli: "
};
// Lets googletest print a row by its name.
void PrintTo(const Refusal& row, std::ostream* out) {
    *out << row.name;
}

class RuleRefusals : public ::testing::TestWithParam<Refusal> {};

// Exit 2, nothing on standard output, one line on standard error: the option and its sentence.
TEST_P(RuleRefusals, SayOneSentenceAndExitTwo) {
    const Refusal& row = GetParam();
    const ProgramRun result = run(row.arguments);
    EXPECT_EQ(result.status, CommandLineStatus::BadInput);
    EXPECT_EQ(result.out, "");
    // The whole of standard error is compared, so one extra line or a missing newline fails the
    // row.
    EXPECT_EQ(result.err, std::string("quarn-odds-cli: ") + row.says + "\n");
}

// A plain ten-against-ten battle, the base to which most refusal rows add one bad option.
const std::vector<std::string> tenAgainstTen{"battle", "--attackers", "10", "--defenders", "10"};

// Refusals per option. Three troops and ties to the attacker belong to whole battles, not one
// roll, and troops run from 1 to 3. Ties words are matched by case, so "Attacker" is refused. The
// balance needs exactly four numbers, with its cutoff and trim in [0, 0.5) and its powers above 0,
// so a cutoff of 0.5, a trim of -0.1 and an outcome power of 0 are each refused. A balanced battle
// refuses a stop of 2 or 3. The roll command has no --balanced, so that row gets the parser's
// sentence with no option in front.
INSTANTIATE_TEST_SUITE_P(
    Rows, RuleRefusals,
    ::testing::Values(
        Refusal{"three_troops_in_one_roll",
                {"roll", "--troops", "3"},
                "--troops: The one-roll calculator compares one or two pairs of dice: 3 troops at "
                "stake are for whole battles only."},
        Refusal{"ties_to_the_attacker_in_one_roll",
                {"roll", "--ties", "attacker"},
                "--ties: The one-roll calculator gives ties to the defender: ties to the attacker "
                "are for whole battles only."},
        Refusal{"four_troops", with(tenAgainstTen, {"--troops", "4"}),
                "--troops: The troops at stake in a roll of a whole battle must be 1, 2 or 3, not "
                "\"4\"."},
        Refusal{"ties_to_nobody", with(tenAgainstTen, {"--ties", "nobody"}),
                "--ties: Ties go to the \"attacker\" or the \"defender\", not \"nobody\"."},
        Refusal{"ties_in_capitals",
                {"table", "--attackers", "3", "--defenders", "3", "--ties", "Attacker"},
                "--ties: Ties go to the \"attacker\" or the \"defender\", not \"Attacker\"."},
        Refusal{"three_balance_figures", with(tenAgainstTen, {"--balance", "0.05,1.3,0.1"}),
                "--balance: The balance takes four numbers separated by commas (cutoff, win "
                "power, trim, outcome power), not \"0.05,1.3,0.1\"."},
        Refusal{"a_word_among_the_figures",
                {"needed", "--defenders", "5", "--chance", "0.5", "--balance", "0.05,high,0.1,1.8"},
                "--balance: The balance takes four numbers separated by commas (cutoff, win "
                "power, trim, outcome power), not \"0.05,high,0.1,1.8\"."},
        Refusal{"cutoff_of_a_half", with(tenAgainstTen, {"--balance", "0.5,1.3,0.1,1.8"}),
                "--balance: The balance's cutoff and trim must be at least 0 and below 0.5 and "
                "its powers above 0, not \"0.5,1.3,0.1,1.8\"."},
        Refusal{"negative_trim", with(tenAgainstTen, {"--balance", "0.05,1.3,-0.1,1.8"}),
                "--balance: The balance's cutoff and trim must be at least 0 and below 0.5 and "
                "its powers above 0, not \"0.05,1.3,-0.1,1.8\"."},
        Refusal{"outcome_power_of_zero",
                {"luck", "--attackers", "10", "--defenders", "10", "--attacker-left", "5",
                 "--balance", "0.05,1.3,0.1,0"},
                "--balance: The balance's cutoff and trim must be at least 0 and below 0.5 and "
                "its powers above 0, not \"0.05,1.3,0.1,0\"."},
        Refusal{"balanced_stopping_at_three", with(tenAgainstTen, {"--balanced", "--stop-at", "3"}),
                "--balanced: A balanced battle attacks to the last troop, so it cannot stop at "
                "3."},
        Refusal{"balanced_table_stopping_at_two",
                {"table", "--attackers", "3", "--defenders", "3", "--balanced", "--stop-at", "2"},
                "--balanced: A balanced battle attacks to the last troop, so it cannot stop at "
                "2."},
        Refusal{"balanced_has_no_place_in_one_roll",
                {"roll", "--balanced"},
                "The following argument was not expected: --balanced"}),
    [](const ::testing::TestParamInfo<Refusal>& row) { return std::string(row.param.name); });

// A figure read from a command's JSON, and how far it may lie from the expected value.
struct Published {
    const char* name;
    std::vector<std::string> arguments;
    double figure;
    double within;
};
void PrintTo(const Published& row, std::ostream* out) {
    *out << row.name;
}

// The chance the JSON of a battle gives for 19 attacking troops left after conquest (12 lost of
// 31), or its conquest chance.
double figureOf(const nlohmann::json& json, const std::string& name) {
    // The figure read depends only on the row's name. A name containing twelve_lost reads the 20th
    // entry of attackerRemaining, and any other name reads the conquest chance.
    if (name.find("twelve_lost") != std::string::npos) {
        return json["attackerRemaining"][19].get<double>();
    }
    return json["winProbability"].get<double>();
}

class PublishedFigures : public ::testing::TestWithParam<Published> {};

// The figures the online edition publishes (its attacking troops counted without the one that
// stays behind, so its 30 is our 31).
TEST_P(PublishedFigures, HoldThroughTheCommandLine) {
    const Published& row = GetParam();
    // --json is appended to every row so that the output parses as JSON.
    const nlohmann::json json = jsonOf(with(row.arguments, {"--json"}));
    EXPECT_NEAR(figureOf(json, row.name), row.figure, row.within);
}

// Pairs of rows reach the same figure two ways. Ties to the attacker come by option and by preset.
// The fortified defender comes by its three dice with three troops and by preset. The balanced
// battle comes by --balanced and by its four figures, written with spaces around the commas, which
// the parser must trim.
INSTANTIATE_TEST_SUITE_P(
    Rows, PublishedFigures,
    ::testing::Values(
        Published{"ties_to_the_attacker",
                  {"battle", "--attackers", "301", "--defenders", "800", "--ties", "attacker"},
                  0.88973326,
                  5e-9},
        Published{
            "ties_preset",
            {"battle", "--attackers", "301", "--defenders", "800", "--preset", "ties-to-attacker"},
            0.88973326,
            5e-9},
        Published{"fortified_twelve_lost",
                  {"battle", "--attackers", "31", "--defenders", "15", "--defender",
                   "1..6,1..6,1..6", "--troops", "3"},
                  0.0222128001707278,
                  1e-15},
        Published{"fortified_preset_twelve_lost",
                  {"battle", "--attackers", "31", "--defenders", "15", "--preset", "fortified"},
                  0.0222128001707278,
                  1e-15},
        Published{"fortified_balanced_twelve_lost",
                  {"battle", "--attackers", "31", "--defenders", "15", "--preset", "fortified",
                   "--balanced"},
                  0.0100282888709122,
                  1e-15},
        Published{"fortified_balanced_by_its_figures_twelve_lost",
                  {"battle", "--attackers", "31", "--defenders", "15", "--preset", "fortified",
                   "--balance", " 0.05, 1.3 ,0.1,1.8"},
                  0.0100282888709122,
                  1e-15}),
    [](const ::testing::TestParamInfo<Published>& row) { return std::string(row.param.name); });

TEST(BattleRulesCommand, NeededFindsFiftyForAnEightyPercentBalancedConquestOfFifty) {
    const nlohmann::json json =
        jsonOf({"needed", "--defenders", "50", "--chance", "80%", "--balanced", "--json"});
    EXPECT_EQ(json["attackers"], 50); // the edition's 49, with the troop that stays behind
    EXPECT_GE(json["winProbability"].get<double>(), 0.8);
    const nlohmann::json fewer =
        jsonOf({"battle", "--attackers", "49", "--defenders", "50", "--balanced", "--json"});
    // 49 attackers fall short of 0.8, so 50 is the smallest army that reaches it.
    EXPECT_LT(fewer["winProbability"].get<double>(), 0.8);
}

// Every command that fights whole battles names the rules in force in its JSON.
TEST(BattleRulesCommand, JsonNamesTheRulesInForce) {
    // One command of each kind that fights whole battles, each given the same small armies.
    const std::vector<std::vector<std::string>> commands{
        {"battle", "--attackers", "8", "--defenders", "5"},
        {"needed", "--defenders", "5", "--chance", "0.5"},
        {"table", "--attackers", "3,8", "--defenders", "5"},
        {"luck", "--attackers", "8", "--defenders", "5", "--attacker-left", "4"},
    };
    // Compared as a whole object, so unbalanced rules must carry exactly these three keys and no
    // balance.
    const nlohmann::json plain = {{"troops", 2}, {"ties", "defender"}, {"balanced", false}};
    // The figures given by --balance alone turn balanced on: the command below passes no
    // --balanced.
    const nlohmann::json online = {
        {"troops", 3},
        {"ties", "attacker"},
        {"balanced", true},
        {"balance", {{"cutoff", 0.1}, {"winPower", 2.0}, {"trim", 0.0}, {"outcomePower", 0.5}}}};
    for (const auto& command : commands) {
        EXPECT_EQ(jsonOf(with(command, {"--json"}))["rules"], plain) << command[0];
        // --troops 1 is checked on its own key.
        EXPECT_EQ(jsonOf(with(command, {"--troops", "1", "--json"}))["rules"]["troops"], 1)
            << command[0];
        EXPECT_EQ(jsonOf(with(command, {"--troops", "3", "--ties", "attacker", "--balance",
                                        "0.1,2,0,0.5", "--json"}))["rules"],
                  online)
            << command[0];
        // --balanced without figures brings the default four: 0.05, 1.3, 0.1 and 1.8.
        EXPECT_EQ(jsonOf(with(command, {"--balanced", "--json"}))["rules"]["balance"],
                  (nlohmann::json{
                      {"cutoff", 0.05}, {"winPower", 1.3}, {"trim", 0.1}, {"outcomePower", 1.8}}))
            << command[0];
    }
}

// A settings file's rules answer as the same options do, and the line's options override them.
TEST(BattleRulesCommand, SettingsFilesBringTheirRules) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / "quarn-rules-command-test.json";
    // The stream is a temporary, so the text is flushed and the file closed at the end of this
    // statement, before any run reads it.
    std::ofstream(file) << R"({"format": "quarn-odds-settings", "version": 2,
        "dice": {"defender": "1..6,1..6,1..6", "troops": 3, "ties": "attacker"},
        "battle": {"attackers": "31", "defenders": "15", "balanced": true}})";
    const std::string settings = file.string();
    const nlohmann::json fromFile = jsonOf({"--settings", settings, "battle", "--json"});
    const nlohmann::json fromOptions =
        jsonOf({"battle", "--attackers", "31", "--defenders", "15", "--defender", "1..6,1..6,1..6",
                "--troops", "3", "--ties", "attacker", "--balanced", "--json"});
    // The file's dice, battle and rules must give the whole JSON that the options give, not just
    // the chance.
    EXPECT_EQ(fromFile, fromOptions);
    // Options on the line win over the file key by key: troops, ties and the balance figures, with
    // a trim of 0 from 0,1,0,1.
    const nlohmann::json overridden =
        jsonOf({"--settings", settings, "battle", "--troops", "2", "--ties", "defender",
                "--balance", "0,1,0,1", "--json"});
    EXPECT_EQ(overridden["rules"]["troops"], 2);
    EXPECT_EQ(overridden["rules"]["ties"], "defender");
    EXPECT_EQ(overridden["rules"]["balance"]["trim"], 0.0);
    // The one-roll calculator takes the file's dice, its two troops for troops 3, as it takes a
    // preset's.
    const ProgramRun roll = run({"--settings", settings, "roll"});
    EXPECT_EQ(roll.status, CommandLineStatus::Success) << roll.err;
    // The file's ties to the attacker change nothing in one roll; only its defender dice do.
    EXPECT_EQ(roll.out, run({"roll", "--defender", "1..6,1..6,1..6"}).out);
    EXPECT_EQ(run({"roll", "--preset", "fortified"}).out, roll.out);
    // The ties-to-attacker preset leaves one roll as it is with no preset.
    EXPECT_EQ(run({"roll", "--preset", "ties-to-attacker"}).out, run({"roll"}).out);
    // A balanced file cannot stop above one troop, from the line either.
    const ProgramRun stopping = run({"--settings", settings, "battle", "--stop-at", "2"});
    EXPECT_EQ(stopping.status, CommandLineStatus::BadInput);
    EXPECT_EQ(stopping.err, "quarn-odds-cli: --balanced: A balanced battle attacks to the last "
                            "troop, so it cannot stop at 2.\n");
    // The checks above are EXPECTs, which do not return early, so the file is removed even when
    // one of them fails.
    std::filesystem::remove(file);
}

// The planner rolls under the rules of the line, the settings file and the preset, as a battle
// does; balanced battles it refuses in one sentence, since its play switches between rolls.
TEST(BattleRulesCommand, PlansUnderTheRulesOfEveryRoll) {
    // One territory of 11 beside a bordering one of 7: the plan that battle below fights as 11
    // attackers against 7 defenders.
    const std::vector<std::string> region{"plan",   "--yours",   "North=11",   "--theirs",
                                          "Gate=7", "--borders", "North-Gate", "--json"};
    const std::vector<std::string> battle{"battle",      "--attackers", "11",
                                          "--defenders", "7",           "--json"};
    // Each rule set must move the plan's chance to that of the battle under the same rules, within
    // 1e-12, and away from the plan under plain rules, so a rule the planner ignored would show.
    for (const std::vector<std::string>& rules : std::vector<std::vector<std::string>>{
             {"--troops", "3", "--defender", "3d6"},
             {"--ties", "attacker"},
             {"--troops", "3", "--ties", "attacker", "--defender", "3d6"},
             {"--preset", "fortified"},
             {"--preset", "ties-to-attacker"}}) {
        const double planned = jsonOf(with(region, rules))["winProbability"].get<double>();
        const double fought = jsonOf(with(battle, rules))["winProbability"].get<double>();
        // rules[1], the value after the first option, labels a failing set; two of the sets both
        // print 3.
        EXPECT_NEAR(planned, fought, 1e-12) << rules[1];
        EXPECT_NE(planned, jsonOf(region)["winProbability"].get<double>()) << rules[1];
    }
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / "quarn-rules-plan-test.json";
    std::ofstream(file) << R"({"format": "quarn-odds-settings", "version": 2,
        "dice": {"troops": 3}, "battle": {"balanced": true}})";
    // The settings option goes before the command, as it does for battle above.
    const ProgramRun balanced = run(with({"--settings", file.string()}, region));
    EXPECT_EQ(balanced.status, CommandLineStatus::BadInput);
    EXPECT_EQ(balanced.err, "quarn-odds-cli: The planner does not take balanced battles: "
                            "balancing reshapes the ends of one battle fought to its end, and a "
                            "plan's play switches between territories from one roll to the "
                            "next.\n");
    std::filesystem::remove(file);
}

// Balanced with the figures that change nothing (no cutoff, powers 1, no trim) answers as the
// battle unbalanced.
TEST(BattleRulesCommand, BalanceThatChangesNothingGivesTheBattleUnbalanced) {
    const std::vector<std::string> battle{"battle", "--attackers", "20", "--defenders",
                                          "13",     "--troops",    "3",  "--json"};
    const nlohmann::json plain = jsonOf(battle);
    const nlohmann::json balanced = jsonOf(with(battle, {"--balance", "0,1,0,1"}));
    // Sizes are compared with ASSERT first so that the loop indexes both arrays within range.
    ASSERT_EQ(plain["attackerRemaining"].size(), balanced["attackerRemaining"].size());
    // Each chance of attackers left must agree within 1e-15, not just the conquest chance.
    for (std::size_t left = 0; left < plain["attackerRemaining"].size(); ++left) {
        EXPECT_NEAR(plain["attackerRemaining"][left].get<double>(),
                    balanced["attackerRemaining"][left].get<double>(), 1e-15)
            << left;
    }
}

} // namespace
} // namespace quarn

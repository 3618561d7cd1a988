#include <quarn/command_line.h>
#include <quarn/version.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

namespace quarn {
namespace {

struct ProgramRun {
    CommandLineStatus status;
    std::string out;
    std::string err;
};

ProgramRun run(const std::vector<std::string>& arguments) {
    std::ostringstream out;
    std::ostringstream err;
    const CommandLineStatus status = runCommandLine(arguments, out, err);
    return {status, out.str(), err.str()};
}

nlohmann::json jsonOf(const std::vector<std::string>& arguments) {
    const ProgramRun result = run(arguments);
    EXPECT_EQ(result.status, CommandLineStatus::Success) << result.err;
    return nlohmann::json::parse(result.out);
}

struct BadInput {
    const char* name;
    std::vector<std::string> arguments;
    CommandLineStatus status;
    const char* named; // a part of the one line on standard error
};
void PrintTo(const BadInput& row, std::ostream* out) {
    *out << row.name;
}

std::string rowName(const ::testing::TestParamInfo<BadInput>& row) {
    return row.param.name;
}

class CommandLineErrors : public ::testing::TestWithParam<BadInput> {};

TEST_P(CommandLineErrors, SayWhatIsWrongOnOneLineAndPrintNothing) {
    const BadInput& row = GetParam();
    const ProgramRun result = run(row.arguments);
    EXPECT_EQ(result.status, row.status);
    EXPECT_EQ(result.out, "");
    ASSERT_FALSE(result.err.empty());
    EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
    EXPECT_NE(result.err.find(row.named), std::string::npos) << result.err;
}

constexpr auto bad = CommandLineStatus::BadInput;
constexpr auto failed = CommandLineStatus::RunFailed;

INSTANTIATE_TEST_SUITE_P(
    Rows, CommandLineErrors,
    ::testing::Values(
        BadInput{"no_command", {}, bad, "no command"},
        BadInput{"unknown_command", {"fight"}, bad, "fight"},
        BadInput{"unknown_option",
                 {"battle", "--attackers", "5", "--defenders", "3", "--fast"},
                 bad,
                 "--fast"},
        BadInput{
            "missing_value", {"battle", "--defenders", "3", "--attackers"}, bad, "--attackers"},
        BadInput{"missing_attackers", {"battle", "--defenders", "3"}, bad, "--attackers"},
        BadInput{"attackers_zero",
                 {"battle", "--attackers", "0", "--defenders", "3"},
                 bad,
                 "--attackers"},
        BadInput{"attackers_above_the_limit",
                 {"battle", "--attackers", "10001", "--defenders", "3"},
                 bad,
                 "10000"},
        BadInput{"attackers_not_a_number",
                 {"battle", "--attackers", "5x", "--defenders", "3"},
                 bad,
                 "whole number"},
        BadInput{"defenders_list_malformed",
                 {"battle", "--attackers", "5", "--defenders", "3,,2"},
                 bad,
                 "--defenders"},
        BadInput{"chain_above_the_limit",
                 {"battle", "--attackers", "5", "--defenders", "6000,5000"},
                 bad,
                 "add up"},
        BadInput{"stop_at_zero",
                 {"battle", "--attackers", "5", "--defenders", "3", "--stop-at", "0"},
                 bad,
                 "--stop-at"},
        BadInput{
            "chance_above_one", {"needed", "--defenders", "3", "--chance", "1.5"}, bad, "--chance"},
        BadInput{
            "chance_negative", {"needed", "--defenders", "3", "--chance", "-0.5"}, bad, "--chance"},
        BadInput{"chance_missing", {"needed", "--defenders", "3"}, bad, "--chance"},
        BadInput{"needed_both_sides",
                 {"needed", "--defenders", "3", "--attackers", "5", "--chance", "0.5"},
                 bad,
                 "either"},
        BadInput{"die_without_dots", {"roll", "--attacker", "1-6"}, bad, "LOW..HIGH"},
        BadInput{"five_attacker_dice",
                 {"roll", "--attacker", "1..6,1..6,1..6,1..6,1..6"},
                 bad,
                 "at most 4"},
        BadInput{"three_amounts", {"roll", "--defender-add", "1,2,3"}, bad, "--defender-add"},
        BadInput{"three_troops", {"roll", "--troops", "3"}, bad, "--troops"},
        BadInput{"battle_without_a_roll",
                 {"battle", "--attackers", "5", "--defenders", "3", "--attacker", "1..6,7..6"},
                 bad,
                 "attacker die 2"},
        BadInput{"battle_overflow",
                 {"battle", "--attackers", "5", "--defenders", "3", "--defender", "1..40000"},
                 failed,
                 "Overflow"},
        BadInput{"roll_without_a_roll", {"roll", "--attacker", "7..6"}, failed, "Overflow"},
        BadInput{"roll_past_the_one_roll_limit",
                 {"roll", "--json", "--troops", "1", "--attacker", "1..100,1..100,1..100,1..100",
                  "--defender", "1..100,1..100,1..100"},
                 failed,
                 "Overflow"}),
    rowName);

TEST(CommandLine, RollFailureIsItsNameAlone) {
    const ProgramRun result = run({"roll", "--attacker", "7..6"});
    EXPECT_EQ(result.err, "Overflow\n");
}

TEST(CommandLine, RollPrintsTheReportLineByLine) {
    const ProgramRun result = run({"roll"});
    EXPECT_EQ(result.status, CommandLineStatus::Success);
    EXPECT_EQ(result.out,
              "There are 7,776 possible rolls.\n"
              "The attacker takes two 2,890 times (37.17%).\n"
              "There are 2,611 splits (33.58%).\n"
              "The defender takes two 2,275 times (29.26%).\n"
              "If there are 100 defenders, there will be 93 rolls and the attackers will lose 85 "
              "troops.\n");
    const nlohmann::json json = jsonOf({"roll", "--json"});
    EXPECT_EQ(json["tally"]["splits"], 2611);
    EXPECT_EQ(json["totalRolls"], 7776);
}

TEST(CommandLine, BattleJsonHasEveryFigureWithSeventeenDigits) {
    const ProgramRun result = run({"battle", "--attackers", "10", "--defenders", "10", "--json"});
    ASSERT_EQ(result.status, CommandLineStatus::Success) << result.err;
    const std::string key = "\"winProbability\":";
    const std::size_t begin = result.out.find(key) + key.size();
    const std::string number = result.out.substr(begin, result.out.find(',', begin) - begin);
    EXPECT_EQ(number.size(), 19u) << number; // "0." and 17 digits
    EXPECT_EQ(number.find_first_not_of("0123456789", 2), std::string::npos) << number;
    const nlohmann::json json = nlohmann::json::parse(result.out);
    EXPECT_NEAR(json["winProbability"].get<double>(), 0.4799352565, 0.5e-10);
    EXPECT_EQ(json["conqueredProbabilities"].size(), 1u);
    EXPECT_EQ(json["attackerRemaining"].size(), 11u);
    EXPECT_EQ(json["defenderRemaining"].size(), 11u);
    EXPECT_TRUE(json.contains("expectedAttackerLosses"));
    EXPECT_TRUE(json.contains("expectedDefenderLosses"));

    const nlohmann::json chain =
        jsonOf({"battle", "--attackers", "20", "--defenders", "5, 3,2", "--json"});
    EXPECT_EQ(chain["conqueredProbabilities"].size(), 3u);
    EXPECT_FALSE(chain.contains("attackerRemaining"));
}

TEST(CommandLine, OptionsTakeTheirValueEitherWay) {
    // A value that starts with "-" must not be taken for an option.
    const std::vector<std::string> spaced{"battle", "--attackers", "6",          "--defenders",
                                          "4",      "--attacker",  "-2..2,1..6", "--defender-add",
                                          "-1,0",   "--json"};
    const std::vector<std::string> joined{
        "battle", "--attackers=6", "--defenders=4", "--attacker=-2..2,1..6", "--defender-add=-1,0",
        "--json"};
    const nlohmann::json first = jsonOf(spaced);
    EXPECT_EQ(first, jsonOf(joined));
    EXPECT_NE(first["winProbability"],
              jsonOf({"battle", "--attackers=6", "--defenders=4", "--json"})["winProbability"]);
}

TEST(CommandLine, DiceTextsReadAsTheWindowReadsThem) {
    // "1.5..6" gives the defender faces 2, 2, 4, 4, 6 as the window does: one attacker die
    // wins with 0.4.
    const nlohmann::json json =
        jsonOf({"battle", "--attackers", "2", "--defenders", "1", "--attacker", "1..6",
                "--defender", "1.5..6", "--troops", "1", "--json"});
    EXPECT_DOUBLE_EQ(json["winProbability"].get<double>(), 0.4);
    // No defender die: the attacker's 1 beats the defender's 0 every time.
    const nlohmann::json alone =
        jsonOf({"battle", "--attackers", "4", "--defenders", "3", "--defender", "none", "--json"});
    EXPECT_EQ(alone["winProbability"].get<double>(), 1.0);
}

TEST(CommandLine, NeededAnswersBothViews) {
    EXPECT_EQ(jsonOf({"needed", "--defenders", "10", "--chance", "0.5", "--json"})["attackers"],
              11);
    EXPECT_EQ(jsonOf({"needed", "--attackers", "10", "--chance", "0.5", "--json"})["defenders"],
              10);
    EXPECT_TRUE(
        jsonOf({"needed", "--defenders", "3", "--chance", "1", "--json"})["attackers"].is_null());
    const ProgramRun text = run({"needed", "--defenders", "10", "--chance", "0.5"});
    EXPECT_NE(text.out.find(": 11 "), std::string::npos) << text.out;
}

TEST(CommandLine, VersionNamesTheProjectsVersionAndLicence) {
    const ProgramRun result = run({"--version"});
    EXPECT_EQ(result.status, CommandLineStatus::Success);
    EXPECT_EQ(result.out, versionText("quarn-odds-cli"));
    EXPECT_EQ(result.out.rfind("quarn-odds-cli " + std::string(version) + "\n", 0), 0U);
    EXPECT_NE(result.out.find("MIT licence"), std::string::npos);
    EXPECT_EQ(result.err, "");
}

TEST(CommandLine, HelpGoesToStandardOutput) {
    const ProgramRun result = run({"battle", "--help"});
    EXPECT_EQ(result.status, CommandLineStatus::Success);
    EXPECT_NE(result.out.find("--defenders"), std::string::npos);
    EXPECT_EQ(result.err, "");
}

} // namespace
} // namespace quarn

/*
 * Runs the command-line program in-process through the test helper `run`, which hands back its
 * exit status, standard output and standard error, and checks what each subcommand prints. A
 * parameterised suite feeds rows of bad arguments and requires one escaped line on standard error,
 * nothing on standard output and the expected status. The other tests trace worked answers through
 * the text, JSON and CSV forms. They compare those answers with each other, with the default dice,
 * or with spelled-out equivalents of shorter option forms.
 */
#include <quarn/command_line.h>
#include <quarn/version.h>

#include "program_run.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace quarn {
namespace {

using test::jsonOf;
using test::ProgramRun;
using test::run;

// One bad command line, with the status it must end with and a piece of text its error line must
// contain.
struct BadInput {
    const char* name;
    std::vector<std::string> arguments;
    CommandLineStatus status;
    // Matched with `find`, so it may be any part of the line, including the quoted and escaped
    // copy of what was typed.
    const char* named; // a part of the one line on standard error
};
// Lets GoogleTest show the row's name instead of a byte dump when a parameterised test fails.
void PrintTo(const BadInput& row, std::ostream* out) {
    *out << row.name;
}

// Test-name generator shared by both parameterised suites here, so each instance is named after
// its row, for example `Rows/CommandLineErrors.SayWhatIsWrongOnOneLineAndPrintNothing/no_command`.
template <class Row> std::string rowName(const ::testing::TestParamInfo<Row>& row) {
    return row.param.name;
}

class CommandLineErrors : public ::testing::TestWithParam<BadInput> {};

TEST_P(CommandLineErrors, SayWhatIsWrongOnOneLineAndPrintNothing) {
    const BadInput& row = GetParam();
    const ProgramRun result = run(row.arguments);
    EXPECT_EQ(result.status, row.status);
    EXPECT_EQ(result.out, "");
    ASSERT_FALSE(result.err.empty());
    // The first newline must be the last character, which proves there is exactly one line and
    // that it ends with a newline; for "x: bad\n" both sides are 6.
    EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
    // The row's fragment ties the message to the cause, such as the option name, the limit 10000
    // or the escaped input.
    EXPECT_NE(result.err.find(row.named), std::string::npos) << result.err;
    // Nothing that a terminal would act on: whatever was typed is quoted with escapes.
    EXPECT_TRUE(std::none_of(result.err.begin(), result.err.end() - 1, [](char c) {
        // Control bytes below 0x20 and DEL count as failures; the loop stops before the final
        // character, which is the newline just checked.
        return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
    })) << result.err;
}

// Short aliases that keep the rows below on few lines; `failed` marks rows whose input parses but
// whose computation cannot be carried out, such as an overflow or a division by zero.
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
                 "10000 defending troops in all"},
        BadInput{"stop_at_zero",
                 {"battle", "--attackers", "5", "--defenders", "3", "--stop-at", "0"},
                 bad,
                 "--stop-at"},
        BadInput{"stop_at_above_the_largest_army",
                 {"battle", "--attackers", "5", "--defenders", "3", "--stop-at", "2000000000"},
                 bad,
                 "--stop-at: The troops to stop at must be from 1 to 10000"},
        BadInput{
            "chance_above_one", {"needed", "--defenders", "3", "--chance", "1.5"}, bad, "--chance"},
        BadInput{"chance_above_a_hundred_percent",
                 {"needed", "--defenders", "3", "--chance", "101%"},
                 bad,
                 "100%"},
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
        BadInput{
            "five_attacker_dice_in_notation", {"roll", "--attacker", "2d6,3d8"}, bad, "at most 4"},
        BadInput{"no_dice_in_notation", {"roll", "--defender", "0d6"}, bad, "--defender"},
        BadInput{"dice_without_faces", {"roll", "--defender", "2d0"}, bad, "face"},
        BadInput{"notation_malformed", {"roll", "--attacker", "3e6"}, bad, "3d6"},
        BadInput{"battle_without_attacker_dice",
                 {"battle", "--attackers", "5", "--defenders", "3", "--attacker", "none"},
                 bad,
                 "--attacker: The attacker needs at least one die"},
        BadInput{"battle_without_defender_dice",
                 {"battle", "--attackers", "5", "--defenders", "3", "--defender", ""},
                 bad,
                 "--defender: The defender needs at least one die"},
        BadInput{"needed_without_defender_dice",
                 {"needed", "--attackers", "5", "--chance", "0.5", "--defender", "none"},
                 bad,
                 "The defender needs at least one die"},
        BadInput{"three_amounts", {"roll", "--defender-add", "1,2,3"}, bad, "--defender-add"},
        BadInput{"dice_entry_with_a_line_break",
                 {"roll", "--attacker", "1..6,x\ny"},
                 bad,
                 "entry 2 is \"x\\ny\""},
        BadInput{"amounts_with_a_tab_inside",
                 {"roll", "--attacker-add", "1,2\t,3"},
                 bad,
                 "amounts \"1,2\\t,3\""},
        BadInput{"attacker_left_with_a_line_break",
                 {"luck", "--attackers", "10", "--defenders", "10", "--attacker-left", "5\n6"},
                 bad,
                 "not \"5\\n6\""},
        BadInput{"troops_with_an_escape", {"roll", "--troops", "\x1b[31m"}, bad, "\"\\x1B[31m\""},
        BadInput{"unknown_command_with_an_escape", {"\x1b[2Jfight"}, bad, "\"\\x1B[2Jfight\""},
        BadInput{"unknown_option_with_a_line_break",
                 {"battle", "--attackers", "5", "--defenders", "3", "--fa\nst"},
                 bad,
                 "--fa\\nst"},
        BadInput{
            "preset_with_an_escape", {"roll", "--preset", "d8\x1b[31m"}, bad, "\"d8\\x1B[31m\""},
        BadInput{"settings_file_name_with_a_line_break",
                 {"roll", "--settings", "no\nsuch.json"},
                 bad,
                 "\"no\\nsuch.json\" does not exist"},
        BadInput{"three_troops", {"roll", "--troops", "3"}, bad, "--troops"},
        BadInput{"battle_without_a_roll",
                 {"battle", "--attackers", "5", "--defenders", "3", "--attacker", "1..6,7..6"},
                 bad,
                 "attacker die 2"},
        BadInput{"battle_overflow",
                 {"battle", "--attackers", "5", "--defenders", "3", "--defender", "1..40000"},
                 failed,
                 "Overflow"},
        BadInput{"roll_without_a_roll",
                 {"roll", "--attacker", "1..6,7..6"},
                 bad,
                 "Attacker die 2 has its Low (7) above its High (6)"},
        BadInput{"roll_without_a_roll_on_defence",
                 {"roll", "--json", "--defender", "1.5..1"},
                 bad,
                 "Defender die 1 has its Low (1.5) above its High (1)"},
        BadInput{"roll_with_a_face_beyond_sixteen_bits",
                 {"roll", "--attacker", "1..6,1..40000"},
                 failed,
                 "Overflow: attacker die 2 has a face"},
        BadInput{"roll_past_the_one_roll_limit",
                 {"roll", "--json", "--troops", "1", "--attacker", "1..100,1..100,1..100,1..100",
                  "--defender", "1..100,1..100,1..100"},
                 failed,
                 "Overflow: the defender wins more than 2,147,483,647 rolls"},
        BadInput{"roll_without_attacker_dice",
                 {"roll", "--attacker", "none"},
                 failed,
                 "Division by zero: the attacker has no die"}),
    rowName<BadInput>);

// A failed computation gets the program's name as a prefix on the same single line, and the full
// sentence is pinned here.
TEST(CommandLine, RollFailureStartsWithItsName) {
    const ProgramRun result = run({"roll", "--attacker", "1..40000"});
    EXPECT_EQ(result.err,
              "quarn-odds-cli: Overflow: attacker die 1 has a face outside -32768..32767.\n");
}

// With no options, `roll` uses the default dice; the counts add up to the stated total, 2,890 +
// 2,611 + 2,275 = 7,776.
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
    // The JSON form must carry the same tally as the text, so the two outputs cannot drift apart.
    const nlohmann::json json = jsonOf({"roll", "--json"});
    EXPECT_EQ(json["tally"]["splits"], 2611);
    EXPECT_EQ(json["totalRolls"], 7776);
}

// The number is cut straight from the raw text, because parsing it as a double would hide how many
// digits were printed.
TEST(CommandLine, BattleJsonHasEveryFigureWithSeventeenDigits) {
    const ProgramRun result = run({"battle", "--attackers", "10", "--defenders", "10", "--json"});
    ASSERT_EQ(result.status, CommandLineStatus::Success) << result.err;
    const std::string key = "\"winProbability\":";
    const std::size_t begin = result.out.find(key) + key.size();
    const std::string number = result.out.substr(begin, result.out.find(',', begin) - begin);
    // Nineteen characters means "0." followed by exactly 17 digits, enough for the double to
    // round-trip.
    EXPECT_EQ(number.size(), 19u) << number; // "0." and 17 digits
    // The search starts at index 2, after "0.", so only the digits are checked.
    EXPECT_EQ(number.find_first_not_of("0123456789", 2), std::string::npos) << number;
    const nlohmann::json json = nlohmann::json::parse(result.out);
    EXPECT_NEAR(json["winProbability"].get<double>(), 0.4799352565, 0.5e-10);
    // A single territory gives one conquest probability. It also gives remaining-troop
    // distributions over 0..10, which is 11 entries for 10 troops.
    EXPECT_EQ(json["conqueredProbabilities"].size(), 1u);
    EXPECT_EQ(json["attackerRemaining"].size(), 11u);
    EXPECT_EQ(json["defenderRemaining"].size(), 11u);
    EXPECT_TRUE(json.contains("expectedAttackerLosses"));
    EXPECT_TRUE(json.contains("expectedDefenderLosses"));

    // The defender list may contain blanks after commas; "5, 3,2" is three territories.
    const nlohmann::json chain =
        jsonOf({"battle", "--attackers", "20", "--defenders", "5, 3,2", "--json"});
    EXPECT_EQ(chain["conqueredProbabilities"].size(), 3u);
    // For a chain of territories the per-count remaining arrays are left out of the JSON.
    EXPECT_FALSE(chain.contains("attackerRemaining"));
}

TEST(CommandLine, OptionsTakeTheirValueEitherWay) {
    // A value that starts with "-" must not be taken for an option.
    const std::vector<std::string> spaced{"battle", "--attackers", "6",          "--defenders",
                                          "4",      "--attacker",  "-2..2,1..6", "--defender-add",
                                          "-1,0",   "--json"};
    // Same options written as `--name=value`; both spellings must give identical JSON.
    const std::vector<std::string> joined{
        "battle", "--attackers=6", "--defenders=4", "--attacker=-2..2,1..6", "--defender-add=-1,0",
        "--json"};
    const nlohmann::json first = jsonOf(spaced);
    EXPECT_EQ(first, jsonOf(joined));
    // Guards the comparison above: the custom dice must change the answer, or both runs could
    // simply be falling back to the defaults.
    EXPECT_NE(first["winProbability"],
              jsonOf({"battle", "--attackers=6", "--defenders=4", "--json"})["winProbability"]);
}

TEST(CommandLine, DiceTextsReadAsTheWindowReadsThem) {
    // "1.5..6" gives the defender faces 2, 2, 4, 4, 6 as the window does: one attacker die
    // wins with 0.4.
    const nlohmann::json json =
        jsonOf({"battle", "--attackers", "2", "--defenders", "1", "--attacker", "1..6",
                "--defender", "1.5..6", "--troops", "1", "--json"});
    // A battle of 2 attackers against 1 defender with one troop per roll decides the result with a
    // single roll, so the win probability is that one roll's chance.
    EXPECT_DOUBLE_EQ(json["winProbability"].get<double>(), 0.4);
}

// One dice shorthand paired with the explicit range list it must be read as.
struct DiceNotation {
    const char* name;
    const char* option;
    const char* notation;
    const char* ranges; // the same dice as LOW..HIGH entries
};
void PrintTo(const DiceNotation& row, std::ostream* out) {
    *out << row.name;
}

class DiceNotations : public ::testing::TestWithParam<DiceNotation> {};

// Each notation is compared against its expanded ranges in the same 7-against-5 battle.
TEST_P(DiceNotations, ReadAsTheRangesTheyStandFor) {
    const DiceNotation& row = GetParam();
    const std::vector<std::string> battle{"battle",      "--attackers", "7",
                                          "--defenders", "5",           "--json"};
    std::vector<std::string> withNotation = battle;
    withNotation.insert(withNotation.end(), {row.option, row.notation});
    std::vector<std::string> withRanges = battle;
    withRanges.insert(withRanges.end(), {row.option, row.ranges});
    const nlohmann::json expected = jsonOf(withRanges);
    EXPECT_EQ(jsonOf(withNotation), expected);
    // Makes sure the option changed the dice at all; otherwise an ignored option would pass the
    // equality above.
    EXPECT_NE(expected["winProbability"], jsonOf(battle)["winProbability"]); // not the defaults
}

INSTANTIATE_TEST_SUITE_P(
    Rows, DiceNotations,
    ::testing::Values(DiceNotation{"three_eight_sided", "--attacker", "3d8", "1..8,1..8,1..8"},
                      DiceNotation{"mixed_sizes", "--attacker", "2d6,1d8", "1..6,1..6,1..8"},
                      DiceNotation{"one_die_without_a_count", "--defender", "d8", "1..8"},
                      DiceNotation{"capital_d_and_blanks", "--defender", " 2D10 ", "1..10,1..10"},
                      DiceNotation{"repeated_range", "--attacker", "3x2..7", "2..7,2..7,2..7"},
                      DiceNotation{"repeated_range_beside_a_die", "--defender", "1..4,2x2..5",
                                   "1..4,2..5,2..5"}),
    rowName<DiceNotation>);

// Percentages that would round to 100% or 0% are printed as "> 99.999%" or "< 0.001%", with the
// exact small chance in brackets.
TEST(CommandLine, BattleTextNeverCallsAPossibleOutcomeCertain) {
    const ProgramRun sure = run({"battle", "--attackers", "100", "--defenders", "10"});
    EXPECT_NE(sure.out.find("Chance of conquest                > 99.999% (the defender holds: "
                            "5.2e-19)"),
              std::string::npos)
        << sure.out;
    const ProgramRun hopeless = run({"battle", "--attackers", "2", "--defenders", "300"});
    EXPECT_NE(hopeless.out.find("< 0.001% (the attacker conquers: 9.7e-179)"), std::string::npos)
        << hopeless.out;
    // Chances too small for a double (near 1e-2000) are still possible.
    const ProgramRun rarest = run({"battle", "--attackers", "10000", "--defenders", "1"});
    // With 10000 attackers the chance of holding is below the smallest normal double, so it is
    // printed as "< 1e-307" rather than as zero.
    EXPECT_NE(rarest.out.find("> 99.999% (the defender holds: < 1e-307)"), std::string::npos)
        << rarest.out;
    // A chain: "at least 1" is a double of 1.0, but the attack can still fail.
    const ProgramRun chain = run({"battle", "--attackers", "100", "--defenders", "10,10"});
    // In the chain case the printed figure comes from a double that equals 1.0, and the text must
    // still not claim certainty.
    EXPECT_NE(chain.out.find("at least 1                        > 99.999%"), std::string::npos)
        << chain.out;
    // Covers all four outputs: no rounded "100.000%" or "0.000%" may appear anywhere.
    for (const std::string& text : {sure.out, hopeless.out, chain.out, rarest.out}) {
        EXPECT_EQ(text.find(" 100.000%"), std::string::npos) << text;
        EXPECT_EQ(text.find(" 0.000%"), std::string::npos) << text;
    }
}

// The JSON win probability may be exactly 1.0, but the separate hold probability must still carry
// the true tiny value.
TEST(CommandLine, BattleJsonKeepsTheTinyChanceOfHolding) {
    const nlohmann::json json =
        jsonOf({"battle", "--attackers", "100", "--defenders", "10", "--json"});
    EXPECT_EQ(json["winProbability"].get<double>(), 1.0);
    const double hold = json["holdProbability"].get<double>();
    EXPECT_GT(hold, 5.0e-19);
    // The bounds bracket the 5.2e-19 shown in the text output for the same battle.
    EXPECT_LT(hold, 5.3e-19);
}

TEST(CommandLine, ChainTextShowsHowTheAttackEnds) {
    // Two territories of 3 against 8 attackers; the rows list how many territories fell and how
    // many attacking troops remain.
    const ProgramRun result = run({"battle", "--attackers", "8", "--defenders", "3,3"});
    EXPECT_NE(result.out.find("How the attack ends"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("conquers 1 of 2, 1 left           34.673%"), std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find("conquers none, 1 left             9.006%"), std::string::npos)
        << result.out;
    const nlohmann::json json =
        jsonOf({"battle", "--attackers", "8", "--defenders", "3,3", "--json"});
    // One row for each number of territories conquered, 0 to 2.
    ASSERT_EQ(json["attackerEnds"].size(), 3u);
    double total = 0.0;
    for (const auto& row : json["attackerEnds"]) {
        // Each row has 9 entries, one for each count of attacking troops left, from 0 to 8.
        EXPECT_EQ(row.size(), 9u);
        for (const auto& chance : row) {
            total += chance.get<double>();
        }
    }
    // Every way the attack can end is listed once, so all 27 chances together must sum to 1 within
    // rounding.
    EXPECT_NEAR(total, 1.0, 1e-14);
}

TEST(CommandLine, NeededAnswersBothViews) {
    // With `--defenders` given, the answer is the attackers needed for at least the chance; 11
    // against 10 defenders reaches 0.5.
    EXPECT_EQ(jsonOf({"needed", "--defenders", "10", "--chance", "0.5", "--json"})["attackers"],
              11);
    // With `--attackers` given, the answer is in defenders instead; 10 attackers give 10.
    EXPECT_EQ(jsonOf({"needed", "--attackers", "10", "--chance", "0.5", "--json"})["defenders"],
              10);
    // A chance of 1 has no army that reaches it, and the answer is then JSON null rather than a
    // number.
    EXPECT_TRUE(
        jsonOf({"needed", "--defenders", "3", "--chance", "1", "--json"})["attackers"].is_null());
    const ProgramRun text = run({"needed", "--defenders", "10", "--chance", "0.5"});
    // The text output states the same 11.
    EXPECT_NE(text.out.find(": 11 "), std::string::npos) << text.out;
}

TEST(CommandLine, VersionNamesTheProjectsVersionAndLicence) {
    const ProgramRun result = run({"--version"});
    EXPECT_EQ(result.status, CommandLineStatus::Success);
    EXPECT_NE(result.out.find("\nCopyright (c) 2026 The Quarn Odds developers\n"),
              std::string::npos);
    // `rfind` anchored at position 0 checks that the output starts with the program name and the
    // version from the library header.
    EXPECT_EQ(result.out.rfind("quarn-odds-cli " + std::string(version) + "\n", 0), 0U);
    EXPECT_NE(result.out.find("MIT licence"), std::string::npos);
    EXPECT_EQ(result.err, "");
}

// Help is a successful run, so it goes to standard output and leaves standard error empty.
TEST(CommandLine, HelpGoesToStandardOutput) {
    const ProgramRun result = run({"battle", "--help"});
    EXPECT_EQ(result.status, CommandLineStatus::Success);
    EXPECT_NE(result.out.find("--defenders"), std::string::npos);
    EXPECT_EQ(result.err, "");
}

} // namespace
} // namespace quarn

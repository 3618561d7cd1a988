// The command line's luck, table, settings files, presets and battle CSV, each against the
// library's own answer.

#include <quarn/battle.h>
#include <quarn/command_line.h>
#include <quarn/dice_text.h>

#include "program_run.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <numeric>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace quarn {
namespace {

using test::jsonOf;
using test::ProgramRun;
using test::run;

// Splits text on newlines. A trailing newline adds no empty last element, so line counts below
// equal the number of printed lines.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// A scratch folder of the test's own, removed at the end.
class ScratchFolder {
  public:
    // The folder name carries the process id, so test binaries run in parallel do not share a
    // folder; successive tests in one process reuse the same name, one after another.
    ScratchFolder()
        : path_(std::filesystem::temp_directory_path() /
                ("quarn-cli-test-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(path_);
    }
    // Everything written under the folder is removed when the test's folder object goes out of
    // scope.
    ~ScratchFolder() { std::filesystem::remove_all(path_); }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // Writes the bytes exactly as given and returns the full path for use on a command line.
    std::string file(const std::string& name, const std::string& bytes) const {
        const std::filesystem::path path = path_ / name;
        // The temporary stream is flushed and closed at the end of this statement, before the path
        // is handed to the program.
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }

  private:
    std::filesystem::path path_;
};

TEST(TableCommand, JsonIsTheLibrarysTable) {
    const nlohmann::json json = jsonOf({"table", "--json", "--attackers", "1..4,30", "--defenders",
                                        "2,9", "--stop-at", "2", "--attacker", "3d8"});
    // Builds the same dice the `--attacker 3d8` option gives, with the other four dice options
    // left empty as on the command line.
    WindowContent content = contentFromDiceOptions({"3d8", {}, {}, {}, {}});
    // The attacker list "1..4,30" expands to 1, 2, 3, 4 and 30, and stop-at is 2.
    const OddsTable table = computeOddsTable(BattleDice(content), {{1, 2, 3, 4, 30}, {2, 9}, 2});
    EXPECT_EQ(json["attackers"].get<std::vector<int>>(), table.attackers);
    EXPECT_EQ(json["defenders"].get<std::vector<int>>(), table.defenders);
    EXPECT_EQ(json["stopAt"], 2);
    // Exact equality of the doubles: the JSON carries every digit, so it matches the library's
    // table bit for bit.
    EXPECT_EQ(json["winProbability"].get<std::vector<std::vector<double>>>(), table.winProbability);
}

TEST(TableCommand, CsvAndTextShowTheSameGrid) {
    const std::vector<std::string> csv =
        linesOf(run({"table", "--attackers", "5,10", "--defenders", "1..3", "--csv"}).out);
    // A header line, then one line for each attacker count, 5 and 10.
    ASSERT_EQ(csv.size(), 3u);
    EXPECT_EQ(csv[0], "attackers\\defenders,1,2,3");
    EXPECT_EQ(csv[1].rfind("5,", 0), 0u);
    const BattleDice dice(defaultWindowContent());
    // The last cell of the 10-attacker line is the 10-against-3 win chance, and it is read back
    // with `stod` and compared exactly.
    EXPECT_EQ(std::stod(csv[2].substr(csv[2].rfind(',') + 1)),
              fightBattle(dice, {10, {3}, 1}).winProbability);

    const std::vector<std::string> text =
        linesOf(run({"table", "--attackers", "1,60,200", "--defenders", "1,200"}).out);
    // Rows for 1, 60 and 200 attackers.
    ASSERT_EQ(text.size(), 6u); // a title, a blank line, the header and three rows
    // Every row must be as wide as the header at index 2, so the columns line up.
    for (std::size_t line = 3; line < text.size(); ++line) {
        EXPECT_EQ(text[line].size(), text[2].size()) << "not aligned: " << text[line];
    }
    // Row 4 is 60 attackers, whose chance against 1 defender is shown as near-certain and not as
    // 100%.
    EXPECT_NE(text[4].find("> 99.999%"), std::string::npos) << text[4];
    EXPECT_NE(text[3].find("0.000%"), std::string::npos) << text[3]; // one troop cannot attack
}

TEST(LuckCommand, JsonIsTheLibrarysLuck) {
    struct Case {
        std::vector<std::string> options;
        BattleRequest request;
        AttackOutcome outcome;
    };
    // Each outcome lists territories conquered, attackers left and defenders left. In the first
    // case the omitted defender count and conquest default to a conquest with no defenders left.
    const Case cases[] = {
        {{"--attackers", "10", "--defenders", "10", "--attacker-left", "5"},
         {10, {10}, 1},
         {1, 5, 0}},
        {{"--attackers", "10", "--defenders", "10", "--attacker-left", "1", "--defender-left", "4"},
         {10, {10}, 1},
         {0, 1, 4}},
        {{"--attackers", "14", "--defenders", "3,4", "--stop-at", "2", "--attacker-left", "2",
          "--defender-left", "3", "--conquered", "1"},
         {14, {3, 4}, 2},
         {1, 2, 3}},
    };
    for (const Case& row : cases) {
        std::vector<std::string> arguments{"luck", "--json"};
        arguments.insert(arguments.end(), row.options.begin(), row.options.end());
        const nlohmann::json json = jsonOf(arguments);
        const BattleLuck luck =
            battleLuck(BattleDice(defaultWindowContent()), row.request, row.outcome);
        // Exact comparisons, because the JSON must carry the library's doubles unchanged.
        EXPECT_EQ(json["betterProbability"].get<double>(), luck.betterProbability);
        EXPECT_EQ(json["sameProbability"].get<double>(), luck.sameProbability);
        EXPECT_EQ(json["percentile"].get<double>(), luck.percentile);
        EXPECT_EQ(json["conquered"], row.outcome.conquered);
    }
}

// The sentence is true of the shares printed above it.
TEST(LuckCommand, SentenceIsTrueOfTheShares) {
    struct Case {
        const char* name;
        std::vector<std::string> options;
        const char* sentence;
    };
    // The two "too rare" cases share their arguments and check two different sentences of the same
    // output.
    const Case cases[] = {
        {"conquest_keeping_half",
         {"--attackers", "10", "--defenders", "10", "--attacker-left", "5"},
         "The attacker was luckier than 70% of attacks."},
        {"best_outcome_shared_by_many",
         {"--attackers", "2", "--defenders", "1", "--attacker-left", "2"},
         "The attacker was luckier than 58% of attacks."},
        {"too_rare_for_a_double",
         {"--attackers", "10000", "--defenders", "1", "--attacker-left", "1", "--defender-left",
          "1"},
         "so it is too rare to rank."},
        {"too_rare_yet_possible",
         {"--attackers", "10000", "--defenders", "1", "--attacker-left", "1", "--defender-left",
          "1"},
         "Better for the attacker           > 99.999%\nExactly this outcome              < 0.001%"},
        {"no_attack_at_all",
         {"--attackers", "5", "--defenders", "3", "--stop-at", "5", "--attacker-left", "5",
          "--defender-left", "3"},
         "Every attack ends this way"},
    };
    for (const Case& row : cases) {
        std::vector<std::string> arguments{"luck"};
        arguments.insert(arguments.end(), row.options.begin(), row.options.end());
        const ProgramRun text = run(arguments);
        EXPECT_EQ(text.status, CommandLineStatus::Success) << row.name << ": " << text.err;
        EXPECT_NE(text.out.find(row.sentence), std::string::npos) << row.name << ":\n" << text.out;
    }
}

// The CSV has a header line and then one line for each ending the library reports, in the same
// order.
TEST(BattleCommand, CsvListsEveryEndWithItsChance) {
    const std::vector<std::string> csv =
        linesOf(run({"battle", "--attackers", "12", "--defenders", "4,3", "--csv"}).out);
    const BattleResult result = fightBattle(BattleDice(defaultWindowContent()), {12, {4, 3}, 1});
    ASSERT_EQ(csv.size(), result.endings.size() + 1);
    EXPECT_EQ(csv[0], "territories_conquered,attacking_troops_left,defenders_left,chance");
    double total = 0.0;
    for (std::size_t k = 0; k < result.endings.size(); ++k) {
        const BattleEnding& ending = result.endings[k];
        std::istringstream line(csv[k + 1]);
        int conquered = 0;
        int attackerLeft = 0;
        int defenderLeft = 0;
        double chance = 0.0;
        char comma = 0;
        // The `char` swallows each comma between the numbers.
        line >> conquered >> comma >> attackerLeft >> comma >> defenderLeft >> comma >> chance;
        EXPECT_EQ(conquered, ending.conquered);
        EXPECT_EQ(attackerLeft, ending.attackerLeft);
        EXPECT_EQ(defenderLeft, ending.defenderLeft);
        // Exact equality needs the CSV to print the chance with enough digits to round-trip.
        EXPECT_EQ(chance, ending.chance) << csv[k + 1];
        total += chance;
    }
    EXPECT_NEAR(total, 1.0, 1e-14);
}

// Each preset must give output identical to the explicit options it stands for.
TEST(Presets, SetTheDiceUnderWhatTheLineGives) {
    EXPECT_EQ(run({"roll", "--preset", "one-troop"}).out, run({"roll", "--troops", "1"}).out);
    EXPECT_EQ(run({"roll", "--preset", "both-d8"}).out,
              run({"roll", "--attacker", "3d8", "--defender", "2d8"}).out);
    EXPECT_EQ(run({"roll", "--preset", "attacker-plus-one"}).out,
              run({"roll", "--attacker-add", "1,0"}).out);
    // A dice option on the line wins over the preset's.
    EXPECT_EQ(run({"roll", "--preset", "extra-die", "--defender", "2d6"}).out,
              run({"roll", "--attacker", "4d6"}).out);
    // A preset placed before the command name works the same as one placed after it.
    EXPECT_EQ(run({"--preset", "extra-die", "roll"}).out,
              run({"roll", "--preset", "extra-die"}).out);
}

// The file's dice and battle values act as defaults, and any option given on the line replaces the
// matching one.
TEST(SettingsFiles, GiveTheDiceAndTheBattleUnderWhatTheLineGives) {
    const ScratchFolder folder;
    const std::string settings =
        folder.file("setup.json", R"({"format": "quarn-odds-settings", "version": 1,
            "dice": {"attacker": "3d8", "troops": 1},
            "battle": {"attackers": "12", "defenders": "5, 3", "stop-at": "2"}})");
    const std::vector<std::string> dice{"--attacker", "3d8", "--troops", "1"};
    // Appends the file's dice as explicit options, giving the run the settings file should
    // reproduce.
    const auto with = [&](std::vector<std::string> arguments) {
        arguments.insert(arguments.end(), dice.begin(), dice.end());
        return run(arguments).out;
    };
    EXPECT_EQ(
        run({"--settings", settings, "battle", "--json"}).out,
        with({"battle", "--attackers", "12", "--defenders", "5,3", "--stop-at", "2", "--json"}));
    // `--attackers 20` and `--troops 2` on the line override the file, while its defenders,
    // stop-at and attacker dice still apply.
    EXPECT_EQ(run({"battle", "--settings", settings, "--attackers", "20", "--troops", "2"}).out,
              run({"battle", "--attackers", "20", "--defenders", "5,3", "--stop-at", "2",
                   "--attacker", "3d8"})
                  .out);
    EXPECT_EQ(run({"--settings", settings, "roll"}).out, with({"roll"}));
    EXPECT_EQ(run({"--settings", settings, "needed", "--chance", "0.9"}).out,
              with({"needed", "--defenders", "5,3", "--stop-at", "2", "--chance", "0.9"}));
    // Giving `--attackers` turns `needed` to the defender view, so the file's defender list is not
    // passed.
    EXPECT_EQ(run({"--settings", settings, "needed", "--attackers", "9", "--chance", "0.9"}).out,
              with({"needed", "--attackers", "9", "--stop-at", "2", "--chance", "0.9"}));
    EXPECT_EQ(run({"--settings", settings, "luck", "--attacker-left", "6"}).out,
              with({"luck", "--attackers", "12", "--defenders", "5,3", "--stop-at", "2",
                    "--attacker-left", "6"}));
    EXPECT_EQ(run({"--settings", settings, "table", "--attackers", "1..3"}).out,
              with({"table", "--attackers", "1..3", "--defenders", "5,3", "--stop-at", "2"}));
    // A preset on the line wins over the file's dice.
    EXPECT_EQ(run({"--settings", settings, "roll", "--preset", "standard"}).out, run({"roll"}).out);
}

struct BadFile {
    const char* name;
    std::string bytes; // empty: no file at all
    const char* says;
};
void PrintTo(const BadFile& row, std::ostream* out) {
    *out << row.name;
}

class BadSettingsFiles : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadSettingsFiles, ExitWithOneSentenceNamingTheFile) {
    const BadFile& row = GetParam();
    const ScratchFolder folder;
    // An empty byte string selects a path that does not exist, so the "missing" row never writes a
    // file.
    const std::string path =
        row.bytes.empty() ? std::string("/no/such/setup.json") : folder.file("bad.json", row.bytes);
    // Every command must reject a bad settings file in the same way.
    for (const char* command : {"roll", "battle", "needed", "luck", "table"}) {
        const ProgramRun result = run({"--settings", path, command});
        EXPECT_EQ(result.status, CommandLineStatus::BadInput) << command;
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
        // The message names the file in double quotes.
        EXPECT_NE(result.err.find("\"" + path + "\""), std::string::npos) << result.err;
        EXPECT_NE(result.err.find(row.says), std::string::npos) << result.err;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, BadSettingsFiles,
    ::testing::Values(
        BadFile{"missing", "", "does not exist"},
        BadFile{"malformed", "{\"format\": ", "not valid JSON"},
        BadFile{"wrong_kind", R"({"format": "notes", "version": 1})", "not a Quarn Odds settings"},
        BadFile{"newer_version", R"({"format": "quarn-odds-settings", "version": 3})",
                "newer version"},
        BadFile{"bad_value",
                R"({"format": "quarn-odds-settings", "version": 1, "battle": {"attackers": "0"}})",
                "battle.attackers"},
        BadFile{"oversized",
                R"({"format": "quarn-odds-settings", "version": 1, "notes": ")" +
                    std::string(70 * 1024, 'x') + "\"}",
                "larger than 64 KiB"}),
    [](const auto& row) { return std::string(row.param.name); });

struct BadTool {
    const char* name;
    std::vector<std::string> arguments;
    const char* says;
};
void PrintTo(const BadTool& row, std::ostream* out) {
    *out << row.name;
}

class BadToolInput : public ::testing::TestWithParam<BadTool> {};

// Only the error text is matched here, with no check for control characters.
TEST_P(BadToolInput, ExitsWithOneLine) {
    const BadTool& row = GetParam();
    const ProgramRun result = run(row.arguments);
    EXPECT_EQ(result.status, CommandLineStatus::BadInput);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
    EXPECT_NE(result.err.find(row.says), std::string::npos) << result.err;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, BadToolInput,
    ::testing::Values(BadTool{"luck_more_left_than_there_were",
                              {"luck", "--attackers", "10", "--defenders", "10", "--attacker-left",
                               "11"},
                              "only 10 troops"},
                      BadTool{"luck_no_defender_left_without_conquest",
                              {"luck", "--attackers", "10", "--defenders", "10", "--attacker-left",
                               "1", "--defender-left", "0", "--conquered", "0"},
                              "was conquered"},
                      BadTool{"luck_without_attacker_left",
                              {"luck", "--attackers", "10", "--defenders", "10"},
                              "--attacker-left"},
                      BadTool{"luck_chain_stopped_without_conquered",
                              {"luck", "--attackers", "10", "--defenders", "3,3", "--attacker-left",
                               "1", "--defender-left", "2"},
                              "--conquered"},
                      BadTool{"luck_cannot_happen_on_these_dice",
                              {"luck", "--attackers", "10", "--defenders", "10", "--stop-at", "5",
                               "--attacker-left", "1", "--defender-left", "10"},
                              "cannot happen on these dice"},
                      BadTool{"table_too_many_attackers",
                              {"table", "--attackers", "1..201", "--defenders", "1"},
                              "--attackers: The table takes at most 200"},
                      BadTool{"table_range_backwards",
                              {"table", "--attackers", "1", "--defenders", "9..3"},
                              "--defenders: The range 9..3"},
                      BadTool{"table_army_too_large",
                              {"table", "--attackers", "10001", "--defenders", "1"},
                              "from 1 to 10000"},
                      BadTool{"table_json_and_csv",
                              {"table", "--attackers", "1", "--defenders", "1", "--json", "--csv"},
                              "--json and --csv"},
                      BadTool{"battle_json_and_csv",
                              {"battle", "--attackers", "5", "--defenders", "3", "--json", "--csv"},
                              "--json and --csv"},
                      BadTool{"unknown_preset", {"roll", "--preset", "huge-dice"}, "one-troop"},
                      BadTool{"settings_without_a_file", {"roll", "--settings"}, "--settings"}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace quarn

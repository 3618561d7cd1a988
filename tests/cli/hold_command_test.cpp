/*
 * Tests the hold command by running the program with argument lists through the run, jsonOf and
 * outputOf helpers. It checks the JSON and text the program prints against the library's own path
 * for the same file: readHoldRegionFile, then holdRequestOf, solveHold and holdAnswerMessage. A
 * fixture gives each test its own temporary folder to write region files into and deletes it
 * afterwards. Other tests cover options on the line overriding the file, the search for the fewest
 * reinforcements, a region nothing can attack, examples run as files, one-sentence refusals of bad
 * input, and a battle with several attacking territories.
 */
#include "program_run.h"

#include <quarn/hold_file.h>
#include <quarn/hold_words.h>
#include <quarn/plan_examples.h>
#include <quarn/plan_file.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace quarn {
namespace {

using test::jsonOf;
using test::outputOf;
using test::run;

// Two of yours, one of them fortified, against three of theirs.
constexpr const char* holdRegion = R"({"format": "quarn-odds-plan", "version": 1,
 "yours": [{"name": "Gate", "troops": 6}, {"name": "Crown", "troops": 5, "defender": "1..8,1..8"}],
 "theirs": [{"name": "Birch", "troops": 5}, {"name": "Ash", "troops": 4}, {"name": "Fen", "troops": 6}],
 "borders": [["Gate", "Birch"], ["Gate", "Ash"], ["Crown", "Ash"], ["Crown", "Fen"]],
 "reinforcements": 4, "their-reinforcements": 3})";

// Each test gets a fresh folder, built when the fixture is constructed and removed in TearDown, so
// files of one test never reach another.
class HoldCommand : public ::testing::Test {
  protected:
    // Binary mode keeps the bytes exactly as given. The temporary stream is flushed and closed at
    // the end of its statement, before the path is returned, so the program reads the whole file.
    std::filesystem::path write(const std::string& name, const std::string& bytes) {
        const std::filesystem::path path = folder_ / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // remove_all deletes the folder together with every file the test wrote into it.
    void TearDown() override { std::filesystem::remove_all(folder_); }

    // The lambda runs once per fixture. The folder name joins the run's random seed with the
    // test's name, so each test in a run has its own folder, and runs with different seeds do too.
    // create_directories also succeeds when the folder already exists.
    std::filesystem::path folder_ = [] {
        auto path =
            std::filesystem::temp_directory_path() /
            ("quarn-hold-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(path);
        return path;
    }();
};

// The file's answer is the library's for the region it describes, their reinforcements and the
// fortified territory included; the text opens with the answer's sentence.
TEST_F(HoldCommand, AnswersTheRegionItsFileDescribes) {
    const auto path = write("region.json", holdRegion);
    // The command's figures, which are then compared with the library solving the same file
    // directly.
    const auto json = jsonOf({"hold", path.string(), "--json"});
    const HoldTexts texts = readHoldRegionFile(path);
    EXPECT_EQ(texts.theirReinforcements, 3);
    const HoldRequest request =
        holdRequestOf(texts.region, texts.theirReinforcements, planFileSource("a file"));
    // Crown is the second of yours in the file and the one with a "defender" text; the assert
    // stops the test if that fortification did not reach the request.
    ASSERT_TRUE(request.region.territories[1].dice.has_value());
    const HoldAnswer answer = solveHold(request);
    // Exact equality, not a tolerance: the command must report the very double the library
    // computes.
    EXPECT_EQ(json["holdProbability"].get<double>(), answer.holdProbability);
    // The placement must spend exactly the file's 4 reinforcements over Gate and Crown, and theirs
    // the file's 3 over their three territories.
    EXPECT_EQ(json["placement"]["Gate"].get<int>() + json["placement"]["Crown"].get<int>(), 4);
    EXPECT_EQ(json["theirPlacement"]["Birch"].get<int>() +
                  json["theirPlacement"]["Ash"].get<int>() +
                  json["theirPlacement"]["Fen"].get<int>(),
              3);
    EXPECT_TRUE(json["firstAttack"].contains("from"));
    EXPECT_EQ(json["alternatives"].size(), 3u);
    const std::string text = outputOf({"hold", path.string()});
    // find gives npos when there is no newline, and substr then keeps the whole text, so a
    // one-line output is compared whole.
    EXPECT_EQ(text.substr(0, text.find('\n')),
              holdAnswerMessage(request, answer, ChanceStyle::CommandLine).english());
    // rfind with position 0 can only match at the start, so this is 0 only when the text opens
    // with "Put ".
    EXPECT_EQ(text.rfind("Put ", 0), 0u);
}

// What the line gives overrides the file, and each side's reinforcements move the chance its way.
TEST_F(HoldCommand, TakesTheLinesChoicesOverTheFiles) {
    const auto path = write("region.json", holdRegion);
    // The extra options go after --json, so each override comes last on the line; the lambda
    // returns only the hold chance.
    const auto chance = [&](std::vector<std::string> extra) {
        std::vector<std::string> arguments{"hold", path.string(), "--json"};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        return jsonOf(arguments)["holdProbability"].get<double>();
    };
    const double base = chance({});
    // Only the two reinforcement counts have a known direction (ours 4 to 8 raises the chance,
    // theirs 3 to 6 lowers it); the other options are only required to change it.
    EXPECT_GT(chance({"--reinforcements", "8"}), base);
    EXPECT_LT(chance({"--their-reinforcements", "6"}), base);
    EXPECT_NE(chance({"--attacker", "3d8"}), base);
    EXPECT_NE(chance({"--ties", "attacker"}), base);
    EXPECT_NE(chance({"--reinforce", "Crown"}), base);
}

TEST_F(HoldCommand, FindsTheFewestReinforcementsForAChance) {
    const auto json = jsonOf({"hold", "--yours", "Gate=4,Crown=4", "--theirs", "Birch=8",
                              "--borders", "Gate-Birch,Crown-Birch", "--their-reinforcements", "2",
                              "--chance", "60%", "--json"});
    // --chance asks for the fewest reinforcements reaching 60%, and the count arrives as a number
    // under reinforcementsNeeded.
    ASSERT_TRUE(json["reinforcementsNeeded"].is_number());
    const int needed = json["reinforcementsNeeded"].get<int>();
    EXPECT_GE(json["holdProbability"].get<double>(), 0.6);
    // The same region run with one reinforcement fewer than the answer must fall below 60%; this
    // shows the answer is the fewest.
    const auto fewer = jsonOf({"hold", "--yours", "Gate=4,Crown=4", "--theirs", "Birch=8",
                               "--borders", "Gate-Birch,Crown-Birch", "--their-reinforcements", "2",
                               "--reinforcements", std::to_string(needed - 1), "--json"});
    EXPECT_LT(fewer["holdProbability"].get<double>(), 0.6);
}

// Nothing of theirs can roll against a territory of yours: an answer, not a refusal.
TEST_F(HoldCommand, SaysARegionNothingCanAttackIsSafe) {
    // Birch has 9 troops but no border to Gate, so nothing can roll against Gate.
    const auto path = write("safe.json", R"({"format": "quarn-odds-plan", "version": 1,
 "yours": [{"name": "Gate", "troops": 3}], "theirs": [{"name": "Birch", "troops": 9}],
 "borders": [], "their-reinforcements": 5})");
    const auto json = jsonOf({"hold", path.string(), "--json"});
    EXPECT_EQ(json["holdProbability"].get<double>(), 1.0);
    EXPECT_TRUE(json["safe"].get<bool>());
    EXPECT_TRUE(json["firstAttack"].is_null());
    // 39 is the length of the expected sentence, so only the first sentence of the text is
    // compared.
    EXPECT_EQ(outputOf({"hold", path.string()}).substr(0, 39),
              "Nothing can attack: the region is safe.");
    // On the line too: no border, or a territory of one troop that cannot roll.
    for (const char* borders : {"", "Gate-Birch"}) {
        // With no borders Birch keeps 9 troops; with the Gate-Birch border it gets 1, a troop that
        // cannot roll. Both cases must be safe, and the borders text names the case that fails.
        EXPECT_TRUE(jsonOf({"hold", "--yours", "Gate=3", "--theirs",
                            std::string(borders).empty() ? "Birch=9" : "Birch=1", "--borders",
                            borders, "--json"})["safe"]
                        .get<bool>())
            << borders;
    }
}

// An example region is held as its plan file is, with the line's reinforcements of theirs.
TEST_F(HoldCommand, HoldsAnExampleRegionAsItsFile) {
    const PlanExample& example = *findPlanExample("three-targets");
    // The example's own file text is written out, so running the file and running the example by
    // name must print identical JSON.
    const auto file = write("three-targets.json", std::string(example.file));
    EXPECT_EQ(
        outputOf({"hold", "--example", "three-targets", "--their-reinforcements", "2", "--json"}),
        outputOf({"hold", file.string(), "--their-reinforcements", "2", "--json"}));
}

// Bad input: exit status 2 and one sentence naming the file or the option.
TEST_F(HoldCommand, RefusesBadInputInOneSentence) {
    const auto good = write("region.json", holdRegion);
    // The count is text rather than a number here, and 10001 in the next file is out of range;
    // both must be refused when the file is read.
    const auto badCount = write("bad.json", R"({"format": "quarn-odds-plan", "version": 1,
 "yours": [{"name": "Gate", "troops": 3}], "theirs": [{"name": "Birch", "troops": 9}],
 "borders": [["Gate", "Birch"]], "their-reinforcements": "many"})");
    const auto tooMany = write("many.json", R"({"format": "quarn-odds-plan", "version": 1,
 "yours": [{"name": "Gate", "troops": 3}], "theirs": [{"name": "Birch", "troops": 9}],
 "borders": [["Gate", "Birch"]], "their-reinforcements": 10001})");
    // One refusal: the command line, and a piece of text its error sentence must contain.
    struct Row {
        std::vector<std::string> arguments;
        std::string named;
    };
    // The rows cover out-of-range counts on the line and in a file, a missing file, a second
    // region, an unknown example (whose message must list chain-of-three), a reinforce target that
    // is theirs, and malformed battle options.
    const std::vector<Row> rows{
        {{"hold", good.string(), "--their-reinforcements", "-1"}, "--their-reinforcements"},
        {{"hold", good.string(), "--their-reinforcements", "10001"}, "--their-reinforcements"},
        {{"hold", badCount.string()}, "their-reinforcements"},
        {{"hold", tooMany.string()}, "bad"},
        {{"hold", (folder_ / "none.json").string()}, "none.json"},
        {{"hold", good.string(), "--yours", "Gate=3"}, "hold takes one region"},
        {{"hold", "--example", "castle"}, "chain-of-three"},
        {{"hold", good.string(), "--reinforce", "Birch"}, "Birch"},
        {{"battle", "--attackers", "12,9", "--defenders", "5,3"}, "--defenders"},
        {{"battle", "--attackers", "12,9", "--defenders", "5", "--csv"}, "--csv"},
        {{"battle", "--attackers", "12,0", "--defenders", "5"}, "--attackers"},
    };
    for (const Row& row : rows) {
        const test::ProgramRun result = run(row.arguments);
        // arguments[1] is the file path or the option that tells the rows apart.
        EXPECT_EQ(result.status, CommandLineStatus::BadInput) << row.arguments[1];
        EXPECT_TRUE(result.out.empty());
        // The first newline must be the last character of the error, so the error is a single
        // line.
        EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
        // "bad" marks the out-of-range file, whose message is expected to say "their
        // reinforcements" rather than the file's name.
        EXPECT_NE(result.err.find(row.named == "bad" ? "their reinforcements" : row.named),
                  std::string::npos)
            << result.err;
    }
}

// Several attacking territories against one: one of them that cannot roll is the battle, and two
// together take it more often than either alone.
TEST(BattleFromSeveral, MeetsTheSingleBattle) {
    const auto single = jsonOf({"battle", "--attackers", "12", "--defenders", "10", "--json"});
    // The 1-troop second attacker cannot roll, so the chance must match the single 12-against-10
    // battle to 1e-12.
    const auto withOne = jsonOf({"battle", "--attackers", "12,1", "--defenders", "10", "--json"});
    EXPECT_NEAR(withOne["winProbability"].get<double>(), single["winProbability"].get<double>(),
                1e-12);
    const auto both = jsonOf({"battle", "--attackers", "12,9", "--defenders", "10", "--json"});
    EXPECT_GT(both["winProbability"].get<double>(), single["winProbability"].get<double>());
    EXPECT_EQ(both["attackers"].size(), 2u);
    // conquestFrom credits each win to one attacker, so the two parts together must equal the
    // whole win chance.
    EXPECT_NEAR(both["conquestFrom"][0].get<double>() + both["conquestFrom"][1].get<double>(),
                both["winProbability"].get<double>(), 1e-12);
}

} // namespace
} // namespace quarn

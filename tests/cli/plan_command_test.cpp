/*
 * Tests the plan command from plan files and from the short form on the command line. Figures are
 * compared against readPlanFile, planRequestOf and solvePlan, and options on the line must
 * override the file's. Plan texts must survive writing and reading back, both in memory and
 * through a saved file. Bad files and bad options must be refused with one line naming the file or
 * option; names must be counted in characters, and only regular files may be read. Other tests
 * check the search for the fewest reinforcements, every built-in example, and the next move,
 * including a conquest still waiting to be moved into. A fixture like the hold tests' gives each
 * test its own temporary folder.
 */
#include "program_run.h"

#include <quarn/plan_file.h>
#include <quarn/plan_solver.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace quarn {
namespace {

using test::jsonOf;
using test::run;

// The region of the plan file's own example.
constexpr const char* exampleRegion = R"({"format": "quarn-odds-plan", "version": 1,
 "dice": {"attacker": "1..6,1..6,1..6", "defender": "1..6,1..6", "attacker-add": "0,0",
          "defender-add": "0,0", "troops": 2},
 "yours": [{"name": "North", "troops": 12}],
 "theirs": [{"name": "Gate", "troops": 3},
            {"name": "Crown", "troops": 4, "defender": "1..8,1..8"}],
 "borders": [["North", "Gate"], ["Gate", "Crown"]],
 "reinforcements": 3, "reinforce": ["North"], "move-in": "best", "goal": "all"})";

// Each test gets its own folder under the temporary directory, created when the fixture is built
// and deleted with its files in TearDown.
class PlanFiles : public ::testing::Test {
  protected:
    // Writes the bytes unchanged. The stream is closed at the end of the statement, so the file is
    // complete before the program opens it.
    std::filesystem::path write(const std::string& name, const std::string& bytes) {
        const std::filesystem::path path = folder_ / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    // Seed and test name together keep the folders of different tests apart, and of runs with
    // different seeds.
    std::filesystem::path folder_ = [] {
        auto path =
            std::filesystem::temp_directory_path() /
            ("quarn-plan-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(path);
        return path;
    }();
};

// The file's figures are the planner's for the region it describes, fortified territory and
// reinforcements included; the short form with the same region gives the same plan.
TEST_F(PlanFiles, AnswerTheRegionTheyDescribe) {
    const auto path = write("region.json", exampleRegion);
    // The command's answer for the file, against the library planning the same file read back from
    // disk.
    const auto json = jsonOf({"plan", path.string(), "--json"});
    const PlanAnswer answer =
        solvePlan(planRequestOf(readPlanFile(path), planFileSource("a file")));
    EXPECT_EQ(json["winProbability"].get<double>(), answer.winProbability);
    // The file's "reinforce" lists only North, so all 3 reinforcements must go there.
    EXPECT_EQ(json["placement"]["North"], 3);
    // North borders only Gate, so the first step must attack Gate, and Crown, which only Gate
    // borders, must be attacked from Gate.
    EXPECT_EQ(json["plan"][0]["territory"], "Gate");
    EXPECT_EQ(json["plan"][1]["from"], "Gate");
    EXPECT_EQ(json["conquered"].size(), 3u);

    // Without the fortification, the line's short form is the same region.
    const auto plain =
        jsonOf({"plan", "--yours", "North=12", "--theirs", "Gate=3,Crown=4", "--borders",
                "North-Gate,Gate-Crown", "--reinforcements", "3", "--json"});
    // The same troops and borders without Crown's 1..8 defender dice: the file's fortified region
    // must give a lower chance.
    EXPECT_LT(json["winProbability"].get<double>(), plain["winProbability"].get<double>());
}

// What the line gives overrides the file: goal, move-in rule, reinforcements and dice.
TEST_F(PlanFiles, TakeTheLinesChoicesOverTheirOwn) {
    const auto path = write("region.json", exampleRegion);
    const auto base = jsonOf({"plan", path.string(), "--json"});
    // Each override must change the win chance or the reported goal. Only --goal count is expected
    // to change the goal, and the others the chance, so one check fits all five.
    for (const std::vector<std::string>& extra : {std::vector<std::string>{"--reinforcements", "0"},
                                                  {"--move-in", "one"},
                                                  {"--attacker", "3d8"},
                                                  {"--preset", "both-d8"},
                                                  {"--goal", "count"}}) {
        std::vector<std::string> arguments{"plan", path.string(), "--json"};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        const auto changed = jsonOf(arguments);
        EXPECT_TRUE(changed["winProbability"] != base["winProbability"] ||
                    changed["goal"] != base["goal"])
            << extra.front();
    }
}

// Builds a minimal plan file from JSON fragments. more is pasted straight after the borders array,
// so it must begin with a comma; region("A", "B", "C") gives {"format": …, "yours": [A], "theirs":
// [B], "borders": [C]}.
std::string region(const std::string& yours, const std::string& theirs, const std::string& borders,
                   const std::string& more = "") {
    return R"({"format": "quarn-odds-plan", "version": 1, "yours": [)" + yours +
           R"(], "theirs": [)" + theirs + R"(], "borders": [)" + borders + "]" + more + "}";
}

TEST_F(PlanFiles, ReadBackWhatTheyWrite) {
    // The texts must come back equal after writing them to a string and reading that again, and
    // likewise through a file saved and read back.
    const PlanTexts texts = readPlan(exampleRegion, "example.json");
    EXPECT_EQ(readPlan(writePlan(texts), "again.json"), texts);
    const auto path = folder_ / "saved.json";
    savePlanFile(path, texts);
    EXPECT_EQ(readPlanFile(path), texts);

    // Gate holds 0 troops because it has just been taken from North with 2 dice; the conquest
    // entry must survive reading and a write-read round trip.
    const PlanTexts waiting = readPlan(
        region(R"({"name": "North", "troops": 5}, {"name": "Gate", "troops": 0})",
               R"({"name": "Crown", "troops": 2})", R"(["North", "Gate"], ["Gate", "Crown"])",
               R"(, "conquest": {"from": "North", "to": "Gate", "dice": 2})"),
        "waiting.json");
    ASSERT_TRUE(waiting.conquest.has_value());
    EXPECT_EQ(*waiting.conquest, (PlanTexts::Conquest{"North", "Gate", 2}));
    EXPECT_EQ(readPlan(writePlan(waiting), "again.json"), waiting);
}

// Eleven territories of 10,000 in a chain behind 540 troops and 10 reinforcements: within every
// limit but memory.
std::string chainOfEleven() {
    std::string theirs;
    std::string borders = R"(["Y", "T1"])";
    for (int t = 1; t <= 11; ++t) {
        const std::string number = std::to_string(t);
        if (t > 1) {
            theirs.append(", ");
            borders.append(R"(, ["T)").append(std::to_string(t - 1)).append(R"(", "T)");
            borders.append(number).append(R"("])");
        }
        theirs.append(R"({"name": "T)").append(number).append(R"(", "troops": 10000})");
    }
    return region(R"({"name": "Y", "troops": 540})", theirs, borders, R"(, "reinforcements": 10)");
}

// One bad file: name is both the file's name and the case's label, bytes is its content, and says
// is text its error must contain.
struct BadPlan {
    const char* name;
    std::string bytes;
    const char* says;
};

// Every bad file gets one sentence that names the file and what is wrong, exit status 2, and
// nothing on standard output.
TEST_F(PlanFiles, RefuseBadFilesInOneSentence) {
    const std::string north = R"({"name": "North", "troops": 12})";
    const std::string gate = R"({"name": "Gate", "troops": 3})";
    const std::string toGate = R"(["North", "Gate"])";
    // The too_large case is one byte over maxPlanFileSize. Every troop count out of range must be
    // echoed as written, even past the range of an int or given as text. Names with C1 control or
    // direction-override characters, or of 41 characters, must be refused.
    const std::vector<BadPlan> cases{
        {"not_json", "{\"format\": ", "is not valid JSON"},
        {"wrong_kind", R"({"format": "quarn-odds-settings", "version": 1})",
         "is not a Quarn Odds plan file"},
        {"newer_version", R"({"format": "quarn-odds-plan", "version": 3})", "newer version"},
        {"too_large", std::string(maxPlanFileSize + 1, ' '), "larger than 64 KiB"},
        {"name_twice", region(north, gate + "," + R"({"name": "North", "troops": 2})", toGate),
         "names \"North\" twice"},
        {"unknown_border", region(north, gate, toGate + R"(, ["Gate", "Moon"])"),
         "\"Moon\", which is no territory of the region"},
        {"unreachable", region(north, gate + R"(, {"name": "Isle", "troops": 1})", toGate),
         "No plan can reach \"Isle\"" /* as a clause */},
        {"no_troops", region(north, R"({"name": "Gate", "troops": 0})", toGate),
         "gives \"Gate\" 0 troops"},
        {"too_many_troops", region(R"({"name": "North", "troops": 10001})", gate, toGate),
         "troops must be from 1 to 10000"},
        {"bad_dice", region(north, R"({"name": "Gate", "troops": 3, "defender": "1..x"})", toGate),
         "\"defender\" of \"Gate\""},
        {"over_the_limits",
         region(R"({"name": "North", "troops": 9000})", R"({"name": "Gate", "troops": 9000})",
                toGate),
         "the planner takes at most"},
        {"over_the_memory", chainOfEleven(),
         "MiB of memory, and the planner takes at most 512 MiB"},
        {"bad_rule", region(north, gate, toGate, R"(, "move-in": "most")"), "\"move-in\""},
        {"conquest_with_four_dice",
         region(north + R"(, {"name": "Gate", "troops": 0})", R"({"name": "Ash", "troops": 1})",
                R"(["North", "Gate"], ["Gate", "Ash"])",
                R"(, "conquest": {"from": "North", "to": "Gate", "dice": 4})"),
         "\"dice\", a whole number from 1 to 3"},
        {"conquest_of_no_territory",
         region(north, gate, toGate, R"(, "conquest": {"from": "North", "to": "Moon", "dice": 3})"),
         "conquest waiting with \"Moon\""},
        {"conquest_into_troops",
         region(north + R"(, {"name": "Ash", "troops": 2})", gate, toGate + R"(, ["North", "Ash"])",
                R"(, "conquest": {"from": "North", "to": "Ash", "dice": 3})"),
         "\"Ash\" has just been taken, so it holds 0 troops"},
        // Out of range, each as written in the file: below 0, above an int, far above.
        {"troops_below_zero", region(north, R"({"name": "Gate", "troops": -5})", toGate),
         "gives \"Gate\" -5 troops"},
        {"troops_a_million", region(north, R"({"name": "Gate", "troops": 1000000})", toGate),
         "gives \"Gate\" 1000000 troops"},
        {"troops_beyond_int",
         region(north, R"({"name": "Gate", "troops": 1000000000000000000})", toGate),
         "gives \"Gate\" 1000000000000000000 troops"},
        {"troops_beyond_int_as_text",
         region(north, R"({"name": "Gate", "troops": "1000000000000000000"})", toGate),
         "gives \"Gate\" 1000000000000000000 troops"},
        {"reinforcements_below_zero", region(north, gate, toGate, R"(, "reinforcements": -3)"),
         "the reinforcements must be from 0 to 10000, not -3"},
        {"reinforcements_beyond_int",
         region(north, gate, toGate, R"(, "reinforcements": 1000000000000000000)"),
         "the reinforcements must be from 0 to 10000, not 1000000000000000000"},
        {"c1_control_in_name",
         region(north, R"({"name": "Ga\u0085te", "troops": 3})", R"(["North", "Ga\u0085te"])"),
         "control character"},
        {"direction_override_in_name",
         region(north, R"({"name": "Ga\u202ete", "troops": 3})", R"(["North", "Ga\u202ete"])"),
         "control of the writing direction"},
        {"name_of_41_characters",
         region(north, R"({"name": ")" + std::string(41, 'G') + R"(", "troops": 3})", toGate),
         "longer than 40 characters"},
        {"border_to_itself", region(north, gate, toGate + R"(, ["Gate", "Gate"])"),
         "cannot be planned: a border joins \"Gate\" to itself"},
        {"zero_troops_without_conquest",
         region(north + R"(, {"name": "Ash", "troops": 0})", gate,
                toGate + R"(, ["North", "Ash"])"),
         "gives \"Ash\" 0 troops"},
    };
    for (const BadPlan& bad : cases) {
        // Each case has its own file, so the error can be checked for that file's name.
        const auto path = write(std::string(bad.name) + ".json", bad.bytes);
        const auto result = run({"plan", path.string()});
        EXPECT_EQ(result.status, CommandLineStatus::BadInput) << bad.name;
        EXPECT_TRUE(result.out.empty()) << bad.name;
        std::string lowerSays = bad.says;
        // A phrase may open the sentence or sit inside it, so it is also searched with its first
        // letter lowered. The comma expression lowers the letter and then searches, and ||
        // evaluates it only when the text as written was not found.
        const bool found = result.err.find(bad.says) != std::string::npos ||
                           (lowerSays[0] = static_cast<char>(std::tolower(lowerSays[0])),
                            result.err.find(lowerSays) != std::string::npos);
        EXPECT_TRUE(found) << bad.name << ": " << result.err;
        // Exactly one newline in the error means exactly one line.
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        EXPECT_NE(result.err.find(path.filename().string()), std::string::npos) << result.err;
    }
}

// Names are counted in characters: fourteen of three bytes each are a name like any other.
// Only a regular file is read: a named pipe with no writer is refused, not waited for.
TEST_F(PlanFiles, CountNamesInCharactersAndReadRegularFilesOnly) {
    // Each of these characters takes three bytes in UTF-8, so the name is 45 bytes but far fewer
    // characters. Counted in bytes it would pass the 40 limit, so this is a valid name only when
    // counted in characters.
    const std::string name = "東京都千代田区丸の内一丁目二番";
    const auto path = write("wide.json", region(R"({"name": "North", "troops": 12})",
                                                R"({"name": ")" + name + R"(", "troops": 3})",
                                                R"(["North", ")" + name + R"("])"));
    EXPECT_EQ(jsonOf({"plan", path.string(), "--json"})["plan"][0]["territory"], name);

    const auto pipe = folder_ / "pipe.json";
    // mkfifo makes a named pipe with no writer; opening it to read would block, so the command
    // must refuse it from its file type. The assert stops the test if the pipe cannot be made.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const auto result = run({"plan", pipe.string()});
    EXPECT_EQ(result.status, CommandLineStatus::BadInput);
    EXPECT_NE(result.err.find("is not a regular file"), std::string::npos) << result.err;
}

// The lines lack the theirs side, lack troops, use a bad border separator, an unknown goal or a
// negative count, or reinforce a territory of theirs. Each must be refused in one line, and a
// border between two of yours is then accepted.
TEST(PlanCommand, RefusesBadOptionsAndAllowsBordersBetweenYours) {
    for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
             {"plan"},
             {"plan", "--yours", "North=12"},
             {"plan", "--yours", "North", "--theirs", "Gate=3", "--borders", "North-Gate"},
             {"plan", "--yours", "North=12", "--theirs", "Gate=3", "--borders", "North+Gate"},
             {"plan", "--yours", "North=12", "--theirs", "Gate=3", "--borders", "North-Gate",
              "--goal", "most"},
             {"plan", "--yours", "North=12", "--theirs", "Gate=3", "--borders", "North-Gate",
              "--reinforcements", "-1"},
             {"plan", "--yours", "North=12", "--theirs", "Gate=3", "--borders", "North-Gate",
              "--reinforce", "Gate"},
         }) {
        const auto result = run(arguments);
        EXPECT_EQ(result.status, CommandLineStatus::BadInput) << arguments.back();
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    }
    const auto json = jsonOf({"plan", "--yours", "North=12,South=3", "--theirs", "Gate=3",
                              "--borders", "North-Gate,North-South", "--json"});
    EXPECT_EQ(json["plan"][0]["from"], "North");
}

// The fewest reinforcements for a chance: that many reach it, one fewer does not.
TEST(PlanCommand, FindsTheFewestReinforcementsForAChance) {
    // Home with 6 troops against two 3-troop territories; the lines below add --chance or
    // --reinforcements to it.
    const std::vector<std::string> region{"plan",
                                          "--yours",
                                          "Home=6",
                                          "--theirs",
                                          "Ash=3,Birch=3",
                                          "--borders",
                                          "Home-Ash,Home-Birch"};
    auto asked = region;
    asked.insert(asked.end(), {"--chance", "75%", "--json"});
    const auto json = jsonOf(asked);
    const int needed = json["reinforcementsNeeded"].get<int>();
    const auto with = [&](int r) {
        auto arguments = region;
        arguments.insert(arguments.end(), {"--reinforcements", std::to_string(r), "--json"});
        return jsonOf(arguments)["winProbability"].get<double>();
    };
    // The answer reaches 75% and one fewer does not, and the figure reported with the answer is
    // the one for that many reinforcements.
    EXPECT_GE(with(needed), 0.75);
    EXPECT_LT(with(needed - 1), 0.75);
    EXPECT_EQ(json["winProbability"].get<double>(), with(needed));
}

} // namespace
} // namespace quarn

namespace quarn {
namespace {

// Every example region plans; the chain of three, moved into with all but one, is the battle
// command's chain.
TEST(PlanCommand, PlansEveryExampleAndTheChainIsTheBattles) {
    for (const char* name :
         {"chain-of-three", "three-targets", "branch", "two-ways-in", "old-town"}) {
        // Every example must be won more often than not.
        const auto json = test::jsonOf({"plan", "--example", name, "--json"});
        EXPECT_GT(json["winProbability"].get<double>(), 0.5) << name;
        // Played in the printed order, each battle to its end, never better than the best play.
        EXPECT_LE(json["inOrder"]["winProbability"].get<double>(),
                  json["winProbability"].get<double>() + 1e-12)
            << name;
        EXPECT_GT(json["inOrder"]["expectedConquered"].get<double>(), 0.0) << name;
    }
    // The battle below, 12 attackers against 3, 4 and 2 in a row, must match this example moved
    // into with all but one troop.
    const auto plan =
        test::jsonOf({"plan", "--example", "chain-of-three", "--move-in", "all-but-one", "--json"});
    const auto battle =
        test::jsonOf({"battle", "--attackers", "12", "--defenders", "3,4,2", "--json"});
    EXPECT_NEAR(plan["winProbability"].get<double>(), battle["winProbability"].get<double>(),
                1e-12);
    // A chain leaves no order to choose: in order is the battle too.
    EXPECT_NEAR(plan["inOrder"]["winProbability"].get<double>(),
                battle["winProbability"].get<double>(), 1e-12);
}

} // namespace
} // namespace quarn

namespace quarn {
namespace {

// The next move on the command line: the issue's regions as a player types them, the figure of
// the goal under its own name, and a conquest waiting in the short form and in a file alike.
TEST(PlanCommand, GivesTheNextMoveFromAnyPosition) {
    const std::vector<std::string> two{"plan",
                                       "--yours",
                                       "Home=6",
                                       "--theirs",
                                       "Ash=3,Birch=4",
                                       "--borders",
                                       "Home-Ash,Home-Birch"};
    // The text output must show the goal's chance as printed for this region and name the next
    // attack from Home.
    const auto text = run(two);
    EXPECT_NE(text.out.find("25.278%"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("Next: Home attacks "), std::string::npos) << text.out;

    std::vector<std::string> asJson = two;
    asJson.push_back("--json");
    const auto json = jsonOf(asJson);
    // Two options for this region, with next the first of them; its chance may fall short of the
    // overall one only by rounding.
    ASSERT_EQ(json["nextOptions"].size(), 2u);
    EXPECT_EQ(json["next"], json["nextOptions"][0]);
    EXPECT_GE(json["next"]["winProbability"].get<double>(),
              json["winProbability"].get<double>() - 1e-12);
    // Under the default goal, next carries a win chance only. Under --goal count it carries the
    // expected conquests instead, and no chance.
    EXPECT_FALSE(json["next"].contains("expectedConquered"));
    EXPECT_FALSE(json.contains("nextMoveIn"));

    asJson.insert(asJson.end(), {"--goal", "count"});
    const auto count = jsonOf(asJson);
    EXPECT_TRUE(count["next"].contains("expectedConquered"));
    EXPECT_FALSE(count["next"].contains("winProbability"));

    // Home has taken Ash and holds 4 troops with Birch still theirs.
    const std::vector<std::string> waiting{"plan",
                                           "--yours",
                                           "Home=4,Ash=0",
                                           "--theirs",
                                           "Birch=2,Cedar=3",
                                           "--borders",
                                           "Home-Ash,Home-Birch,Home-Cedar",
                                           "--conquest",
                                           "Home-Ash:3",
                                           "--json"};
    const auto moveIn = jsonOf(waiting);
    EXPECT_FALSE(moveIn.contains("next"));
    ASSERT_EQ(moveIn["nextMoveInOptions"].size(), 3u);
    EXPECT_EQ(moveIn["nextMoveIn"], moveIn["nextMoveInOptions"][0]);
    EXPECT_EQ(moveIn["nextMoveIn"]["troops"], 1) << "Home keeps its troops for Birch and Cedar";
    // The chosen move-in's chance is the plan's whole chance.
    EXPECT_EQ(moveIn["winProbability"], moveIn["nextMoveIn"]["winProbability"]);

    // Nothing left to roll: next is null.
    const auto stuck = jsonOf(
        {"plan", "--yours", "Home=1", "--theirs", "Ash=1", "--borders", "Home-Ash", "--json"});
    EXPECT_TRUE(stuck["next"].is_null());
    EXPECT_TRUE(stuck["nextOptions"].empty());

    // --conquest is refused alongside --example, with a message naming what it goes with.
    const auto overExample = run({"plan", "--example", "branch", "--conquest", "North-Gate:3"});
    EXPECT_EQ(overExample.status, CommandLineStatus::BadInput);
    EXPECT_NE(overExample.err.find("--conquest goes with"), std::string::npos) << overExample.err;
    // Each bad form replaces Home-Ash:3, which sits just before --json: no dice, 4 dice, no
    // target, three names, dice that are not a number.
    for (const char* bad : {"Home-Ash", "Home-Ash:4", "Home:3", "Home-Ash-Birch:2", "Home-Ash:x"}) {
        std::vector<std::string> arguments = waiting;
        arguments[arguments.size() - 2] = bad;
        const auto result = run(arguments);
        EXPECT_EQ(result.status, CommandLineStatus::BadInput) << bad;
        EXPECT_NE(result.err.find("--conquest"), std::string::npos) << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    }
}

} // namespace
} // namespace quarn

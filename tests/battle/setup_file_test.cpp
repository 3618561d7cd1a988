/*
 * Tests the settings file. writeSetup and readSetup turn SetupTexts into JSON bytes and back.
 * setupDice and setupRules derive the window content and battle rules from the texts, and
 * setupFromContent builds texts from a content. saveSetupFile and readSetupFile move the bytes
 * through the file system, and failures come as a SetupFileError with a problem kind and a
 * one-sentence message. Round trips are checked both as texts and, for odd window contents, as the
 * figures the content leads to.
 */
#include "battle_test_support.h"

#include <quarn/battle_failure.h>
#include <quarn/battle_odds.h>
#include <quarn/run_command.h>
#include <quarn/setup_file.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace quarn {
namespace {

struct SetupCase {
    const char* name;
    SetupTexts setup;
};
void PrintTo(const SetupCase& row, std::ostream* out) {
    *out << row.name;
}

// Starts from the default texts and applies one change. The plain function pointer admits only
// lambdas without captures.
SetupTexts changed(void (*change)(SetupTexts&)) {
    SetupTexts setup;
    change(setup);
    return setup;
}

class SetupRoundTrip : public ::testing::TestWithParam<SetupCase> {};

// The bytes must read back to the same texts, and writing those texts again must give the very
// same bytes.
TEST_P(SetupRoundTrip, WritesWhatReadsBackTheSame) {
    const SetupTexts& setup = GetParam().setup;
    const std::string bytes = writeSetup(setup);
    EXPECT_EQ(readSetup(bytes, "round.json"), setup);
    EXPECT_EQ(writeSetup(readSetup(bytes, "round.json")), bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SetupRoundTrip,
    ::testing::Values(
        SetupCase{"defaults", SetupTexts{}},
        SetupCase{"every_value_changed", changed([](SetupTexts& s) {
                      // The braces fill the leading members in declaration order; members not
                      // listed take their default values.
                      s = {
                          "2..8,1..8,1..8,1..8", "1.5..6", "1,0", "0,2", "1", "25", "5, 3, 2", "3"};
                  })},
        SetupCase{"no_dice", changed([](SetupTexts& s) { s.attacker = s.defender = "none"; })},
        SetupCase{"blanks_kept", changed([](SetupTexts& s) {
                      // Blanks in typed texts are kept as they stand, not trimmed, when written
                      // and read.
                      s.defenders = " 5 , 3 ,2 ";
                      s.attackers = "\t12 ";
                  })},
        SetupCase{"dice_notation", changed([](SetupTexts& s) {
                      s.attacker = "3d8";
                      s.defender = "2x1..6";
                  })},
        SetupCase{"troops_padded", changed([](SetupTexts& s) { s.troops = " 2"; })},
        SetupCase{"every_pair_ties_to_the_attacker_balanced", changed([](SetupTexts& s) {
                      s.defender = "1..6,1..6,1..6";
                      s.troops = "3";
                      s.ties = "attacker";
                      s.balanced = true;
                      s.balance = "0.1, 2, 0, 0.5";
                  })},
        SetupCase{"figures_kept_while_not_balanced",
                  changed([](SetupTexts& s) { s.balance = "0,1,0,1"; })}),
    test::RowName{});

TEST(SetupFile, WritesTheDocumentedFormat) {
    // The exact bytes: two-space indent, a closing newline, troops as a JSON number and the other
    // dice and battle values as strings.
    EXPECT_EQ(writeSetup(SetupTexts{}), R"({
  "format": "quarn-odds-settings",
  "version": 1,
  "dice": {
    "attacker": "1..6,1..6,1..6",
    "defender": "1..6,1..6",
    "attacker-add": "0,0",
    "defender-add": "0,0",
    "troops": 2,
    "ties": "defender"
  },
  "battle": {
    "attackers": "10",
    "defenders": "10",
    "stop-at": "1",
    "balanced": false,
    "balance": "0.05,1.3,0.1,1.8"
  }
}
)");
}

// A file that uses a rule a program reading only version 1 would not know says version 2, so
// that such a program refuses it instead of answering under other rules; the others stay 1.
TEST(SetupFile, SaysVersionTwoOnlyForTheRulesOfVersionTwo) {
    // 11 is the length of "\"version\": ", so the substring is the one character after it; this
    // holds only while the version is one digit.
    const auto versionOf = [](const SetupTexts& setup) {
        const std::string bytes = writeSetup(setup);
        const std::size_t at = bytes.find("\"version\": ");
        return bytes.substr(at + 11, 1);
    };
    EXPECT_EQ(versionOf(SetupTexts{}), "1");
    EXPECT_EQ(versionOf(changed([](SetupTexts& s) { s.troops = "1"; })), "1");
    EXPECT_EQ(versionOf(changed([](SetupTexts& s) { s.balance = "0,1,0,1"; })), "1");
    EXPECT_EQ(versionOf(changed([](SetupTexts& s) { s.troops = "3"; })), "2");
    EXPECT_EQ(versionOf(changed([](SetupTexts& s) { s.ties = "attacker"; })), "2");
    EXPECT_EQ(versionOf(changed([](SetupTexts& s) { s.balanced = true; })), "2");
}

// The rules read from a file as the command line reads them: troops 3 is every pair compared
// over the calculator's two troops; "balance" alone means balanced, as --balance does.
TEST(SetupFile, ReadsTheRulesOfWholeBattles) {
    // The ties text " attacker" with a leading blank is accepted, and a balance without "balanced"
    // turns balancing on.
    const SetupTexts setup = readSetup(
        R"({"format": "quarn-odds-settings", "version": 2,
            "dice": {"defender": "1..6,1..6,1..6", "troops": 3, "ties": " attacker"},
            "battle": {"balance": "0.1,2,0.2,1"}})",
        "rules.json");
    const BattleRules rules = setupRules(setup);
    EXPECT_TRUE(rules.everyPair);
    EXPECT_EQ(rules.ties, TieRule::Attacker);
    ASSERT_TRUE(rules.balance.has_value());
    EXPECT_EQ(*rules.balance, (BalanceRule{0.1, 2.0, 0.2, 1.0}));
    EXPECT_EQ(setupDice(setup).optTwo, true);
    // Default texts must give exactly the default rules.
    EXPECT_EQ(setupRules(SetupTexts{}), BattleRules{});
    const SetupTexts off = readSetup(
        R"({"format": "quarn-odds-settings", "version": 1,
            "battle": {"balanced": false, "balance": "0.1,2,0.2,1"}})",
        "off.json");
    // An explicit "balanced": false wins over a balance that is present.
    EXPECT_FALSE(setupRules(off).balance.has_value());
    // The published fortified figure, from a file.
    const SetupTexts fortified = readSetup(
        R"({"format": "quarn-odds-settings", "version": 2,
            "dice": {"defender": "1..6,1..6,1..6", "troops": 3}})",
        "fortified.json");
    const BattleDice dice(setupDice(fortified), setupRules(fortified));
    // 31 attackers against one territory of 15, stopping at 1, read from the file's rules. The
    // chance at index 19 must match the figure within 1e-15.
    EXPECT_NEAR(fightBattle(dice, {31, {15}, 1}).attackerRemainingWhenConquered[19],
                0.0222128001707278, 1e-15);
    // What the window or the page saves reads back to the same rules.
    for (const BattleRules& saved : {rules, BattleRules{}, setupRules(off)}) {
        // Writing the three sets of rules through setupFromContent and reading them back must give
        // each set unchanged.
        const SetupTexts written = setupFromContent(setupDice(setup), "31", "15", "1", saved);
        EXPECT_EQ(setupRules(readSetup(writeSetup(written), "saved.json")), saved);
    }
}

TEST(SetupFile, FillsWhatIsLeftOutAndIgnoresUnknownKeys) {
    // Unknown keys at any level are ignored, troops as the text "1" is accepted, and every key
    // left out keeps its default.
    const SetupTexts setup = readSetup(
        R"({"format": "quarn-odds-settings", "version": 1, "colour": "red",
            "dice": {"defender": "1..8,1..8", "troops": "1", "sound": true},
            "battle": {"stop-at": "4"}})",
        "partial.json");
    SetupTexts expected;
    expected.defender = "1..8,1..8";
    expected.troops = "1";
    expected.stopAt = "4";
    EXPECT_EQ(setup, expected);
    // A file with only format and version reads as the default texts.
    EXPECT_EQ(readSetup(R"({"format":"quarn-odds-settings","version":1})", "bare.json"),
              SetupTexts{});
}

struct BadBytes {
    const char* name;
    std::string bytes;
    SetupFileProblem problem;
    const char* says; // part of the sentence
};
void PrintTo(const BadBytes& row, std::ostream* out) {
    *out << row.name;
}

class BadSetupBytes : public ::testing::TestWithParam<BadBytes> {};

// Each message starts with the file name in quotes (rfind at 0 checks the start), holds the row's
// words, ends in a period and has no newline.
TEST_P(BadSetupBytes, GetOneSentenceNamingTheFile) {
    const BadBytes& row = GetParam();
    try {
        readSetup(row.bytes, "my setup.json");
        FAIL() << "read";
    } catch (const SetupFileError& error) {
        EXPECT_EQ(error.problem(), row.problem);
        const std::string& message = error.message();
        EXPECT_EQ(message.rfind("The settings file \"my setup.json\" ", 0), 0u) << message;
        EXPECT_NE(message.find(row.says), std::string::npos) << message;
        EXPECT_EQ(message.back(), '.');
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
}

// Wraps members in an object that already has a valid format and version 1; inside must be members
// without braces and not start with a comma.
std::string valid(const std::string& inside) {
    return R"({"format": "quarn-odds-settings", "version": 1, )" + inside + "}";
}

// Rows, one for each problem. The 30000 open brackets must be refused as malformed JSON. -1e400
// does not fit in a double. Version "1" as text and version 0 are not valid versions, while 3 is
// newer than this reader. Values of the wrong JSON type are named with their key path and type.
// Troops 4, ties to "nobody", three balance figures, a trim of 0.5 and a balanced battle stopping
// at 3 are BadValue. 70000 bytes of padding passes 64 KiB and gives TooLarge.
INSTANTIATE_TEST_SUITE_P(
    Rows, BadSetupBytes,
    ::testing::Values(
        BadBytes{"empty", "", SetupFileProblem::Malformed, "not valid JSON"},
        BadBytes{"cut_short", R"({"format": "quarn-odds-settings", "ver)",
                 SetupFileProblem::Malformed, "not valid JSON"},
        BadBytes{"deeply_nested", std::string(30000, '['), SetupFileProblem::Malformed,
                 "not valid JSON"},
        BadBytes{"not_utf8", "{\"format\": \"quarn-odds-settings\xFF\"}",
                 SetupFileProblem::Malformed, "not valid JSON"},
        BadBytes{"number_beyond_a_double",
                 R"({"format": "quarn-odds-settings", "version": 1, "size": -1e400})",
                 SetupFileProblem::Malformed, "a number too large to read"},
        BadBytes{"an_array", "[1, 2]", SetupFileProblem::WrongKind, "not a Quarn Odds settings"},
        BadBytes{"other_format", R"({"format": "spreadsheet", "version": 1})",
                 SetupFileProblem::WrongKind, "not a Quarn Odds settings"},
        BadBytes{"no_format", R"({"version": 1, "dice": {}})", SetupFileProblem::WrongKind,
                 "not a Quarn Odds settings"},
        BadBytes{"no_version", R"({"format": "quarn-odds-settings"})", SetupFileProblem::WrongKind,
                 "no valid \"version\""},
        BadBytes{"version_as_text", R"({"format": "quarn-odds-settings", "version": "1"})",
                 SetupFileProblem::WrongKind, "no valid \"version\""},
        BadBytes{"version_zero", R"({"format": "quarn-odds-settings", "version": 0})",
                 SetupFileProblem::WrongKind, "no valid \"version\""},
        BadBytes{"newer_version", R"({"format": "quarn-odds-settings", "version": 3})",
                 SetupFileProblem::NewerVersion, "newer version of Quarn Odds (settings version 3"},
        BadBytes{"dice_not_an_object", valid(R"("dice": "1..6")"), SetupFileProblem::BadValue,
                 "\"dice\" as string"},
        BadBytes{"value_as_number", valid(R"("battle": {"attackers": 10})"),
                 SetupFileProblem::BadValue, "\"battle.attackers\" as number"},
        BadBytes{"troops_as_fraction", valid(R"("dice": {"troops": 1.5})"),
                 SetupFileProblem::BadValue, "\"dice.troops\" as number"},
        BadBytes{"value_null", valid(R"("dice": {"attacker": null})"), SetupFileProblem::BadValue,
                 "\"dice.attacker\" as null"},
        BadBytes{"troops_four", valid(R"("dice": {"troops": 4})"), SetupFileProblem::BadValue,
                 "wrong in \"dice.troops\": the troops at stake in a roll of a whole battle must "
                 "be 1, 2 or 3, not \"4\""},
        BadBytes{"ties_to_nobody", valid(R"("dice": {"ties": "nobody"})"),
                 SetupFileProblem::BadValue,
                 "wrong in \"dice.ties\": ties go to the \"attacker\" or the \"defender\", not "
                 "\"nobody\""},
        BadBytes{"balanced_as_text", valid(R"("battle": {"balanced": "yes"})"),
                 SetupFileProblem::BadValue,
                 "has \"battle.balanced\" as string, where true or false belongs"},
        BadBytes{"balance_of_three_figures", valid(R"("battle": {"balance": "0.05,1.3,0.1"})"),
                 SetupFileProblem::BadValue,
                 "wrong in \"battle.balance\": the balance takes four numbers"},
        BadBytes{"balance_trim_of_a_half",
                 valid(R"("battle": {"balanced": true, "balance": "0.05,1.3,0.5,1.8"})"),
                 SetupFileProblem::BadValue,
                 "wrong in \"battle.balance\": the balance's cutoff and trim must be at least 0 "
                 "and below 0.5"},
        BadBytes{"balanced_stopping_at_three",
                 valid(R"("battle": {"balanced": true, "stop-at": "3"})"),
                 SetupFileProblem::BadValue,
                 "balanced battle attacks to the last troop, so it cannot stop at 3"},
        BadBytes{"attackers_zero", valid(R"("battle": {"attackers": "0"})"),
                 SetupFileProblem::BadValue, "wrong in \"battle.attackers\""},
        BadBytes{"defenders_in_words", valid(R"("battle": {"defenders": "d\u00e9fense"})"),
                 SetupFileProblem::BadValue, "wrong in \"battle.defenders\""},
        BadBytes{"stop_at_below_one", valid(R"("battle": {"stop-at": "0"})"),
                 SetupFileProblem::BadValue, "wrong in \"battle.stop-at\""},
        BadBytes{"four_defender_dice", valid(R"("dice": {"defender": "1..6,1..6,1..6,1..6"})"),
                 SetupFileProblem::BadValue, "wrong in \"dice.defender\""},
        BadBytes{"attacker_die_in_words", valid(R"("dice": {"attacker": "1..6,six"})"),
                 SetupFileProblem::BadValue, "wrong in \"dice.attacker\""},
        BadBytes{"three_amounts", valid(R"("dice": {"attacker-add": "1,1,1"})"),
                 SetupFileProblem::BadValue, "wrong in \"dice.attacker-add\""},
        BadBytes{"over_64_kib", valid(R"("padding": ")" + std::string(70000, 'x') + "\""),
                 SetupFileProblem::TooLarge, "larger than 64 KiB"}),
    test::RowName{});

// What a content comes to: the report of one roll (or its failure) and a battle (or its
// failure), to compare two contents by their figures rather than their texts.
std::string figuresOf(const WindowContent& content) {
    RunProgress progress;
    // The one-roll report is a variant: result text on success, or the failure's kind as a number.
    const RunOutcome roll = RunCommand(content, progress);
    std::string figures;
    if (const auto* field = std::get_if<ResultField>(&roll)) {
        figures = field->text();
    } else if (const auto* failure = std::get_if<RunFailure>(&roll)) {
        figures = "roll fails " + std::to_string(static_cast<int>(failure->kind));
    }
    // The battle is 12 attackers against one territory of 9, stopping at 1, matching the battle
    // texts used below. A battle failure goes into the string too, so two contents that fail alike
    // compare equal.
    try {
        const BattleResult battle = fightBattle(BattleDice(content), {12, {9}, 1});
        // Appended piece by piece: GCC's -Wrestrict misreads "text" + string at -O3.
        figures += " battle ";
        figures += std::to_string(battle.winProbability);
        // Every ending's chance is added after the win probability, so the figures differ if any
        // single ending differs.
        for (const BattleEnding& ending : battle.endings) {
            figures += ' ';
            figures += std::to_string(ending.chance);
        }
    } catch (const BattleFailure& failure) {
        figures += " battle fails: " + failure.message();
    }
    return figures;
}

// Window contents whose texts are odd: dice moved out of use, fractional lows, commas, dots,
// letters, blanks, exponents, a greyed use box of 2, one troop, no dice, and a high past 16 bits.
// Each must still save as a setup that reads back to the same figures.
const test::Variant oddContents[] = {
    {"opening_dice", [](WindowContent&) {}},
    {"attacker_die_1_out_of_use",
     [](WindowContent& c) {
         test::setUse(c, "attacker-use-1", false);
         test::setUse(c, "attacker-use-4", true);
         test::setText(c, "attacker-high-4", "9");
     }},
    {"defender_die_3_moves_down_with_a_fraction",
     [](WindowContent& c) {
         test::setUse(c, "defender-use-1", false);
         test::setUse(c, "defender-use-3", true);
         test::setText(c, "defender-low-3", "2.5");
         test::setText(c, "defender-low-2", "1.5");
     }},
    {"all_defender_dice_with_fractions",
     [](WindowContent& c) {
         test::setUse(c, "defender-use-3", true);
         test::setText(c, "defender-low-3", "1.5");
         test::setText(c, "defender-low-1", "2.25");
     }},
    {"comma_in_a_low", [](WindowContent& c) { test::setText(c, "attacker-low-2", "2,5"); }},
    {"point_ending_a_low", [](WindowContent& c) { test::setText(c, "attacker-low-1", "3."); }},
    {"dots_in_a_high", [](WindowContent& c) { test::setText(c, "defender-high-1", "5..9"); }},
    {"letters_like_dice", [](WindowContent& c) { test::setText(c, "attacker-low-3", "2d6"); }},
    {"comma_in_an_amount", [](WindowContent& c) { test::setText(c, "defender-add-1", "1,5"); }},
    {"blank_texts",
     [](WindowContent& c) {
         test::setText(c, "attacker-low-1", "");
         test::setText(c, "attacker-add-2", "");
     }},
    {"exponent_and_signs",
     [](WindowContent& c) {
         test::setText(c, "attacker-high-1", "1e1");
         test::setText(c, "attacker-add-1", "-1");
     }},
    {"greyed_use_box", [](WindowContent& c) { c.chkAttUse2 = 2; }},
    {"one_troop", [](WindowContent& c) { c.optTwo = false; }},
    {"no_dice_at_all",
     [](WindowContent& c) {
         for (const char* use : {"attacker-use-1", "attacker-use-2", "attacker-use-3",
                                 "defender-use-1", "defender-use-2"}) {
             test::setUse(c, use, false);
         }
     }},
    {"defender_high_past_16_bits",
     [](WindowContent& c) { test::setText(c, "defender-high-2", "40000"); }},
};

class SetupOfContent : public ::testing::TestWithParam<test::Variant> {};

TEST_P(SetupOfContent, ReadsBackToTheSameFigures) {
    const WindowContent content = test::contentOf(GetParam());
    // Builds texts from the content with battle texts 12, 9 and 1, the same battle figuresOf
    // fights.
    const SetupTexts setup = setupFromContent(content, "12", "9", "1");
    // Even contents whose roll fails must give a setup that checkSetup accepts, so the file can be
    // saved.
    EXPECT_NO_THROW(checkSetup(setup, "content.json"));
    const SetupTexts again = readSetup(writeSetup(setup), "content.json");
    // Compared by figures, since the dice texts written for an odd content need not equal what was
    // typed.
    EXPECT_EQ(figuresOf(setupDice(again)), figuresOf(content))
        << "attacker " << setup.attacker << ", defender " << setup.defender << ", amounts "
        << setup.attackerAdd << " and " << setup.defenderAdd;
}

INSTANTIATE_TEST_SUITE_P(Rows, SetupOfContent, ::testing::ValuesIn(oddContents), test::RowName{});

TEST(SetupOfContent, KeepsPlainNumbersAsTyped) {
    WindowContent content = defaultWindowContent();
    // "1.50" and " +2" must appear in the setup as typed, not rewritten as 1.5 or 2.
    test::setText(content, "defender-low-1", "1.50");
    test::setText(content, "attacker-add-1", " +2");
    const SetupTexts setup = setupFromContent(content, "10", "5, 3", "2");
    EXPECT_EQ(setup.attacker, "1..6,1..6,1..6");
    EXPECT_EQ(setup.defender, "1.50..6,1..6");
    EXPECT_EQ(setup.attackerAdd, " +2,0");
    EXPECT_EQ(setup.troops, "2");
    EXPECT_EQ(setup.defenders, "5, 3");
    // The third text given becomes the stop-at value.
    EXPECT_EQ(setup.stopAt, "2");
}

// A scratch folder of the test's own, removed at the end.
class SetupFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id in the name keeps test processes running at once from sharing a folder.
        folder_ = std::filesystem::temp_directory_path() /
                  ("quarn-setup-test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
    }
    // Runs after each test even when its checks failed, so no scratch files stay behind.
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::filesystem::path folder_;
};

TEST_F(SetupFiles, SaveThenReadGivesTheSetup) {
    SetupTexts setup;
    setup.attacker = "1..8";
    setup.defenders = "5, 3";
    const std::filesystem::path path = folder_ / "saved.json";
    saveSetupFile(path, setup);
    EXPECT_EQ(readSetupFile(path), setup);
    // The second save replaces an existing file, and no ".part" temporary may remain after either
    // save.
    saveSetupFile(path, SetupTexts{}); // over an existing file
    EXPECT_EQ(readSetupFile(path), SetupTexts{});
    EXPECT_FALSE(std::filesystem::exists(folder_ / "saved.json.part"));
}

TEST_F(SetupFiles, EachBadFileIsNamedWithItsProblem) {
    // Returns the problem of a failed read after checking that the message names the path. A read
    // that succeeds is reported, and the lambda must still return some kind.
    const auto problemOf = [](const std::filesystem::path& path) {
        try {
            readSetupFile(path);
        } catch (const SetupFileError& error) {
            EXPECT_NE(error.message().find(path.string()), std::string::npos) << error.message();
            return error.problem();
        }
        ADD_FAILURE() << path << " read";
        return SetupFileProblem::BadValue;
    };
    EXPECT_EQ(problemOf(folder_ / "absent.json"), SetupFileProblem::Missing);
    // A folder exists but is not a readable file, so it is Unreadable rather than Missing.
    EXPECT_EQ(problemOf(folder_), SetupFileProblem::Unreadable);

    const std::filesystem::path large = folder_ / "large.json";
    // One MiB of padding is far past the 64 KiB limit.
    std::ofstream(large) << valid(R"("padding": ")" + std::string(1 << 20, 'x') + "\"");
    EXPECT_EQ(problemOf(large), SetupFileProblem::TooLarge);

    const std::filesystem::path locked = folder_ / "locked.json";
    std::ofstream(locked) << writeSetup(SetupTexts{});
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    // A user who can read a file with no permissions would make the check meaningless, so the test
    // is skipped then.
    if (std::ifstream(locked)) {
        GTEST_SKIP() << "running as a user who reads any file";
    }
    EXPECT_EQ(problemOf(locked), SetupFileProblem::Unreadable);
}

// A file saved always opens: a value that would not read is refused before anything is written.
TEST_F(SetupFiles, SavingASetupThatDoesNotReadWritesNothing) {
    SetupTexts setup;
    setup.attacker = "1..8";
    // Empty defending troops cannot be read, so saving must refuse the setup.
    setup.defenders = "";
    const std::filesystem::path path = folder_ / "bad.json";
    try {
        saveSetupFile(path, setup);
        FAIL() << "saved";
    } catch (const SetupFileError& error) {
        EXPECT_EQ(error.problem(), SetupFileProblem::BadValue);
        EXPECT_EQ(error.message(), "The settings file \"" + path.string() +
                                       "\" is not saved: enter the defending troops: one number, "
                                       "or the troops of each territory separated by commas (5, 3, "
                                       "2).");
    }
    // The folder stays empty: neither the file nor a temporary was written.
    EXPECT_TRUE(std::filesystem::is_empty(folder_));
}

// A remembered setup keeps its dice when a battle value does not read; a bad die still fails.
TEST_F(SetupFiles, ARememberedSetupKeepsItsDiceForABadBattleBox) {
    const std::filesystem::path path = folder_ / "remembered.json";
    // The dice read, but defenders " " and stop-at "0" do not. A plain read fails, while the
    // dice-keeping read keeps the dice and the attackers and puts defaults in the two bad battle
    // values.
    std::ofstream(path) << valid(R"("dice": {"attacker": "3d8"},
                                    "battle": {"attackers": "14", "defenders": " ", "stop-at": "0"})");
    EXPECT_THROW(readSetupFile(path), SetupFileError);
    const SetupTexts kept = readSetupFileKeepingDice(path);
    EXPECT_EQ(kept.attacker, "3d8");
    EXPECT_EQ(kept.attackers, "14");
    EXPECT_EQ(kept.defenders, SetupTexts{}.defenders);
    EXPECT_EQ(kept.stopAt, SetupTexts{}.stopAt);
    // A new ofstream truncates the file. A bad die still makes the dice-keeping read fail.
    std::ofstream(path) << valid(R"("dice": {"attacker": "1..6,x"}, "battle": {"defenders": ""})");
    EXPECT_THROW(readSetupFileKeepingDice(path), SetupFileError);
    // A balanced battle stopping above one troop keeps its dice and its balance, and fights to
    // the last troop.
    std::ofstream(path) << valid(
        R"("dice": {"attacker": "3d8"}, "battle": {"balanced": true, "stop-at": "3"})");
    // Stop-at 3 cannot go with a balanced battle, so it becomes 1 while the dice and balanced
    // stay.
    const SetupTexts balanced = readSetupFileKeepingDice(path);
    EXPECT_EQ(balanced.attacker, "3d8");
    EXPECT_TRUE(balanced.balanced);
    EXPECT_EQ(balanced.stopAt, "1");
}

// Saving touches no file but its own: not one named like its temporary, not a link to it.
TEST_F(SetupFiles, SavingLeavesOtherFilesAndLinksAsTheyWere) {
    const std::filesystem::path path = folder_ / "saved.json";
    // A file already named like the save's temporary must keep its contents.
    std::ofstream(folder_ / "saved.json.part") << "someone else's";
    SetupTexts setup;
    setup.attackers = "25";
    saveSetupFile(path, setup);
    EXPECT_EQ(readSetupFile(path), setup);
    std::ifstream other(folder_ / "saved.json.part");
    std::string kept;
    std::getline(other, kept);
    EXPECT_EQ(kept, "someone else's");

    const std::filesystem::path link = folder_ / "link.json";
    // The link's relative target resolves inside the scratch folder. Saving through the link must
    // update saved.json and leave the link a link.
    std::filesystem::create_symlink("saved.json", link);
    setup.attackers = "30";
    saveSetupFile(link, setup);
    EXPECT_TRUE(std::filesystem::is_symlink(std::filesystem::symlink_status(link)));
    EXPECT_EQ(readSetupFile(path), setup);
}

TEST_F(SetupFiles, SavingWhereNoFileCanBeIsAnError) {
    try {
        // A missing parent folder gives Unwritable, and the message names the file.
        saveSetupFile(folder_ / "no such folder" / "a.json", SetupTexts{});
        FAIL() << "saved";
    } catch (const SetupFileError& error) {
        EXPECT_EQ(error.problem(), SetupFileProblem::Unwritable);
        EXPECT_NE(error.message().find("a.json"), std::string::npos);
    }
}

} // namespace
} // namespace quarn

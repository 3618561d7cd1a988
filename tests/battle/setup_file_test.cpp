#include "battle_test_support.h"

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

SetupTexts changed(void (*change)(SetupTexts&)) {
    SetupTexts setup;
    change(setup);
    return setup;
}

class SetupRoundTrip : public ::testing::TestWithParam<SetupCase> {};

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
                      s = {
                          "2..8,1..8,1..8,1..8", "1.5..6", "1,0", "0,2", "1", "25", "5, 3, 2", "3"};
                  })},
        SetupCase{"no_dice", changed([](SetupTexts& s) { s.attacker = s.defender = ""; })},
        SetupCase{"quotes_and_backslashes",
                  changed([](SetupTexts& s) { s.attackers = "\"1\\\n"; })},
        SetupCase{"unicode", changed([](SetupTexts& s) {
                      s.defenders = "d\xC3\xA9"
                                    "fense \xE2\x82\xAC";
                  })},
        SetupCase{"troops_not_a_number", changed([](SetupTexts& s) { s.troops = "three"; })},
        SetupCase{"troops_padded", changed([](SetupTexts& s) { s.troops = " 2"; })}),
    test::RowName{});

TEST(SetupFile, WritesTheDocumentedFormat) {
    EXPECT_EQ(writeSetup(SetupTexts{}), R"({
  "format": "quarn-odds-settings",
  "version": 1,
  "dice": {
    "attacker": "1..6,1..6,1..6",
    "defender": "1..6,1..6",
    "attacker-add": "0,0",
    "defender-add": "0,0",
    "troops": 2
  },
  "battle": {
    "attackers": "10",
    "defenders": "10",
    "stop-at": "1"
  }
}
)");
}

TEST(SetupFile, FillsWhatIsLeftOutAndIgnoresUnknownKeys) {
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

std::string valid(const std::string& inside) {
    return R"({"format": "quarn-odds-settings", "version": 1, )" + inside + "}";
}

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
        BadBytes{"newer_version", R"({"format": "quarn-odds-settings", "version": 2})",
                 SetupFileProblem::NewerVersion, "newer version of Quarn Odds (settings version 2"},
        BadBytes{"dice_not_an_object", valid(R"("dice": "1..6")"), SetupFileProblem::BadValue,
                 "\"dice\" as string"},
        BadBytes{"value_as_number", valid(R"("battle": {"attackers": 10})"),
                 SetupFileProblem::BadValue, "\"battle.attackers\" as number"},
        BadBytes{"troops_as_fraction", valid(R"("dice": {"troops": 1.5})"),
                 SetupFileProblem::BadValue, "\"dice.troops\" as number"},
        BadBytes{"value_null", valid(R"("dice": {"attacker": null})"), SetupFileProblem::BadValue,
                 "\"dice.attacker\" as null"},
        BadBytes{"over_64_kib", valid(R"("padding": ")" + std::string(70000, 'x') + "\""),
                 SetupFileProblem::TooLarge, "larger than 64 KiB"}),
    test::RowName{});

// A scratch folder of the test's own, removed at the end.
class SetupFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("quarn-setup-test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
    }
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
    saveSetupFile(path, SetupTexts{}); // over an existing file
    EXPECT_EQ(readSetupFile(path), SetupTexts{});
    EXPECT_FALSE(std::filesystem::exists(folder_ / "saved.json.part"));
}

TEST_F(SetupFiles, EachBadFileIsNamedWithItsProblem) {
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
    EXPECT_EQ(problemOf(folder_), SetupFileProblem::Unreadable);

    const std::filesystem::path large = folder_ / "large.json";
    std::ofstream(large) << valid(R"("padding": ")" + std::string(1 << 20, 'x') + "\"");
    EXPECT_EQ(problemOf(large), SetupFileProblem::TooLarge);

    const std::filesystem::path locked = folder_ / "locked.json";
    std::ofstream(locked) << writeSetup(SetupTexts{});
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    if (std::ifstream(locked)) {
        GTEST_SKIP() << "running as a user who reads any file";
    }
    EXPECT_EQ(problemOf(locked), SetupFileProblem::Unreadable);
}

TEST_F(SetupFiles, SavingWhereNoFileCanBeIsAnError) {
    try {
        saveSetupFile(folder_ / "no such folder" / "a.json", SetupTexts{});
        FAIL() << "saved";
    } catch (const SetupFileError& error) {
        EXPECT_EQ(error.problem(), SetupFileProblem::Unwritable);
        EXPECT_NE(error.message().find("a.json"), std::string::npos);
    }
}

} // namespace
} // namespace quarn

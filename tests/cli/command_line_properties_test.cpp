// Properties that tie the command line to the window and to itself, over tables of variants: one
// roll's JSON holds the very numbers of the window's report, and `needed` answers the smallest
// army per `battle`.

#include <quarn/command_line.h>
#include <quarn/dice_text.h>
#include <quarn/odds_report.h>
#include <quarn/run_command.h>

#include "program_run.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <variant>
#include <vector>

namespace quarn {
namespace {

// The standard output of a run that must succeed.
std::string run(const std::vector<std::string>& arguments) {
    return test::outputOf(arguments);
}

// Dice as options; an empty text leaves the option out.
struct DiceCase {
    const char* name;
    std::string attacker;
    std::string defender;
    std::string attackerAdd;
    std::string defenderAdd;
    std::string troops;

    // Writes an --option=value argument for each non-empty field, in a fixed order;
    // four_against_three gives only --attacker=4d6 and --defender=3d6.
    std::vector<std::string> arguments() const {
        std::vector<std::string> options;
        const std::pair<const char*, const std::string*> given[] = {
            {"--attacker=", &attacker},
            {"--defender=", &defender},
            {"--attacker-add=", &attackerAdd},
            {"--defender-add=", &defenderAdd},
            {"--troops=", &troops},
        };
        for (const auto& [option, value] : given) {
            if (!value->empty()) {
                options.push_back(option + *value);
            }
        }
        return options;
    }
    // Fills the same fields of DiceOptions and leaves empty ones unset, so the window and the
    // command line are given the same dice.
    DiceOptions options() const {
        DiceOptions dice;
        const auto set = [](std::optional<std::string>& option, const std::string& value) {
            if (!value.empty()) {
                option = value;
            }
        };
        set(dice.attacker, attacker);
        set(dice.defender, defender);
        set(dice.attackerAdd, attackerAdd);
        set(dice.defenderAdd, defenderAdd);
        set(dice.troops, troops);
        return dice;
    }
};
void PrintTo(const DiceCase& row, std::ostream* out) {
    *out << row.name;
}

// Dice variants for one roll; opening_dice passes no option and so tests the defaults.
const DiceCase rollCases[] = {
    {"opening_dice", "", "", "", "", ""},
    {"one_troop", "", "", "", "", "1"},
    {"four_against_three", "4d6", "3d6", "", "", ""},
    {"eight_sided_attacker", "3d8", "", "", "", ""},
    {"amounts_and_halves", "", "", "1,0.5", "0,-0.5", ""},
    {"fractional_defender_lows", "", "1.5..6,0.5..6", "", "", ""},
    {"negative_faces", "-2..2,1..6", "", "", "", "1"},
    {"one_die_against_three", "d6", "3d20", "", "", ""},
    // Counts past 2^53, whose shares are worked out from the nearest doubles.
    {"wide_dice", "4x1..1000", "3x1..1000", "", "", ""},
    {"wide_dice_one_troop", "4x1..300", "3x1..20", "", "", "1"},
};

// The whole number after "key": in a JSON text, as the exact count it writes.
RollCount countIn(const std::string& json, const std::string& key) {
    // The quotes and colon around the key keep it from matching inside a longer key.
    const std::string quoted = "\"" + key + "\":";
    const std::size_t at = json.find(quoted);
    EXPECT_NE(at, std::string::npos) << key << " in " << json;
    // A missing key records a failure and returns 0, because the loop's npos test skips it.
    RollCount count = 0;
    for (std::size_t i = at + quoted.size();
         at != std::string::npos && i < json.size() && json[i] >= '0' && json[i] <= '9'; ++i) {
        // Digits are read one by one at RollCount width rather than through the JSON library's
        // numbers: "splits":123 gives 1, then 12, then 123, and the first non-digit ends the loop.
        count = count * 10 + static_cast<RollCount>(json[i] - '0');
    }
    return count;
}

class RollOdds : public ::testing::TestWithParam<DiceCase> {};

TEST_P(RollOdds, JsonHoldsTheNumbersOfTheWindowsReport) {
    const WindowContent content = contentFromDiceOptions(GetParam().options());
    const auto window = RunCommand(content);
    // The window must give a report, not an error, for the same dice.
    ASSERT_TRUE(std::holds_alternative<ResultField>(window));

    std::vector<std::string> arguments{"roll", "--json"};
    for (const std::string& option : GetParam().arguments()) {
        arguments.push_back(option);
    }
    const std::string json = run(arguments);
    // The tally is rebuilt from the counts in the text, so the report below is written from the
    // command line's own numbers.
    OddsTally tally;
    tally.attackerWins = countIn(json, "attackerWins");
    tally.defenderWins = countIn(json, "defenderWins");
    tally.attackerTakesTwo = countIn(json, "attackerTakesTwo");
    tally.splits = countIn(json, "splits");
    tally.defenderTakesTwo = countIn(json, "defenderTakesTwo");
    const nlohmann::json figures = nlohmann::json::parse(json);
    // A troops figure of 2 means two troops per roll; any other value is taken as one.
    const TroopMode mode = figures["troops"] == 2 ? TroopMode::TwoTroops : TroopMode::OneTroop;

    // The counts give the window's report to the character, and the shares are the report's
    // figures to the last bit.
    EXPECT_EQ(writeOddsReport(tally, mode).text(), std::get<ResultField>(window).text());
    // summarizeOdds works out the shares from the same tally and mode that the report was written
    // from.
    const OddsSummary summary = summarizeOdds(tally, mode);
    // totalRolls is read from the text like the tallies, which keeps its count exact.
    EXPECT_EQ(countIn(json, "totalRolls"), summary.totalRolls);
    EXPECT_EQ(figures["attackerShare"].get<double>(), summary.attackerShare);
    EXPECT_EQ(figures["splitShare"].get<double>(), summary.splitShare);
    EXPECT_EQ(figures["defenderShare"].get<double>(), summary.defenderShare);
    EXPECT_EQ(figures["rollsPer100Defenders"].get<double>(), summary.rollsPer100Defenders);
    EXPECT_EQ(figures["attackerTroopsLost"].get<double>(), summary.attackerTroopsLost);
}

INSTANTIATE_TEST_SUITE_P(Rows, RollOdds, ::testing::ValuesIn(rollCases),
                         [](const auto& row) { return std::string(row.param.name); });

// A question of troops needed, and the dice it is asked on.
struct NeededCase {
    const char* name;
    DiceCase dice;
    std::string defenders; // the attackers needed are found for these
    std::string attackers; // the defenders needed are found against these
    // The chance is given as text, and 90% is accepted beside 0.5.
    std::string chance;
    std::string stopAt;
};
void PrintTo(const NeededCase& row, std::ostream* out) {
    *out << row.name;
}

// Dice shared by the rows below; one_die_each pits a single d6 against a single d6 with one troop
// at stake.
const DiceCase opening{"opening", "", "", "", "", ""};
const DiceCase oneTroop{"one_troop", "", "", "", "", "1"};
const DiceCase oneDieEach{"one_die_each", "d6", "d6", "", "", "1"};
const DiceCase defenderAddsOne{"defender_adds_one", "", "", "", "1,0", ""};

// Each row asks both searches. It seeks the attackers needed against its defenders, a chain such
// as 5,3,2 included, and the defenders needed against its attackers; some rows stop at 2 or 3.
const NeededCase neededCases[] = {
    {"even_odds", opening, "10", "10", "0.5", "1"},
    {"ninety_percent_chain", opening, "5,3,2", "18", "90%", "1"},
    {"near_certainty", opening, "4", "40", "0.999999", "1"},
    {"stop_at_three", opening, "8", "15", "0.75", "3"},
    {"one_troop_chain", oneTroop, "2,2,2,2", "9", "0.95", "2"},
    {"one_die_each", oneDieEach, "6", "6", "0.3", "1"},
    {"defender_adds_one", defenderAddsOne, "3,1", "12", "0.99", "1"},
};

// The figure of the command line's `battle`.
nlohmann::json battle(const NeededCase& row, const std::string& attackers,
                      const std::string& defenders) {
    // The row's stop goes to every battle as it goes to needed, so the armies compared are fought
    // alike.
    std::vector<std::string> arguments{"battle",  "--attackers", attackers,  "--defenders",
                                       defenders, "--stop-at",   row.stopAt, "--json"};
    for (const std::string& option : row.dice.arguments()) {
        arguments.push_back(option);
    }
    return nlohmann::json::parse(run(arguments));
}

nlohmann::json needed(const NeededCase& row, const char* side, const std::string& army) {
    // side is --defenders when the attackers needed are sought, and --attackers when the defenders
    // needed are.
    std::vector<std::string> arguments{"needed",   side,        army,       "--chance",
                                       row.chance, "--stop-at", row.stopAt, "--json"};
    for (const std::string& option : row.dice.arguments()) {
        arguments.push_back(option);
    }
    return nlohmann::json::parse(run(arguments));
}

class NeededArmies : public ::testing::TestWithParam<NeededCase> {};

// As the search compares: the chance itself below 1/2, the other end's chance from 1/2 on.
bool reaches(double chance, double other, double wanted) {
    // With wanted 0.3 the test is chance ≥ 0.3. With wanted 0.999999 it is other ≤ 1 − 0.999999,
    // so the other end's chance is at most about one in a million.
    return wanted < 0.5 ? chance >= wanted : other <= 1.0 - wanted;
}

TEST_P(NeededArmies, AreTheSmallestThatReachTheChancePerBattle) {
    const NeededCase& row = GetParam();
    const nlohmann::json attackers = needed(row, "--defenders", row.defenders);
    // The chance is read back from needed's JSON, so 90% is compared as the program read it.
    const double wanted = attackers["chance"].get<double>();
    ASSERT_FALSE(attackers["attackers"].is_null());
    const int fewest = attackers["attackers"].get<int>();
    const nlohmann::json enough = battle(row, std::to_string(fewest), row.defenders);
    // Exact equality: needed must report the very chance that battle gives for its answer.
    EXPECT_EQ(enough["winProbability"], attackers["winProbability"]);
    EXPECT_TRUE(reaches(enough["winProbability"], enough["holdProbability"], wanted));
    // One is the smallest army, so only a larger answer has a smaller army that must fall short.
    if (fewest > 1) {
        const nlohmann::json fewer = battle(row, std::to_string(fewest - 1), row.defenders);
        EXPECT_FALSE(reaches(fewer["winProbability"], fewer["holdProbability"], wanted))
            << fewest - 1 << " attackers";
    }

    // The defenders' side mirrors the attackers': hold and win swap places in reaches.
    const nlohmann::json defenders = needed(row, "--attackers", row.attackers);
    ASSERT_FALSE(defenders["defenders"].is_null());
    const int fewestDefenders = defenders["defenders"].get<int>();
    const nlohmann::json holding = battle(row, row.attackers, std::to_string(fewestDefenders));
    EXPECT_EQ(holding["holdProbability"], defenders["holdProbability"]);
    EXPECT_TRUE(reaches(holding["holdProbability"], holding["winProbability"], wanted));
    if (fewestDefenders > 1) {
        const nlohmann::json fewer =
            battle(row, row.attackers, std::to_string(fewestDefenders - 1));
        EXPECT_FALSE(reaches(fewer["holdProbability"], fewer["winProbability"], wanted))
            << fewestDefenders - 1 << " defenders";
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, NeededArmies, ::testing::ValuesIn(neededCases),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace quarn

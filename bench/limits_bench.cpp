// The largest questions each part of the program accepts, with their time and the peak memory of
// the process (getrusage's maximum resident set size, reported as the counter peak_MiB). The
// peak is the process's, so run one question per process to read its own:
//
//   quarn_limits_bench --benchmark_filter='^table_9801_to_10000_each$'
//
// Each is a benchmark, not a timed test: nothing here fails on a slow machine.

#include <quarn/battle.h>
#include <quarn/battle_answer.h>
#include <quarn/battle_luck.h>
#include <quarn/command_line.h>
#include <quarn/dice_text.h>
#include <quarn/odds_table.h>
#include <quarn/run_command.h>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <numeric>
#include <sstream>
#include <string>
#include <vector>

namespace quarn {
namespace {

// Four attacker dice against three, every one of the widest range the counting takes.
const DiceOptions widestDice{"4x1..32766", "3x1..32766", "0,0", "0,0", "2"};

WindowContent contentOf(const DiceOptions& dice) {
    return contentFromDiceOptions(dice);
}

void reportPeak(benchmark::State& state) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0; // KiB on Linux
}

std::vector<int> armies(int first, int last) {
    std::vector<int> values(static_cast<std::size_t>(last - first + 1));
    std::iota(values.begin(), values.end(), first);
    return values;
}

void battle(benchmark::State& state, DiceOptions dice, int attackers, std::vector<int> defenders) {
    for (auto _ : state) {
        const BattleDice battleDice(contentOf(dice));
        benchmark::DoNotOptimize(fightBattle(battleDice, {attackers, defenders, 1}));
    }
    reportPeak(state);
}

// The luck of the likeliest way the attack ends (found before timing).
void luck(benchmark::State& state, int attackers, std::vector<int> defenders) {
    const BattleRequest request{attackers, defenders, 1};
    AttackOutcome outcome;
    double likeliest = 0.0;
    for (const BattleEnding& ending :
         fightBattle(BattleDice(defaultWindowContent()), request).endings) {
        if (ending.chance > likeliest) {
            likeliest = ending.chance;
            outcome = {ending.conquered, ending.attackerLeft, ending.defenderLeft};
        }
    }
    for (auto _ : state) {
        const BattleDice dice(defaultWindowContent());
        benchmark::DoNotOptimize(battleLuck(dice, request, outcome));
    }
    reportPeak(state);
}

void roll(benchmark::State& state, DiceOptions dice) {
    const WindowContent content = contentOf(dice);
    for (auto _ : state) {
        benchmark::DoNotOptimize(RunCommand(content));
    }
    reportPeak(state);
}

void wholeView(benchmark::State& state, DiceOptions dice, int attackers,
               std::vector<int> defenders) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            answerBattleQuestion({contentOf(dice), {attackers, defenders, 1}}));
    }
    reportPeak(state);
}

void table(benchmark::State& state, DiceOptions dice, int first, int last) {
    const std::vector<int> values = armies(first, last);
    for (auto _ : state) {
        const BattleDice battleDice(contentOf(dice));
        benchmark::DoNotOptimize(computeOddsTable(battleDice, {values, values, 1}));
    }
    reportPeak(state);
}

void commandLine(benchmark::State& state, std::vector<std::string> arguments) {
    for (auto _ : state) {
        std::ostringstream out;
        std::ostringstream err;
        if (runCommandLine(arguments, out, err) != CommandLineStatus::Success) {
            state.SkipWithError(err.str().c_str());
            break;
        }
        benchmark::DoNotOptimize(out.str());
    }
    reportPeak(state);
}

const DiceOptions opening{};
const std::vector<int> tenThousandSingles(maxArmySize, 1);
const std::vector<int> hundredOfHundred(100, 100);

#define QUARN_LIMIT(...)                                                                           \
    BENCHMARK_CAPTURE(__VA_ARGS__)->Unit(benchmark::kMillisecond)->Iterations(1)

// The largest armies.
QUARN_LIMIT(battle, 10000_against_10000, opening, maxArmySize, {maxArmySize});
QUARN_LIMIT(wholeView, 10000_against_10000, opening, maxArmySize, {maxArmySize});
QUARN_LIMIT(luck, 10000_against_10000, maxArmySize, {maxArmySize});
QUARN_LIMIT(commandLine, needed_certainty_against_10000,
            {"needed", "--defenders", "10000", "--chance", "1"});
QUARN_LIMIT(commandLine, needed_certainty_holding_against_10000,
            {"needed", "--attackers", "10000", "--chance", "1"});
// The longest chains: 10,000 defenders in all.
QUARN_LIMIT(battle, 10000_against_10000_territories_of_1, opening, maxArmySize, tenThousandSingles);
QUARN_LIMIT(battle, 10000_against_100_territories_of_100, opening, maxArmySize, hundredOfHundred);
QUARN_LIMIT(wholeView, 10000_against_10000_territories_of_1, opening, maxArmySize,
            tenThousandSingles);
QUARN_LIMIT(luck, 10000_against_10000_territories_of_1, maxArmySize, tenThousandSingles);
// The widest dice: four against three of 1..32766, every configuration of a battle counted.
QUARN_LIMIT(roll, widest_dice, widestDice);
QUARN_LIMIT(battle, widest_dice_10000_against_10000, widestDice, maxArmySize, {maxArmySize});
QUARN_LIMIT(wholeView, widest_dice_10000_against_10000, widestDice, maxArmySize, {maxArmySize});
// The largest table: 200 x 200 cells, each side up to the largest army.
QUARN_LIMIT(table, 9801_to_10000_each, opening, maxArmySize - 199, maxArmySize);
QUARN_LIMIT(table, widest_dice_9801_to_10000_each, widestDice, maxArmySize - 199, maxArmySize);

} // namespace
} // namespace quarn

BENCHMARK_MAIN();

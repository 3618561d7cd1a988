// The time of whole-battle requests on the calculator's opening dice (three attacker dice of
// 1..6 against two, two troops at stake), each from the content to the answer, the counting of
// each configuration's rolls included: single battles, a chain, the chance of conquest for every
// number of attackers, troops needed and the odds table, up to the largest armies the requests
// accept.

#include <quarn/battle.h>
#include <quarn/battle_answer.h>
#include <quarn/outcome_chart.h>

#include <benchmark/benchmark.h>

#include <vector>

namespace quarn {
namespace {

void battle(benchmark::State& state, int attackers, std::vector<int> defenders) {
    for (auto _ : state) {
        const BattleDice dice(defaultWindowContent());
        benchmark::DoNotOptimize(fightBattle(dice, {attackers, defenders, 1}));
    }
}

// The same battle under the online edition's rules, balanced or not: a balanced battle costs the
// battle plus a pass over its ends.
void battleUnderRules(benchmark::State& state, int attackers, int defenders, bool balanced) {
    BattleRules rules;
    rules.everyPair = true;
    if (balanced) {
        rules.balance = BalanceRule{};
    }
    for (auto _ : state) {
        const BattleDice dice(defaultWindowContent(), rules);
        benchmark::DoNotOptimize(fightBattle(dice, {attackers, {defenders}, 1}));
    }
}

void chanceByAttackers(benchmark::State& state, int attackers, std::vector<int> defenders) {
    for (auto _ : state) {
        const BattleDice dice(defaultWindowContent());
        benchmark::DoNotOptimize(conquestChanceByAttackers(dice, defenders, 1, attackers));
    }
}

void attackersNeededFor(benchmark::State& state, std::vector<int> defenders, double chance) {
    for (auto _ : state) {
        const BattleDice dice(defaultWindowContent());
        benchmark::DoNotOptimize(attackersNeeded(dice, defenders, chance));
    }
}

void defendersNeededFor(benchmark::State& state, int attackers, double chance) {
    for (auto _ : state) {
        const BattleDice dice(defaultWindowContent());
        benchmark::DoNotOptimize(defendersNeeded(dice, attackers, chance));
    }
}

// The chart of how the battle ends, from the battle's result: only the shaping, not the battle.
void outcomeChart(benchmark::State& state, int attackers, std::vector<int> defenders) {
    const BattleDice dice(defaultWindowContent());
    const BattleRequest request{attackers, std::move(defenders), 1};
    const BattleResult result = fightBattle(dice, request);
    for (auto _ : state) {
        benchmark::DoNotOptimize(buildOutcomeChart(request, result));
    }
}

void conquestCurve(benchmark::State& state, int attackers, std::vector<int> defenders) {
    const BattleDice dice(defaultWindowContent());
    const std::vector<double> chances = conquestChanceByAttackers(dice, defenders, 1, attackers);
    for (auto _ : state) {
        benchmark::DoNotOptimize(buildConquestCurve(chances, attackers / 2));
    }
}

// Everything the battle view shows: the battle, the troops-needed table of both views and the
// curve of the chance of conquest.
void wholeView(benchmark::State& state, int attackers, std::vector<int> defenders) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            answerBattleQuestion({defaultWindowContent(), {attackers, defenders, 1}}));
    }
}

void oddsTable(benchmark::State& state, int first, int last) {
    std::vector<int> armies;
    for (int army = first; army <= last; ++army) {
        armies.push_back(army);
    }
    for (auto _ : state) {
        const BattleDice dice(defaultWindowContent());
        benchmark::DoNotOptimize(computeOddsTable(dice, {armies, armies, 1}));
    }
}

const std::vector<int> tenOfHundred(10, 100);

BENCHMARK_CAPTURE(battle, 100_against_100, 100, {100})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(battle, 1000_against_1000, 1000, {1000})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(battle, 1000_against_ten_territories_of_100, 1000, tenOfHundred)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(battle, 10000_against_10000, maxArmySize, {maxArmySize})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(battleUnderRules, 10000_against_10000_unbalanced, maxArmySize, maxArmySize, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(battleUnderRules, 10000_against_10000_balanced, maxArmySize, maxArmySize, true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(chanceByAttackers, up_to_1000_against_1000, 1000, {1000})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(chanceByAttackers, up_to_10000_against_10000, maxArmySize, {maxArmySize})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(attackersNeededFor, 99_percent_against_1000, {1000}, 0.99)
    ->Unit(benchmark::kMillisecond);
// No army is sure to conquer: the search goes all the way to the largest army.
BENCHMARK_CAPTURE(attackersNeededFor, certainty_against_10000, {maxArmySize}, 1.0)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(defendersNeededFor, certainty_against_10000, maxArmySize, 1.0)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(outcomeChart, 10000_against_10000, maxArmySize, {maxArmySize})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(outcomeChart, 10000_against_1, maxArmySize, {1})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(conquestCurve, up_to_10000_against_10000, maxArmySize, {maxArmySize})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(defendersNeededFor, 99_percent_against_10000, maxArmySize, 0.99)
    ->Unit(benchmark::kMillisecond);
// The lopsided questions where the defender's view searches every army of defenders.
BENCHMARK_CAPTURE(wholeView, 10000_against_1, maxArmySize, {1})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(wholeView, 9999_against_3, 9999, {3})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(wholeView, 1_against_10000, 1, {maxArmySize})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(wholeView, 10000_against_10000, maxArmySize, {maxArmySize})
    ->Unit(benchmark::kMillisecond);
// The odds table: 200 x 200 cells in one pass, as long as the largest army of each side.
BENCHMARK_CAPTURE(oddsTable, 1_to_200_each, 1, 200)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(oddsTable, 9801_to_10000_each, maxArmySize - 199, maxArmySize)
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quarn

BENCHMARK_MAIN();

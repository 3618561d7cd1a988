// The time of the turn planner on the example regions, from the plan file to the whole answer
// (every plan and placement weighed, the best plan's figures and move-in advice), and on a
// region at the planner's limits; and of the hold question, from a region at hand to the answer
// or its refusal.

#include <quarn/hold_region.h>
#include <quarn/plan_examples.h>
#include <quarn/plan_file.h>
#include <quarn/plan_solver.h>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <string>

namespace quarn {
namespace {

// The planner's estimate of its memory, and the process's peak so far, in MiB.
void reportMemory(benchmark::State& state, const PlanWork& work) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["MiB"] = work.memory / (1024.0 * 1024.0);
    state.counters["peakMiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void planExample(benchmark::State& state, std::string name) {
    const PlanExample& example = *findPlanExample(name);
    const PlanRequest request =
        planRequestOf(readPlan(example.file, example.name), exampleSource(example.name));
    PlanWork work;
    for (auto _ : state) {
        const PlanAnswer answer = solvePlan(request);
        work = answer.work;
        benchmark::DoNotOptimize(answer.winProbability);
    }
    state.counters["plans"] = static_cast<double>(work.plans);
    state.counters["parts"] = static_cast<double>(work.parts);
    state.counters["states"] = work.states;
    reportMemory(state, work);
}

// A region at the limits, by the short form: the whole answer, or the refusal before any work.
void planAtTheLimits(benchmark::State& state, std::string yours, std::string theirs,
                     std::string borders, int reinforcements) {
    PlanTexts texts = readShortPlan(yours, theirs, borders);
    texts.reinforcements = reinforcements;
    const PlanRequest request = planRequestOf(texts, shortFormSource());
    const PlanWork work = estimatePlanWork(request);
    bool refused = false;
    for (auto _ : state) {
        try {
            benchmark::DoNotOptimize(solvePlan(request).winProbability);
        } catch (const PlanFailure&) {
            refused = true;
        }
    }
    state.counters["states"] = work.states;
    state.counters["refused"] = refused ? 1.0 : 0.0;
    reportMemory(state, work);
}

// One territory of 200 troops against four of 10: 2.9 million states in one part.
void planFourTargetsOfTen(benchmark::State& state) {
    const PlanRequest request = planRequestOf(
        readShortPlan("Home=200", "A=10,B=10,C=10,D=10", "Home-A,Home-B,Home-C,Home-D"),
        shortFormSource());
    PlanWork work;
    for (auto _ : state) {
        const PlanAnswer answer = solvePlan(request);
        work = answer.work;
        benchmark::DoNotOptimize(answer.winProbability);
    }
    reportMemory(state, work);
}

// Your `yours` territories of `troops` each, every one bordering each of their `theirs`
// territories of `theirTroops`.
HoldRequest holdRegion(int yours, int troops, int theirs, int theirTroops, int reinforcements,
                       int theirReinforcements) {
    HoldRequest request;
    for (int k = 0; k < yours + theirs; ++k) {
        RegionTerritory territory;
        territory.name = std::string(1, static_cast<char>('A' + k));
        territory.yours = k < yours;
        territory.troops = k < yours ? troops : theirTroops;
        request.region.territories.push_back(std::move(territory));
    }
    for (int a = 0; a < yours; ++a) {
        for (int b = yours; b < yours + theirs; ++b) {
            request.region.borders.emplace_back(a, b);
        }
    }
    request.reinforcements = reinforcements;
    request.theirReinforcements = theirReinforcements;
    return request;
}

void holdRegion(benchmark::State& state, HoldRequest request) {
    HoldWork work;
    bool refused = false;
    for (auto _ : state) {
        try {
            const HoldAnswer answer = solveHold(request);
            work = answer.work;
            benchmark::DoNotOptimize(answer.holdProbability);
        } catch (const HoldFailure&) {
            refused = true;
        }
    }
    if (!refused) {
        state.counters["states"] = work.states;
        state.counters["MiB"] = work.memoryBytes / (1024.0 * 1024.0);
    }
    state.counters["refused"] = refused ? 1.0 : 0.0;
}

BENCHMARK_CAPTURE(holdRegion, one_of_30_against_one_of_30, holdRegion(1, 30, 1, 30, 0, 0))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(holdRegion, two_of_12_against_three_of_10_reinforced_10_and_6,
                  holdRegion(2, 12, 3, 10, 10, 6))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(holdRegion, four_of_20_against_five_of_20_reinforced_10_and_10,
                  holdRegion(4, 20, 5, 20, 10, 10))
    ->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(planExample, chain_of_three, std::string("chain-of-three"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(planExample, three_targets_of_5_from_30, std::string("three-targets"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(planExample, branch_30_troops_5_reinforcements, std::string("branch"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(planExample, two_ways_in_40_troops_10_reinforcements, std::string("two-ways-in"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(planExample, nine_territories, std::string("old-town"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK(planFourTargetsOfTen)->Unit(benchmark::kMillisecond);
// The star that players meet, answered within the memory bound; a chain of eleven large
// territories, refused.
BENCHMARK_CAPTURE(planAtTheLimits, star_of_40_against_five_of_10, std::string("Y=40"),
                  std::string("A=10,B=10,C=10,D=10,E=9"), std::string("Y-A,Y-B,Y-C,Y-D,Y-E"), 10)
    ->Unit(benchmark::kSecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(planAtTheLimits, chain_of_eleven_of_10000_refused, std::string("Y=540"),
                  std::string("A=10000,B=10000,C=10000,D=10000,E=10000,F=10000,G=10000,"
                              "H=10000,I=10000,J=10000,K=10000"),
                  std::string("Y-A,A-B,B-C,C-D,D-E,E-F,F-G,G-H,H-I,I-J,J-K"), 10)
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quarn

BENCHMARK_MAIN();

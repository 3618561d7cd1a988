// The time of the turn planner on the example regions, from the plan file to the whole answer
// (every plan and placement weighed, the best plan's figures and move-in advice), and on a
// region at the planner's limits.

#include <quarn/plan_examples.h>
#include <quarn/plan_file.h>
#include <quarn/plan_solver.h>

#include <benchmark/benchmark.h>

#include <string>

namespace quarn {
namespace {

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
}

// One territory of 200 troops against four of 10: 2.9 million states in one part.
void planFourTargetsOfTen(benchmark::State& state) {
    const PlanRequest request = planRequestOf(
        readShortPlan("Home=200", "A=10,B=10,C=10,D=10", "Home-A,Home-B,Home-C,Home-D"),
        shortFormSource());
    for (auto _ : state) {
        benchmark::DoNotOptimize(solvePlan(request).winProbability);
    }
}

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

} // namespace
} // namespace quarn

BENCHMARK_MAIN();

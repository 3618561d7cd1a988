// The time of a run by counting (what the program does), and the rolls per second of the plain
// loop nest and of the fast enumeration, on one thread and on every core: for the standard
// battle, for four attacker against three defender dice of growing size, and for many attacker
// rolls against a few defender rolls and the other way round. Counting alone goes on to the
// widest dice the window accepts.

#include <quarn/fast_enumeration.h>
#include <quarn/outcome_counting.h>
#include <quarn/roll_enumeration.h>

#include <benchmark/benchmark.h>

#include <array>
#include <string>

namespace quarn {
namespace {

struct BenchCase {
    const char* name;
    BattleSettings settings;
};

// The battle a freshly opened window runs: three attacker dice against two defender dice of
// 1 to 6.
BattleSettings standardBattle(TroopMode mode) {
    BattleSettings s;
    for (std::size_t die = 0; die < 3; ++die) {
        s.attackerDice[die] = {1.0, 6.0};
    }
    s.defenderDice[0] = {1.0, 6};
    s.defenderDice[1] = {1.0, 6};
    s.troopMode = mode;
    return s;
}

// Four attacker dice and three defender dice, all from 1 to `faces`.
BattleSettings sevenDice(std::int16_t faces, TroopMode mode) {
    BattleSettings s;
    for (DieRange& die : s.attackerDice) {
        die = {1.0, static_cast<double>(faces)};
    }
    for (DefenderDieRange& die : s.defenderDice) {
        die = {1.0, faces};
    }
    s.troopMode = mode;
    return s;
}

// Four attacker dice of 1 to `faces` against one defender die of 1 to 6: many attacker rolls,
// few defender rolls each, so the work of each attacker roll shows.
BattleSettings manyAttackerRolls(std::int16_t faces, TroopMode mode) {
    BattleSettings s;
    for (DieRange& die : s.attackerDice) {
        die = {1.0, static_cast<double>(faces)};
    }
    s.defenderDice[0] = {1.0, 6}; // the others stay out of use
    s.troopMode = mode;
    return s;
}

// One attacker die of 1 to 6 against three defender dice of 1 to `faces`: few attacker rolls,
// many defender rolls, so making the defender's rolls shows.
BattleSettings manyDefenderRolls(std::int16_t faces, TroopMode mode) {
    BattleSettings s;
    s.attackerDice[0] = {1.0, 6.0}; // the others stay out of use
    for (DefenderDieRange& die : s.defenderDice) {
        die = {1.0, faces};
    }
    s.troopMode = mode;
    return s;
}

void run(benchmark::State& state, const BattleSettings& settings,
         OddsTally (*enumerate)(const BattleSettings&), bool visitsRolls) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(enumerate(settings));
    }
    if (!visitsRolls) {
        return; // counting's time does not follow the rolls
    }
    state.counters["rolls"] =
        benchmark::Counter(countRolls(settings) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}

// Without the one-roll limit on defenderWins, which big one-troop battles pass.
OddsTally counting(const BattleSettings& s) {
    return countOutcomes(s);
}
OddsTally plain(const BattleSettings& s) {
    return enumerateRollsPlain(s);
}
OddsTally fastOneThread(const BattleSettings& s) {
    return enumerateRolls(s, {1, nullptr});
}
OddsTally fastAllCores(const BattleSettings& s) {
    return enumerateRolls(s, {0, nullptr});
}
// What a processor without AVX2 runs: one thread, SSE2 vectors.
OddsTally fastWithoutAvx2(const BattleSettings& s) {
    return enumerateRolls(s, {1, nullptr, false});
}

void registerAll() {
    struct Implementation {
        const char* name;
        OddsTally (*enumerate)(const BattleSettings&);
        double maxRolls; // larger cases take too long to be worth timing
        bool visitsRolls;
    };
    // The plain loop nest needs five to eight seconds for each run of the 268 million rolls of
    // sixteen-sided dice, minutes with repetitions, and its rate there is the same as on
    // ten-sided dice; it stops at ten-sided dice.
    const Implementation implementations[] = {
        {"Counting", &counting, 1.0e40, false},
        {"Plain", &plain, 1.0e7, true},
        {"FastOneThread", &fastOneThread, 1.0e9, true},
        {"FastAllCores", &fastAllCores, 1.0e9, true},
        {"FastWithoutAvx2", &fastWithoutAvx2, 1.0e9, true},
    };
    const std::array<std::pair<const char*, TroopMode>, 2> modes{
        std::pair{"TwoTroops", TroopMode::TwoTroops}, std::pair{"OneTroop", TroopMode::OneTroop}};

    for (const Implementation& implementation : implementations) {
        for (const auto& [modeName, mode] : modes) {
            const BenchCase cases[] = {
                {"Standard3v2d6", standardBattle(mode)},
                {"Dice4v3d6", sevenDice(6, mode)},
                {"Dice4v3d8", sevenDice(8, mode)},
                {"Dice4v3d10", sevenDice(10, mode)},
                {"Dice4v3d16", sevenDice(16, mode)},
                {"Dice4v3d100", sevenDice(100, mode)},
                {"Dice4v3d1000", sevenDice(1000, mode)},
                {"Dice4v3d32766", sevenDice(32766, mode)},
                {"Dice4d30v1d6", manyAttackerRolls(30, mode)},
                {"Dice1d6v3d100", manyDefenderRolls(100, mode)},
            };
            for (const BenchCase& c : cases) {
                if (countRolls(c.settings) > implementation.maxRolls) {
                    continue;
                }
                const std::string name =
                    std::string(implementation.name) + "/" + c.name + "/" + modeName;
                benchmark::RegisterBenchmark(name.c_str(), run, c.settings,
                                             implementation.enumerate, implementation.visitsRolls)
                    ->Unit(benchmark::kMicrosecond)
                    ->UseRealTime();
            }
        }
    }
}

} // namespace
} // namespace quarn

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    quarn::registerAll();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

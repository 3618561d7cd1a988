/*
 * Built against the installed headers and libraries, this program runs one default report, one
 * battle and the first example plan, and checks that each gives a plausible answer. It prints a
 * message and returns 1 at the first answer that is not, and returns 0 when all are.
 */
#include <quarn/battle.h>
#include <quarn/engine.h>
#include <quarn/plan_examples.h>
#include <quarn/plan_file.h>
#include <quarn/plan_solver.h>

#include <iostream>
#include <string>
#include <variant>

int main() {
    const auto result = quarn::RunCommand(quarn::defaultWindowContent());
    const auto* field = std::get_if<quarn::ResultField>(&result);
    // Only the opening of the report is checked, which is enough to show the engine ran on the
    // default content.
    if (field == nullptr || field->text().substr(0, 15) != "There are 7,776") {
        std::cerr << "unexpected report from the installed engine\n";
        return 1;
    }
    const quarn::BattleDice dice(quarn::defaultWindowContent());
    const quarn::BattleResult battle = quarn::fightBattle(dice, quarn::BattleRequest{3, {1}, 1});
    // Written as a negation so that a NaN probability also fails.
    if (!(battle.winProbability > 0.0 && battle.winProbability < 1.0)) {
        std::cerr << "unexpected battle from the installed battle library\n";
        return 1;
    }
    // front() needs the example list to be non-empty.
    const quarn::PlanExample& example = quarn::planExamples().front();
    const quarn::PlanAnswer plan = quarn::solvePlan(quarn::planRequestOf(
        quarn::readPlan(example.file, example.name), quarn::exampleSource(example.name)));
    if (!(plan.winProbability > 0.0 && plan.winProbability < 1.0)) {
        std::cerr << "unexpected plan from the installed planner\n";
        return 1;
    }
    std::cout << "the installed engine, battle library and planner work\n";
    return 0;
}

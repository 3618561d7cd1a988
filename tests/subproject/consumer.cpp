/*
 * Builds against the engine and battle libraries as a subproject and runs both on the default
 * window content. The results text must open as expected and the win probability must fall in a
 * narrow band. Any mismatch exits with 1.
 */
#include <quarn/battle.h>
#include <quarn/engine.h>

#include <iostream>
#include <string>
#include <variant>

int main() {
    const auto result = quarn::RunCommand(quarn::defaultWindowContent());
    const auto* field = std::get_if<quarn::ResultField>(&result);
    if (field == nullptr || field->text().substr(0, 15) != "There are 7,776") {
        std::cerr << "unexpected result\n";
        return 1;
    }
    const quarn::BattleDice dice(quarn::defaultWindowContent());
    const double win = quarn::fightBattle(dice, {4, {3}, 1}).winProbability;
    if (!(win > 0.47025 && win < 0.470252)) {
        std::cerr << "unexpected battle odds\n";
        return 1;
    }
    std::cout << "the engine and the battle library work as a subproject\n";
    return 0;
}

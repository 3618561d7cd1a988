#include "quarn/battle_answer_text.h"

#include "quarn/army_limits.h"
#include "quarn/roll_chances.h"

#include <numeric>

namespace quarn {
namespace {

std::string counted(int count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string joined(const std::vector<std::string>& cells, char separator) {
    std::string text;
    for (std::size_t cell = 0; cell < cells.size(); ++cell) {
        if (cell > 0) {
            text += separator;
        }
        text += cells[cell];
    }
    return text;
}

std::string chainText(const std::vector<int>& defenders) {
    std::string text;
    for (std::size_t k = 0; k < defenders.size(); ++k) {
        text += (k > 0 ? ", " : "") + std::to_string(defenders[k]);
    }
    return text;
}

} // namespace

std::string describeBattleDice(const WindowContent& dice) {
    return "Dice: " + counted(attackerDiceInUse(dice), "attacker die", "attacker dice") +
           " against " + counted(defenderDiceInUse(dice), "defender die", "defender dice") +
           (dice.optTwo ? ", two troops a roll." : ", one troop a roll.");
}

std::string conquestCaption(const BattleRequest& request) {
    return request.defenders.size() > 1
               ? "Chance of conquering all " + std::to_string(request.defenders.size()) +
                     " territories"
               : std::string("Chance of conquest");
}

std::string describeHold(const BattleResult& result, ChanceStyle style) {
    // A side whose chance is too small for a double may still happen: it reads as such.
    const double win = shownComplement(result.winProbability, result.winPossible);
    const double hold = shownComplement(result.holdProbability, result.holdPossible);
    if (chanceBelowShownDigits(hold, style)) {
        return "The defender holds: " +
               formatTinyChance(result.holdProbability, result.holdPossible);
    }
    std::string line = "The defender holds: " + formatChance(hold, win, style);
    if (chanceBelowShownDigits(win, style)) {
        line += " (the attacker conquers: " +
                formatTinyChance(result.winProbability, result.winPossible) + ")";
    }
    return line;
}

std::string describeArmyNeeded(const std::optional<int>& army) {
    return army ? std::to_string(*army) : "more than " + std::to_string(maxArmySize);
}

std::string describeDefence(const std::vector<int>& defenders) {
    // A long chain's list would not fit a column's header (and would take long to lay out).
    constexpr std::size_t mostListed = 6;
    if (defenders.size() > mostListed) {
        const long long all = std::accumulate(defenders.begin(), defenders.end(), 0LL);
        return "a chain of " + std::to_string(defenders.size()) + " territories, " +
               std::to_string(all) + " in all";
    }
    return chainText(defenders);
}

std::vector<std::string> troopsNeededHeaders(const BattleRequest& request) {
    return {"Chance", "Attackers to conquer " + describeDefence(request.defenders),
            "Defenders to hold against " + std::to_string(request.attackers)};
}

std::string writeBattleAnswerText(const BattleQuestion& question, const BattleAnswer& answer,
                                  const OutcomeChart& chart, const std::optional<BattleLuck>& luck,
                                  ChanceStyle style) {
    const BattleRequest& request = question.request;
    const BattleResult& result = answer.result;
    std::string text = "Attacking troops: " + std::to_string(request.attackers) +
                       ". Defending troops: " + chainText(request.defenders) +
                       ". Stop at: " + std::to_string(request.stopAt) + ".\n";
    text += describeBattleDice(question.dice) + "\n";
    text += conquestCaption(request) + ": " +
            formatChance(shownComplement(result.winProbability, result.winPossible),
                         shownComplement(result.holdProbability, result.holdPossible), style) +
            "\n";
    text += describeHold(result, style) + "\n";
    text += "Expected losses of the attacker: " + formatDecimal(result.expectedAttackerLosses, 2) +
            " troops\n";
    text += "Expected losses of the defender: " + formatDecimal(result.expectedDefenderLosses, 2) +
            " troops\n";
    if (luck) {
        text += "How lucky: " + describeLuck(*luck, style) + "\n";
    }
    text += "\nTroops needed\n" + joined(troopsNeededHeaders(request), '\t') + "\n";
    for (const TroopsNeeded& needed : answer.troopsNeeded) {
        text += joined({formatWantedChance(needed.chance, style),
                        describeArmyNeeded(needed.attackers), describeArmyNeeded(needed.defenders)},
                       '\t') +
                "\n";
    }
    text += "\nHow the battle ends\nOutcome\tChance\n";
    for (const OutcomeBar& bar : chart.bars) {
        text += bar.label + "\t" + formatChance(bar.chance, 1.0 - bar.chance, style) + "\n";
    }
    if (!chart.note.empty()) {
        text += chart.note + "\n";
    }
    return text;
}

} // namespace quarn

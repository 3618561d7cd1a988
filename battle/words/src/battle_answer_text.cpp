/*
 * Turns a battle's question and answer into words: messages a front end can render in its reader's
 * language, each paired with its English string, and writeBattleAnswerText, which strings the
 * English ones together into the plain-text answer. That text runs in a fixed order: the troops
 * and dice asked about, the chance of conquest and of holding, the expected losses, the luck when
 * one is given, the troops-needed table, and the chart's bars with its note. Every chance goes
 * through chance_text's helpers, so a side that can happen never reads as exactly 0 or 100.
 */
#include "quarn/battle_answer_text.h"

#include "quarn/army_limits.h"
#include "quarn/roll_chances.h"

#include <numeric>

namespace quarn {
namespace {

// The separator goes only between cells, so an empty list gives an empty string and a single cell
// comes back unchanged.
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

// A chain reads "5, 3, 2"; a single territory reads as its one number, with no comma.
std::string chainText(const std::vector<int>& defenders) {
    std::string text;
    for (std::size_t k = 0; k < defenders.size(); ++k) {
        text += (k > 0 ? ", " : "") + std::to_string(defenders[k]);
    }
    return text;
}

} // namespace

Message battleDiceMessage(const WindowContent& dice) {
    // The counts are the dice in use, each worded singular or plural ("1 attacker die", "3
    // attacker dice"); optTwo only chooses between one and two troops a roll.
    const int attacker = attackerDiceInUse(dice);
    const int defender = defenderDiceInUse(dice);
    return (dice.optTwo ? Message("Dice: {attacker} against {defender}, two troops a roll.")
                        : Message("Dice: {attacker} against {defender}, one troop a roll."))
        .message("attacker",
                 Message::plural("{count} attacker die", "{count} attacker dice", "count")
                     .count("count", attacker))
        .message("defender",
                 Message::plural("{count} defender die", "{count} defender dice", "count")
                     .count("count", defender));
}

std::string describeBattleDice(const WindowContent& dice) {
    return battleDiceMessage(dice).english();
}

Message conquestCaptionMessage(const BattleRequest& request) {
    // Only a chain of more than one territory names how many territories must all be conquered.
    return request.defenders.size() > 1
               ? Message("Chance of conquering all {count} territories")
                     .count("count", static_cast<std::int64_t>(request.defenders.size()))
               : Message("Chance of conquest");
}

std::string conquestCaption(const BattleRequest& request) {
    return conquestCaptionMessage(request).english();
}

Message holdMessage(const BattleResult& result, ChanceStyle style) {
    // A side whose chance is too small for a double may still happen: it reads as such.
    const double win = shownComplement(result.winProbability, result.winPossible);
    const double hold = shownComplement(result.holdProbability, result.holdPossible);
    // When even the hold would round to zero in the style's digits, it is written alone in
    // scientific form, so a possible hold never reads as 0; a hold that is 0 but possible reaches
    // here as the smallest positive double and prints "< 1e-307".
    if (chanceBelowShownDigits(hold, style)) {
        return Message("The defender holds: {chance}")
            .figure("chance", formatTinyChance(result.holdProbability, result.holdPossible));
    }
    // Otherwise, when the conquest is the tiny side, the hold is shown as a percent and the
    // conquest is added in scientific form; in Window style this happens for a conquest chance
    // below 5e-5, which would print as 0.00 %.
    if (chanceBelowShownDigits(win, style)) {
        return Message("The defender holds: {chance} (the attacker conquers: {conquest})")
            .figure("chance", formatChance(hold, win, style))
            .figure("conquest", formatTinyChance(result.winProbability, result.winPossible));
    }
    return Message("The defender holds: {chance}").figure("chance", formatChance(hold, win, style));
}

std::string describeHold(const BattleResult& result, ChanceStyle style) {
    return holdMessage(result, style).english();
}

Message armyNeededMessage(const std::optional<int>& army) {
    // An empty army means no army up to maxArmySize reaches the chance, so it reads as "more than"
    // that limit.
    return army ? Message("{count}").count("count", *army)
                : Message("more than {limit}").count("limit", maxArmySize);
}

std::string describeArmyNeeded(const std::optional<int>& army) {
    return armyNeededMessage(army).english();
}

namespace {

Message defenceMessage(const std::vector<int>& defenders) {
    // A long chain's list would not fit a column's header (and would take long to lay out).
    constexpr std::size_t mostListed = 6;
    // Beyond six territories only the count and the total are named; accumulate starts from 0LL,
    // so the total is summed in long long.
    if (defenders.size() > mostListed) {
        const long long all = std::accumulate(defenders.begin(), defenders.end(), 0LL);
        return Message("a chain of {count} territories, {total} in all")
            .count("count", static_cast<std::int64_t>(defenders.size()))
            .count("total", all);
    }
    return Message("{list}").text("list", chainText(defenders));
}

} // namespace

std::string describeDefence(const std::vector<int>& defenders) {
    return defenceMessage(defenders).english();
}

std::vector<Message> troopsNeededHeaderMessages(const BattleRequest& request) {
    // The three headers match the three cells each troops-needed row writes, in the same order:
    // chance, attackers, defenders.
    return {Message("Chance"),
            Message("Attackers to conquer {defence}")
                .message("defence", defenceMessage(request.defenders)),
            Message("Defenders to hold against {count}").count("count", request.attackers)};
}

std::vector<std::string> troopsNeededHeaders(const BattleRequest& request) {
    std::vector<std::string> headers;
    for (const Message& header : troopsNeededHeaderMessages(request)) {
        headers.push_back(header.english());
    }
    return headers;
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
    // Both sides go through shownComplement, so a conquest that can fail, though its hold chance
    // is 0 as a double, prints "> 99.99 %" rather than 100.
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
    // Rows are tab-separated like the header, so the columns line up under it when pasted into a
    // spreadsheet.
    text += "\nTroops needed\n" + joined(troopsNeededHeaders(request), '\t') + "\n";
    for (const TroopsNeeded& needed : answer.troopsNeeded) {
        text += joined({formatWantedChance(needed.chance, style),
                        describeArmyNeeded(needed.attackers), describeArmyNeeded(needed.defenders)},
                       '\t') +
                "\n";
    }
    text += "\nHow the battle ends\nOutcome\tChance\n";
    for (const OutcomeBar& bar : chart.bars) {
        // The complement is 1 - chance, so only a bar holding all the chance reads 100, and a bar
        // just short of it reads "> 99.99 %" in Window style.
        text += bar.label + "\t" + formatChance(bar.chance, 1.0 - bar.chance, style) + "\n";
    }
    // The note is empty when the chart leaves nothing out, and then no line is added.
    if (!chart.note.empty()) {
        text += chart.note + "\n";
    }
    return text;
}

} // namespace quarn

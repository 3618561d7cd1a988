/*
 * Writes the command line's answers as readable tables, JSON or CSV. Text reports are assembled
 * from row, which pads a label column to a fixed width. They also use percent, which always takes
 * an outcome's chance together with the chance of everything else, so a near-certain or
 * near-impossible outcome keeps its digits. JSON reports are built as ordered_json and written
 * through jsonText, with rulesJson adding the dice rules to each battle, luck, table and needed
 * report. Counts that may exceed 64 bits go in as wholeNumber.
 */
#include "reports.h"

#include "json_text.h"
#include "quarn/army_limits.h"
#include "quarn/chance_text.h"
#include "quarn/number_text.h"
#include "quarn/roll_count.h"

#include <algorithm>
#include <string_view>

namespace quarn::detail {
namespace {

using Json = nlohmann::ordered_json;

// A chance as a percentage with three decimals ("47.994%"), never a plain 100% or 0% for an
// outcome that may or may not happen.
std::string percent(double chance, double complement) {
    return formatChance(chance, complement, ChanceStyle::CommandLine);
}

// The chance of outcome `index` of `chances`, outcomes that exclude each other. Near 1 its
// complement is added up from the other outcomes, so that a tiny one still shows.
std::string percentAmong(const std::vector<double>& chances, std::size_t index) {
    const double chance = chances[index];
    // Below 0.99 the plain subtraction keeps enough digits. Above it, adding up the other outcomes
    // keeps a tiny complement such as 3e-9 that 1 - chance would blur.
    if (chance < 0.99) {
        return percent(chance, 1.0 - chance);
    }
    double others = 0.0;
    for (std::size_t i = 0; i < chances.size(); ++i) {
        others += i == index ? 0.0 : chances[i];
    }
    return percent(chance, others);
}

std::string decimal(double value, int decimals) {
    return formatDecimal(value, decimals);
}

// The chance of conquest, with the other side in scientific form when the percentage can only
// say "< 0.001%" or "> 99.999%".
std::string conquestChance(const BattleResult& result) {
    const double win = result.winProbability;
    const double hold = result.holdProbability;
    // The headline is the conquest chance with the hold as its complement. At most one side note
    // follows, and the hold is checked first. A note appears only when its side is too small for
    // the percentage's digits.
    std::string text = percent(shownComplement(win, result.winPossible),
                               shownComplement(hold, result.holdPossible));
    if (chanceBelowShownDigits(shownComplement(hold, result.holdPossible),
                               ChanceStyle::CommandLine)) {
        text += " (the defender holds: " + formatTinyChance(hold, result.holdPossible) + ")";
    } else if (chanceBelowShownDigits(shownComplement(win, result.winPossible),
                                      ChanceStyle::CommandLine)) {
        text += " (the attacker conquers: " + formatTinyChance(win, result.winPossible) + ")";
    }
    return text;
}

std::string joined(const std::vector<int>& counts) {
    std::string text;
    for (std::size_t k = 0; k < counts.size(); ++k) {
        if (k > 0) {
            text += ", ";
        }
        text += std::to_string(counts[k]);
    }
    return text;
}

// For example, 12 attackers against {3, 2} with stopAt 1 gives "12 attackers against 3, 2
// defenders in 2 territories, stopping at 1". "defender" stays singular only for one territory
// holding one troop.
std::string describe(int attackers, const std::vector<int>& defenders, int stopAt) {
    std::string text = std::to_string(attackers) + " attackers against " + joined(defenders) +
                       (defenders.size() == 1 && defenders[0] == 1 ? " defender" : " defenders");
    if (defenders.size() > 1) {
        text += " in " + std::to_string(defenders.size()) + " territories";
    }
    return text + ", stopping at " + std::to_string(stopAt);
}

// A row of a two-column table, the first column padded to `width`.
std::string row(std::string_view first, std::string_view second, std::size_t width) {
    // The first column is always at least two wider than its text, so a long label stays apart
    // from the second column: a 40-character label is padded to 42.
    std::string text(first);
    text.resize(std::max(width, first.size() + 2), ' ');
    return text + std::string(second) + "\n";
}

// A chance for CSV: 17 significant digits, enough to read back the very double, as in the JSON.
std::string csvNumber(double value) {
    return writeDouble(value, 17);
}

// Rows below 0.001% are left out of the readable distributions.
constexpr double smallestShown = 0.00001;

} // namespace

std::string rollJson(const OddsTally& tally, const OddsSummary& summary, TroopMode mode) {
    Json json;
    json["troops"] = mode == TroopMode::TwoTroops ? 2 : 1;
    // Each tally is written from its decimal digits as a whole number, so counts of any size
    // appear exactly rather than as doubles.
    json["tally"] = {{"attackerWins", wholeNumber(decimalDigits(tally.attackerWins))},
                     {"defenderWins", wholeNumber(decimalDigits(tally.defenderWins))},
                     {"attackerTakesTwo", wholeNumber(decimalDigits(tally.attackerTakesTwo))},
                     {"splits", wholeNumber(decimalDigits(tally.splits))},
                     {"defenderTakesTwo", wholeNumber(decimalDigits(tally.defenderTakesTwo))}};
    json["totalRolls"] = wholeNumber(decimalDigits(summary.totalRolls));
    json["attackerShare"] = summary.attackerShare;
    json["splitShare"] = summary.splitShare;
    json["defenderShare"] = summary.defenderShare;
    json["rollsPer100Defenders"] = summary.rollsPer100Defenders;
    json["attackerTroopsLost"] = summary.attackerTroopsLost;
    return jsonText(json) + "\n";
}

std::string battleText(const BattleRequest& request, const BattleResult& result) {
    std::string text = describe(request.attackers, request.defenders, request.stopAt) + "\n\n";
    constexpr std::size_t width = 34;
    text += row("Chance of conquest", conquestChance(result), width);
    text += row("Expected attacking troops lost", decimal(result.expectedAttackerLosses, 3), width);
    text += row("Expected defending troops lost", decimal(result.expectedDefenderLosses, 3), width);
    // With several territories the report lists "at least k + 1 conquered", then every ending.
    // With one territory it lists outcomes by troops left.
    if (request.defenders.size() > 1) {
        text += '\n';
        text += row("Territories conquered", "Chance", width);
        // Fewer than k + 1 territories, added up from the endings so that it keeps its digits.
        double fewer = 0.0;
        // fewer accumulates across k. Once attackerEnds[k] is added, it holds the chance of fewer
        // than k + 1 conquests, the complement of conqueredProbabilities[k]. With two territories,
        // k = 0 adds the endings that conquer none and k = 1 those that conquer one. The loop
        // reads attackerEnds[k] for every index of conqueredProbabilities.
        for (std::size_t k = 0; k < result.conqueredProbabilities.size(); ++k) {
            for (const double chance : result.attackerEnds[k]) {
                fewer += chance;
            }
            text += row("at least " + std::to_string(k + 1),
                        percent(result.conqueredProbabilities[k], fewer), width);
        }
        // How the attack ends, the likeliest first.
        std::vector<std::pair<double, std::string>> ends;
        const std::size_t territories = request.defenders.size();
        for (std::size_t k = 0; k < result.attackerEnds.size(); ++k) {
            for (std::size_t i = 0; i < result.attackerEnds[k].size(); ++i) {
                const double chance = result.attackerEnds[k][i];
                // Endings that cannot happen are dropped here, so later only a positive chance
                // below smallestShown sets leftOut.
                if (chance <= 0.0) {
                    continue;
                }
                const std::string troops = std::to_string(i) + " left";
                // attackerEnds is indexed first by territories conquered, then by attacking troops
                // left. k equal to the number of territories is a full conquest.
                const std::string conquered = k == territories ? "conquers all " + std::to_string(k)
                                              : k == 0         ? std::string("conquers none")
                                                       : "conquers " + std::to_string(k) + " of " +
                                                             std::to_string(territories);
                ends.emplace_back(chance, conquered + ", " + troops);
            }
        }
        // The stable sort keeps equally likely endings in the order of conquests, then troops
        // left, in which they were gathered.
        std::stable_sort(ends.begin(), ends.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        // percentAmong gets every ending's chance, shown or not, so a near-certain ending adds up
        // its complement from all the others.
        std::vector<double> chances;
        for (const auto& end : ends) {
            chances.push_back(end.first);
        }
        text += '\n';
        text += row("How the attack ends", "Chance", width);
        bool leftOut = false;
        for (std::size_t e = 0; e < ends.size(); ++e) {
            if (ends[e].first >= smallestShown) {
                text += row(ends[e].second, percentAmong(chances, e), width);
            } else {
                leftOut = true;
            }
        }
        if (leftOut) {
            text += "(endings below 0.001% are not shown)\n";
        }
        return text;
    }
    // Conquests by the troops the attacker has left, then holds by the defender's troops left.
    text += '\n';
    text += row("Outcome", "Chance", width);
    std::vector<std::string> outcomes;
    std::vector<double> chances;
    // Counting a down from the size reaches index 0 and lists conquests from the most troops left
    // to the fewest.
    for (std::size_t a = result.attackerRemainingWhenConquered.size(); a-- > 0;) {
        outcomes.push_back("conquers with " + std::to_string(a) + " left");
        chances.push_back(result.attackerRemainingWhenConquered[a]);
    }
    // Holds are listed from one defender left upward; index 0 is not written as a hold.
    for (std::size_t d = 1; d < result.defenderRemaining.size(); ++d) {
        outcomes.push_back("holds with " + std::to_string(d) + " left");
        chances.push_back(result.defenderRemaining[d]);
    }
    bool leftOut = false;
    for (std::size_t o = 0; o < outcomes.size(); ++o) {
        if (chances[o] >= smallestShown) {
            text += row(outcomes[o], percentAmong(chances, o), width);
        } else if (chances[o] > 0.0) {
            leftOut = true;
        }
    }
    if (leftOut) {
        text += "(outcomes below 0.001% are not shown)\n";
    }
    return text;
}

Json rulesJson(const BattleDice& dice) {
    const BattleRules& rules = dice.rules();
    Json json;
    // 3 when every pair is compared; otherwise 2 or 1, as the dice content's optTwo says.
    json["troops"] = rules.everyPair ? 3 : (dice.content().optTwo ? 2 : 1);
    json["ties"] = rules.ties == TieRule::Attacker ? "attacker" : "defender";
    json["balanced"] = rules.balance.has_value();
    // "balanced" is always written, while the balance figures appear only for balanced rules.
    if (rules.balance) {
        Json balance;
        balance["cutoff"] = rules.balance->cutoff;
        balance["winPower"] = rules.balance->winPower;
        balance["trim"] = rules.balance->trim;
        balance["outcomePower"] = rules.balance->outcomePower;
        json["balance"] = std::move(balance);
    }
    return json;
}

std::string battleJson(const BattleRequest& request, const BattleResult& result,
                       const BattleDice& dice) {
    Json json;
    json["attackers"] = request.attackers;
    json["defenders"] = request.defenders;
    json["stopAt"] = request.stopAt;
    json["winProbability"] = result.winProbability;
    json["holdProbability"] = result.holdProbability;
    json["conqueredProbabilities"] = result.conqueredProbabilities;
    json["expectedAttackerLosses"] = result.expectedAttackerLosses;
    json["expectedDefenderLosses"] = result.expectedDefenderLosses;
    // The per-troop distributions are written only for a single territory; attackerEnds is written
    // in every case.
    if (request.defenders.size() == 1) {
        json["attackerRemaining"] = result.attackerRemaining;
        json["defenderRemaining"] = result.defenderRemaining;
    }
    json["attackerEnds"] = result.attackerEnds;
    json["rules"] = rulesJson(dice);
    return jsonText(json) + "\n";
}

std::string battleCsv(const BattleResult& result) {
    std::string text = "territories_conquered,attacking_troops_left,defenders_left,chance\n";
    // One row per ending, in the order result.endings holds them, each chance with 17 significant
    // digits.
    for (const BattleEnding& ending : result.endings) {
        if (ending.chance == 0.0) {
            continue; // too rare for a double: its row would read as an end that cannot happen
        }
        text += std::to_string(ending.conquered);
        text += ',';
        text += std::to_string(ending.attackerLeft);
        text += ',';
        text += std::to_string(ending.defenderLeft);
        text += ',';
        text += csvNumber(ending.chance);
        text += '\n';
    }
    return text;
}

std::string luckText(const BattleRequest& request, const AttackOutcome& outcome,
                     const BattleLuck& luck) {
    const std::size_t territories = request.defenders.size();
    std::string ended;
    // With one territory conquered and 4 left, this reads "conquered with 4 attacking troops
    // left". With three territories and one taken, it reads "conquered 1 of 3, then held with 2
    // attacking and 5 defending troops left".
    if (outcome.conquered == static_cast<int>(territories)) {
        ended = (territories == 1 ? std::string("conquered")
                                  : "conquered all " + std::to_string(territories)) +
                " with " + std::to_string(outcome.attackerLeft) + " attacking troops left";
    } else {
        ended = (territories == 1 ? std::string("held")
                                  : "conquered " + std::to_string(outcome.conquered) + " of " +
                                        std::to_string(territories) + ", then held") +
                " with " + std::to_string(outcome.attackerLeft) + " attacking and " +
                std::to_string(outcome.defenderLeft) + " defending troops left";
    }
    std::string text =
        describe(request.attackers, request.defenders, request.stopAt) + ": " + ended + "\n\n";
    constexpr std::size_t width = 34;
    // Each of the three rows takes the sum of the other two as its complement, so together they
    // read as one distribution that adds to 100%.
    const double better = luck.betterProbability;
    const double same = luck.sameProbability;
    const double worse = luck.worseProbability;
    // The outcome judged can happen, even when its chance is too small for a double: neither it
    // nor the better ones read as certain or impossible.
    text +=
        row("Better for the attacker", percent(better, shownComplement(same + worse, true)), width);
    text +=
        row("Exactly this outcome", percent(shownComplement(same, true), better + worse), width);
    text += row("Worse for the attacker", percent(worse, better + same), width);
    text += row("Percentile", decimal(luck.percentile, 1), width);
    text += "\n" + describeLuck(luck, ChanceStyle::CommandLine) + "\n";
    return text;
}

std::string luckJson(const BattleRequest& request, const AttackOutcome& outcome,
                     const BattleLuck& luck, const BattleDice& dice) {
    Json json;
    json["attackers"] = request.attackers;
    json["defenders"] = request.defenders;
    json["stopAt"] = request.stopAt;
    json["conquered"] = outcome.conquered;
    json["attackerLeft"] = outcome.attackerLeft;
    json["defenderLeft"] = outcome.defenderLeft;
    json["betterProbability"] = luck.betterProbability;
    json["sameProbability"] = luck.sameProbability;
    json["worseProbability"] = luck.worseProbability;
    json["percentile"] = luck.percentile;
    json["rules"] = rulesJson(dice);
    return jsonText(json) + "\n";
}

std::string tableJson(const OddsTable& table, const BattleDice& dice) {
    Json json;
    json["attackers"] = table.attackers;
    json["defenders"] = table.defenders;
    json["stopAt"] = table.stopAt;
    json["winProbability"] = table.winProbability;
    json["rules"] = rulesJson(dice);
    return jsonText(json) + "\n";
}

std::string neededText(const NeededAnswer& answer) {
    std::string text;
    // The defenders' view counts defenders against a fixed number of attackers; otherwise
    // attackers are counted against the listed defenders.
    if (answer.defendersView) {
        text =
            "Defenders needed to hold against " + std::to_string(answer.attackers) + " attackers";
    } else {
        text =
            "Attackers needed to conquer " + joined(answer.defenders) +
            (answer.defenders.size() == 1 && answer.defenders[0] == 1 ? " defender" : " defenders");
    }
    text += " with a chance of at least " +
            formatWantedChance(answer.chance, ChanceStyle::CommandLine) + ", stopping at " +
            std::to_string(answer.stopAt) + ": ";
    // When no count up to maxArmySize reaches the chance, the answer says so instead of giving a
    // number and its chances.
    if (!answer.needed) {
        return text + "none up to " + std::to_string(maxArmySize) + "\n";
    }
    // The chance shown is the side asked about: holding in the defenders' view and conquering
    // otherwise, with the other side as its complement.
    const double shown = answer.defendersView ? answer.holdProbability : answer.winProbability;
    const double other = answer.defendersView ? answer.winProbability : answer.holdProbability;
    return text + std::to_string(*answer.needed) + " (" +
           (answer.defendersView ? "holds " : "conquers ") + percent(shown, other) + ")\n";
}

std::string neededJson(const NeededAnswer& answer, const BattleDice& dice) {
    Json json;
    const char* key = answer.defendersView ? "defenders" : "attackers";
    // With no count found, the key holds null and both probabilities are left out of the object.
    json[key] = answer.needed ? Json(*answer.needed) : Json(nullptr);
    json["chance"] = answer.chance;
    json["stopAt"] = answer.stopAt;
    if (answer.needed) {
        json["winProbability"] = answer.winProbability;
        json["holdProbability"] = answer.holdProbability;
    }
    json["rules"] = rulesJson(dice);
    return jsonText(json) + "\n";
}

} // namespace quarn::detail

/*
 * Reshapes the exact chances of a battle's ends by a balance rule and builds whole balanced
 * battles from them. After the rule's ranges are checked, applyBalance takes four steps: cutoff,
 * win power, trim and outcome power. balancedBattle runs it on the endings of one exact battle.
 * fightBalanced walks the territories of a chain forward, carrying the chance of each number of
 * surviving attackers and gathering every end into an ordered map before the result is filled.
 * BalancedChain goes the other way and keeps each territory's futures by attacking troops, so that
 * asking for more attackers only works out the new battles.
 */
#include "balanced_battle.h"
#include "configuration_table.h"
#include "quarn/army_limits.h"
#include "quarn/battle_failure.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>

namespace quarn {
namespace {

[[noreturn]] void refuse(Message line) {
    throw BattleFailure(BattleFailureKind::InvalidRequest, std::move(line));
}

// Seventeen significant digits tell any two doubles apart, so the refused value is quoted as the
// double that was held.
std::string figureText(double value) {
    std::ostringstream text;
    text.precision(17);
    text << value;
    return text.str();
}

// Every chance divided by `total` (above 0).
void divideBy(std::span<double> chances, double total) {
    for (double& chance : chances) {
        chance /= total;
    }
}

double sumOf(std::span<const double> chances) {
    return std::accumulate(chances.begin(), chances.end(), 0.0);
}

// a^power / (a^power + b^power) for a, b above 0, worked in logarithms: with a large power both
// powers would leave the doubles (0 / 0, inf / inf) where their share is still plain.
double poweredShare(double a, double b, double power) {
    // Example: a = 0.6, b = 0.4, power 2 gives 1 / (1 + (0.4/0.6)^2) = 0.36 / 0.52, about 0.692.
    return 1.0 / (1.0 + std::exp(power * (std::log(b) - std::log(a))));
}

} // namespace

void checkBalanceRule(const BalanceRule& rule) {
    // A share lies in [0, 0.5) and a power is finite and above 0; a NaN fails every comparison and
    // so is refused as well.
    const auto share = [](double value) { return value >= 0.0 && value < 0.5; };
    const auto power = [](double value) { return value > 0.0 && std::isfinite(value); };
    if (!share(rule.cutoff)) {
        refuse(Message("the balance's cutoff must be at least 0 and below 0.5, not {value}")
                   .figure("value", figureText(rule.cutoff)));
    }
    if (!power(rule.winPower)) {
        refuse(Message("the balance's win power must be above 0, not {value}")
                   .figure("value", figureText(rule.winPower)));
    }
    if (!share(rule.trim)) {
        refuse(Message("the balance's trim must be at least 0 and below 0.5, not {value}")
                   .figure("value", figureText(rule.trim)));
    }
    if (!power(rule.outcomePower)) {
        refuse(Message("the balance's outcome power must be above 0, not {value}")
                   .figure("value", figureText(rule.outcomePower)));
    }
}

// Both sides at or below the cutoff count as a hold, because conquest is checked first. The two
// powered shares add up to 1, so a trim below 0.5 leaves at least one of them above it. Example:
// conquest 0.7, hold 0.3, win power 1, trim 0.1 gives left 0.6 and 0.2, hence 0.75 and 0.25.
BalancedChances balancedChances(double conquest, double hold, const BalanceRule& rule) noexcept {
    if (conquest <= rule.cutoff) {
        return {0.0, 1.0};
    }
    if (hold <= rule.cutoff) {
        return {1.0, 0.0};
    }
    const double winning = poweredShare(conquest, hold, rule.winPower);
    const double holding = poweredShare(hold, conquest, rule.winPower);
    // The trim takes rule.trim from the best conquests and from the best holds.
    if (winning <= rule.trim) {
        return {0.0, 1.0};
    }
    if (holding <= rule.trim) {
        return {1.0, 0.0};
    }
    const double conquestLeft = winning - rule.trim;
    const double holdLeft = holding - rule.trim;
    return {conquestLeft / (conquestLeft + holdLeft), holdLeft / (conquestLeft + holdLeft)};
}

// `chances` comes ordered from the attacker's best end to the defender's: the first `conquests`
// are conquests, the rest are holds. `possible` marks the ends that can still happen, and a
// removed end is set to 0 and marked impossible.
void applyBalance(std::span<double> chances, std::vector<bool>& possible, std::size_t conquests,
                  const BalanceRule& rule) {
    const std::span<double> winning = chances.first(conquests);
    const std::span<double> holding = chances.subspan(conquests);
    const auto removeSide = [&](std::size_t from, std::size_t to) {
        for (std::size_t end = from; end < to; ++end) {
            chances[end] = 0.0;
            possible[end] = false;
        }
    };
    // 1. Cutoff.
    const double conquest = sumOf(winning);
    const double hold = sumOf(holding);
    if (conquest <= rule.cutoff) {
        removeSide(0, conquests);
        // When every end had chance 0 the holds are left at 0 rather than divided by 0.
        if (hold > 0.0) {
            divideBy(holding, hold);
        }
    } else if (hold <= rule.cutoff) {
        removeSide(conquests, chances.size());
        // The conquests add up to more than the cutoff, which is at least 0, so this division is
        // by a number above 0.
        divideBy(winning, conquest);
    } else {
        // 2. Win power (a side removed by the cutoff keeps its chance of 0 or 1).
        divideBy(winning, conquest / poweredShare(conquest, hold, rule.winPower));
        divideBy(holding, hold / poweredShare(hold, conquest, rule.winPower));
    }
    // 3. Trim, from the attacker's best end down and from the defender's best end up.
    const auto trim = [&](auto first, auto last) {
        double left = rule.trim;
        for (auto end = first; end != last && left > 0.0; ++end) {
            const auto at = static_cast<std::size_t>(*end);
            if (!possible[at] && chances[at] == 0.0) {
                continue;
            }
            if (chances[at] <= left) {
                left -= chances[at];
                chances[at] = 0.0;
                possible[at] = false;
            } else {
                chances[at] -= left;
                left = 0.0;
            }
        }
    };
    std::vector<std::size_t> order(chances.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    if (rule.trim > 0.0) {
        // Forward from the best conquest, then backward from the hold with the most defenders
        // left; the rest is then scaled back to a total of 1.
        trim(order.begin(), order.end());
        trim(order.rbegin(), order.rend());
        const double remaining = sumOf(chances);
        if (remaining > 0.0) {
            divideBy(chances, remaining);
        }
    }
    // 4. Outcome power, within each side.
    for (const std::span<double> side : {winning, holding}) {
        const double chance = sumOf(side);
        if (chance <= 0.0) {
            continue;
        }
        // Each end relative to the side's largest before the power, so that a large power
        // leaves the largest at 1 rather than every end at 0.
        const double largest = *std::max_element(side.begin(), side.end());
        for (double& end : side) {
            end = end > 0.0 ? std::pow(end / largest, rule.outcomePower) : 0.0;
        }
        const double powered = sumOf(side);
        if (powered > 0.0) {
            divideBy(side, powered / chance);
        }
    }
}

namespace detail {

void checkBalanced(const BattleDice& dice, int stopAt) {
    checkBalanceRule(*dice.rules().balance);
    // A balanced battle stops only when the attacker is down to its last troop, so any other
    // stopAt is refused.
    if (stopAt != 1) {
        refuse(Message("a balanced battle attacks to the last troop, so it cannot stop at {stop}")
                   .count("stop", stopAt));
    }
}

// Slots run from the attacker's best end: conquest with attackerLeft troops sits at attackers -
// attackerLeft, and a hold with d defenders left sits at conquests + d - 1. Example: 3 attackers
// against 2 give conquest slots 0..3 for 3..0 troops left, then hold slots 4 and 5 for 1 and 2
// defenders left.
BalancedEnds balancedBattle(const BattleDice& dice, int attackers, int defenders,
                            const BalanceRule& rule, RunProgress* progress) {
    BattleRequest request;
    request.attackers = attackers;
    request.defenders = {defenders};
    const BattleResult exact = fightExact(dice, request, progress);
    // From the attacker's best: conquests with attackers..0 troops left, then holds with
    // 1..defenders defenders left.
    const auto conquests = static_cast<std::size_t>(attackers) + 1;
    const auto holds = static_cast<std::size_t>(defenders);
    std::vector<double> chances(conquests + holds, 0.0);
    std::vector<bool> possible(conquests + holds, false);
    for (const BattleEnding& ending : exact.endings) {
        const std::size_t at = ending.defenderLeft == 0
                                   ? static_cast<std::size_t>(attackers - ending.attackerLeft)
                                   : conquests + static_cast<std::size_t>(ending.defenderLeft) - 1;
        chances[at] += ending.chance;
        possible[at] = true;
    }
    applyBalance(chances, possible, conquests, rule);
    BalancedEnds ends;
    ends.conquest.assign(conquests, 0.0);
    ends.conquestPossible.assign(conquests, false);
    ends.hold.assign(holds + 1, 0.0);
    ends.holdPossible.assign(holds + 1, false);
    // Turns the attacker-first order back into indices by troops left; hold[0] stays 0 and
    // impossible.
    for (std::size_t i = 0; i < conquests; ++i) {
        ends.conquest[conquests - 1 - i] = chances[i];
        ends.conquestPossible[conquests - 1 - i] = possible[i];
    }
    for (std::size_t j = 1; j <= holds; ++j) {
        ends.hold[j] = chances[conquests + j - 1];
        ends.holdPossible[j] = possible[conquests + j - 1];
    }
    return ends;
}

namespace {

// The work of the battles of a balanced chain started with `attackers`, in states: the first
// territory's battle, and each later territory's from every number of survivors that can reach
// it.
double chainWork(int attackers, std::span<const int> defenders) {
    // Example: 10 attackers against {3, 2, 4} give 30 + (9·10/2)·2 + (8·9/2)·4 = 30 + 90 + 144 =
    // 264 states.
    double work = static_cast<double>(attackers) * defenders[0];
    for (std::size_t k = 1; k < defenders.size(); ++k) {
        const double most = std::max(0.0, static_cast<double>(attackers) - static_cast<double>(k));
        work += most * (most + 1.0) / 2.0 * defenders[k];
    }
    return work;
}

} // namespace

BattleResult fightBalanced(const BattleDice& dice, const BattleRequest& request,
                           RunProgress* progress) {
    checkBattleRequest(request);
    checkBalanced(dice, request.stopAt);
    const BalanceRule& rule = *dice.rules().balance;
    const std::size_t territoryCount = request.defenders.size();
    const int attackers = request.attackers;
    const double work = chainWork(attackers, request.defenders);
    // Only a chain is bounded here; a single battle's size is left to checkBattleRequest.
    if (territoryCount > 1 && work > maxBalancedChainStates) {
        refuse(Message("a balanced chain is worked out battle by battle from every number of "
                       "troops that can reach each territory: {states} states here, more than "
                       "the {most} it takes")
                   .count("states", static_cast<std::int64_t>(work))
                   .count("most", static_cast<std::int64_t>(maxBalancedChainStates)));
    }
    // Every end by (territories conquered, attackers left, -defenders left): chance, possible.
    std::map<std::tuple<int, int, int>, std::pair<double, bool>> ends;
    // weights[x] is the chance that x troops attack the current territory. All the attackers start
    // on the first one.
    std::vector<double> weights(static_cast<std::size_t>(attackers) + 1, 0.0);
    std::vector<bool> reached(weights.size(), false);
    weights.back() = 1.0;
    reached.back() = true;
    double done = 0.0;
    for (std::size_t k = 0; k < territoryCount; ++k) {
        const int defenders = request.defenders[k];
        std::vector<double> next(weights.size(), 0.0);
        std::vector<bool> nextReached(weights.size(), false);
        for (int x = 1; x <= attackers; ++x) {
            const auto at = static_cast<std::size_t>(x);
            if (!reached[at]) {
                continue;
            }
            const double battleWork = static_cast<double>(x) * defenders;
            // A single battle hands its progress to the exact battle; a chain instead reports the
            // share of its own states done after each battle.
            const BalancedEnds battle = territoryCount == 1
                                            ? balancedBattle(dice, x, defenders, rule, progress)
                                            : balancedBattle(dice, x, defenders, rule, nullptr);
            done += battleWork;
            if (territoryCount > 1) {
                reportProgress(progress, done, work);
            }
            const double weight = weights[at];
            for (std::size_t j = 1; j < battle.hold.size(); ++j) {
                if (battle.holdPossible[j]) {
                    // The key holds the defenders left negated, so that within the same territory
                    // and attackers left the map puts more defenders left first. A hold always
                    // leaves the attacker its one last troop.
                    auto& end = ends[{static_cast<int>(k), 1, -static_cast<int>(j)}];
                    end.first += weight * battle.hold[j];
                    end.second = true;
                }
            }
            for (std::size_t i = 1; i < battle.conquest.size(); ++i) {
                if (!battle.conquestPossible[i]) {
                    continue;
                }
                if (k + 1 == territoryCount) {
                    auto& end = ends[{static_cast<int>(territoryCount), static_cast<int>(i), 0}];
                    end.first += weight * battle.conquest[i];
                    end.second = true;
                } else {
                    // All but one move in and attack the next territory.
                    next[i - 1] += weight * battle.conquest[i];
                    nextReached[i - 1] = true;
                }
            }
        }
        weights = std::move(next);
        reached = std::move(nextReached);
    }

    BattleResult result;
    const bool single = territoryCount == 1;
    result.conqueredProbabilities.assign(territoryCount, 0.0);
    if (single) {
        result.attackerRemaining.assign(static_cast<std::size_t>(attackers) + 1, 0.0);
        result.defenderRemaining.assign(static_cast<std::size_t>(request.defenders[0]) + 1, 0.0);
        result.attackerRemainingWhenConquered.assign(static_cast<std::size_t>(attackers) + 1, 0.0);
    }
    // Defenders of all earlier territories, all destroyed once territory k is fought. Example: {3,
    // 2, 4} gives 0, 3, 5.
    std::vector<int> destroyedBefore(territoryCount, 0);
    for (std::size_t k = 1; k < territoryCount; ++k) {
        destroyedBefore[k] = destroyedBefore[k - 1] + request.defenders[k - 1];
    }
    const std::size_t rowSize = static_cast<std::size_t>(attackers) + 1;
    // Rows get their full width only when all of them together fit attackerEndsFullSize; otherwise
    // they start empty and grow to the largest attackers left that is met.
    const bool full = (territoryCount + 1) * rowSize <= attackerEndsFullSize;
    result.attackerEnds.assign(territoryCount + 1, std::vector<double>(full ? rowSize : 0, 0.0));
    for (const auto& [key, end] : ends) {
        const auto [conquered, attackerLeft, negativeDefenderLeft] = key;
        const auto [chance, possible] = end;
        const int defenderLeft = -negativeDefenderLeft;
        // conquered equals territoryCount when the whole chain fell, so it is clamped to the last
        // territory, whose defenders are then all counted as lost.
        const auto k = static_cast<std::size_t>(
            std::min<int>(conquered, static_cast<int>(territoryCount) - 1)); // where it stopped
        // Each territory conquered before k keeps one troop that is not lost. Example: 10
        // attackers held at k = 1 with 1 left lost 10 - 1 - 1 = 8.
        result.expectedAttackerLosses += chance * (attackers - static_cast<int>(k) - attackerLeft);
        result.expectedDefenderLosses +=
            chance * (destroyedBefore[k] + request.defenders[k] - defenderLeft);
        for (int c = 0; c < conquered; ++c) {
            result.conqueredProbabilities[static_cast<std::size_t>(c)] += chance;
        }
        if (defenderLeft != 0) {
            result.holdProbability += chance;
            result.holdPossible = result.holdPossible || possible;
        } else {
            result.winPossible = result.winPossible || possible;
        }
        if (single) {
            result.attackerRemaining[static_cast<std::size_t>(attackerLeft)] += chance;
            result.defenderRemaining[static_cast<std::size_t>(defenderLeft)] += chance;
            if (defenderLeft == 0) {
                result.attackerRemainingWhenConquered[static_cast<std::size_t>(attackerLeft)] +=
                    chance;
            }
        }
        std::vector<double>& row = result.attackerEnds[static_cast<std::size_t>(conquered)];
        const auto at = static_cast<std::size_t>(attackerLeft);
        if (row.size() <= at) {
            row.resize(at + 1, 0.0);
        }
        row[at] += chance;
        if (possible) {
            result.endings.push_back({conquered, attackerLeft, defenderLeft, chance});
        }
    }
    // Sums of many small chances may round past 1.
    for (double& chance : result.conqueredProbabilities) {
        chance = std::min(chance, 1.0);
    }
    result.holdProbability = std::min(result.holdProbability, 1.0);
    result.winProbability = result.conqueredProbabilities.back();
    reportProgress(progress, 1.0, 1.0);
    return result;
}

// Entries for 0 and 1 troops are filled at once, so every later battle starts at 2 attackers.
BalancedChain::BalancedChain(const BattleDice& dice, std::span<const int> defenders,
                             RunProgress* progress)
    : dice_(dice), rule_(*dice.rules().balance), defenders_(defenders.begin(), defenders.end()),
      progress_(progress), futures_(defenders.size()) {
    for (auto& futures : futures_) {
        // No roll with one troop or none: the defender holds.
        futures.assign(2, BalancedChances{0.0, 1.0});
    }
}

// Appends the futures for every number of troops from the current size up to `attackers`, so each
// territory and troop count is worked out once. It reads futures_[territory + 1] up to attackers -
// 1 troops, so the next territory must already reach that far.
void BalancedChain::extend(std::size_t territory, int attackers) {
    std::vector<BalancedChances>& futures = futures_[territory];
    const int defenders = defenders_[territory];
    for (int x = static_cast<int>(futures.size()); x <= attackers; ++x) {
        const double work = static_cast<double>(x) * defenders;
        // The work is counted and refused before the battle, so the futures already made stay
        // whole.
        if (work_ + work > maxBalancedChainStates) {
            refuse(Message("a balanced chain is worked out battle by battle for every number of "
                           "troops that attacks each territory, and this one passes the {most} "
                           "states it takes")
                       .count("most", static_cast<std::int64_t>(maxBalancedChainStates)));
        }
        work_ += work;
        reportProgress(progress_, 0.0, 1.0); // Cancel
        const BalancedEnds battle = balancedBattle(dice_, x, defenders, rule_, nullptr);
        BalancedChances chances{0.0, 0.0};
        for (std::size_t j = 1; j < battle.hold.size(); ++j) {
            chances.hold += battle.hold[j];
        }
        // Conquest ends of chance 0 are skipped, as is conquest with no troop left (index 0).
        for (std::size_t i = 1; i < battle.conquest.size(); ++i) {
            if (battle.conquest[i] == 0.0) {
                continue;
            }
            if (territory + 1 == futures_.size()) {
                chances.conquest += battle.conquest[i];
            } else {
                const BalancedChances& after = futures_[territory + 1][i - 1];
                chances.conquest += battle.conquest[i] * after.conquest;
                chances.hold += battle.conquest[i] * after.hold;
            }
        }
        futures.push_back(chances);
    }
}

BalancedChances BalancedChain::chances(int attackers) {
    // The later territories first: territory k is attacked with at most attackers - k troops.
    for (std::size_t k = futures_.size(); k-- > 0;) {
        // The floor of 1 keeps the target within the entries that already exist.
        extend(k, std::max(1, attackers - static_cast<int>(k)));
    }
    return futures_.front()[static_cast<std::size_t>(attackers)];
}

} // namespace detail
} // namespace quarn

#include "quarn/battle_odds.h"

#include "balanced_curves.h"
#include "chain_values.h"
#include "configuration_table.h"
#include "defender_columns.h"
#include "request_checks.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <tuple>
#include <type_traits>

namespace quarn {
namespace {

// The chance of being in each state of one territory, for the rows of a still needed.
struct TerritoryRows {
    int defenders = 0;
    int destroyedBefore = 0; // defending troops of the territories before this one
    // By attackers % 4: rows a to a - 3 (a - 3 with three troops at stake).
    std::array<std::vector<double>, 4> chance;
    // Whether a state is reached with a chance above 0, even one too small for a double.
    std::array<std::vector<std::uint8_t>, 4> reached;
};

// Whether every configuration of dice that a state of the battle may use has its chances;
// counts them all.
bool everyConfigurationCounts(detail::ConfigurationTable& table, const BattleDice& dice,
                              const BattleRequest& request) {
    if (request.attackers <= request.stopAt) {
        return true;
    }
    const int mostDefenders = *std::max_element(request.defenders.begin(), request.defenders.end());
    const int fewestAttackerDice = dice.attackerDiceThrown(request.stopAt + 1);
    const int mostAttackerDice = dice.attackerDiceThrown(request.attackers);
    for (int attackerDice = fewestAttackerDice; attackerDice <= mostAttackerDice; ++attackerDice) {
        for (int defenders = 1; defenders <= std::min(mostDefenders, 3); ++defenders) {
            // The configuration of attackerDice + 1 attackers, who throw attackerDice dice.
            if (table.lookup(table.indexOf(attackerDice + 1, defenders)) == nullptr) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

void checkBattleRequest(const BattleRequest& request) {
    detail::checkAttackers(request.attackers);
    detail::checkDefenders(request.defenders);
    detail::checkStopAt(request.stopAt);
}

namespace {

// The battle, with the states reached marked (`followEveryState`) or not. Unmarked, a state whose
// chance is 0 is skipped, so an end reached only with a chance too small for a double would not
// count as possible: the unmarked pass stops as soon as a chance moved on comes to 0 that way
// (`underflowed`), and its result is then of no use. `tracked` says which pass ran.
BattleResult fight(const BattleDice& dice, const BattleRequest& request, RunProgress* progress,
                   bool followEveryState, bool& tracked, bool& underflowed) {
    const int attackers = request.attackers;
    const int stopAt = request.stopAt;
    const std::size_t territoryCount = request.defenders.size();
    const bool single = territoryCount == 1;

    BattleResult result;
    result.conqueredProbabilities.assign(territoryCount, 0.0);
    if (single) {
        result.attackerRemaining.assign(static_cast<std::size_t>(attackers) + 1, 0.0);
        result.defenderRemaining.assign(static_cast<std::size_t>(request.defenders[0]) + 1, 0.0);
        result.attackerRemainingWhenConquered.assign(static_cast<std::size_t>(attackers) + 1, 0.0);
    }

    std::vector<TerritoryRows> territories(territoryCount);
    int destroyedBefore = 0;
    for (std::size_t k = 0; k < territoryCount; ++k) {
        TerritoryRows& territory = territories[k];
        territory.defenders = request.defenders[k];
        territory.destroyedBefore = destroyedBefore;
        destroyedBefore += territory.defenders;
        for (std::size_t slot = 0; slot < 4; ++slot) {
            territory.chance[slot].assign(static_cast<std::size_t>(territory.defenders) + 1, 0.0);
            territory.reached[slot].assign(static_cast<std::size_t>(territory.defenders) + 1, 0);
        }
    }

    const auto slotOf = [](int troops) { return static_cast<std::size_t>(troops % 4); };
    {
        TerritoryRows& first = territories.front();
        const auto start = static_cast<std::size_t>(first.defenders);
        first.chance[slotOf(attackers)][start] = 1.0;
        first.reached[slotOf(attackers)][start] = 1;
    }

    detail::ConfigurationTable table(dice, progress);
    // Every end reached, by (territories conquered, attackers left, defenders left).
    std::map<std::tuple<int, int, int>, double> ends;
    // A state that ends the battle: its chance goes to the losses and the distributions.
    const auto end = [&](std::size_t k, int a, int d, double p) {
        const int attackersLost = attackers - static_cast<int>(k) - a;
        const int defendersLost = territories[k].destroyedBefore + territories[k].defenders - d;
        result.expectedAttackerLosses += p * attackersLost;
        result.expectedDefenderLosses += p * defendersLost;
        const int conquered = static_cast<int>(k) + (d == 0 ? 1 : 0);
        ends[{conquered, a, -d}] += p;
        // Unmarked, a conquest is passed on even with a chance of 0.
        const bool possible = tracked || p > 0.0;
        if (d != 0) {
            result.holdProbability += p;
            result.holdPossible = result.holdPossible || possible;
        } else if (k + 1 == territoryCount) {
            result.winPossible = result.winPossible || possible;
        }
        if (single) {
            result.attackerRemaining[static_cast<std::size_t>(a)] += p;
            result.defenderRemaining[static_cast<std::size_t>(d)] += p;
            if (d == 0) {
                result.attackerRemainingWhenConquered[static_cast<std::size_t>(a)] += p;
            }
        }
    };

    // The pass, with or without marking the states reached: the marks matter only when a
    // configuration of dice fails, to fail exactly when a state that uses it is reached.
    const auto pass = [&](auto trackReached) {
        constexpr bool track = decltype(trackReached)::value;
        for (int a = attackers; a >= 1; --a) {
            detail::reportProgress(progress, attackers - a, attackers);
            const std::size_t now = slotOf(a);
            const std::size_t less1 = slotOf(a + 3); // row a - 1
            const std::size_t less2 = slotOf(a + 2); // row a - 2
            const std::size_t less3 = slotOf(a + 1); // row a - 3
            detail::RowConfigurations configurations(table, a);
            for (std::size_t k = 0; k < territoryCount; ++k) {
                TerritoryRows& territory = territories[k];
                double* const chance = territory.chance[now].data();
                std::uint8_t* const reached = territory.reached[now].data();
                double* const chance1 = territory.chance[less1].data();
                std::uint8_t* const reached1 = territory.reached[less1].data();
                double* const chance2 = territory.chance[less2].data();
                std::uint8_t* const reached2 = territory.reached[less2].data();
                double* const chance3 = territory.chance[less3].data();
                std::uint8_t* const reached3 = territory.reached[less3].data();
                const auto move = [&](double* to, std::uint8_t* toReached, double p, double share) {
                    if constexpr (track) {
                        if (share > 0.0) {
                            *to += p * share;
                            *toReached = 1;
                        }
                    } else {
                        // p is above 0 here: a product of 0 from a share above 0 is a state
                        // reached with a chance too small for a double.
                        const double moved = p * share;
                        underflowed = underflowed || (moved == 0.0 && share > 0.0);
                        *to += moved;
                    }
                };
                for (std::size_t d = static_cast<std::size_t>(territory.defenders); d >= 1; --d) {
                    if constexpr (track) {
                        if (reached[d] == 0) {
                            continue;
                        }
                        reached[d] = 0;
                    }
                    const double p = chance[d];
                    if (p == 0.0 && !track) {
                        continue;
                    }
                    chance[d] = 0.0; // the slot is reused for row a - 4
                    if (a <= stopAt) {
                        end(k, a, static_cast<int>(d), p);
                        continue;
                    }
                    const RollChances& rolls = configurations.chancesAt(static_cast<int>(d));
                    if (rolls.threeTroops) {
                        const auto& loses = rolls.attackerLosesOfThree;
                        move(chance + (d - 3), reached + (d - 3), p, loses[0]);
                        move(chance1 + (d - 2), reached1 + (d - 2), p, loses[1]);
                        move(chance2 + (d - 1), reached2 + (d - 1), p, loses[2]);
                        move(chance3 + d, reached3 + d, p, loses[3]);
                    } else if (rolls.troopMode == TroopMode::TwoTroops) {
                        move(chance + (d - 2), reached + (d - 2), p, rolls.attackerTakesTwo);
                        move(chance1 + (d - 1), reached1 + (d - 1), p, rolls.splits);
                        move(chance2 + d, reached2 + d, p, rolls.defenderTakesTwo);
                    } else {
                        move(chance + (d - 1), reached + (d - 1), p, rolls.attackerWins);
                        move(chance1 + d, reached1 + d, p, rolls.defenderWins);
                    }
                }
                if (!track || reached[0] != 0) {
                    const double p = chance[0];
                    chance[0] = 0.0;
                    reached[0] = 0;
                    result.conqueredProbabilities[k] += p;
                    if (k + 1 == territoryCount) {
                        end(k, a, 0, p);
                    } else {
                        // All but one move in and attack the next territory.
                        TerritoryRows& next = territories[k + 1];
                        const auto at = static_cast<std::size_t>(next.defenders);
                        next.chance[less1][at] += p;
                        next.reached[less1][at] = 1;
                    }
                }
            }
            if (!track && underflowed) {
                return; // only the marked pass can tell what this one has lost
            }
        }
    };
    tracked = followEveryState || !everyConfigurationCounts(table, dice, request);
    underflowed = false;
    if (tracked) {
        pass(std::true_type{});
    } else {
        pass(std::false_type{});
        if (underflowed) {
            return result;
        }
    }
    // Rounding may carry a sum a hair past 1, or the chance of at least k territories a hair
    // below that of at least k + 1; a chance never is.
    for (double& chance : result.conqueredProbabilities) {
        chance = std::min(chance, 1.0);
    }
    for (std::size_t k = result.conqueredProbabilities.size() - 1; k-- > 0;) {
        result.conqueredProbabilities[k] =
            std::max(result.conqueredProbabilities[k], result.conqueredProbabilities[k + 1]);
    }
    for (std::vector<double>* distribution : {&result.attackerRemaining, &result.defenderRemaining,
                                              &result.attackerRemainingWhenConquered}) {
        for (double& chance : *distribution) {
            chance = std::min(chance, 1.0);
        }
    }
    result.holdProbability = std::min(result.holdProbability, 1.0);
    result.winProbability = result.conqueredProbabilities.back();

    const std::size_t rowSize = static_cast<std::size_t>(attackers) + 1;
    const bool full = (territoryCount + 1) * rowSize <= attackerEndsFullSize;
    result.attackerEnds.assign(territoryCount + 1, std::vector<double>(full ? rowSize : 0, 0.0));
    for (const auto& [key, chance] : ends) {
        const auto [conquered, attackerLeft, negativeDefenderLeft] = key;
        std::vector<double>& row = result.attackerEnds[static_cast<std::size_t>(conquered)];
        const auto at = static_cast<std::size_t>(attackerLeft);
        if (row.size() <= at) {
            row.resize(at + 1, 0.0);
        }
        row[at] += chance;
        // Marked, every end listed was reached, even with a chance too small for a double.
        if (chance > 0.0 || tracked) {
            result.endings.push_back({conquered, attackerLeft, -negativeDefenderLeft, chance});
        }
    }
    detail::reportProgress(progress, 1.0, 1.0);
    return result;
}

} // namespace

BattleResult fightBattle(const BattleDice& dice, const BattleRequest& request,
                         RunProgress* progress) {
    if (dice.rules().balance) {
        return detail::fightBalanced(dice, request, progress);
    }
    return detail::fightExact(dice, request, progress);
}

BattleResult detail::fightExact(const BattleDice& dice, const BattleRequest& request,
                                RunProgress* progress) {
    checkBattleRequest(request);
    bool tracked = false;
    bool underflowed = false;
    BattleResult result = fight(dice, request, progress, false, tracked, underflowed);
    // A state reached with a chance too small for a double may still happen: only a pass that
    // follows every state reached can tell. It takes the rest of the progress, which goes on
    // from where the first pass stopped.
    if (underflowed) {
        const double done = progress == nullptr ? 0.0 : progress->fractionDone();
        RunProgress rest(progress, done, 1.0 - done);
        result =
            fight(dice, request, progress == nullptr ? nullptr : &rest, true, tracked, underflowed);
    }
    return result;
}

std::vector<double> conquestChanceByAttackers(const BattleDice& dice,
                                              std::span<const int> defenders, int stopAt,
                                              int maxAttackers, RunProgress* progress) {
    detail::checkDefenders(defenders);
    detail::checkStopAt(stopAt);
    if (maxAttackers != 0) {
        detail::checkAttackers(maxAttackers);
    }
    std::vector<double> chances(static_cast<std::size_t>(maxAttackers) + 1, 0.0);
    if (dice.rules().balance) {
        detail::checkBalanced(dice, stopAt);
        detail::BalancedByAttackers balanced(dice, defenders, stopAt, progress);
        for (int a = 1; a <= maxAttackers; ++a) {
            detail::reportProgress(progress, a - 1, maxAttackers);
            chances[static_cast<std::size_t>(a)] = balanced.next().conquest;
        }
        detail::reportProgress(progress, 1.0, 1.0);
        return chances;
    }
    detail::ChainValues values(dice, defenders, stopAt, detail::BattleEnd::Conquest, progress);
    for (int a = 1; a <= maxAttackers; ++a) {
        detail::reportProgress(progress, a - 1, maxAttackers);
        chances[static_cast<std::size_t>(a)] = values.nextAttacker().chance;
    }
    detail::reportProgress(progress, 1.0, 1.0);
    return chances;
}

std::vector<double> conquestChanceByDefenders(const BattleDice& dice, int attackers, int stopAt,
                                              int maxDefenders, RunProgress* progress) {
    detail::checkAttackers(attackers);
    detail::checkStopAt(stopAt);
    if (maxDefenders != 0) {
        const std::array<int, 1> most{maxDefenders};
        detail::checkDefenders(most);
    }
    std::vector<double> chances(static_cast<std::size_t>(maxDefenders) + 1, 1.0);
    if (dice.rules().balance) {
        detail::checkBalanced(dice, stopAt);
        detail::BalancedByDefenders balanced(dice, attackers, stopAt, progress);
        for (int d = 1; d <= maxDefenders; ++d) {
            detail::reportProgress(progress, d - 1, maxDefenders);
            chances[static_cast<std::size_t>(d)] = balanced.next().conquest;
        }
        detail::reportProgress(progress, 1.0, 1.0);
        return chances;
    }
    detail::DefenderColumns columns(dice, attackers, stopAt, detail::BattleEnd::Conquest, progress,
                                    false);
    for (int d = 1; d <= maxDefenders; ++d) {
        detail::reportProgress(progress, d - 1, maxDefenders);
        chances[static_cast<std::size_t>(d)] = columns.nextDefender().chance;
    }
    detail::reportProgress(progress, 1.0, 1.0);
    return chances;
}

} // namespace quarn

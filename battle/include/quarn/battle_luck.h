#pragma once

// How lucky an attacker was: where the way a battle actually ended ranks among all the ways it
// could have ended, for the attacker.

#include "quarn/battle_dice.h"
#include "quarn/battle_odds.h"
#include "quarn/run_progress.h"

#include <cstddef>
#include <span>

namespace quarn {

/// How an attack ended: the territories conquered (0..n), the troops left in the territory it
/// last attacked from, and the defenders left in the territory where it stopped (0 when every
/// territory is conquered).
struct AttackOutcome {
    int conquered = 0;
    int attackerLeft = 0;
    int defenderLeft = 0;
};

/// Where an outcome ranks for the attacker. Outcomes are ranked by the territories conquered,
/// then by the attacking troops left, then by the fewest defenders left.
struct BattleLuck {
    double betterProbability = 0.0; ///< the chance of an outcome better for the attacker
    double sameProbability = 0.0;   ///< the chance of exactly this outcome
    /// The chance of an outcome worse for the attacker, added up from those outcomes (so that a
    /// tiny one keeps its digits where 1 minus the others would not).
    double worseProbability = 0.0;
    /// 100 x (1 - betterProbability - sameProbability / 2): 50 is an average result, 99 a very
    /// lucky attacker.
    double percentile = 0.0;
};

/// Whether `outcome` is better for the attacker than `other` (the ranking of BattleLuck).
bool betterForAttacker(const AttackOutcome& outcome, const AttackOutcome& other) noexcept;

/// Throws BattleFailure{InvalidRequest} with a line naming the reason when `outcome` cannot end
/// the attack of `request` whatever the dice: more territories than the chain has, defenders
/// left after every conquest or none left without one, more troops left than there were, a
/// conquest that leaves no more troops than stop at, or an attack that stopped with more troops
/// than that. Throws as checkBattleRequest for a bad request.
void checkAttackOutcome(const BattleRequest& request, const AttackOutcome& outcome);

/// The luck of `outcome` among `endings`, every possible end of the attack of `request` with its
/// chance (BattleResult::endings). An outcome listed with a chance of 0, too rare for a double,
/// is judged with a sameProbability of 0. Throws as checkAttackOutcome, and BattleFailure{
/// InvalidRequest} when no ending is `outcome`: it cannot happen on these dice, or, for the ends
/// of a balanced battle (`balanced`), balancing leaves it no chance.
BattleLuck judgeLuck(const BattleRequest& request, std::span<const BattleEnding> endings,
                     const AttackOutcome& outcome, bool balanced = false);

/// Fights the battle of `request` on the dice and judges `outcome` (judgeLuck). Checks the
/// outcome before fighting; throws what checkAttackOutcome, fightBattle and judgeLuck throw.
BattleLuck battleLuck(const BattleDice& dice, const BattleRequest& request,
                      const AttackOutcome& outcome, RunProgress* progress = nullptr);

} // namespace quarn

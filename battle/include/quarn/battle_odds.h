#pragma once

#include "quarn/army_limits.h"
#include "quarn/battle_dice.h"
#include "quarn/battle_rules.h"
#include "quarn/run_progress.h"

#include <cstddef>
#include <span>
#include <vector>

namespace quarn {

/// One attack fought to its end: `attackers` troops in the attacking territory (the one that
/// stays behind included) against the territories of `defenders`, attacked one after another.
/// The attacker attacks while it has more than `stopAt` troops in the territory it attacks from
/// and the defender has any left; after each conquest but the last it moves all but one of its
/// troops into the conquered territory and attacks the next one from there.
struct BattleRequest {
    int attackers = 0;
    std::vector<int> defenders;
    int stopAt = 1;
};

/// One way an attack can end: how many territories it conquered, the troops left in the
/// territory it last attacked from (for a conquest of the whole chain: the territory the last
/// one was conquered from, before any troop moves in; for an attack that stops because too few
/// troops moved in to go on: the territory they moved into), and the defending troops left in
/// the territory where it stopped (0 when every territory is conquered).
struct BattleEnding {
    int conquered = 0;
    int attackerLeft = 0;
    int defenderLeft = 0;
    double chance = 0.0;

    friend bool operator==(const BattleEnding&, const BattleEnding&) = default;
};

/// The exact outcome of a BattleRequest (up to floating-point rounding).
struct BattleResult {
    double winProbability = 0.0; ///< every territory conquered
    /// Not every territory conquered, added up from the outcomes where the defender holds, so
    /// that a tiny chance keeps its digits; winProbability + holdProbability is 1 to rounding.
    double holdProbability = 0.0;
    /// Whether the defender can hold, and the attacker conquer every territory, at all: a chance
    /// too small for a double (1e-2000 for 10,000 attackers against 1) is 0 here but possible.
    bool holdPossible = false;
    bool winPossible = false;
    /// Element k: at least k + 1 territories conquered; one element per territory.
    std::vector<double> conqueredProbabilities;
    double expectedAttackerLosses = 0.0; ///< attacking troops destroyed, over the whole chain
    double expectedDefenderLosses = 0.0; ///< defending troops destroyed, over the whole chain
    /// One territory only (empty for a chain): element i is the chance that the attacker ends
    /// with i troops in its territory, 0..attackers (a conquest ends the battle before any troop
    /// moves in).
    std::vector<double> attackerRemaining;
    /// One territory only (empty for a chain): element j is the chance that the defender ends
    /// with j troops, 0..defenders (0: conquered).
    std::vector<double> defenderRemaining;
    /// One territory only (empty for a chain): element i is the chance that the attacker
    /// conquers with i troops in its territory, 0..attackers; with defenderRemaining[1..]
    /// (the defender holds with j troops) these are the battle's outcomes, adding up to 1.
    std::vector<double> attackerRemainingWhenConquered;
    /// Element [k][i]: the attack ends with exactly k territories conquered (k = 0..n) and i
    /// troops in the territory it last attacked from (i = 0..attackers; see BattleEnding). All
    /// elements add up to 1, and for one territory row 1 is attackerRemainingWhenConquered.
    /// When (n + 1) x (attackers + 1) passes attackerEndsFullSize, each row stops at its last
    /// element above 0 (a chain of thousands of territories would otherwise take gigabytes).
    std::vector<std::vector<double>> attackerEnds;
    /// Every end the attack can reach, from the attacker's worst to its best: fewer territories
    /// conquered first, then fewer attacking troops left, then more defending troops left. An
    /// end whose chance is too small for a double (one of 10,000 attackers losing to 1 defender)
    /// is listed with a chance of 0; an end that cannot happen is not listed.
    std::vector<BattleEnding> endings;
};

/// The most states that the battles of one balanced chain (fightBattle), or of the balanced
/// chains of a search or a curve by attackers, may work out: a few seconds of work.
inline constexpr double maxBalancedChainStates = 2e9;

/// The largest number of elements of BattleResult::attackerEnds kept in full.
inline constexpr std::size_t attackerEndsFullSize = 4'000'000;

/// The chances of a balanced battle's two sides.
struct BalancedChances {
    double conquest = 0.0;
    double hold = 0.0;
};

/// The balanced chances of conquest and of holding of one battle whose exact chances are
/// `conquest` and `hold` (adding up to 1): the four steps of applyBalance, of which only the
/// cutoff, the win power and the trim change a side's chance.
BalancedChances balancedChances(double conquest, double hold, const BalanceRule& rule) noexcept;

/// The ends of one battle, reshaped in place by `rule`, in four steps that each keep the chances
/// a distribution. `chances` lists the ends from the best for the attacker to the best for the
/// defender, the first `conquests` of them conquests; `possible` says which can happen (a chance
/// too small for a double included) and is updated with the ends the rule removes.
/// 1. Cutoff: when the chance of conquest is at most rule.cutoff, every conquest is removed and
///    the holds are divided by their sum; when the chance of holding is, the other way round.
/// 2. Win power: with p the chance of conquest and q = 1 - p, the conquests are scaled to
///    p^w / (p^w + q^w) and the holds to q^w / (p^w + q^w), w = rule.winPower.
/// 3. Trim: rule.trim of chance is removed from each end of the order (whole ends first, then
///    part of the end where it is reached), and every end is divided by what remains.
/// 4. Outcome power: each end's chance is raised to rule.outcomePower and rescaled within its
///    side, keeping each side's chance.
void applyBalance(std::span<double> chances, std::vector<bool>& possible, std::size_t conquests,
                  const BalanceRule& rule);

/// Throws BattleFailure{InvalidRequest} unless 1 <= attackers <= maxArmySize, the chain has at
/// least one territory, each territory 1..maxArmySize defenders, the chain at most maxArmySize
/// in all, and stopAt >= 1.
void checkBattleRequest(const BattleRequest& request);

/// Fights the request on the dice. When the dice's rules balance battles, each battle's ends are
/// reshaped by applyBalance (a chain's next battle starting from the balanced survivors, each
/// number of them a battle of its own); such a request must stop at 1, and a chain's work (its
/// battles from every number of survivors) at most maxBalancedChainStates states, or it throws
/// BattleFailure{InvalidRequest} before any work. Throws BattleFailure{InvalidRequest} as
/// checkBattleRequest, BattleFailure for a configuration of dice the battle reaches (with a chance
/// above 0) that has no roll or fails to count, and RunCancelled when `progress` asks to stop;
/// reports the share of the work done through `progress`.
BattleResult fightBattle(const BattleDice& dice, const BattleRequest& request,
                         RunProgress* progress = nullptr);

/// The chance of conquering every territory of `defenders` for each number of attackers at
/// once: element a (0..maxAttackers) is the chance with a troops in the attacking territory
/// (elements 0 and 1 are 0). Throws like fightBattle, for 0 <= maxAttackers <= maxArmySize; a
/// configuration that fails counts only when some number of attackers reaches it.
std::vector<double> conquestChanceByAttackers(const BattleDice& dice,
                                              std::span<const int> defenders, int stopAt,
                                              int maxAttackers, RunProgress* progress = nullptr);

/// The chance that `attackers` conquer one territory of d defenders for each d at once: element
/// d (0..maxDefenders) is the chance against d defenders (element 0 is 1). Throws like
/// fightBattle, for 0 <= maxDefenders <= maxArmySize; a configuration that fails counts only
/// when some number of defenders reaches it.
std::vector<double> conquestChanceByDefenders(const BattleDice& dice, int attackers, int stopAt,
                                              int maxDefenders, RunProgress* progress = nullptr);

} // namespace quarn

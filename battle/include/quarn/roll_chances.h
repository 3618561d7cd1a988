#pragma once

#include "quarn/battle_rules.h"
#include "quarn/battle_settings.h"
#include "quarn/roll_enumeration.h"
#include "quarn/run_progress.h"

#include <array>
#include <cstddef>

namespace quarn {

/// The chances of one roll's outcomes for one configuration of dice thrown. In a two-troop
/// configuration only attackerTakesTwo, splits and defenderTakesTwo are nonzero; in a one-troop
/// configuration only attackerWins and defenderWins; with three troops at stake (threeTroops)
/// only attackerLosesOfThree. Each is its count of rolls divided by all rolls, so together they
/// add up to 1 (up to rounding).
struct RollChances {
    TroopMode troopMode = TroopMode::OneTroop;
    double attackerWins = 0.0;     ///< one troop at stake: the defender loses it
    double defenderWins = 0.0;     ///< one troop at stake: the attacker loses it
    double attackerTakesTwo = 0.0; ///< the defender loses two
    double splits = 0.0;           ///< each side loses one
    double defenderTakesTwo = 0.0; ///< the attacker loses two
    /// Three troops at stake (every pair compared, both sides throwing three dice or more): then
    /// troopMode says nothing and attackerLosesOfThree[k] is the chance that the attacker loses
    /// k troops and the defender 3 - k.
    bool threeTroops = false;
    std::array<double, 4> attackerLosesOfThree{};

    friend bool operator==(const RollChances&, const RollChances&) = default;
};

/// Calls `visit(chance, attackerLoses, defenderLoses)` for every outcome of a roll with these
/// chances, whatever the troops at stake, the attacker's best first (outcomes of chance 0
/// included): the one way every whole-battle calculation and the planner walk a roll.
template <class Visit> void forEachOutcome(const RollChances& roll, Visit&& visit) {
    if (roll.threeTroops) {
        for (int lost = 0; lost <= 3; ++lost) {
            visit(roll.attackerLosesOfThree[static_cast<std::size_t>(lost)], lost, 3 - lost);
        }
    } else if (roll.troopMode == TroopMode::TwoTroops) {
        visit(roll.attackerTakesTwo, 0, 2);
        visit(roll.splits, 1, 1);
        visit(roll.defenderTakesTwo, 2, 0);
    } else {
        visit(roll.attackerWins, 0, 1);
        visit(roll.defenderWins, 1, 0);
    }
}

/// The chance that the attacker loses at least one troop in a roll with these chances.
inline double attackerLosesAny(const RollChances& roll) noexcept {
    double chance = 0.0;
    forEachOutcome(roll, [&chance](double share, int attackerLoses, int) {
        chance += attackerLoses > 0 ? share : 0.0;
    });
    return chance;
}

/// The number of attacker (1 to 4) or defender (1 to 3) dice whose Use box is checked.
int attackerDiceInUse(const WindowContent& content) noexcept;
int defenderDiceInUse(const WindowContent& content) noexcept;

/// The content with only the first `attackerDice` attacker dice and the first `defenderDice`
/// defender dice in use (in slot order among those in use; the others' Use boxes are cleared),
/// and "2 Troops" only when the content says so and both sides throw at least two dice.
/// Throws BattleFailure{InvalidRequest} when a count is negative or above the dice in use.
WindowContent contentWithDiceThrown(const WindowContent& content, int attackerDice,
                                    int defenderDice);

/// The exact tally of the content with only these dice thrown (contentWithDiceThrown), counted
/// as Run counts it but without the one-roll report's 32-bit limit on defenderWins. Throws
/// BattleFailure{InvalidRequest} as contentWithDiceThrown, BattleFailure{Overflow or
/// DivisionByZero} when reading or counting fails as Run would, and RunCancelled when
/// `progress` asks to stop.
OddsTally tallyWithDiceThrown(const WindowContent& content, int attackerDice, int defenderDice,
                              RunProgress* progress = nullptr);

/// The chances of one roll of the content exactly as Run counts it (its tally divided by its
/// number of rolls), without the one-roll report's 32-bit limit on defenderWins. Throws
/// BattleFailure{NoRoll} when the content has no roll, BattleFailure{Overflow or DivisionByZero}
/// when reading or counting fails as Run would, and RunCancelled when `progress` asks to stop.
RollChances rollChances(const WindowContent& content, RunProgress* progress = nullptr);

/// The chances of one roll of the content under `rules`: rollChances when the rules decide rolls
/// as the one-roll calculator does; otherwise every roll of each side is enumerated from its
/// dice's faces (as Run visits them) and every ranked roll of one side compared with every one
/// of the other, exactly. The troops at stake are min(3, the dice each side throws) under every
/// pair compared, else as the content says. Throws as rollChances, and BattleFailure{
/// InvalidRequest} before any work when a side has more than maxRuleRollsPerSide rolls or the
/// distinct ranked rolls of both sides make more than maxRuleRollPairs pairs.
RollChances rollChances(const WindowContent& content, const BattleRules& rules,
                        RunProgress* progress = nullptr);

} // namespace quarn

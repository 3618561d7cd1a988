#include "quarn/battle_luck.h"

#include "quarn/army_limits.h"
#include "quarn/battle_failure.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <tuple>

namespace quarn {
namespace {

[[noreturn]] void refuse(const std::string& reason) {
    throw BattleFailure(BattleFailureKind::InvalidRequest, reason);
}

std::string troops(int count) {
    return std::to_string(count) + (count == 1 ? " troop" : " troops");
}

} // namespace

bool betterForAttacker(const AttackOutcome& outcome, const AttackOutcome& other) noexcept {
    // Fewer defenders left is better: compare them the other way round.
    return std::tuple(outcome.conquered, outcome.attackerLeft, other.defenderLeft) >
           std::tuple(other.conquered, other.attackerLeft, outcome.defenderLeft);
}

void checkAttackOutcome(const BattleRequest& request, const AttackOutcome& outcome) {
    checkBattleRequest(request);
    const int territories = static_cast<int>(request.defenders.size());
    const bool single = territories == 1;
    const int k = outcome.conquered;
    const int stopAt = request.stopAt;
    if (k < 0 || k > territories) {
        refuse(single ? "territories conquered must be 0 or 1 for one territory, not " +
                            std::to_string(k)
                      : "territories conquered must be from 0 to " + std::to_string(territories) +
                            ", the territories of the chain, not " + std::to_string(k));
    }
    if (outcome.defenderLeft < 0) {
        refuse("defenders left cannot be below 0, not " + std::to_string(outcome.defenderLeft));
    }
    if (k == territories && outcome.defenderLeft > 0) {
        refuse(std::string("no defender is left once ") +
               (single ? "the territory is" : "every territory is") + " conquered, so " +
               std::to_string(outcome.defenderLeft) + " defenders left cannot be");
    }
    if (k < territories) {
        const int defenders = request.defenders[static_cast<std::size_t>(k)];
        const std::string where =
            single ? std::string("the territory") : "territory " + std::to_string(k + 1);
        if (outcome.defenderLeft == 0) {
            refuse("0 defenders left means " + where + " was conquered, but " + std::to_string(k) +
                   (k == 1 ? " territory is" : " territories are") + " given as conquered");
        }
        if (outcome.defenderLeft > defenders) {
            refuse(where + " had only " + troops(defenders) + ", so " +
                   std::to_string(outcome.defenderLeft) + " cannot be left");
        }
    }
    if (outcome.attackerLeft < 1) {
        refuse("at least one attacking troop always stays behind, so the attacker cannot end "
               "with " +
               std::to_string(outcome.attackerLeft));
    }
    // Each conquest but the last leaves one troop behind.
    const int most = request.attackers - std::min(k, territories - 1);
    if (outcome.attackerLeft > most) {
        refuse(k == 0 || territories == 1
                   ? "the attacker had only " + troops(request.attackers) + ", so " +
                         std::to_string(outcome.attackerLeft) + " cannot be left"
                   : "after " + std::to_string(k) + " conquests at most " + troops(most) +
                         " are left to attack from, not " + std::to_string(outcome.attackerLeft));
    }
    if (k == territories && outcome.attackerLeft <= stopAt) {
        refuse("a conquest leaves the attacker more than " + troops(stopAt) +
               ", since it attacks only while it has more, so it cannot end with " +
               std::to_string(outcome.attackerLeft));
    }
    if (k < territories && outcome.attackerLeft > stopAt) {
        refuse("an attack that stops at " + std::to_string(stopAt) +
               " goes on while it has more troops, so it cannot stop with " +
               std::to_string(outcome.attackerLeft) + " without conquering");
    }
}

BattleLuck judgeLuck(const BattleRequest& request, std::span<const BattleEnding> endings,
                     const AttackOutcome& outcome) {
    checkAttackOutcome(request, outcome);
    BattleLuck luck;
    bool happens = false;
    for (const BattleEnding& ending : endings) {
        const AttackOutcome other{ending.conquered, ending.attackerLeft, ending.defenderLeft};
        if (betterForAttacker(other, outcome)) {
            luck.betterProbability += ending.chance;
        } else if (betterForAttacker(outcome, other)) {
            luck.worseProbability += ending.chance;
        } else {
            // Every ending listed can happen, one too rare for a double included.
            luck.sameProbability += ending.chance;
            happens = true;
        }
    }
    if (!happens) {
        refuse("this outcome cannot happen on these dice: no sequence of rolls ends the attack "
               "that way");
    }
    // 1 - better - same / 2, added up from the worse outcomes so that an unlucky attacker's
    // small percentile keeps its digits.
    luck.percentile =
        std::clamp(100.0 * (luck.worseProbability + luck.sameProbability / 2.0), 0.0, 100.0);
    return luck;
}

BattleLuck battleLuck(const BattleDice& dice, const BattleRequest& request,
                      const AttackOutcome& outcome, RunProgress* progress) {
    checkAttackOutcome(request, outcome);
    const BattleResult result = fightBattle(dice, request, progress);
    return judgeLuck(request, result.endings, outcome);
}

} // namespace quarn

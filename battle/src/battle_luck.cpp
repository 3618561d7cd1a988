/*
 * Checks that a claimed attack outcome fits a battle request, and measures how lucky the attacker
 * was by placing that outcome among every ending of the battle. checkAttackOutcome rejects
 * impossible outcomes with an InvalidRequest BattleFailure. judgeLuck adds up the chances of
 * endings that betterForAttacker ranks better, worse or equal for the attacker and turns them into
 * a percentile. battleLuck fights the battle first to get those endings.
 */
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

// Every rejection below goes through here, so each is thrown as InvalidRequest with the reason
// given.
[[noreturn]] void refuse(Message reason) {
    throw BattleFailure(BattleFailureKind::InvalidRequest, std::move(reason));
}

} // namespace

// Ranks by territories conquered, then attackers left, then fewer defenders left. For example, (1,
// 3, 0) beats (1, 2, 0), and (0, 5, 2) beats (0, 5, 4); equal outcomes rank neither way.
bool betterForAttacker(const AttackOutcome& outcome, const AttackOutcome& other) noexcept {
    // Fewer defenders left is better: compare them the other way round.
    return std::tuple(outcome.conquered, outcome.attackerLeft, other.defenderLeft) >
           std::tuple(other.conquered, other.attackerLeft, outcome.defenderLeft);
}

void checkAttackOutcome(const BattleRequest& request, const AttackOutcome& outcome) {
    checkBattleRequest(request);
    const int territories = static_cast<int>(request.defenders.size());
    // single only chooses the wording for one territory rather than a chain.
    const bool single = territories == 1;
    const int k = outcome.conquered;
    const int stopAt = request.stopAt;
    if (k < 0 || k > territories) {
        refuse(single ? Message("territories conquered must be 0 or 1 for one territory, not "
                                "{count}")
                            .count("count", k)
                      : Message("territories conquered must be from 0 to {most}, the "
                                "territories of the chain, not {count}")
                            .count("most", territories)
                            .count("count", k));
    }
    if (outcome.defenderLeft < 0) {
        refuse(Message("defenders left cannot be below 0, not {count}")
                   .count("count", outcome.defenderLeft));
    }
    if (k == territories && outcome.defenderLeft > 0) {
        refuse((single ? Message("no defender is left once the territory is conquered, so "
                                 "{count} defenders left cannot be")
                       : Message("no defender is left once every territory is conquered, so "
                                 "{count} defenders left cannot be"))
                   .count("count", outcome.defenderLeft));
    }
    // When not every territory fell, territory k (counted from 0) is where the attack stopped. Its
    // own defenders bound what can be left, and it cannot have 0 left.
    if (k < territories) {
        const int defenders = request.defenders[static_cast<std::size_t>(k)];
        const Message where = single ? Message("the territory")
                                     : Message("territory {number}").count("number", k + 1);
        if (outcome.defenderLeft == 0) {
            refuse(Message::plural("0 defenders left means {where} was conquered, but {count} "
                                   "territory is given as conquered",
                                   "0 defenders left means {where} was conquered, but {count} "
                                   "territories are given as conquered",
                                   "count")
                       .message("where", where)
                       .count("count", k));
        }
        if (outcome.defenderLeft > defenders) {
            refuse(Message::plural("{where} had only {count} troop, so {left} cannot be left",
                                   "{where} had only {count} troops, so {left} cannot be left",
                                   "count")
                       .message("where", where)
                       .count("count", defenders)
                       .count("left", outcome.defenderLeft));
        }
    }
    if (outcome.attackerLeft < 1) {
        refuse(Message("at least one attacking troop always stays behind, so the attacker "
                       "cannot end with {count}")
                   .count("count", outcome.attackerLeft));
    }
    // Each conquest but the last leaves one troop behind.
    const int most = request.attackers - std::min(k, territories - 1);
    // With 10 attackers and 3 territories, k = 1 allows at most 9 left, while k = 2 and k = 3 both
    // allow 8.
    if (outcome.attackerLeft > most) {
        refuse(k == 0 || territories == 1
                   ? Message::plural("the attacker had only {count} troop, so {left} cannot be "
                                     "left",
                                     "the attacker had only {count} troops, so {left} cannot be "
                                     "left",
                                     "count")
                         .count("count", request.attackers)
                         .count("left", outcome.attackerLeft)
                   : Message::plural("after {conquests} conquests at most {count} troop is left "
                                     "to attack from, not {left}",
                                     "after {conquests} conquests at most {count} troops are "
                                     "left to attack from, not {left}",
                                     "count")
                         .count("conquests", k)
                         .count("count", most)
                         .count("left", outcome.attackerLeft));
    }
    // An attack goes on only while the attacker has more than stopAt troops. A full conquest must
    // therefore end above stopAt, and a stop short of conquest must end at or below it; with
    // stopAt 2, ending on 2 after conquering everything is refused.
    if (k == territories && outcome.attackerLeft <= stopAt) {
        refuse(Message::plural("a conquest leaves the attacker more than {count} troop, since it "
                               "attacks only while it has more, so it cannot end with {left}",
                               "a conquest leaves the attacker more than {count} troops, since "
                               "it attacks only while it has more, so it cannot end with {left}",
                               "count")
                   .count("count", stopAt)
                   .count("left", outcome.attackerLeft));
    }
    if (k < territories && outcome.attackerLeft > stopAt) {
        refuse(Message("an attack that stops at {stop} goes on while it has more troops, so it "
                       "cannot stop with {left} without conquering")
                   .count("stop", stopAt)
                   .count("left", outcome.attackerLeft));
    }
}

// Each ending is compared both ways, and one that is neither better nor worse counts as the same
// outcome, so endings with an equal key all add to sameProbability.
BattleLuck judgeLuck(const BattleRequest& request, std::span<const BattleEnding> endings,
                     const AttackOutcome& outcome, bool balanced) {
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
        // A balanced battle's ends are reshaped after the rolls: an end it cuts off or trims has
        // no chance, however the rolls could reach it.
        refuse(balanced ? Message("a balanced battle on these dice never ends this way: balancing "
                                  "leaves this end no chance, whatever the rolls")
                        : Message("this outcome cannot happen on these dice: no sequence of "
                                  "rolls ends the attack that way"));
    }
    // 1 - better - same / 2, added up from the worse outcomes so that an unlucky attacker's
    // small percentile keeps its digits.
    luck.percentile =
        std::clamp(100.0 * (luck.worseProbability + luck.sameProbability / 2.0), 0.0, 100.0);
    // From the sums above: worse 0.3, same 0.1 and better 0.6 give 100 * (0.3 + 0.1 / 2) = 35, and
    // the clamp keeps rounding within 0 to 100.
    return luck;
}

// The outcome is checked before fightBattle, so a bad outcome is refused without working out the
// battle. The balance flag passed on only chooses which refusal judgeLuck words.
BattleLuck battleLuck(const BattleDice& dice, const BattleRequest& request,
                      const AttackOutcome& outcome, RunProgress* progress) {
    checkAttackOutcome(request, outcome);
    const BattleResult result = fightBattle(dice, request, progress);
    return judgeLuck(request, result.endings, outcome, dice.rules().balance.has_value());
}

} // namespace quarn

#include "quarn/battle_answer.h"

#include "quarn/army_limits.h"
#include "quarn/battle_failure.h"
#include "quarn/outcome_counting.h"
#include "quarn/roll_chances.h"
#include "quarn/troops_needed.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <utility>

namespace quarn {
BattleAnswer answerBattleQuestion(const BattleQuestion& question, RunProgress* progress) {
    for (const auto& [dice, side] : {std::pair{attackerDiceInUse(question.dice), "attacker"},
                                     std::pair{defenderDiceInUse(question.dice), "defender"}}) {
        if (dice == 0) {
            throw BattleFailure(
                BattleFailureKind::InvalidRequest,
                std::string_view(side) == "attacker"
                    ? Message("the attacker needs at least one die in use for a battle")
                    : Message("the defender needs at least one die in use for a battle"));
        }
    }
    checkBattleRequest(question.request);
    // One set of dice for every pass, so that each configuration is counted once.
    const BattleDice dice(question.dice, question.rules);
    const BattleRequest& request = question.request;

    // Each pass gets a share of the progress by its bound of work.
    const double defenders =
        std::accumulate(request.defenders.begin(), request.defenders.end(), 0.0);
    const double battleWork = request.attackers * defenders;
    const double attackerWork = maxArmySize * defenders;
    const double defenderWork = static_cast<double>(request.attackers) * maxArmySize;
    const double total = battleWork + 2 * attackerWork + defenderWork;
    double start = 0.0;
    const auto stage = [&](double work, auto&& pass) {
        RunProgress part(progress, start, work / total);
        start += work / total;
        return pass(progress == nullptr ? nullptr : &part);
    };

    BattleAnswer answer;
    answer.result =
        stage(battleWork, [&](RunProgress* p) { return fightBattle(dice, request, p); });
    const auto attackers = stage(attackerWork, [&](RunProgress* p) {
        return attackersNeededForChances(dice, request.defenders, troopsNeededChances,
                                         request.stopAt, p);
    });
    const auto defendersNeeded = stage(defenderWork, [&](RunProgress* p) {
        return defendersNeededForChances(dice, request.attackers, troopsNeededChances,
                                         request.stopAt, p);
    });
    for (std::size_t i = 0; i < troopsNeededChances.size(); ++i) {
        answer.troopsNeeded.push_back({troopsNeededChances[i], attackers[i], defendersNeeded[i]});
    }
    // Up to twice the chosen army, or a little past the army that conquers with the table's
    // highest chance, so that both the chosen army and the rise show.
    const int mostNeeded = attackers.back().value_or(maxArmySize);
    const int lastOnChart =
        std::clamp(std::max(2 * request.attackers, mostNeeded + mostNeeded / 5), 2, maxArmySize);
    answer.conquestByAttackers = stage(attackerWork, [&](RunProgress* p) {
        return conquestChanceByAttackers(dice, request.defenders, request.stopAt, lastOnChart, p);
    });
    if (progress != nullptr) {
        progress->setFractionDone(1.0);
    }
    return answer;
}

double battleQuestionWork(const BattleQuestion& question) noexcept {
    // The counting of each configuration of dice thrown, done once for the whole answer, in
    // states: a state takes some tens of the counting's steps.
    constexpr double countingStepsPerState = 30.0;
    double work = 0.0;
    const int attackerDice = attackerDiceInUse(question.dice);
    const int defenderDice = defenderDiceInUse(question.dice);
    for (int thrownByAttacker = 1; thrownByAttacker <= attackerDice; ++thrownByAttacker) {
        for (int thrownByDefender = 1; thrownByDefender <= defenderDice; ++thrownByDefender) {
            try {
                work += countingWork(readBattleSettings(contentWithDiceThrown(
                            question.dice, thrownByAttacker, thrownByDefender))) /
                        countingStepsPerState;
            } catch (...) {
                // A configuration that cannot be read fails at once: no work.
            }
        }
    }
    // The battle (the attackers times all the defenders), the two passes over every army of
    // attackers that the search and the curve may go through, and the pass over every army of
    // defenders.
    const BattleRequest& request = question.request;
    const double defenders =
        std::accumulate(request.defenders.begin(), request.defenders.end(), 0.0);
    const double attackers = std::max(request.attackers, 0);
    return work + attackers * defenders + 2.0 * maxArmySize * defenders + attackers * maxArmySize;
}

} // namespace quarn

/*
 * Finds the smallest army that reaches each asked chance, adding one troop at a time up to
 * maxArmySize: attackers against a given defence, or defenders against a given attack. Under
 * balanced rules, balancedNeeded takes one chance per count from a Balanced* sequence. Otherwise a
 * Thresholds object says which ends (conquest, hold) any chance needs, only those engines are
 * built, and each count's futures are recorded until every threshold has its answer. The
 * single-chance functions wrap the list versions. An answer stays nullopt when no count up to
 * maxArmySize reaches its chance.
 */
#include "quarn/troops_needed.h"

#include "balanced_curves.h"
#include "battle_future.h"
#include "chain_values.h"
#include "configuration_table.h"
#include "defender_columns.h"
#include "request_checks.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace quarn {
namespace {

// The thresholds of several chances, judged on the futures of the passes they need (one per
// end sought), until each has its answer.
class Thresholds {
  public:
    // Each chance is checked before use. answers_ holds one nullopt per chance, in the same order
    // as chances.
    Thresholds(detail::BattleEnd wanted, std::span<const double> chances) {
        for (double chance : chances) {
            detail::checkChance(chance);
            thresholds_.emplace_back(wanted, chance);
            needsPossible_ = needsPossible_ || chance >= 1.0;
        }
        answers_.assign(chances.size(), std::nullopt);
    }

    /// Whether a chance of exactly 1 is asked: only then must a pass tell a chance of 0 that
    /// is possible from one that is not.
    bool needsPossible() const noexcept { return needsPossible_; }

    // Lets callers build only the engines whose end some threshold seeks.
    bool seeks(detail::BattleEnd end) const noexcept {
        return std::any_of(thresholds_.begin(), thresholds_.end(),
                           [end](const detail::ChanceThreshold& t) { return t.sought() == end; });
    }

    /// Records `troops` for every threshold still open that the futures reach; returns whether
    /// every threshold has its answer.
    bool record(int troops, const std::optional<detail::Future>& conquest,
                const std::optional<detail::Future>& hold) {
        // Troops rise by one per call, and answers already set are skipped, so each answer keeps
        // the smallest troops that reached it. *future always has a value here, because the
        // callers create an engine for each end that seeks() reports.
        bool all = true;
        for (std::size_t i = 0; i < thresholds_.size(); ++i) {
            if (answers_[i]) {
                continue;
            }
            const auto& future =
                thresholds_[i].sought() == detail::BattleEnd::Conquest ? conquest : hold;
            if (thresholds_[i].reached(*future)) {
                answers_[i] = troops;
            } else {
                all = false;
            }
        }
        return all;
    }

    // Rvalue-qualified: the answers are moved out once, after the search ends.
    std::vector<std::optional<int>> answers() && { return std::move(answers_); }

  private:
    std::vector<detail::ChanceThreshold> thresholds_;
    std::vector<std::optional<int>> answers_;
    bool needsPossible_ = false;
};

// The smallest troops, one more at a time up to maxArmySize, whose balanced chance (`next`
// gives it for the next number of troops) reaches each chance.
template <class Next>
std::vector<std::optional<int>> balancedNeeded(std::span<const double> chances,
                                               RunProgress* progress, Next next) {
    // Example: for chances {0.5, 0.9} and balanced chances 0.3, 0.6, 0.95 at 1, 2, 3 troops, the
    // answers are {2, 3} and the loop stops at 3 troops.
    for (const double chance : chances) {
        detail::checkChance(chance);
    }
    std::vector<std::optional<int>> answers(chances.size());
    // With an empty chance list the loop never runs, so next() is not called and an empty vector
    // is returned.
    for (int troops = 1; troops <= maxArmySize && !chances.empty(); ++troops) {
        // Progress is reported before each step, as troops done so far out of maxArmySize.
        detail::reportProgress(progress, troops - 1, maxArmySize);
        const double chance = next();
        bool all = true;
        for (std::size_t i = 0; i < chances.size(); ++i) {
            if (!answers[i] && chance >= chances[i]) {
                answers[i] = troops;
            }
            all = all && answers[i].has_value();
        }
        if (all) {
            break;
        }
    }
    return answers;
}

} // namespace

std::vector<std::optional<int>> attackersNeededForChances(const BattleDice& dice,
                                                          std::span<const int> defenders,
                                                          std::span<const double> chances,
                                                          int stopAt, RunProgress* progress) {
    detail::checkDefenders(defenders);
    detail::checkStopAt(stopAt);
    // Balanced rules bypass Thresholds: the sequence gives the chance directly, using .conquest
    // here for attackers and .hold below for defenders.
    if (dice.rules().balance) {
        detail::checkBalanced(dice, stopAt);
        detail::BalancedByAttackers balanced(dice, defenders, stopAt, progress);
        return balancedNeeded(chances, progress, [&] { return balanced.next().conquest; });
    }
    Thresholds thresholds(detail::BattleEnd::Conquest, chances);
    std::optional<detail::ChainValues> conquest;
    std::optional<detail::ChainValues> hold;
    if (thresholds.seeks(detail::BattleEnd::Conquest)) {
        conquest.emplace(dice, defenders, stopAt, detail::BattleEnd::Conquest, progress);
    }
    if (thresholds.seeks(detail::BattleEnd::Hold)) {
        hold.emplace(dice, defenders, stopAt, detail::BattleEnd::Hold, progress);
    }
    // Each built engine advances once per count, in step with a; the loop stops as soon as record
    // reports every threshold answered.
    for (int a = 1; a <= maxArmySize && !chances.empty(); ++a) {
        detail::reportProgress(progress, a - 1, maxArmySize);
        std::optional<detail::Future> conquestFuture;
        std::optional<detail::Future> holdFuture;
        if (conquest) {
            conquestFuture = conquest->nextAttacker();
        }
        if (hold) {
            holdFuture = hold->nextAttacker();
        }
        if (thresholds.record(a, conquestFuture, holdFuture)) {
            break;
        }
    }
    return std::move(thresholds).answers();
}

std::vector<std::optional<int>> defendersNeededForChances(const BattleDice& dice, int attackers,
                                                          std::span<const double> chances,
                                                          int stopAt, RunProgress* progress) {
    detail::checkAttackers(attackers);
    detail::checkStopAt(stopAt);
    if (dice.rules().balance) {
        detail::checkBalanced(dice, stopAt);
        detail::BalancedByDefenders balanced(dice, attackers, stopAt, progress);
        return balancedNeeded(chances, progress, [&] { return balanced.next().hold; });
    }
    Thresholds thresholds(detail::BattleEnd::Hold, chances);
    std::optional<detail::DefenderColumns> conquest;
    std::optional<detail::DefenderColumns> hold;
    if (thresholds.seeks(detail::BattleEnd::Conquest)) {
        // Both engines get the same needsPossible flag, true only when some chance asked is
        // exactly 1.
        conquest.emplace(dice, attackers, stopAt, detail::BattleEnd::Conquest, progress,
                         thresholds.needsPossible());
    }
    if (thresholds.seeks(detail::BattleEnd::Hold)) {
        hold.emplace(dice, attackers, stopAt, detail::BattleEnd::Hold, progress,
                     thresholds.needsPossible());
    }
    // Same stepping as for attackers, with each engine moving to one more defender per count.
    for (int d = 1; d <= maxArmySize && !chances.empty(); ++d) {
        detail::reportProgress(progress, d - 1, maxArmySize);
        std::optional<detail::Future> conquestFuture;
        std::optional<detail::Future> holdFuture;
        if (conquest) {
            conquestFuture = conquest->nextDefender();
        }
        if (hold) {
            holdFuture = hold->nextDefender();
        }
        if (thresholds.record(d, conquestFuture, holdFuture)) {
            break;
        }
    }
    return std::move(thresholds).answers();
}

// The single-chance form wraps the list version with a one-element list and returns its only
// answer.
std::optional<int> attackersNeeded(const BattleDice& dice, std::span<const int> defenders,
                                   double chance, int stopAt, RunProgress* progress) {
    detail::checkDefenders(defenders);
    detail::checkChance(chance);
    const std::array<double, 1> chances{chance};
    return attackersNeededForChances(dice, defenders, chances, stopAt, progress).front();
}

std::optional<int> defendersNeeded(const BattleDice& dice, int attackers, double chance, int stopAt,
                                   RunProgress* progress) {
    detail::checkAttackers(attackers);
    detail::checkChance(chance);
    const std::array<double, 1> chances{chance};
    return defendersNeededForChances(dice, attackers, chances, stopAt, progress).front();
}

} // namespace quarn

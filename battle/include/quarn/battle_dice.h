#pragma once

#include "quarn/battle_rules.h"
#include "quarn/battle_settings.h"
#include "quarn/roll_chances.h"
#include "quarn/run_progress.h"

#include <memory>

namespace quarn {

/// The dice of a whole battle, read from the calculator's content: how many each side has in
/// use, and the chances of a roll for each number of dice thrown. A configuration's chances are
/// counted the first time a battle reaches it and kept, so a die that is never thrown cannot
/// make a battle fail. Safe to share between threads.
class BattleDice {
  public:
    static constexpr int maxAttackerDice = 4;
    static constexpr int maxDefenderDice = 3;

    /// Keeps a copy of the content and the rules; reads nothing yet, so never fails.
    explicit BattleDice(WindowContent content, BattleRules rules = {});
    ~BattleDice();
    BattleDice(const BattleDice&) = delete;
    BattleDice& operator=(const BattleDice&) = delete;

    const WindowContent& content() const noexcept { return content_; }
    const BattleRules& rules() const noexcept { return rules_; }
    int attackerDiceInUse() const noexcept { return attackerDice_; }
    int defenderDiceInUse() const noexcept { return defenderDice_; }

    /// The dice each side throws with `attackers` troops in the attacking territory (one must
    /// stay behind) and `defenders` troops defending: min(in use, attackers - 1) and
    /// min(in use, defenders), never below 0.
    int attackerDiceThrown(int attackers) const noexcept;
    int defenderDiceThrown(int defenders) const noexcept;

    /// The chances of one roll with these numbers of dice thrown under the rules, counted on
    /// first use. Throws BattleFailure{InvalidRequest} for counts outside 0..dice in use, and
    /// what rollChances throws (a failure is kept and thrown again on the next call).
    const RollChances& chances(int attackerDice, int defenderDice,
                               RunProgress* progress = nullptr) const;

  private:
    struct Cache;
    WindowContent content_;
    BattleRules rules_;
    int attackerDice_;
    int defenderDice_;
    std::unique_ptr<Cache> cache_;
};

} // namespace quarn

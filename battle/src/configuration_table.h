#pragma once

#include "quarn/battle_dice.h"
#include "quarn/battle_failure.h"
#include "quarn/roll_chances.h"
#include "quarn/run_progress.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace quarn::detail {

/// The chances of each configuration of dice thrown, looked up once per pass. A configuration
/// that fails is remembered by its index, so that a pass can tell whether a state with a chance
/// above 0 reaches it before it throws the failure.
class ConfigurationTable {
  public:
    static constexpr int noFailure = -1;

    ConfigurationTable(const BattleDice& dice, RunProgress* progress)
        : dice_(dice), progress_(progress) {}

    /// The configuration of a state with `attackers` troops attacking and `defenders` defending.
    int indexOf(int attackers, int defenders) const noexcept {
        return dice_.attackerDiceThrown(attackers) * (BattleDice::maxDefenderDice + 1) +
               dice_.defenderDiceThrown(defenders);
    }

    /// The configuration's chances, or nullptr when it fails. Throws RunCancelled only.
    const RollChances* lookup(int index) {
        auto& slot = slots_[static_cast<std::size_t>(index)];
        if (slot.state == State::Unknown) {
            try {
                slot.chances = &dice_.chances(index / (BattleDice::maxDefenderDice + 1),
                                              index % (BattleDice::maxDefenderDice + 1), progress_);
                slot.state = State::Counted;
            } catch (const BattleFailure&) {
                slot.state = State::Failed;
            }
        }
        return slot.chances;
    }

    /// Throws the failure of a configuration that lookup returned nullptr for.
    [[noreturn]] void throwFailure(int index) const {
        (void)dice_.chances(index / (BattleDice::maxDefenderDice + 1),
                            index % (BattleDice::maxDefenderDice + 1), progress_);
        throw BattleFailure(BattleFailureKind::NoRoll, Message("a configuration of dice failed"));
    }

  private:
    enum class State : std::uint8_t { Unknown, Counted, Failed };
    struct Slot {
        State state = State::Unknown;
        const RollChances* chances = nullptr;
    };
    const BattleDice& dice_;
    RunProgress* progress_;
    std::array<Slot, (BattleDice::maxAttackerDice + 1) * (BattleDice::maxDefenderDice + 1)>
        slots_{};
};

/// The configurations of one row of states (a fixed number of attackers), by the number of
/// defenders, each looked up in the table the first time a state of the row needs it.
class RowConfigurations {
  public:
    RowConfigurations(ConfigurationTable& table, int attackers) noexcept
        : table_(table), attackers_(attackers) {}

    /// The chances of the state with `defenders` (at least 1) defenders; throws the failure of
    /// its configuration.
    const RollChances& chancesAt(int defenders) {
        const std::size_t column = static_cast<std::size_t>(std::min(defenders, 3));
        if (chances_[column] == nullptr) {
            const int index = table_.indexOf(attackers_, defenders);
            chances_[column] = table_.lookup(index);
            if (chances_[column] == nullptr) {
                table_.throwFailure(index);
            }
        }
        return *chances_[column];
    }

  private:
    ConfigurationTable& table_;
    int attackers_;
    // By min(defenders, 3): a defender never throws more than three dice.
    std::array<const RollChances*, 4> chances_{};
};

/// Throws RunCancelled when the progress asks to stop, and records the share done.
inline void reportProgress(RunProgress* progress, double done, double total) {
    if (progress == nullptr) {
        return;
    }
    if (progress->cancelRequested()) {
        throw RunCancelled{};
    }
    progress->setFractionDone(total > 0.0 ? done / total : 1.0);
}

} // namespace quarn::detail

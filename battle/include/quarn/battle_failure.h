#pragma once

#include "quarn/run_failure.h"

#include <exception>
#include <string>

namespace quarn {

/// Why a whole battle could not be worked out.
enum class BattleFailureKind {
    InvalidRequest, ///< a count below 1 or above maxArmySize, a chance outside 0..1, no territory
    NoRoll,         ///< a configuration of dice that the battle reaches has no roll at all
    Overflow,       ///< reading or counting a configuration's rolls overflowed (as Run reports)
    DivisionByZero, ///< reading or counting a configuration's rolls divided by zero
};

/// The failure the battle functions throw: a kind and one line naming what is wrong.
class BattleFailure : public std::exception {
  public:
    BattleFailure(BattleFailureKind kind, std::string message);

    /// The failure of a configuration whose reading or counting ended in `failure`.
    static BattleFailure fromRunFailure(const RunFailure& failure, int attackerDice,
                                        int defenderDice);

    BattleFailureKind kind() const noexcept { return kind_; }
    /// One line, without a final full stop, e.g. "attackers must be between 1 and 10000".
    const std::string& message() const noexcept { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }

  private:
    BattleFailureKind kind_;
    std::string message_;
};

} // namespace quarn

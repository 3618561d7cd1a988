#pragma once

#include "quarn/message.h"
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

/// The failure the battle functions throw: a kind and one line naming what is wrong, kept as a
/// message (in English a clause: no capital, no full stop) for each front end to render.
class BattleFailure : public std::exception {
  public:
    BattleFailure(BattleFailureKind kind, Message line);

    /// The failure of a configuration whose reading or counting ended in `failure`.
    static BattleFailure fromRunFailure(const RunFailure& failure, int attackerDice,
                                        int defenderDice);

    BattleFailureKind kind() const noexcept { return kind_; }
    /// The line, to render in a reader's language.
    const Message& line() const noexcept { return line_; }
    /// The line in English, without a final full stop, e.g. "attackers must be from 1 to 10000,
    /// not 0".
    const std::string& message() const noexcept { return english_; }
    const char* what() const noexcept override { return english_.c_str(); }

  private:
    BattleFailureKind kind_;
    Message line_;
    std::string english_;
};

} // namespace quarn

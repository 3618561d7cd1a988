#pragma once

#include "battle_future.h"
#include "configuration_table.h"

#include <array>
#include <vector>

namespace quarn::detail {

/// The future of every state against one territory, worked out for one more defending troop at
/// a time: column d holds, for each number of attackers a up to `attackers`, the future of a
/// attackers against d defenders. Column d needs only columns d - 1 and d - 2, so three are
/// kept.
class DefenderColumns {
  public:
    DefenderColumns(const BattleDice& dice, int attackers, int stopAt, BattleEnd sought,
                    RunProgress* progress);

    /// Works out the column of one more defender and returns the future of `attackers` against
    /// that many. Throws the failure of a configuration of dice reached with a chance above 0,
    /// and RunCancelled.
    Future nextDefender();

    /// The column of the last defender worked out: element a is the future of a attackers.
    const std::vector<Future>& column() const noexcept;

    /// The number of defenders of the last column worked out (0 before the first).
    int defenders() const noexcept { return defenders_; }

  private:
    ConfigurationTable table_;
    int attackers_;
    int stopAt_;
    BattleEnd sought_;
    int defenders_ = 0;
    std::array<std::vector<Future>, 3> columns_;
};

} // namespace quarn::detail

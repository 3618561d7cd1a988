#pragma once

#include "battle_future.h"
#include "configuration_table.h"

#include <array>
#include <vector>

namespace quarn::detail {

/// The future of every state against one territory, worked out for one more defending troop at
/// a time: column d holds, for each number of attackers a up to `attackers`, the future of a
/// attackers against d defenders. Column d needs only columns d - 1 and d - 2 (and d - 3 with
/// three troops at stake).
///
/// When every configuration of dice the columns may use counts, none has three troops at stake,
/// and no caller needs to know
/// whether a chance of exactly 0 is possible, the columns hold plain chances and are worked out
/// two at a time: each column's chance of a attackers waits for its own chance of a - 2 (or
/// a - 1), and four columns side by side keep the processor busy while it waits. The figures are
/// the very same.
class DefenderColumns {
  public:
    DefenderColumns(const BattleDice& dice, int attackers, int stopAt, BattleEnd sought,
                    RunProgress* progress, bool needPossible = true);

    /// Works out the column of one more defender and returns the future of `attackers` against
    /// that many. Throws the failure of a configuration of dice reached with a chance above 0,
    /// and RunCancelled.
    Future nextDefender();

    /// The number of defenders of the last column worked out (0 before the first).
    int defenders() const noexcept { return defenders_; }

  private:
    Future nextFuture();
    Future nextPlain();
    bool everyConfigurationCounts();
    void plainBlock(int d);

    ConfigurationTable table_;
    int attackers_;
    int stopAt_;
    BattleEnd sought_;
    int defenders_ = 0;
    std::array<std::vector<Future>, 4> columns_; // by d % 4: d - 3 for three troops at stake
    bool plain_ = false;
    std::array<std::vector<double>, 6> plainColumns_; // by d % 6
    int plainDone_ = 0;                               // the last column worked out
};

} // namespace quarn::detail

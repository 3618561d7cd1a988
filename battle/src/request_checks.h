#pragma once

#include <span>

namespace quarn::detail {

// Each throws BattleFailure{InvalidRequest} with a line naming the value that is wrong.
void checkAttackers(int attackers);
void checkDefenders(std::span<const int> defenders);
void checkStopAt(int stopAt);
void checkChance(double chance);

} // namespace quarn::detail

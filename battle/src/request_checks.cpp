#include "request_checks.h"

#include "quarn/army_limits.h"
#include "quarn/battle_failure.h"

#include <cstdint>
#include <sstream>
#include <string>

namespace quarn::detail {
namespace {

[[noreturn]] void fail(const std::string& message) {
    throw BattleFailure(BattleFailureKind::InvalidRequest, message);
}

std::string limitText() {
    return std::to_string(maxArmySize);
}

} // namespace

void checkAttackers(int attackers) {
    if (attackers < 1 || attackers > maxArmySize) {
        fail("attackers must be from 1 to " + limitText() + ", not " + std::to_string(attackers));
    }
}

void checkDefenders(std::span<const int> defenders) {
    if (defenders.empty()) {
        fail("no defending territory given");
    }
    std::int64_t total = 0;
    for (std::size_t k = 0; k < defenders.size(); ++k) {
        if (defenders[k] < 1 || defenders[k] > maxArmySize) {
            fail("defenders must be from 1 to " + limitText() + ", not " +
                 std::to_string(defenders[k]) +
                 (defenders.size() > 1 ? " (territory " + std::to_string(k + 1) + ")" : ""));
        }
        total += defenders[k];
    }
    if (total > maxArmySize) {
        fail("the defenders of a chain must add up to at most " + limitText() + ", not " +
             std::to_string(total));
    }
}

void checkStopAt(int stopAt) {
    if (stopAt < 1) {
        fail("stop at must be at least 1, not " + std::to_string(stopAt));
    }
}

void checkChance(double chance) {
    if (!(chance >= 0.0 && chance <= 1.0)) {
        std::ostringstream text;
        text.precision(17);
        text << "the chance must be from 0 to 1, not " << chance;
        fail(text.str());
    }
}

} // namespace quarn::detail

/*
 * Validates the numbers of a battle request. Each check fails with a BattleFailure of kind
 * InvalidRequest whose message carries the wrong value in a placeholder.
 */
#include "request_checks.h"

#include "quarn/army_limits.h"
#include "quarn/battle_failure.h"

#include <cstdint>
#include <sstream>
#include <string>

namespace quarn::detail {
namespace {

[[noreturn]] void fail(Message line) {
    throw BattleFailure(BattleFailureKind::InvalidRequest, std::move(line));
}

} // namespace

void checkAttackers(int attackers) {
    if (attackers < 1 || attackers > maxArmySize) {
        fail(Message("attackers must be from {low} to {high}, not {count}")
                 .count("low", 1)
                 .count("high", maxArmySize)
                 .count("count", attackers));
    }
}

// Each defender must be from 1 to maxArmySize, and so must their sum as one chain. The sum is kept
// in 64 bits so that many large entries cannot overflow before it is compared. The territory's
// 1-based number is named only when more than one is given.
void checkDefenders(std::span<const int> defenders) {
    if (defenders.empty()) {
        fail(Message("no defending territory given"));
    }
    std::int64_t total = 0;
    for (std::size_t k = 0; k < defenders.size(); ++k) {
        if (defenders[k] < 1 || defenders[k] > maxArmySize) {
            fail((defenders.size() > 1
                      ? Message("defenders must be from {low} to {high}, not {count} (territory "
                                "{number})")
                            .count("number", static_cast<std::int64_t>(k + 1))
                      : Message("defenders must be from {low} to {high}, not {count}"))
                     .count("low", 1)
                     .count("high", maxArmySize)
                     .count("count", defenders[k]));
        }
        total += defenders[k];
    }
    if (total > maxArmySize) {
        fail(Message("the defenders of a chain must add up to at most {most}, not {count}")
                 .count("most", maxArmySize)
                 .count("count", total));
    }
}

void checkStopAt(int stopAt) {
    if (stopAt < 1) {
        fail(Message("stop at must be at least 1, not {count}").count("count", stopAt));
    }
}

void checkChance(double chance) {
    // The negated range test also refuses NaN, which fails both comparisons; 17 significant digits
    // print the refused double without rounding it to a neighbouring value.
    if (!(chance >= 0.0 && chance <= 1.0)) {
        std::ostringstream text;
        text.precision(17);
        text << chance;
        fail(Message("the chance must be from 0 to 1, not {chance}").text("chance", text.str()));
    }
}

} // namespace quarn::detail

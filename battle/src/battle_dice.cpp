/*
 * Holds a battle's window content and rules, along with how many attacker and defender dice they
 * allow, and gives the chances of a single roll for a pair of dice counts. Troop counts become
 * dice counts by clamping. chances() works out each pair at most once, under a mutex. It stores
 * either the result or the BattleFailure that working it out threw, so a later call for the same
 * pair returns the stored chances or rethrows the same failure.
 */
#include "quarn/battle_dice.h"

#include "quarn/battle_failure.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace quarn {

struct BattleDice::Cache {
    std::mutex mutex;
    // Indexed by attacker dice * (maxDefenderDice + 1) + defender dice.
    std::array<std::optional<std::variant<RollChances, BattleFailure>>,
               (maxAttackerDice + 1) * (maxDefenderDice + 1)>
        entries;
};

BattleDice::BattleDice(WindowContent content, BattleRules rules)
    : content_(std::move(content)), rules_(std::move(rules)),
      attackerDice_(quarn::attackerDiceInUse(content_)),
      defenderDice_(quarn::defenderDiceInUse(content_)), cache_(std::make_unique<Cache>()) {}

BattleDice::~BattleDice() = default;

int BattleDice::attackerDiceThrown(int attackers) const noexcept {
    // One attacking troop never rolls: 4 attackers give 3 dice before clamping to attackerDice_,
    // and 1 or fewer give 0.
    return std::clamp(attackers - 1, 0, attackerDice_);
}

int BattleDice::defenderDiceThrown(int defenders) const noexcept {
    return std::clamp(defenders, 0, defenderDice_);
}

const RollChances& BattleDice::chances(int attackerDice, int defenderDice,
                                       RunProgress* progress) const {
    if (attackerDice < 0 || attackerDice > attackerDice_ || defenderDice < 0 ||
        defenderDice > defenderDice_) {
        // contentWithDiceThrown words the failure.
        (void)contentWithDiceThrown(content_, attackerDice, defenderDice);
    }
    const std::scoped_lock lock(cache_->mutex);
    auto& entry = cache_->entries[static_cast<std::size_t>(attackerDice * (maxDefenderDice + 1) +
                                                           defenderDice)];
    if (!entry) {
        try {
            entry.emplace(std::in_place_index<0>,
                          rollChances(contentWithDiceThrown(content_, attackerDice, defenderDice),
                                      rules_, progress));
        } catch (const BattleFailure& failure) {
            // A failure is stored too, so a pair that failed is not worked out again on the next
            // call.
            entry.emplace(std::in_place_index<1>, failure);
        }
    }
    if (const auto* failure = std::get_if<BattleFailure>(&*entry)) {
        throw *failure;
    }
    return std::get<RollChances>(*entry);
}

} // namespace quarn

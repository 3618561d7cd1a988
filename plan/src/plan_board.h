#pragma once

// The region as the solver walks it: the sides, the neighbours, the dice of a roll against each
// territory of theirs, and every plan.

#include "quarn/battle_dice.h"
#include "quarn/plan_region.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace quarn::detail {

/// A plan: the territory each territory of theirs is attacked from, by index; noParent for
/// yours.
inline constexpr std::int8_t noParent = -1;
using PlanParents = std::array<std::int8_t, maxRegionTerritories>;

class PlanBoard {
  public:
    /// Checks the request (checkPlanRequest) and reads its dice; `reinforcements` may differ from
    /// the request's (a search for the fewest needed). The troops bound is at least
    /// `boundAtLeast`, so that the answers of parts can be shared with another board's.
    PlanBoard(const PlanRequest& request, int reinforcements, int boundAtLeast = 0);

    const PlanRequest& request() const noexcept { return request_; }
    int territoryCount() const noexcept { return static_cast<int>(territories().size()); }
    const std::vector<RegionTerritory>& territories() const noexcept {
        return request_.region.territories;
    }
    bool yours(int territory) const noexcept;
    int troops(int territory) const noexcept;
    const std::vector<int>& theirs() const noexcept { return theirs_; }
    const std::vector<int>& neighbours(int territory) const noexcept;
    /// Your territories that may take reinforcements.
    const std::vector<int>& reinforceable() const noexcept { return reinforceable_; }
    int reinforcements() const noexcept { return reinforcements_; }
    /// The most troops any territory can hold: the largest of yours with every reinforcement.
    int troopsBound() const noexcept { return troopsBound_; }
    /// The dice of a roll against a territory of theirs.
    const BattleDice& diceAgainst(int territory) const noexcept;

    /// Whether the attacker can lose every roll against the territory whatever its dice thrown,
    /// so that the territory can stay theirs in any plan.
    bool canHold(int territory) const;
    /// Whether some territory can hold: then no plan takes everything for certain.
    bool anyCanHold() const;

    /// Every plan, in a fixed order; stops after `limit` + 1 (then tooMany is set).
    std::vector<PlanParents> plans(std::size_t limit, bool& tooMany) const;

  private:
    const PlanRequest& request_;
    int reinforcements_;
    std::vector<int> theirs_;
    std::vector<std::vector<int>> neighbours_;
    std::vector<int> reinforceable_;
    int troopsBound_ = 0;
    std::vector<std::unique_ptr<BattleDice>> dice_;
    std::vector<const BattleDice*> diceAgainst_;
};

} // namespace quarn::detail

#pragma once

// An independent exact planner for small regions, written apart from the library: a plain
// recursion over the state of the whole region (the troops of every territory held and the
// defenders of every territory still theirs), with every plan and every placement tried one by
// one. It shares only the chances of one roll with the library.

#include <quarn/battle_dice.h>
#include <quarn/plan_region.h>

#include <map>
#include <memory>
#include <vector>

namespace quarn::test {

struct ReferenceValue {
    double win = 0.0;
    double count = 0.0;
};

class ReferencePlanner {
  public:
    explicit ReferencePlanner(const PlanRequest& request);

    /// The best over every plan and every placement, for the request's goal.
    ReferenceValue best() const;

    /// The value of one plan (the territory each of theirs is attacked from; -1 for yours) with
    /// these troops added to each territory.
    ReferenceValue valueOf(const std::vector<int>& parents, const std::vector<int>& added) const;

    /// Every plan of the region.
    std::vector<std::vector<int>> plans() const;

  private:
    bool better(const ReferenceValue& a, const ReferenceValue& b) const;
    ReferenceValue play(const std::vector<int>& parents, std::vector<int>& troops,
                        std::vector<bool>& taken,
                        std::map<std::vector<int>, ReferenceValue>& memo) const;

    PlanRequest request_;
    std::vector<std::unique_ptr<BattleDice>> dice_;
};

} // namespace quarn::test

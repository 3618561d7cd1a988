#pragma once

// Where to draw each territory of a region, the same in the window and on the page: in layers
// by the number of borders from your territories (yours first), each layer ordered so that
// borders between neighbouring layers cross as little as a quick sweep can make them.

#include "quarn/plan_region.h"

#include <vector>

namespace quarn {

/// A territory's place: its layer (0 for yours, then one more per border crossed) and its
/// slot within the layer; `across` and `along` are the same scaled to 0..1 (0.5 for a layer or
/// slot that is alone), for a drawing whose layers run along one axis and slots along the other.
struct TerritoryPlace {
    int layer = 0;
    int slot = 0;
    double along = 0.5;  ///< layer / (layers - 1)
    double across = 0.5; ///< (slot + 0.5) / slots in the layer
};

/// A place for every territory, by index. Never fails; a territory no border reaches goes to a
/// last layer of its own.
std::vector<TerritoryPlace> layoutRegion(const Region& region);

} // namespace quarn

#pragma once

// The hold question's region file: a plan file (plan_file.h) read from the other side, with one
// more key:
//
//   {"format": "quarn-odds-plan", "version": 1,
//    "dice": {"attacker": "3d6", "defender": "2d6"},
//    "yours": [{"name": "Gate", "troops": 12}, {"name": "Crown", "troops": 12,
//               "defender": "1..8,1..8"}],
//    "theirs": [{"name": "Birch", "troops": 10}, {"name": "Ash", "troops": 10}],
//    "borders": [["Gate", "Birch"], ["Crown", "Birch"], ["Crown", "Ash"]],
//    "reinforcements": 10, "their-reinforcements": 6}
//
// "yours" are the territories you hold (an entry may carry "defender", "defender-add",
// "troops-at-stake" and "ties", the dice and rules its defenders roll by, as "theirs" entries do
// in a plan); "theirs" the opponent's. The dice's attacker dice are the opponent's, its defender
// dice yours. "reinforcements" and "reinforce" are yours to place, as in a plan;
// "their-reinforcements" (default 0) the opponent's, placed after yours. The planner's keys
// "move-in", "goal" and "conquest" mean nothing here.

#include "quarn/hold_region.h"
#include "quarn/plan_texts.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace quarn {

/// A hold question as a file writes it: the region and the opponent's reinforcements.
struct HoldTexts {
    PlanTexts region;
    int theirReinforcements = 0;
};

/// Reads the bytes of a region file called `fileName` (for messages only). Throws PlanTextError
/// as readPlan does, and BadValue for a "their-reinforcements" that is not a whole number.
HoldTexts readHoldRegion(std::string_view bytes, std::string_view fileName);

/// Reads the region file at `path`. Throws PlanTextError: Missing, Unreadable, or as
/// readHoldRegion.
HoldTexts readHoldRegionFile(const std::filesystem::path& path);

} // namespace quarn

#pragma once

// A region to plan in one file: versioned JSON in the style of the settings file:
//
//   {"format": "quarn-odds-plan", "version": 2,
//    "dice": {"attacker": "1..6,1..6,1..6", "defender": "1..6,1..6", "attacker-add": "0,0",
//             "defender-add": "0,0", "troops": 2, "ties": "defender"},
//    "yours": [{"name": "North", "troops": 12}],
//    "theirs": [{"name": "Gate", "troops": 3},
//               {"name": "Crown", "troops": 4, "defender": "1..6,1..6,1..6",
//                "troops-at-stake": 3}],
//    "borders": [["North", "Gate"], ["Gate", "Crown"]],
//    "reinforcements": 3, "reinforce": ["North"], "move-in": "best", "goal": "all"}
//
// "dice" is the settings file's (absent: the standard game; a key left out keeps its opening
// value): "troops" 3 compares every pair of dice in every roll, "ties" "attacker" gives ties to
// the attacker. A territory of theirs may carry "defender" and "defender-add", the dice its
// defenders roll, and "troops-at-stake" (1, 2 or 3) and "ties", the rules of a roll against it
// (a fortified territory: "defender": "3d6", "troops-at-stake": 3); a key left out keeps the
// region's. Version 2 is written only for a region that uses "ties" or troops 3; version 1 is
// the same without them. "reinforcements" (default 0), "reinforce" (default:
// every territory of yours), "move-in" (best, all-but-one, one or dice; default best) and "goal"
// (all or count; default all) may be left out. "conquest": {"from": "North", "to": "Gate",
// "dice": 3} names a conquest waiting for its move-in (Gate listed among yours with 0 troops,
// North with the troops that stand there now, "dice" the attacker dice of the roll that took it,
// 1 to 3); left out, none waits. Keys this version does not know are ignored.

#include "quarn/plan_texts.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace quarn {

inline constexpr std::string_view planFormatName = "quarn-odds-plan";
inline constexpr int planFormatVersion = 2;
/// The largest plan file read: 64 KiB, far more than twelve territories take.
inline constexpr std::size_t maxPlanFileSize = 64 * 1024;

/// Reads the bytes of a plan file called `fileName` (for messages only). Throws PlanTextError:
/// TooLarge, Malformed, WrongKind, NewerVersion, or BadValue naming the key (a name twice, a
/// border naming an unknown territory, troops out of range, dice that do not read).
PlanTexts readPlan(std::string_view bytes, std::string_view fileName);

/// Reads the bytes of a region file as readPlan does, without asking whether the planner can plan
/// the region: the hold question reads the same files, where a region of yours with no territory
/// of theirs to take still has an answer. Throws PlanTextError as readPlan, but for the region's
/// own check.
PlanTexts readRegion(std::string_view bytes, std::string_view fileName);

/// Reads the plan file at `path`, a regular file only (a pipe with no writer would wait for
/// ever). Throws PlanTextError: Missing, Unreadable (a folder, a pipe or a device too), or as
/// readPlan.
PlanTexts readPlanFile(const std::filesystem::path& path);

/// The plan file of `texts`: JSON with two-space indents and a final line break; reads back as
/// `texts`. Never fails.
std::string writePlan(const PlanTexts& texts);

/// Writes the plan file through a temporary file beside it. Throws PlanTextError{Unwritable}.
void savePlanFile(const std::filesystem::path& path, const PlanTexts& texts);

} // namespace quarn

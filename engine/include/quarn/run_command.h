#pragma once

#include "quarn/battle_settings.h"
#include "quarn/odds_report.h"
#include "quarn/run_failure.h"
#include "quarn/run_progress.h"

#include <variant>

namespace quarn {

/// One press of Run: reads the settings, enumerates every roll and writes the report.
/// Returns the 400-character field, or the failure that ended the run. Never throws (running
/// out of memory aside) and gives the same answer for the same content.
std::variant<ResultField, RunFailure> RunCommand(const WindowContent& content);

/// What a run that can be cancelled ends in.
using RunOutcome = std::variant<ResultField, RunFailure, RunCancelled>;

/// RunCommand for a worker thread: reports progress through `progress` and stops with
/// RunCancelled soon after progress.requestCancel(). Otherwise the same result as RunCommand.
RunOutcome RunCommand(const WindowContent& content, RunProgress& progress);

/// The number of rolls the content's run would visit, known before it starts (0 when the
/// reading of the settings fails, since such a run visits none). Used to decide whether a run
/// is long enough to need a progress dialog.
double expectedRollCount(const WindowContent& content) noexcept;

/// The fast enumeration's own work for one attacker roll (ranking it and setting up its
/// comparisons), in resolved rolls: it matters when the defender has only a few rolls. It takes
/// about a nanosecond, which a caller that reckons a roll at one or two nanoseconds (as a
/// threshold for showing progress may) should count as about two rolls.
inline constexpr double workPerAttackerRoll = 2.0;

/// How long the content's run takes, in resolved rolls: its rolls plus workPerAttackerRoll for
/// each attacker roll (0 when the run visits no roll). Lets a caller tell a run that finishes
/// at once from one that needs a progress display.
double expectedRunWork(const WindowContent& content) noexcept;

} // namespace quarn

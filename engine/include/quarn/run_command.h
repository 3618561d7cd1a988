#pragma once

#include "quarn/battle_settings.h"
#include "quarn/odds_report.h"
#include "quarn/run_failure.h"
#include "quarn/run_progress.h"

#include <variant>

namespace quarn {

/// One press of Run: reads the settings, counts every roll's outcome (tallyRolls) and writes
/// the report.
/// Returns the 400-character field, or the failure that ended the run. Never throws (running
/// out of memory aside) and gives the same answer for the same content.
std::variant<ResultField, RunFailure> RunCommand(const WindowContent& content);

/// What a run that can be cancelled ends in.
using RunOutcome = std::variant<ResultField, RunFailure, RunCancelled>;

/// RunCommand for a worker thread: reports progress through `progress` and stops with
/// RunCancelled soon after progress.requestCancel(). Otherwise the same result as RunCommand.
RunOutcome RunCommand(const WindowContent& content, RunProgress& progress);

/// The number of rolls the content's run counts, known before it starts (0 when the reading of
/// the settings fails, since such a run counts none).
double expectedRollCount(const WindowContent& content) noexcept;

/// The work of the content's run in steps of about a nanosecond (countingWork of its
/// settings), known before it starts: at most a few million, whatever the dice. 0 when the
/// reading of the settings fails or the run has no roll. Lets a caller tell a run that
/// finishes at once from one that needs a progress display.
double expectedRunWork(const WindowContent& content) noexcept;

} // namespace quarn

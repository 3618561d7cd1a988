/*
 * Turns window content into an odds report by reading battle settings, tallying rolls and writing
 * the report, returning failures and cancellations as values rather than exceptions. Only the
 * progress overload can end in a cancellation, so the other one narrows the outcome to a result or
 * a failure.
 */
#include "quarn/run_command.h"

#include "quarn/outcome_counting.h"

namespace quarn {
namespace {

RunOutcome runOnce(const WindowContent& content, RunProgress* progress) {
    try {
        const BattleSettings settings = readBattleSettings(content);
        const OddsTally tally = tallyRolls(settings, progress);
        return writeOddsReport(tally, settings.troopMode);
    } catch (const RunFailure& failure) {
        return failure;
    } catch (const RunCancelled& cancelled) {
        return cancelled;
    }
}

} // namespace

std::variant<ResultField, RunFailure> RunCommand(const WindowContent& content) {
    RunOutcome outcome = runOnce(content, nullptr);
    if (auto* failure = std::get_if<RunFailure>(&outcome)) {
        return *failure;
    }
    // Without a RunProgress nothing can cancel the run.
    return std::get<ResultField>(std::move(outcome));
}

RunOutcome RunCommand(const WindowContent& content, RunProgress& progress) {
    return runOnce(content, &progress);
}

// Any exception while reading or counting yields 0, so these estimates never throw.
double expectedRollCount(const WindowContent& content) noexcept {
    try {
        return countRolls(readBattleSettings(content));
    } catch (...) {
        return 0.0;
    }
}

double expectedRunWork(const WindowContent& content) noexcept {
    try {
        return countingWork(readBattleSettings(content));
    } catch (...) {
        return 0.0;
    }
}

} // namespace quarn

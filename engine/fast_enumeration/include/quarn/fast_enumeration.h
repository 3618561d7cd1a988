#pragma once

#include "quarn/battle_settings.h"
#include "quarn/roll_enumeration.h"
#include "quarn/run_progress.h"

namespace quarn {

/// How the fast enumeration may run.
struct EnumerationOptions {
    unsigned threadCount = 0;        ///< worker threads; 0 uses every core
    RunProgress* progress = nullptr; ///< progress and cancellation, or none
    /// False keeps to the vector instructions that every x86-64 processor has, as on one
    /// without AVX2; lets tests check that copy of the counting loops on any machine.
    bool widestVectors = true;
};

/// Visits every roll and counts each outcome, with the same tally and the same failures as
/// enumerateRollsPlain, as fast as visiting rolls one by one allows: the defender's rolls are
/// worked out once per run, the rolls are compared many at a time, and the attacker's rolls
/// are shared out between threads. An exhaustive check of countOutcomes on battles too big for
/// the plain loop nest. Throws RunFailure like enumerateRollsPlain, and RunCancelled when
/// options.progress asks it to stop.
OddsTally enumerateRolls(const BattleSettings& settings, const EnumerationOptions& options = {});

} // namespace quarn

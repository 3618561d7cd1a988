#pragma once

// The innermost loops of the fast enumeration: every roll of a block of attacker rolls against
// every roll of a stretch of defender rolls, two 16-bit comparisons each, many at a time.

#include "enumeration_arrays.h"

#include <quarn/battle_settings.h>

namespace quarn::enumeration {

// Counts, for every attacker roll of `attacker` against every roll of `chunk`, who won what.
using CountLosses = void (*)(const DefenderChunk& chunk, const AttackerBlock& attacker,
                             LossCounts& losses);

/// The kernel of the run's troop mode, for the processor the program runs on: AVX2 where it
/// has it and `widestVectors` allows, SSE2 otherwise (plain C++ off x86).
CountLosses kernelFor(TroopMode mode, bool widestVectors);

} // namespace quarn::enumeration

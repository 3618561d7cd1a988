#pragma once

// Tallies written by hand for the tests of the reports and the counting.

#include <quarn/roll_enumeration.h>

#include <cstdint>

namespace quarn::test {

/// A two-troop tally: only its three two-troop counters are set.
OddsTally twoTroopTally(std::uint64_t attackerTakesTwo, std::uint64_t splits,
                        std::uint64_t defenderTakesTwo);

/// A one-troop tally: only its two one-troop counters are set.
OddsTally oneTroopTally(std::uint64_t attackerWins, std::uint64_t defenderWins);

} // namespace quarn::test

/*
 * Builds OddsTally values from the given counters for report tests; every other counter keeps the
 * value a default-constructed OddsTally gives it.
 */
#include "quarn/test/tallies.h"

namespace quarn::test {

OddsTally twoTroopTally(std::uint64_t attackerTakesTwo, std::uint64_t splits,
                        std::uint64_t defenderTakesTwo) {
    OddsTally tally;
    tally.attackerTakesTwo = attackerTakesTwo;
    tally.splits = splits;
    tally.defenderTakesTwo = defenderTakesTwo;
    return tally;
}

OddsTally oneTroopTally(std::uint64_t attackerWins, std::uint64_t defenderWins) {
    OddsTally tally;
    tally.attackerWins = attackerWins;
    tally.defenderWins = defenderWins;
    return tally;
}

} // namespace quarn::test

#include "quarn/die_faces.h"

#include "quarn/run_failure.h"

#include <limits>

namespace quarn {

DieFaces facesOfCountedDie(double low, double high) {
    DieFaces faces;
    // Stepped exactly as the plain loop nest steps it, so a fractional low rounds the same way.
    for (double counter = low; counter <= high; counter += 1.0) {
        faces.push_back(roundToInt16(counter));
    }
    return faces;
}

DieFaces facesOfThirdDefenderDie(const DefenderDieRange& die) {
    const std::int32_t start = roundToInt16(die.low);
    DieFaces faces;
    for (std::int32_t face = start; face <= die.high; ++face) {
        faces.push_back(static_cast<std::int16_t>(face));
    }
    if (!faces.empty() && die.high == std::numeric_limits<std::int16_t>::max()) {
        throw RunFailure{FailureKind::Overflow};
    }
    return faces;
}

} // namespace quarn

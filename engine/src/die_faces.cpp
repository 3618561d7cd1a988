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

std::optional<RollFaces> facesOfEveryDie(const BattleSettings& settings) {
    // No attacker roll: nothing inside the loops is ever worked out, so nothing can fail.
    for (const DieRange& die : settings.attackerDice) {
        if (!(die.low <= die.high)) {
            return std::nullopt;
        }
    }
    RollFaces faces;
    for (std::size_t d = 0; d < 4; ++d) {
        faces.attacker[d] =
            facesOfCountedDie(settings.attackerDice[d].low, settings.attackerDice[d].high);
    }
    const auto& defender = settings.defenderDice;
    faces.defender[2] = facesOfThirdDefenderDie(defender[2]);
    const auto passes = [](const DefenderDieRange& die) {
        return die.low <= static_cast<double>(die.high);
    };
    if (faces.defender[2].empty() || !passes(defender[0]) || !passes(defender[1])) {
        return std::nullopt; // attacker rolls, but no defender roll to decide
    }
    faces.defender[0] = facesOfCountedDie(defender[0].low, defender[0].high);
    faces.defender[1] = facesOfCountedDie(defender[1].low, defender[1].high);
    return faces;
}

} // namespace quarn

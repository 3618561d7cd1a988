/*
 * Explains why a roll cannot be worked out. requireRollExists turns an in-use die whose Low is
 * above its High into a BattleInputError on the attacker or defender dice field.
 * describeRunFailure builds one line from a RunFailure's kind, trying specific reasons in turn
 * before a general one. Both read the battle settings from the window content and name dice by
 * side and 1-based number.
 */
#include "quarn/roll_question.h"

#include "quarn/battle_question.h"
#include "quarn/die_faces.h"
#include "quarn/number_text.h"
#include "quarn/outcome_counting.h"
#include "quarn/roll_chances.h"
#include "quarn/window_content_fields.h"
#include "text_pieces.h"

#include <climits>
#include <cmath>
#include <optional>

namespace quarn {
namespace {

// A value as read from a box: its shortest form ("7", "1.5").
std::string shortNumber(double value) {
    return writeShortestDouble(value);
}

std::string dieName(const char* side, std::size_t index) {
    // ("defender", 2) gives "defender die 3".
    return std::string(side) + " die " + std::to_string(index + 1);
}

// The die whose counter leaves 16 bits, if one does.
std::optional<std::string> dieOutsideSixteenBits(const WindowContent& content,
                                                 const BattleSettings& settings) {
    // Only dice whose Use box is 1 are tried. Asking a die for its faces throws a RunFailure when
    // it does not fit, and the first such die is named, attacker side first.
    for (std::size_t die = 0; die < settings.attackerDice.size(); ++die) {
        if (content.*attackerDieFields[die].use != 1) {
            continue;
        }
        try {
            (void)facesOfCountedDie(settings.attackerDice[die].low,
                                    settings.attackerDice[die].high);
        } catch (const RunFailure&) {
            return dieName("attacker", die);
        }
    }
    for (std::size_t die = 0; die < settings.defenderDice.size(); ++die) {
        if (content.*defenderDieFields[die].use != 1) {
            continue;
        }
        const DefenderDieRange& range = settings.defenderDice[die];
        try {
            // The third defender die is tried with its own face rule.
            if (die == 2) {
                (void)facesOfThirdDefenderDie(range);
            } else {
                (void)facesOfCountedDie(range.low, range.high);
            }
        } catch (const RunFailure&) {
            return dieName("defender", die);
        }
    }
    return std::nullopt;
}

} // namespace

void requireRollExists(const WindowContent& content) {
    BattleSettings settings;
    try {
        settings = readBattleSettings(content);
    } catch (const RunFailure&) {
        // Settings that cannot be read return without complaint, so only a readable Low above its
        // High is refused here.
        return;
    }
    const auto refuse = [](BattleField field, const std::string& die, double low, double high) {
        throw BattleInputError(field, lineAsSentence(die + " has its Low (" + shortNumber(low) +
                                                     ") above its High (" + shortNumber(high) +
                                                     "), so there is no roll"));
    };
    for (std::size_t die = 0; die < settings.attackerDice.size(); ++die) {
        const DieRange& range = settings.attackerDice[die];
        // The negated test refuses NaN bounds too.
        if (content.*attackerDieFields[die].use == 1 && !(range.low <= range.high)) {
            refuse(BattleField::AttackerDice, dieName("attacker", die), range.low, range.high);
        }
    }
    for (std::size_t die = 0; die < settings.defenderDice.size(); ++die) {
        const DefenderDieRange& range = settings.defenderDice[die];
        if (content.*defenderDieFields[die].use == 1 &&
            !(range.low <= static_cast<double>(range.high))) {
            refuse(BattleField::DefenderDice, dieName("defender", die), range.low, range.high);
        }
    }
}

std::string describeRunFailure(const WindowContent& content, const RunFailure& failure) {
    const std::string name(failureKindName(failure.kind));
    try {
        // Reasons are tried in this order, and the first that matches is returned.
        if (failure.kind == FailureKind::DivisionByZero) {
            if (attackerDiceInUse(content) == 0) {
                return name + ": the attacker has no die in use, so there is no roll to count.";
            }
            return name + ": a figure of the report divides by a count of 0.";
        }
        BattleSettings settings;
        try {
            settings = readBattleSettings(content);
        } catch (const RunFailure&) {
            // Any failure to read the settings is put down to a defender die's High.
            return name + ": a defender die's High lies outside -32768..32767.";
        }
        if (const auto die = dieOutsideSixteenBits(content, settings)) {
            return name + ": " + *die + " has a face outside -32768..32767.";
        }
        // The full count runs again, without progress, to see whether the defender's wins exceed a
        // 32-bit int in one-troop mode.
        const OddsTally tally = countOutcomes(settings);
        if (settings.troopMode == TroopMode::OneTroop && tally.defenderWins > INT_MAX) {
            return name + ": the defender wins more than 2,147,483,647 rolls, more than one "
                          "roll's report can count.";
        }
        // Summing the four additions tests them all at once: an infinite or NaN addend, or a sum
        // too large, gives a non-finite result.
        if (!std::isfinite(settings.attackerAdd1 + settings.attackerAdd2 + settings.defenderAdd1 +
                           settings.defenderAdd2)) {
            return name + ": an amount added to a die is too large.";
        }
    } catch (...) {
        // The explanation is a courtesy; the failure's name says enough.
    }
    // Reached when no reason matched or a check itself threw.
    return name + ": a value of this roll does not fit where the report keeps it.";
}

} // namespace quarn

/*
 * Turns a battle's settings and a failed run into sentences a person can read. requireRollExists
 * checks each die in use before a run and throws BattleInputError, naming the dice field, when a
 * die's Low lies above its High. runFailureMessage explains a RunFailure after the fact by
 * replaying the reading and counting steps, and the first cause it can pin down gives the
 * sentence; otherwise a general sentence is used. describeRunFailure turns that message into
 * English text and falls back to the failure kind's bare name if building it throws.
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

enum class DieSide { Attacker, Defender };

// A die's name inside a sentence ("attacker die 2"), or at its start ("Attacker die 2").
Message dieName(DieSide side, std::size_t index, bool startsSentence = false) {
    Message name = side == DieSide::Attacker ? (startsSentence ? Message("Attacker die {number}")
                                                               : Message("attacker die {number}"))
                                             : (startsSentence ? Message("Defender die {number}")
                                                               : Message("defender die {number}"));
    // The index is zero-based and the shown number is one more, so index 0 reads "attacker die 1".
    return name.count("number", static_cast<std::int64_t>(index + 1));
}

// The die whose counter leaves 16 bits, if one does.
std::optional<Message> dieOutsideSixteenBits(const WindowContent& content,
                                             const BattleSettings& settings) {
    // Attacker dice are tried before defender dice, so when both overflow the attacker die is
    // named. Only dice whose use field is 1 are tried, and the face helpers are called just for
    // the RunFailure they may throw; their result is dropped.
    for (std::size_t die = 0; die < settings.attackerDice.size(); ++die) {
        if (content.*attackerDieFields[die].use != 1) {
            continue;
        }
        try {
            (void)facesOfCountedDie(settings.attackerDice[die].low,
                                    settings.attackerDice[die].high);
        } catch (const RunFailure&) {
            return dieName(DieSide::Attacker, die);
        }
    }
    for (std::size_t die = 0; die < settings.defenderDice.size(); ++die) {
        if (content.*defenderDieFields[die].use != 1) {
            continue;
        }
        const DefenderDieRange& range = settings.defenderDice[die];
        try {
            // The third defender die (index 2) has its own face helper that takes the whole range;
            // the others go by Low and High alone.
            if (die == 2) {
                (void)facesOfThirdDefenderDie(range);
            } else {
                (void)facesOfCountedDie(range.low, range.high);
            }
        } catch (const RunFailure&) {
            return dieName(DieSide::Defender, die);
        }
    }
    return std::nullopt;
}

} // namespace

// If the settings cannot be read at all, this check has nothing to say and returns quietly,
// leaving that failure to be reported by the run.
void requireRollExists(const WindowContent& content) {
    BattleSettings settings;
    try {
        settings = readBattleSettings(content);
    } catch (const RunFailure&) {
        return;
    }
    // refuse throws, so the first inverted die found ends the check. For example, attacker die 0
    // with Low 5 and High 3 gives "Attacker die 1 has its Low (5) above its High (3), so there is
    // no roll."
    const auto refuse = [](BattleField field, const Message& die, double low, double high) {
        throw BattleInputError(
            field,
            Message("{die} has its Low ({low}) above its High ({high}), so there is no roll.")
                .message("die", die)
                .figure("low", shortNumber(low))
                .figure("high", shortNumber(high)));
    };
    for (std::size_t die = 0; die < settings.attackerDice.size(); ++die) {
        const DieRange& range = settings.attackerDice[die];
        // Writing !(low <= high) rather than low > high also refuses a NaN bound, because every
        // comparison with NaN is false.
        if (content.*attackerDieFields[die].use == 1 && !(range.low <= range.high)) {
            refuse(BattleField::AttackerDice, dieName(DieSide::Attacker, die, true), range.low,
                   range.high);
        }
    }
    for (std::size_t die = 0; die < settings.defenderDice.size(); ++die) {
        const DefenderDieRange& range = settings.defenderDice[die];
        if (content.*defenderDieFields[die].use == 1 &&
            !(range.low <= static_cast<double>(range.high))) {
            refuse(BattleField::DefenderDice, dieName(DieSide::Defender, die, true), range.low,
                   range.high);
        }
    }
}

Message failureKindMessage(FailureKind kind) {
    return kind == FailureKind::DivisionByZero ? Message("Division by zero") : Message("Overflow");
}

// The causes are tried in a fixed order: division by zero, unreadable settings, a 16-bit face,
// one-troop defender wins above INT_MAX, then a non-finite add. The first cause that matches gives
// the reason.
Message runFailureMessage(const WindowContent& content, const RunFailure& failure) {
    const Message name = failureKindMessage(failure.kind);
    const auto because = [&name](Message why) { return why.message("failure", name); };
    try {
        if (failure.kind == FailureKind::DivisionByZero) {
            // With no attacker die in use, a division by zero is put down to there being no roll;
            // otherwise it is put down to a report figure.
            if (attackerDiceInUse(content) == 0) {
                return because(Message(
                    "{failure}: the attacker has no die in use, so there is no roll to count."));
            }
            return because(Message("{failure}: a figure of the report divides by a count of 0."));
        }
        BattleSettings settings;
        try {
            settings = readBattleSettings(content);
        } catch (const RunFailure&) {
            // Any RunFailure from reading the settings here is reported as a defender High out of
            // range.
            return because(Message("{failure}: a defender die's High lies outside -32768..32767."));
        }
        if (const auto die = dieOutsideSixteenBits(content, settings)) {
            return because(
                Message("{failure}: {die} has a face outside -32768..32767.").message("die", *die));
        }
        // The outcomes are counted again only to see whether the defender's wins in one-troop mode
        // pass INT_MAX.
        const OddsTally tally = countOutcomes(settings);
        if (settings.troopMode == TroopMode::OneTroop && tally.defenderWins > INT_MAX) {
            return because(Message("{failure}: the defender wins more than 2,147,483,647 rolls, "
                                   "more than one roll's report can count."));
        }
        // The four adds are summed only to test finiteness. One infinite or NaN add makes the
        // total non-finite, and so do two adds of 1e308, whose sum overflows to infinity.
        if (!std::isfinite(settings.attackerAdd1 + settings.attackerAdd2 + settings.defenderAdd1 +
                           settings.defenderAdd2)) {
            return because(Message("{failure}: an amount added to a die is too large."));
        }
    } catch (...) {
        // The explanation is a courtesy; the failure's name says enough.
    }
    // This is reached when no check matches, and also when a check itself throws, since catch(...)
    // swallows that exception.
    return because(
        Message("{failure}: a value of this roll does not fit where the report keeps it."));
}

std::string describeRunFailure(const WindowContent& content, const RunFailure& failure) {
    try {
        return runFailureMessage(content, failure).english();
    } catch (...) {
        return std::string(failureKindName(failure.kind));
    }
}

} // namespace quarn

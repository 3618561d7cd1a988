/*
 * Reads the typed outcome of an attack into counts of troops left and territories conquered, and
 * turns the chances of ending better, worse or the same into a sentence about the attacker's luck.
 */
#include "quarn/luck_words.h"

#include "quarn/army_limits.h"
#include "whole_number.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace quarn {
namespace {

// Troops or territories left may be 0 up to maxArmySize. what names the value in the error
// message.
int readLeft(std::string_view text, BattleField field, const Message& what) {
    return detail::readWholeNumber(text, field, what, 0, maxArmySize);
}

} // namespace

AttackOutcome readAttackOutcome(const AttackOutcomeTexts& texts, std::size_t territories) {
    AttackOutcome outcome;
    outcome.attackerLeft =
        readLeft(texts.attackerLeft, BattleField::AttackerLeft, Message("attacking troops left"));
    if (texts.defenderLeft) {
        outcome.defenderLeft = readLeft(*texts.defenderLeft, BattleField::DefenderLeft,
                                        Message("defending troops left"));
    }
    // When conquered is not typed and defenderLeft reads 0, whether it was typed or not, every
    // territory counts as conquered, so 3 territories give 3. With defenders left in a single
    // territory, conquered keeps its initial value. In a chain, the count must be typed.
    if (texts.conquered) {
        outcome.conquered =
            readLeft(*texts.conquered, BattleField::Conquered, Message("territories conquered"));
    } else if (outcome.defenderLeft == 0) {
        outcome.conquered = static_cast<int>(territories);
    } else if (territories > 1) {
        throw BattleInputError(BattleField::Conquered,
                               Message("Say how many territories of the chain were conquered, "
                                       "since defenders are left in the one where the attack "
                                       "stopped."));
    }
    return outcome;
}

Message luckMessage(const BattleLuck& luck, ChanceStyle style) {
    // The window style puts a space before the percent sign.
    const std::string sign = style == ChanceStyle::Window ? " %" : "%";
    // A whole percent rounded down, and below 100 while the outcome itself can happen: the
    // share said is never more than the share there is.
    const auto percentOf = [&sign](double share) {
        // For example, a share of 0.4567 gives "45%", while 0.999 and 1.0 both give "99%" because
        // of the cap.
        return std::to_string(std::min(static_cast<int>(std::floor(100.0 * share)), 99)) + sign;
    };
    // Checked first, so a zero chance of this outcome is never ranked.
    if (luck.sameProbability == 0.0) {
        return Message("This outcome can happen, but its chance is too small to work out, so it "
                       "is too rare to rank.");
    }
    if (luck.betterProbability == 0.0 && luck.worseProbability == 0.0) {
        return Message("Every attack ends this way: the attacker was neither lucky nor unlucky.");
    }
    // A tie between better and worse counts as lucky. The share is the chance of outcomes worse
    // (when lucky) or better (when unlucky) than this one.
    const bool lucky = luck.worseProbability >= luck.betterProbability;
    const double share = lucky ? luck.worseProbability : luck.betterProbability;
    // When that share is under 1 %, the sentence gives the chance of this very outcome instead.
    // For example, worse 0.004, better 0.002 and same 0.994 give "At least 99%".
    if (share < 0.01) {
        return Message("At least {share} of attacks end this way: the attacker was neither lucky "
                       "nor unlucky.")
            .figure("share", percentOf(luck.sameProbability));
    }
    return (lucky ? Message("The attacker was luckier than {share} of attacks.")
                  : Message("The attacker was less lucky than {share} of attacks."))
        .figure("share", percentOf(share));
}

std::string describeLuck(const BattleLuck& luck, ChanceStyle style) {
    return luckMessage(luck, style).english();
}

} // namespace quarn

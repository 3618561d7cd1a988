#pragma once

// How an attack ended, read from what a person typed, and its luck in words, for every front
// end.

#include "quarn/battle_luck.h"
#include "quarn/battle_question.h"
#include "quarn/chance_text.h"

#include <cstddef>
#include <optional>
#include <string>

namespace quarn {

/// How an attack ended, as typed: the attacking troops left, and optionally the defending troops
/// left and the territories conquered.
struct AttackOutcomeTexts {
    std::string attackerLeft;
    std::optional<std::string> defenderLeft;
    std::optional<std::string> conquered;
};

/// Reads how an attack on `territories` territories ended. Each text is a whole number from 0
/// to maxArmySize, blanks around it allowed. Without defenders left, none are; without the
/// territories conquered, every one is when no defender is left, and none is for one territory
/// with defenders left. Throws BattleInputError (AttackerLeft, DefenderLeft, Conquered) with
/// one sentence, also when a chain has defenders left and the territories conquered are not
/// given. Whether the outcome can happen is checkAttackOutcome's to say.
AttackOutcome readAttackOutcome(const AttackOutcomeTexts& texts, std::size_t territories);

/// The luck in one sentence, each share said rounded down to a whole percent (and below 100)
/// so that it stays true of the figure it is made from: "The attacker was luckier than 70 % of
/// attacks." when 70.98 % of outcomes are worse for the attacker and no more are better; "The
/// attacker was less lucky than 41 % of attacks." when 41.7 % are better and fewer worse; "At
/// least 98 % of attacks end this way: ..." when neither share reaches 1 %; "Every attack ends
/// this way: ..." when no other outcome can happen; and that it is too rare to rank when its
/// chance is too small for a double (sameProbability 0). The percent sign as `style` writes
/// chances ("70 %" or "70%").
std::string describeLuck(const BattleLuck& luck, ChanceStyle style);
Message luckMessage(const BattleLuck& luck, ChanceStyle style);

} // namespace quarn

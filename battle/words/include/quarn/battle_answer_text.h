#pragma once

// The whole battle's answer in words, for every front end that shows or copies it: the dice, the
// captions and lines beside the figures, the troops-needed table and the answer as one text.
// Each line is made here from the answer's own values, never from what a view shows.

#include "quarn/battle_answer.h"
#include "quarn/chance_text.h"
#include "quarn/luck_words.h"
#include "quarn/outcome_chart.h"

#include <optional>
#include <string>
#include <vector>

namespace quarn {

/// The dice of `dice` in one sentence: "Dice: 3 attacker dice against 2 defender dice, two
/// troops a roll." ("1 attacker die", "one troop a roll"). Never fails.
std::string describeBattleDice(const WindowContent& dice);
Message battleDiceMessage(const WindowContent& dice);

/// The caption of the chance of conquest: "Chance of conquest", or for a chain "Chance of
/// conquering all 3 territories".
std::string conquestCaption(const BattleRequest& request);
Message conquestCaptionMessage(const BattleRequest& request);

/// The line under the chance of conquest: "The defender holds: 52.01 %", with a side too small
/// to read in percent written out ("The defender holds: 3.1e-15", "... (the attacker conquers:
/// 2e-40)"). A side too small for a double but possible never reads as 0.
std::string describeHold(const BattleResult& result, ChanceStyle style);
Message holdMessage(const BattleResult& result, ChanceStyle style);

/// An army of the troops-needed table: "12", or "more than 10000" when none up to maxArmySize
/// does it.
std::string describeArmyNeeded(const std::optional<int>& army);
Message armyNeededMessage(const std::optional<int>& army);

/// The defence in a few words: every territory of a short chain ("5, 3, 2"), the size of a long
/// one ("a chain of 250 territories, 1000 in all").
std::string describeDefence(const std::vector<int>& defenders);

/// The three headers of the troops-needed table: "Chance", "Attackers to conquer 5, 3, 2",
/// "Defenders to hold against 20".
std::vector<std::string> troopsNeededHeaders(const BattleRequest& request);
std::vector<Message> troopsNeededHeaderMessages(const BattleRequest& request);

/// The answer to `question` as text, one figure a line and the tables' columns separated by
/// tabs: the battle asked, the dice, the chances and losses, the luck of `luck` when one was
/// judged ("How lucky: ..."), the troops needed and the outcomes of `chart` (the chart of this
/// answer). Chances as `style` writes them. Never fails.
std::string writeBattleAnswerText(const BattleQuestion& question, const BattleAnswer& answer,
                                  const OutcomeChart& chart, const std::optional<BattleLuck>& luck,
                                  ChanceStyle style);

} // namespace quarn

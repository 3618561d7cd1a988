#pragma once

// The hold question in words: a region as typed read into the question (the planner's region,
// read from the other side), and the answer as people read it, the same in every front end.

#include "quarn/chance_text.h"
#include "quarn/hold_region.h"
#include "quarn/message.h"
#include "quarn/plan_texts.h"

#include <string>
#include <vector>

namespace quarn {

/// The sentence of a failure, with its full stop: the check it fails, worded from its facts
/// ("The region has no territory of yours to hold.").
Message holdFailureSentence(const HoldFailure& failure);

/// The hold question of a region as typed: `texts` read from the other side (its `yours` are
/// the territories you hold, each with its own "defender", "defender-add", "troops-at-stake" and
/// "ties" when it has them, as a territory of theirs has in a plan; its `theirs` the opponent's;
/// the dice's attacker dice are theirs, the defender dice yours, its troops "3" and its ties the
/// rules of every roll; `reinforcements` and `reinforce` yours), with the opponent's
/// `theirReinforcements`. Throws PlanTextError{BadValue}, naming `source`, for a name that does
/// not read or comes twice, a border or a reinforced territory naming no territory, troops, dice
/// or rules that do not read, and a question that cannot be answered (checkHoldRequest).
HoldRequest holdRequestOf(const PlanTexts& texts, int theirReinforcements, const Message& source);

/// "Put 6 on Gate and 4 on Crown: you keep the region 41.2 % of the time; their best reply puts
/// its 6 on Birch and attacks Gate from Birch first." Without reinforcements of yours, or of
/// theirs, the sentence leaves that part out; a safe region says so.
Message holdAnswerMessage(const HoldRequest& request, const HoldAnswer& answer, ChanceStyle style);

/// "Put 6 on Gate and 4 on Crown": a placement of yours; "6 on Birch" for a reply of theirs.
Message holdPlacementMessage(const Region& region, const std::vector<int>& placement);

/// Another placement than the best, as the list of the next best says it: "Put 5 on Gate and 5
/// on Crown: 39.8 % (1.4 points less); their best reply puts its 6 on Birch".
Message holdAlternativeMessage(const HoldRequest& request, const HoldAnswer& answer,
                               const HoldChoice& other, ChanceStyle style);

/// The whole answer as the command line prints it: the sentence, the chance of keeping the
/// region, both placements, the first roll, each territory's chance of falling, the next best
/// placements and the work.
std::string holdAnswerText(const HoldRequest& request, const HoldAnswer& answer, ChanceStyle style);

/// The answer to "how many reinforcements keep the region with this chance", then the answer
/// with them.
std::string holdReinforcementsNeededText(const HoldRequest& request, double chance,
                                         const HoldReinforcementsNeeded& needed, ChanceStyle style);

/// Several territories attacking one (severalAttackersRequest): the chance of conquest and of
/// holding, the best first attacker and each attacker's chance of making the conquering roll.
std::string severalAttackersText(const HoldRequest& request, const HoldAnswer& answer,
                                 ChanceStyle style);

} // namespace quarn

#pragma once

// What the reading of plan files and of typed regions share: a refusal's sentence, a count as
// typed, and the dice and rules of a territory that has its own.

#include "quarn/plan_texts.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quarn::detail {

/// Throws PlanTextError with `sentence`, whose {source} names the file or the option.
[[noreturn]] void failPlanText(PlanTextProblem problem, const Message& source, Message sentence,
                               PlanTextPlace place = {});

/// `text` without the blanks and tabs around it.
std::string trimmedText(std::string_view text);

/// A whole number written with digits only (blanks around it allowed), or std::nullopt.
std::optional<int> wholeNumberText(std::string_view text);

/// Troops "3" compare every pair, over the calculator's two troops: sets `dice` and `rules` by
/// `troops` when given. Throws BattleInputError{Troops} for any other text.
void takeTroopsAtStake(DiceOptions& dice, BattleRules& rules,
                       const std::optional<std::string>& troops);

/// A territory's index in the region by its name.
using TerritoryIndex = std::map<std::string, int, std::less<>>;

/// Adds to `borders` the borders of `texts` and to `reinforce` the territories that may take
/// reinforcements, by their indices in `index`; a name that is no territory is refused at its
/// place.
void takeBordersAndReinforce(const PlanTexts& texts, const TerritoryIndex& index,
                             const Message& source, std::vector<std::pair<int, int>>& borders,
                             std::vector<int>& reinforce);

/// Sets on `region` the dice and rules of a roll against `territory` when it has its own (the
/// region's with its own in their place); a text of its that does not read is refused, naming
/// the territory and the key, at `place`.
void takeOwnRules(const PlanTexts::Territory& territory, const DiceOptions& regionDice,
                  const BattleRules& regionRules, const Message& source, const PlanTextPlace& place,
                  RegionTerritory& region);

} // namespace quarn::detail

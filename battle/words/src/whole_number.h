#pragma once

#include "quarn/battle_question.h"

#include <optional>
#include <string>
#include <string_view>

namespace quarn::detail {

/// "a whole number from <low> to <high>".
Message wholeNumberFrom(int low, int high);

/// The one reader of a whole number that a person typed, for every count of every question: blanks
/// around it allowed, digits only, from `low` to `high`. Throws BattleInputError for `field`,
/// naming the value as `what` ("attacking troops left"): "Enter the <what>: <expected>." for a
/// blank text, "The <what> must be <expected>, not "<text>"." for one that is no whole number,
/// and "The <what> must be from <low> to <high>, not <n>." for one out of range. `expected` is
/// "a whole number from <low> to <high>" when absent.
int readWholeNumber(std::string_view text, BattleField field, const Message& what, int low,
                    int high, const std::optional<Message>& expected = std::nullopt);

} // namespace quarn::detail

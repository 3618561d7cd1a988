#pragma once

#include "quarn/battle_question.h"

#include <string>
#include <string_view>

namespace quarn::detail {

/// The one reader of a whole number that a person typed, for every count of every question: blanks
/// around it allowed, digits only, from `low` to `high`. Throws BattleInputError for `field`,
/// naming the value as `what` ("attacking troops left"): "Enter the <what>: <expected>." for a
/// blank text, "The <what> must be <expected>, not "<text>"." for one that is no whole number,
/// and "The <what> must be from <low> to <high>, not <n>." for one out of range. `expected` is
/// "a whole number from <low> to <high>" when empty.
int readWholeNumber(std::string_view text, BattleField field, const std::string& what, int low,
                    int high, const std::string& expected = {});

} // namespace quarn::detail

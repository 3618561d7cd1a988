#pragma once

// What the reading of plan files and of typed regions share: a refusal's sentence, and a count
// as typed.

#include "quarn/plan_texts.h"

#include <optional>
#include <string>
#include <string_view>

namespace quarn::detail {

/// Throws PlanTextError with `sentence`, whose {source} names the file or the option.
[[noreturn]] void failPlanText(PlanTextProblem problem, const Message& source, Message sentence,
                               PlanTextPlace place = {});

/// `text` without the blanks and tabs around it.
std::string trimmedText(std::string_view text);

/// A whole number written with digits only (blanks around it allowed), or std::nullopt.
std::optional<int> wholeNumberText(std::string_view text);

} // namespace quarn::detail

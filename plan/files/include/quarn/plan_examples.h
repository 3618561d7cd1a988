#pragma once

// Example regions, as plan files: the same in every front end's menu, in the benchmarks and in
// the documents.

#include "quarn/plan_texts.h"

#include <span>
#include <string_view>

namespace quarn {

struct PlanExample {
    std::string_view name;  ///< for options and addresses: "three-targets"
    std::string_view title; ///< for menus: "Three targets from one territory"
    std::string_view file;  ///< the plan file
};

/// The examples, smallest first: a chain of three, three targets from one territory, a
/// four-territory region with a branch, a six-territory region with two ways in, and a
/// nine-territory region.
std::span<const PlanExample> planExamples() noexcept;

/// The example of that name, or nullptr.
const PlanExample* findPlanExample(std::string_view name) noexcept;

/// The example's region with its territories named in the language of `languageCode` ("de"), as
/// a player of that language would name them: the catalogue's names in the context "territory",
/// the English names where a language has none. Once loaded they are the user's names like any
/// other, and stay what they are when the language changes.
PlanTexts planExampleTexts(const PlanExample& example, std::string_view languageCode);

/// `texts` with the territories named in the language of `languageCode` when they are an example
/// as loaded in any language, untouched since; `texts` as they are otherwise: what a user typed
/// is never renamed.
PlanTexts renamedExample(const PlanTexts& texts, std::string_view languageCode);

} // namespace quarn

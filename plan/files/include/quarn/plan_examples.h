#pragma once

// Example regions, as plan files: the same in every front end's menu, in the benchmarks and in
// the documents.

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

} // namespace quarn

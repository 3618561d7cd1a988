#pragma once

// The plan command: the best plan to take a region, from a plan file or the short form.

#include "quarn/command_line.h"
#include "quarn/dice_text.h"
#include "quarn/plan_texts.h"

#include <CLI/CLI.hpp>

#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>

namespace quarn::detail {

struct PlanOptions {
    std::optional<std::string> file;
    std::optional<std::string> example;
    std::optional<std::string> yours;
    std::optional<std::string> theirs;
    std::optional<std::string> borders;
    std::optional<std::string> goal;
    std::optional<std::string> moveIn;
    std::optional<std::string> reinforcements;
    std::optional<std::string> reinforce;
    std::optional<std::string> chance;
    std::optional<std::string> conquest;
    bool json = false;
    /// Who takes ties, and the figures of balanced battles (which the planner refuses), as the
    /// line, the settings file or the preset give them.
    std::optional<std::string> ties;
    std::optional<std::string> balance;
};

/// Options of the plan command that do not go together or name nothing; the message names the
/// option. The command line's own words, always English.
class PlanOptionError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// The example region named `name` as its plan file reads; throws PlanOptionError naming the
/// examples when there is none of that name.
PlanTexts exampleRegion(const std::string& name);

/// "An example region: chain-of-three, ...", the help of --example.
std::string exampleOptionHelp();

/// Declares the plan command's own options (the dice options are declared with the others).
void addPlanOptions(CLI::App& command, PlanOptions& options);

/// Answers the plan command; `dice` are the dice options of the line, with the settings file's
/// or the preset's under them. Throws PlanOptionError, PlanTextError, PlanFailure, BattleInputError
/// and BattleFailure for the caller to word.
CommandLineStatus runPlan(const PlanOptions& options, const DiceOptions& dice, std::ostream& out);

} // namespace quarn::detail

#pragma once

// The hold command: keeping a region through the opponent's turn, from a region file or the
// short form; and battle with several attacking territories against one.

#include "quarn/battle_rules.h"
#include "quarn/command_line.h"
#include "quarn/dice_text.h"
#include "quarn/hold_region.h"

#include <CLI/CLI.hpp>

#include <optional>
#include <ostream>
#include <string>

namespace quarn::detail {

struct HoldOptions {
    std::optional<std::string> file;
    std::optional<std::string> example;
    std::optional<std::string> yours;
    std::optional<std::string> theirs;
    std::optional<std::string> borders;
    std::optional<std::string> reinforcements;
    std::optional<std::string> theirReinforcements;
    std::optional<std::string> reinforce;
    std::optional<std::string> chance;
    bool json = false;
};

/// Declares the hold command's own options (the dice options are declared with the others).
void addHoldOptions(CLI::App& command, HoldOptions& options);

/// Answers the hold command; `dice` are the dice options of the line over the settings file's or
/// the preset's, `rules` the rules of every roll. Throws PlanOptionError, PlanTextError,
/// HoldFailure, BattleInputError and BattleFailure for the caller to word.
CommandLineStatus runHold(const HoldOptions& options, const DiceOptions& dice,
                          const BattleRules& rules, std::ostream& out);

/// Whether battle's --attackers names several territories ("12,9").
bool severalAttackers(const std::optional<std::string>& attackers);

/// Answers battle with several attacking territories against one. Throws PlanOptionError (a
/// chain of defenders, CSV), BattleInputError, HoldFailure and BattleFailure.
CommandLineStatus runSeveralAttackers(const std::string& attackers, const std::string& defenders,
                                      int stopAt, const WindowContent& dice,
                                      const BattleRules& rules, bool json, bool csv,
                                      std::ostream& out);

} // namespace quarn::detail

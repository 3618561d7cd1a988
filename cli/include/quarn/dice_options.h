#pragma once

#include "quarn/battle_settings.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace quarn {

/// Bad command-line input: the message names the option and what is wrong with its value.
class CommandLineError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// The dice as given on the command line; what is not given keeps the calculator's opening
/// value (defaultWindowContent).
struct DiceOptions {
    /// Comma-separated "LOW..HIGH" for each die in use, in slot order ("1..6,1..6,1.5..6");
    /// each text is put in the die's Low or High box as it is, so it reads exactly as the
    /// window reads that box. An empty list or "none" puts no die in use.
    std::optional<std::string> attacker;
    std::optional<std::string> defender;
    /// "HIGHEST,SECOND" (or just "HIGHEST"): the amounts added to the side's highest and
    /// second-highest die.
    std::optional<std::string> attackerAdd;
    std::optional<std::string> defenderAdd;
    /// "1" or "2": troops at stake in a roll.
    std::optional<std::string> troops;
};

/// The calculator's content for the options. Throws CommandLineError naming the option when a
/// list is malformed (an entry without "..", more dice than the side has, more than two
/// amounts) or the troops are neither 1 nor 2.
WindowContent contentFromDiceOptions(const DiceOptions& options);

/// Reads a whole number given for `what` ("attackers"): blanks around it allowed, nothing else.
/// Throws CommandLineError naming `what` for any other text or a value outside `low`..`high`.
int parseCount(const std::string& text, const std::string& what, int low, int high);

/// Reads a comma-separated list of whole numbers for `what`, each in `low`..`high`.
std::vector<int> parseCountList(const std::string& text, const std::string& what, int low,
                                int high);

/// Reads a chance: a plain number from 0 to 1 ("0.9"). Throws CommandLineError otherwise.
double parseChance(const std::string& text);

} // namespace quarn

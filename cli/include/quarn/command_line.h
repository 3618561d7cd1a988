#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace quarn {

/// Exit statuses of the command-line program.
enum class CommandLineStatus {
    Success = 0,
    RunFailed = 1, ///< a roll or battle failed to count (an overflow or a division by zero)
    BadInput = 2,  ///< an unknown option, a value out of range, a configuration without a roll
};

/// Runs the command-line program on its arguments (without the program's name): `roll`,
/// `battle` or `needed` with their options. Writes the answer to `out`; writes one line naming
/// what is wrong to `err` and nothing to `out` when the input is bad or the work fails. Returns
/// the exit status; never throws (running out of memory aside).
CommandLineStatus runCommandLine(const std::vector<std::string>& arguments, std::ostream& out,
                                 std::ostream& err);

} // namespace quarn

#pragma once

// Runs the command-line program in the test's own process, as the cli tests share it.

#include <quarn/command_line.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

namespace quarn::test {

/// What one run of the program printed, and its exit status.
struct ProgramRun {
    CommandLineStatus status;
    std::string out;
    std::string err;
};

inline ProgramRun run(const std::vector<std::string>& arguments) {
    std::ostringstream out;
    std::ostringstream err;
    const CommandLineStatus status = runCommandLine(arguments, out, err);
    return {status, out.str(), err.str()};
}

/// The standard output of a run that must succeed.
inline std::string outputOf(const std::vector<std::string>& arguments) {
    const ProgramRun result = run(arguments);
    EXPECT_EQ(result.status, CommandLineStatus::Success) << result.err;
    return result.out;
}

/// The JSON of a run that must succeed.
inline nlohmann::json jsonOf(const std::vector<std::string>& arguments) {
    return nlohmann::json::parse(outputOf(arguments));
}

} // namespace quarn::test

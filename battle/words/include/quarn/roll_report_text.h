#pragma once

// The report of one roll as text, the way the command line prints it and the web page shows it.

#include "quarn/odds_report.h"

#include <string>

namespace quarn {

/// The report of one roll (RunCommand's field) line by line, each line ending with "\n" and
/// without its trailing blanks.
std::string rollReportText(const ResultField& field);

} // namespace quarn

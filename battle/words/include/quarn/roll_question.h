#pragma once

// The one-roll question asked outside the window: a content whose dice give no roll is refused
// up front with a sentence naming the die, and a failed run is explained in one sentence.

#include "quarn/battle_settings.h"
#include "quarn/message.h"
#include "quarn/run_failure.h"

#include <string>

namespace quarn {

/// Throws BattleInputError naming the first die in use whose Low is above its High ("Attacker
/// die 1 has its Low (7) above its High (6), so there is no roll."): no roll of such dice
/// exists. A content that does not read (a High beyond 16 bits) is left for the run to report.
void requireRollExists(const WindowContent& content);

/// One sentence saying what failed and where, starting with the failure's name
/// ("Overflow: attacker die 2 has a face outside -32768..32767."). Never throws.
std::string describeRunFailure(const WindowContent& content, const RunFailure& failure);

/// The same sentence as a message, for a front end to render in its reader's language.
Message runFailureMessage(const WindowContent& content, const RunFailure& failure);

/// The failure's name as the report writes it ("Overflow", "Division by zero"), as a message.
Message failureKindMessage(FailureKind kind);

} // namespace quarn

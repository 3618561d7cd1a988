#pragma once

// The few ways a sentence is made from other text, each in one place for every reader and writer
// of questions and answers: text a person typed quoted back to them, a message's line made a
// sentence, and a sentence made a clause.

#include "quarn/message.h"

#include <string>
#include <string_view>

namespace quarn {

/// The text as a sentence may quote it: each control character (a line break, a tab, an escape)
/// written as `\n`, `\r`, `\t` or `\xNN`, so that a refusal stays one line whatever was typed and
/// sends nothing to a terminal that it would act on. Never fails.
std::string shownText(std::string_view text);

/// A line of a message ("attackers must be from 1 to 10000, not 0") as a sentence: its first
/// letter, if a lower-case ASCII letter, in upper case, and a full stop. Never fails.
std::string lineAsSentence(std::string line);

/// A sentence as a clause that follows a colon ("The settings file "a.json" is not saved: enter
/// the defending troops..."): its final full stop dropped and its first letter in lower case,
/// unless the first word is a name in capitals ("LOW..HIGH"). Never fails.
std::string sentenceAsClause(std::string sentence);

/// What a file's JSON holds where another kind of value belongs, from the JSON reader's name of
/// its type ("number", "string", "array", "object", "boolean", "null"). Never fails.
Message jsonKindName(std::string_view typeName);

} // namespace quarn

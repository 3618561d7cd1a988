#pragma once

// Text that a person typed, as a sentence may quote it back to them.

#include <string>
#include <string_view>

namespace quarn {

/// The text as a sentence may quote it: each control character (a line break, a tab, an escape)
/// written as `\n`, `\r`, `\t` or `\xNN`, so that a refusal stays one line whatever was typed and
/// sends nothing to a terminal that it would act on. Never fails.
std::string shownText(std::string_view text);

} // namespace quarn

#pragma once

// Each language's catalogue, one source file each.

#include "quarn/sentence_language.h"

namespace quarn::detail {

std::span<const SentencePattern> germanPatterns();

} // namespace quarn::detail

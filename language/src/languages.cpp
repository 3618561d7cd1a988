#include "catalogues.h"

#include <array>

namespace quarn {

std::span<const SentenceLanguage> sentenceLanguages() {
    // One line for each language besides English.
    static const std::array languages{
        SentenceLanguage{"de", "Deutsch", ',', '.', detail::germanPatterns()},
    };
    return languages;
}

} // namespace quarn

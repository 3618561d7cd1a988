// Fuzzes the reading of the libraries' words in another language with arbitrary text: it must
// never fail or take long, English must give the text back unchanged, and a figure written the
// German way must turn back into the figure it was.

#include <quarn/sentence_language.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (quarn::inLanguage(text, "en") != text) {
        std::abort();
    }
    (void)quarn::inLanguage(text, "de");
    (void)quarn::untranslatedParts(text, "de");
    if (quarn::isFigure(text)) {
        std::string back = quarn::figureInLanguage(text, "de");
        for (char& c : back) {
            c = c == ',' ? '.' : c == '.' ? ',' : c;
        }
        if (back != text) {
            std::abort();
        }
    }
    return 0;
}

// Fuzzes the languages' side of the libraries' words with arbitrary text: a message read back
// from the JSON a page keeps (any text at all, refused or read) must render in English and in
// German without failing, English being the message's own; and a figure written the German way
// must turn back into the figure it was.

#include <quarn/message.h>
#include <quarn/sentence_language.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const quarn::Message message = quarn::messageFromJson(text);
        if (quarn::render(message, "en") != message.english()) {
            std::abort();
        }
        (void)quarn::render(message, "de");
        if (quarn::messageFromJson(quarn::messageJson(message)) != message) {
            std::abort();
        }
    } catch (const std::invalid_argument&) {
        // Not a message: refused, as the page never sends it.
    }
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

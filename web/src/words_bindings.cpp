// The module quarn-words.mjs: the libraries' words in the page's language, for the page itself.
// It holds only the catalogues and their reading, so that the page loads it in a moment and
// shows every answer the worker sends in the language the reader chose.
#include "quarn/sentence_language.h"

#include <emscripten/bind.h>

#include <string>

namespace {

std::string inLanguageForScript(const std::string& text, const std::string& code) {
    return quarn::inLanguage(text, code);
}

std::string figureInLanguageForScript(const std::string& figure, const std::string& code) {
    return quarn::figureInLanguage(figure, code);
}

} // namespace

EMSCRIPTEN_BINDINGS(quarn_words) {
    emscripten::function("inLanguage", &inLanguageForScript);
    emscripten::function("figureInLanguage", &figureInLanguageForScript);
}

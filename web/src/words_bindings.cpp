// The module quarn-words.mjs: the libraries' words in the page's language, for the page itself.
// It holds only the catalogues and their reading, so that the page loads it in a moment and
// shows every answer the worker sends in the language the reader chose.
#include "quarn/message.h"
#include "quarn/sentence_language.h"

#include <emscripten/bind.h>

#include <string>

namespace {

std::string figureInLanguageForScript(const std::string& figure, const std::string& code) {
    return quarn::figureInLanguage(figure, code);
}

// A message as messageJson wrote it, in the language with `code`; its English for a text that
// is no message.
std::string renderMessageForScript(const std::string& json, const std::string& code) {
    try {
        return quarn::render(quarn::messageFromJson(json), code);
    } catch (const std::exception&) {
        return json;
    }
}

} // namespace

EMSCRIPTEN_BINDINGS(quarn_words) {
    emscripten::function("figureInLanguage", &figureInLanguageForScript);
    emscripten::function("renderMessage", &renderMessageForScript);
}

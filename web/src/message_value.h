#pragma once

// A message of the libraries as the page receives it: an object ({key, english, arguments, ...})
// that the page renders in the language in use, and renders again after a change of language.

#include "quarn/message.h"

#include <emscripten/val.h>

namespace quarn::web {

inline emscripten::val messageValue(const Message& message) {
    return emscripten::val::global("JSON").call<emscripten::val>("parse", messageJson(message));
}

} // namespace quarn::web

#pragma once

// The languages besides English, read from their PO files (po/<code>.po): each one's code, its
// name in itself and how it writes figures. The libraries' sentences are messages
// (quarn/message.h), rendered in a language by quarn::render; the figures inside them are written
// the language's way here. What is written for programs (files, the command line, copies for
// spreadsheets) stays English.

#include <span>
#include <string>
#include <string_view>

namespace quarn {

/// A language the libraries' words can be read in.
struct SentenceLanguage {
    std::string_view code;     ///< "de"
    std::string_view name;     ///< the language's name in itself: "Deutsch"
    char decimalPoint = '.';   ///< between the whole and the decimals of a figure
    char groupSeparator = ','; ///< between thousands
};

/// The languages besides English, one for each PO file the build embedded.
std::span<const SentenceLanguage> sentenceLanguages();

/// The language with `code` ("de", or "de-DE" and "de_DE" for it), or null: English, or a
/// language without a catalogue.
const SentenceLanguage* findSentenceLanguage(std::string_view code);

/// A figure written by the libraries ("47.99 %", "< 0.01 %", "10,000", "2.35") as the language
/// with `code` writes it ("47,99 %", "10.000"); any other text comes back unchanged.
std::string figureInLanguage(std::string_view figure, std::string_view code);

/// Whether `text` is a figure as the libraries write it.
bool isFigure(std::string_view text);

} // namespace quarn

#pragma once

// The libraries word every answer, failure and label once, in English. A front end that speaks
// another language shows those words through inLanguage, which finds each sentence in the
// language's catalogue and writes its figures the way the language writes them. What is written
// for programs (files, the command line, copies for spreadsheets) stays English.
//
// A catalogue pairs an English pattern with its translation. A pattern is the sentence as the
// libraries word it, with a numbered gap for each part that changes:
//   {1}   any text: a name, a figure (written the language's way) or another sentence of the
//         catalogue (translated in its turn)
//   {#1}  a figure only: "12", "47.99 %", "< 0.01 %", "10,000", "3.1e-15"
// A gap between double quotes in the English pattern ("not \"{3}\"") is what the user typed
// and is kept exactly as typed.
// The translation holds the same gaps, in the order its language needs.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quarn {

/// An English pattern and its translation.
struct SentencePattern {
    std::string_view english;
    std::string_view translated;
};

/// A language the libraries' words can be read in.
struct SentenceLanguage {
    std::string_view code;     ///< "de"
    std::string_view name;     ///< the language's name in itself: "Deutsch"
    char decimalPoint = '.';   ///< between the whole and the decimals of a figure
    char groupSeparator = ','; ///< between thousands
    std::span<const SentencePattern> patterns;
};

/// The languages besides English, each with its catalogue.
std::span<const SentenceLanguage> sentenceLanguages();

/// The language with `code` ("de", or "de-DE" and "de_DE" for it), or null: English, or a
/// language without a catalogue.
const SentenceLanguage* findSentenceLanguage(std::string_view code);

/// `text`, worded by the libraries in English, in the language with `code`. A text is tried
/// whole, then line by line, then sentence by sentence; a part that no pattern matches stays as
/// it is (English). English and unknown codes give the text back unchanged. The work is bounded:
/// a text quoting a long paste full of the patterns' words takes milliseconds, not hours, and
/// what the bound cuts short stays as it is.
std::string inLanguage(std::string_view text, std::string_view code);

/// A figure written by the libraries ("47.99 %", "< 0.01 %", "10,000", "2.35") as the language
/// with `code` writes it ("47,99 %", "10.000"); any other text comes back unchanged.
std::string figureInLanguage(std::string_view figure, std::string_view code);

/// Whether `text` is a figure as the libraries write it.
bool isFigure(std::string_view text);

/// The parts of `text` (lines, or sentences of a line) that no pattern of the language matches
/// and that are not figures: what a reader of that language would still see in English. None
/// for English.
std::vector<std::string> untranslatedParts(std::string_view text, std::string_view code);

} // namespace quarn

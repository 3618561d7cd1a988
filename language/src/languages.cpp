/*
 * Builds, on first use, one process-wide list of languages from the embedded catalogues by parsing
 * each with PoCatalogue::read, and serves both catalogueOf and sentenceLanguages from that one
 * list. The list lives in a function-local static deque, so the catalogue pointers that
 * catalogueOf hands out stay valid for the rest of the program.
 */
#include "catalogues.h"

#include <deque>
#include <string>
#include <vector>

namespace quarn {
namespace detail {
namespace {

// A language read from its PO file: its code, its name in itself and its catalogue.
struct LoadedLanguage {
    std::string code;
    std::string name;
    PoCatalogue catalogue;
};

// Uses the header value only when it is exactly one byte long; an empty, missing or longer value
// gives `otherwise`. For example "X-Decimal-Point: ," yields ',', and no such header yields the
// default.
char headerCharacter(const PoCatalogue& catalogue, std::string_view field, char otherwise) {
    const std::string value = catalogue.header(field);
    return value.size() == 1 ? value.front() : otherwise;
}

const std::deque<LoadedLanguage>& loadedLanguages() {
    static const std::deque<LoadedLanguage> languages = [] {
        std::deque<LoadedLanguage> loaded;
        for (const EmbeddedCatalogue& embedded : embeddedCatalogues()) {
            LoadedLanguage& language = loaded.emplace_back();
            language.code = std::string(embedded.code);
            language.catalogue = PoCatalogue::read(embedded.text);
            // A catalogue without an X-Language-Name header is listed under its code.
            language.name = language.catalogue.header("X-Language-Name");
            if (language.name.empty()) {
                language.name = language.code;
            }
        }
        return loaded;
    }();
    return languages;
}

} // namespace

const PoCatalogue* catalogueOf(std::string_view code) {
    // Only the part before the first '-' or '_' is compared, so "de-AT" and "de_CH" both find
    // "de"; a code with neither is compared whole.
    const std::string_view base = code.substr(0, code.find_first_of("-_"));
    for (const LoadedLanguage& language : loadedLanguages()) {
        if (language.code == base) {
            return &language.catalogue;
        }
    }
    return nullptr;
}

} // namespace detail

std::span<const SentenceLanguage> sentenceLanguages() {
    static const std::vector<SentenceLanguage> languages = [] {
        std::vector<SentenceLanguage> all;
        for (const detail::LoadedLanguage& language : detail::loadedLanguages()) {
            all.push_back(SentenceLanguage{
                language.code, language.name,
                detail::headerCharacter(language.catalogue, "X-Decimal-Point", '.'),
                detail::headerCharacter(language.catalogue, "X-Group-Separator", ',')});
        }
        return all;
    }();
    return languages;
}

} // namespace quarn

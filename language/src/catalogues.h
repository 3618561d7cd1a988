#pragma once

// The languages' PO files as the build embeds them (see cmake/EmbedCatalogues.cmake), and the
// catalogues read from them once.

#include "quarn/po_catalogue.h"
#include "quarn/sentence_language.h"

#include <span>
#include <string_view>

namespace quarn::detail {

/// A language's PO file as the build embedded it.
struct EmbeddedCatalogue {
    std::string_view code; ///< the PO file's name: "de"
    std::string_view text;
};

/// Every language's PO file, in po/LINGUAS' order.
std::span<const EmbeddedCatalogue> embeddedCatalogues();

/// The catalogue of the language with `code` ("de", "de-DE", "de_DE"), read once; null for
/// English and languages without one.
const PoCatalogue* catalogueOf(std::string_view code);

} // namespace quarn::detail

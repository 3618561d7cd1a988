#pragma once

// A language's catalogue as gettext's PO format writes it: the file every translation tool
// reads, one per language, holding the texts of the window, the web page and the libraries.

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quarn {

/// One entry of a PO file: a text in English (msgid, with msgid_plural for a text that changes
/// with a number), the context that tells two uses of one English text apart, and its
/// translations (one per plural form).
struct PoEntry {
    std::string context; ///< msgctxt; empty for none
    std::string english; ///< msgid
    std::string englishPlural;
    std::vector<std::string> translations; ///< msgstr, or msgstr[0], msgstr[1], ...
    std::vector<std::string> flags;        ///< from "#, a, b"
    bool hasFlag(std::string_view flag) const;
};

/// What a PO file cannot be read for: the line and what is wrong there.
class PoSyntaxError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// A language's catalogue read from its PO file.
class PoCatalogue {
  public:
    /// Reads the text of a PO file. Throws PoSyntaxError for a text that is not one.
    static PoCatalogue read(std::string_view text);

    /// A header field ("Language", "Plural-Forms"), or empty when the header lacks it.
    std::string header(std::string_view field) const;

    /// Every entry but the header, in the file's order.
    const std::vector<PoEntry>& entries() const noexcept { return entries_; }

    /// The entry of `english` in `context`, or null when there is none or it is untranslated.
    const PoEntry* find(std::string_view context, std::string_view english) const;

    /// Which plural form a count takes, by the header's Plural-Forms rule (English's rule,
    /// one form for 1 and another for the rest, when the header has none). Never fails: a form
    /// out of the entry's range is the last one.
    std::size_t pluralForm(long long count) const;

  private:
    std::vector<std::pair<std::string, std::string>> header_;
    std::vector<PoEntry> entries_;
    std::map<std::pair<std::string, std::string>, std::size_t, std::less<>> index_;
    std::string pluralRule_ = "n != 1";
};

} // namespace quarn

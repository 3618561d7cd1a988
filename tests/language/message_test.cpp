/*
 * Tests Message, which fills an English key's named places with typed arguments, and its rendering
 * in another language through PO catalogues with a fallback to English. The arguments are text,
 * counts, figures and nested messages placed as they are, as a clause or as a sentence start.
 * Messages must survive a trip through JSON unchanged. PoCatalogue must read the PO syntax
 * translation tools write and refuse broken files. The last test scans the library sources for
 * every message key and requires each language listed in LINGUAS to translate it with the same
 * places.
 */
#include "quarn/message.h"
#include "quarn/po_catalogue.h"
#include "quarn/sentence_language.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace quarn;

TEST(Message, RendersInEachLanguageWithItsArgumentsWrittenItsWay) {
    Message step("{territory} from {from}");
    // Text arguments go in as written: the braces in "Gate {from}" are not filled a second time.
    step.text("territory", "Gate {from}").text("from", "Nörth");
    Message chance("The defender holds: {#1}");
    chance.figure("#1", "52.01 %");
    const struct {
        const char* name;
        Message message;
        const char* language;
        std::string expected;
    } cases[] = {
        {"English is the key filled in", step, "en", "Gate {from} from Nörth"},
        {"German from the catalogue, names as typed", step, "de", "Gate {from} von Nörth aus"},
        {"a regional code takes its language", step, "de-AT", "Gate {from} von Nörth aus"},
        {"a language without a catalogue is English", step, "fr", "Gate {from} from Nörth"},
        {"a key without an entry stays English", Message("No such {thing}").count("thing", 3), "de",
         "No such 3"},
        {"a figure is written the language's way",
         Message("{a} and {b}").figure("a", "47.99 %").figure("b", "10,000"), "de",
         "47,99 % and 10.000"},
        {"a place without an argument is kept", Message("{a} and {b}").count("a", 1), "en",
         "1 and {b}"},
        {"a message inside a message is rendered in the same language",
         Message("Plan: {step}").message("step", step), "de", "Plan: Gate {from} von Nörth aus"},
    };
    // A code with a region uses its base language. A language without a catalogue, or a key
    // without an entry, falls back to the English key. Figures are reformatted for German, 47.99 %
    // to 47,99 % and 10,000 to 10.000.
    for (const auto& c : cases) {
        EXPECT_EQ(render(c.message, c.language), c.expected) << c.name;
    }
    // english() fills the key without consulting any catalogue.
    EXPECT_EQ(step.english(), "Gate {from} from Nörth");
}

TEST(Message, TravelsAsJsonAndBack) {
    Message inner("{territory} from {from}");
    // The quotes and the newline check that the JSON escaping survives the trip.
    inner.text("territory", "\"Gate\"\n").text("from", "North");
    // The third argument names the count that picks the form, so a count of 2 selects the plural
    // key.
    Message outer = Message::plural("{count} step: {step}", "{count} steps: {step}", "count");
    outer.count("count", 2).message("step", inner).figure("chance", "1.5 %");
    const Message back = messageFromJson(messageJson(outer));
    // Equality covers the key, the plural and every argument, including the nested message.
    EXPECT_EQ(back, outer);
    EXPECT_EQ(back.english(), "2 steps: \"Gate\"\n from North");
    // A plural inside another message keeps the count that picks its form.
    Message nested("{choice} ({chance})");
    nested
        .message("choice", std::move(Message::plural("Move in {count} troop",
                                                     "Move in {count} troops", "count")
                                         .count("count", 10)))
        .figure("chance", "41.20 %");
    EXPECT_EQ(messageFromJson(messageJson(nested)).english(), "Move in 10 troops (41.20 %)");
    EXPECT_EQ(render(messageFromJson(messageJson(nested)), "de"), render(nested, "de"));
    // Input that is not JSON, and JSON that is not a message, both throw std::invalid_argument.
    EXPECT_THROW(messageFromJson("{\"key\": 3}"), std::invalid_argument);
    EXPECT_THROW(messageFromJson("not json"), std::invalid_argument);
}

// A message inside another: after a colon as a clause (English in lower case without its stop,
// German keeping its capital), or opening a sentence with a capital in any language.
TEST(Message, NestsAsClauseOrAsSentenceStart) {
    Message saved("{source} is not saved: {problem}.");
    // As a clause, the inner message's first letter is lowered in English and its stop dropped, so
    // the outer key's own "." ends the sentence only once.
    saved.message("source", Message("The settings file \"{name}\"").text("name", "a.json"))
        .clause("problem",
                Message("The chance must be from 0 to 1, not {typed}.").text("typed", "2"));
    EXPECT_EQ(saved.english(),
              "The settings file \"a.json\" is not saved: the chance must be from 0 to 1, not 2.");
    // German keeps the capital after the colon.
    EXPECT_EQ(render(saved, "de"), "Die Einstellungsdatei „a.json“ wird nicht gespeichert: Die "
                                   "Chance muss zwischen 0 und 1 liegen, nicht 2.");
    Message article("{source} cannot be planned: {problem}.");
    article.message("source", Message("The region"))
        .clause("problem", Message("A border joins \"{name}\" to itself.").text("name", "Gate"));
    EXPECT_EQ(article.english(),
              "The region cannot be planned: a border joins \"Gate\" to itself.");
    Message opened("{line}.");
    // start raises the first letter in every language, so "the territory" opens as "The
    // territory".
    opened.start("line", Message("the territory"));
    EXPECT_EQ(opened.english(), "The territory.");
    EXPECT_EQ(render(opened, "de"), "Das Gebiet.");
    EXPECT_EQ(messageFromJson(messageJson(saved)), saved);
    EXPECT_EQ(messageFromJson(messageJson(opened)), opened);
    // start and message are different argument kinds, and the JSON records which one was used.
    EXPECT_NE(messageFromJson(messageJson(opened)),
              Message("{line}.").message("line", Message("the territory")));
    // An empty key must not be looked up as the empty msgid, which in a PO file holds the header.
    EXPECT_EQ(render(Message(), "de"), ""); // not the catalogue's header
}

// A PO file as translation tools write it: a header, contexts, lines that continue, escapes,
// plural forms by a rule with three forms.
constexpr const char* samplePo = R"po(# A comment
msgid ""
msgstr ""
"Language: xx\n"
"Plural-Forms: nplurals=3; plural=(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);\n"

#, python-brace-format
msgctxt "button"
msgid "Plan"
msgstr "Plan it"

msgid "Plan"
msgstr "The plan"

msgid ""
"A long \"text\"\n"
"on two lines"
msgstr "Ein langer \"Text\"\n\\zwei"

msgid "{count} troop"
msgid_plural "{count} troops"
msgstr[0] "one"
msgstr[1] "few"
msgstr[2] "many"

msgid "Untranslated"
msgstr ""
)po";

TEST(PoCatalogue, ReadsWhatTranslationToolsWrite) {
    const PoCatalogue catalogue = PoCatalogue::read(samplePo);
    EXPECT_EQ(catalogue.header("Language"), "xx");
    ASSERT_NE(catalogue.find("button", "Plan"), nullptr);
    // The same msgid under the "button" context and under no context are separate entries.
    EXPECT_EQ(catalogue.find("button", "Plan")->translations.front(), "Plan it");
    EXPECT_TRUE(catalogue.find("button", "Plan")->hasFlag("python-brace-format"));
    EXPECT_EQ(catalogue.find("", "Plan")->translations.front(), "The plan");
    // Continued lines are joined and escapes decoded before the lookup.
    ASSERT_NE(catalogue.find("", "A long \"text\"\non two lines"), nullptr);
    EXPECT_EQ(catalogue.find("", "A long \"text\"\non two lines")->translations.front(),
              "Ein langer \"Text\"\n\\zwei");
    // An entry with an empty msgstr counts as absent, so the message stays English.
    EXPECT_EQ(catalogue.find("", "Untranslated"), nullptr);
    EXPECT_EQ(catalogue.find("", "{count} troop")->translations.size(), 3U);
    // Traced through the rule: 2, 4 and 22 end in 2 to 4 outside the teens and take form 1. 12
    // lies in the teens and 111 ends in 1, so both take form 2, as do 5 and 0.
    const std::pair<long long, std::size_t> forms[] = {{1, 0},  {2, 1},  {4, 1},   {5, 2},
                                                       {12, 2}, {22, 1}, {111, 2}, {0, 2}};
    for (const auto& [count, form] : forms) {
        EXPECT_EQ(catalogue.pluralForm(count), form) << count;
    }
}

TEST(PoCatalogue, RefusesWhatIsNoPoFile) {
    // Each sample breaks one rule; the last uses an unknown keyword.
    const char* const broken[] = {
        "msgid \"a\"\n",                                                 // no msgstr
        "msgid \"a\nmsgstr \"b\"\n",                                     // a text that never ends
        "msgid \"a\"\nmsgstr \"b\"\n\nmsgid \"a\"\nmsgstr \"c\"\n",      // twice
        "msgid \"a\"\nmsgstr[1] \"b\"\n",                                // forms out of order
        "msgid \"a\"\nmsgstr \"\\q\"\n",                                 // an unknown escape
        "msgstr \"\"\n\"Plural-Forms: nplurals=2; plural=(n !=;\\n\"\n", // a broken rule
        "msgfoo \"a\"\n",
    };
    for (const char* text : broken) {
        EXPECT_THROW(PoCatalogue::read(text), PoSyntaxError) << text;
    }
}

// Every message the libraries can say, found where it is made: Message("..."),
// Message::plural("...", "...", ...), Message::inContext("...", "...") and a key kept as data,
// messageKey("...").
struct MessageKey {
    // context is empty for messages without one and plural is empty for singular messages; where
    // names the source file in failure messages.
    std::string context;
    std::string key;
    std::string plural;
    std::string where;
};

std::string unescaped(const std::string& literal) {
    std::string text;
    for (std::size_t k = 0; k < literal.size(); ++k) {
        if (literal[k] == '\\' && k + 1 < literal.size()) {
            const char next = literal[++k];
            text += next == 'n' ? '\n' : next == 't' ? '\t' : next;
        } else {
            text += literal[k];
        }
    }
    return text;
}

// Reads the string literals that follow `opener` at `at` (separated by commas and blanks), as
// many as `count`; false when the call does not start with that many literals. A scanner rather
// than std::regex: GCC 12 warns inside <regex> under the sanitizers' optimisation.
bool literalsAt(const std::string& source, std::size_t at, int count,
                std::vector<std::string>& literals) {
    literals.clear();
    std::size_t k = at;
    const auto skipBlanks = [&] {
        while (k < source.size() && std::isspace(static_cast<unsigned char>(source[k])) != 0) {
            ++k;
        }
    };
    for (int n = 0; n < count; ++n) {
        skipBlanks();
        // After the first literal, each further one must follow a comma, with blanks allowed on
        // either side.
        if (n > 0) {
            if (k >= source.size() || source[k] != ',') {
                return false;
            }
            ++k;
            skipBlanks();
        }
        if (k >= source.size() || source[k] != '"') {
            return false;
        }
        // Adjacent literals ("..." "...") are one, as the compiler joins them.
        std::string literal;
        while (k < source.size() && source[k] == '"') {
            for (++k; k < source.size() && source[k] != '"'; ++k) {
                // A backslash and the character after it are copied together so that an escaped
                // quote does not end the literal; unescaped decodes them afterwards.
                if (source[k] == '\\' && k + 1 < source.size()) {
                    literal += source[k++];
                }
                literal += source[k];
            }
            // Steps over the closing quote before looking for an adjacent literal.
            ++k;
            skipBlanks();
        }
        literals.push_back(unescaped(literal));
    }
    return true;
}

std::vector<MessageKey> messageKeysOfTheSources() {
    struct Opener {
        std::string text;
        int literals;
    };
    const Opener openers[] = {
        {"Message(", 1}, {"Message::plural(", 2}, {"Message::inContext(", 2}, {"messageKey(", 1}};
    std::vector<MessageKey> keys;
    // Only these library folders under QUARN_SOURCE_DIR are scanned, recursively, and only .cpp
    // and .h files.
    for (const char* folder : {"engine", "battle", "plan", "language", "cli"}) {
        const std::filesystem::path root = std::filesystem::path(QUARN_SOURCE_DIR) / folder;
        for (const auto& file : std::filesystem::recursive_directory_iterator(root)) {
            if (file.path().extension() != ".cpp" && file.path().extension() != ".h") {
                continue;
            }
            std::ifstream in(file.path());
            std::stringstream text;
            text << in.rdbuf();
            const std::string source = text.str();
            const std::string where = file.path().filename().string();
            std::vector<std::string> found;
            for (const Opener& opener : openers) {
                // Restarting the search at at + 1 finds every occurrence of the opener in turn.
                for (std::size_t at = source.find(opener.text); at != std::string::npos;
                     at = source.find(opener.text, at + 1)) {
                    // "Message(" inside "SomeMessage(" is another name.
                    const bool partOfName =
                        at > 0 && (std::isalnum(static_cast<unsigned char>(source[at - 1])) != 0 ||
                                   source[at - 1] == '_');
                    // A call whose first argument is not a literal, such as Message() or
                    // Message(variable), is skipped, since no key can be read from it.
                    if (partOfName ||
                        !literalsAt(source, at + opener.text.size(), opener.literals, found)) {
                        continue;
                    }
                    if (opener.text == "Message(" || opener.text == "messageKey(") {
                        keys.push_back({"", found[0], "", where});
                    } else if (opener.text == "Message::plural(") {
                        keys.push_back({"", found[0], found[1], where});
                    } else {
                        // For inContext, the first literal is the context and the second is the
                        // key.
                        keys.push_back({found[0], found[1], "", where});
                    }
                }
            }
        }
    }
    return keys;
}

// Only names made of letters, digits and underscores count, so "{#1}" is no place. The result is a
// multiset, so a place used twice must appear twice in every translation. An unclosed brace ends
// the scan.
std::multiset<std::string> placesOf(const std::string& text) {
    std::multiset<std::string> places;
    for (std::size_t open = text.find('{'); open != std::string::npos;
         open = text.find('{', open + 1)) {
        const std::size_t close = text.find('}', open);
        if (close == std::string::npos) {
            break;
        }
        const std::string name = text.substr(open + 1, close - open - 1);
        const bool word = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
        });
        if (word) {
            places.insert(name);
        }
    }
    return places;
}

// Each language's PO file has every message the libraries can say, translated, with the same
// places as its English: a message missing from a catalogue would reach its readers in English.
TEST(Catalogues, HoldEveryMessageWithItsPlaces) {
    const std::vector<MessageKey> keys = messageKeysOfTheSources();
    // An empty list would mean the scan found no source, and the test would then pass without
    // checking anything.
    ASSERT_FALSE(keys.empty());
    std::ifstream linguas(std::filesystem::path(QUARN_SOURCE_DIR) / "po" / "LINGUAS");
    std::string code;
    int languages = 0;
    // LINGUAS lists codes separated by blanks; a word starting with # opens a comment, and the
    // rest of its line is skipped.
    while (linguas >> code) {
        if (code.starts_with('#')) {
            std::getline(linguas, code);
            continue;
        }
        ++languages;
        std::ifstream in(std::filesystem::path(QUARN_SOURCE_DIR) / "po" / (code + ".po"));
        std::stringstream text;
        text << in.rdbuf();
        const PoCatalogue catalogue = PoCatalogue::read(text.str());
        for (const MessageKey& key : keys) {
            const PoEntry* entry = catalogue.find(key.context, key.key);
            EXPECT_NE(entry, nullptr)
                << code << ".po has no entry for \"" << key.key << "\" (" << key.where << ")";
            if (entry == nullptr) {
                continue;
            }
            // A plural message needs the same msgid_plural as its source, and a singular message
            // needs none.
            EXPECT_EQ(entry->englishPlural, key.plural) << key.key;
            for (const std::string& translation : entry->translations) {
                // Every form of a plural entry is checked, not only the first.
                EXPECT_EQ(placesOf(translation), placesOf(key.key))
                    << code << ".po: \"" << translation << "\" for \"" << key.key << "\"";
            }
        }
    }
    // Fails when LINGUAS is missing or lists no code, since the loop would then check nothing.
    EXPECT_GT(languages, 0);
}

} // namespace

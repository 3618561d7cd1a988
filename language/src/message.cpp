/*
 * Renders messages, each an English key with an optional context, plural key and named arguments,
 * in a chosen language. render looks the key up in that language's catalogue, picks a plural form
 * from the count argument, and fills {name} placeholders through filled and argumentText, which
 * render nested messages recursively in the same language. The setters replace an argument of the
 * same name in place, so arguments keep the order they were first set in; equality and the JSON
 * form both follow that order. messageJson and messageFromJson carry a message through JSON, using
 * the same kind names in both directions.
 */
#include "quarn/message.h"

#include "catalogues.h"
#include "quarn/sentence_language.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <stdexcept>

namespace quarn {
namespace {

const MessageArgument* argumentNamed(const std::vector<MessageArgument>& arguments,
                                     std::string_view name) {
    const auto found = std::find_if(arguments.begin(), arguments.end(),
                                    [name](const MessageArgument& a) { return a.name == name; });
    return found == arguments.end() ? nullptr : &*found;
}

// An empty language code counts as English.
bool isEnglish(std::string_view languageCode) {
    return languageCode.empty() || languageCode == "en" || languageCode.starts_with("en-") ||
           languageCode.starts_with("en_");
}

// A sentence as the clause after a colon: no final full stop; in English a lower-case first
// letter unless the first word is a name in capitals ("LOW..HIGH"); the article "A" is a word
// like any other.
std::string asClause(std::string sentence, std::string_view languageCode) {
    if (sentence.ends_with('.')) {
        sentence.pop_back();
    }
    const bool article = sentence.starts_with("A ");
    if (isEnglish(languageCode) && sentence.size() > 1 && sentence[0] >= 'A' &&
        sentence[0] <= 'Z' && ((sentence[1] >= 'a' && sentence[1] <= 'z') || article)) {
        sentence[0] = static_cast<char>(sentence[0] - 'A' + 'a');
    }
    return sentence;
}

// The text with its first letter in capitals: an ASCII letter, or one of the lower-case letters
// of the Latin-1 block (two bytes in UTF-8: "ä" to "Ä").
std::string withCapital(std::string text) {
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') {
        text[0] = static_cast<char>(text[0] - 'a' + 'A');
    } else if (text.size() > 1 && static_cast<unsigned char>(text[0]) == 0xC3) {
        const auto second = static_cast<unsigned char>(text[1]);
        if (second >= 0xA0 && second <= 0xBE && second != 0xB7) {
            text[1] = static_cast<char>(second - 0x20);
        }
    }
    return text;
}

// Count values are printed plainly with no group separators, whereas figures are localised. A
// message argument without a message gives empty text. When both clause and startsSentence are
// set, clause wins.
std::string argumentText(const MessageArgument& argument, std::string_view languageCode) {
    switch (argument.kind) {
    case MessageArgument::Kind::Count:
        return std::to_string(argument.count);
    case MessageArgument::Kind::Figure:
        return figureInLanguage(argument.text, languageCode);
    case MessageArgument::Kind::Text:
        return argument.text;
    case MessageArgument::Kind::Message:
        if (!argument.message) {
            return {};
        }
        if (argument.clause) {
            return asClause(render(*argument.message, languageCode), languageCode);
        }
        if (argument.startsSentence) {
            return withCapital(render(*argument.message, languageCode));
        }
        return render(*argument.message, languageCode);
    }
    // Reached only for a kind value outside the enumerators.
    return {};
}

// The pattern with each {name} that names an argument filled in; any other brace is kept.
std::string filled(std::string_view pattern, const std::vector<MessageArgument>& arguments,
                   std::string_view languageCode) {
    std::string text;
    std::size_t at = 0;
    while (at < pattern.size()) {
        const std::size_t open = pattern.find('{', at);
        if (open == std::string_view::npos) {
            break;
        }
        // A '{' with no '}' after it ends the scan, and the rest of the pattern is copied
        // unchanged.
        const std::size_t close = pattern.find('}', open);
        if (close == std::string_view::npos) {
            break;
        }
        text += pattern.substr(at, open - at);
        // The name is the text between the braces exactly as written, with no trimming, so "{ n }"
        // does not match "n". Filled-in text is not scanned again, so braces inside an argument
        // stay as they are.
        const MessageArgument* argument =
            argumentNamed(arguments, pattern.substr(open + 1, close - open - 1));
        if (argument != nullptr) {
            text += argumentText(*argument, languageCode);
        } else {
            text += pattern.substr(open, close + 1 - open);
        }
        at = close + 1;
    }
    text += pattern.substr(at);
    return text;
}

// Declared ahead because argumentJson and jsonOf call each other for nested messages.
nlohmann::json jsonOf(const Message& message);

nlohmann::json argumentJson(const MessageArgument& argument) {
    nlohmann::json json{{"name", argument.name}};
    switch (argument.kind) {
    case MessageArgument::Kind::Count:
        json["kind"] = "count";
        json["value"] = argument.count;
        break;
    case MessageArgument::Kind::Figure:
        json["kind"] = "figure";
        json["value"] = argument.text;
        break;
    case MessageArgument::Kind::Text:
        json["kind"] = "text";
        json["value"] = argument.text;
        break;
    case MessageArgument::Kind::Message:
        // When both flags are set, only "clause" is written; messageFromJson maps these same four
        // names back to message, clause and start.
        json["kind"] = argument.clause ? "clause" : argument.startsSentence ? "start" : "message";
        json["value"] = argument.message ? jsonOf(*argument.message) : nlohmann::json::object();
        break;
    }
    return json;
}

// Resets an existing argument of this name to defaults but keeps its position; otherwise appends a
// new one. Because of the reset, calling start("x", m) and then message("x", m2) clears the
// startsSentence flag.
MessageArgument& replaced(std::vector<MessageArgument>& arguments, std::string_view name) {
    for (MessageArgument& argument : arguments) {
        if (argument.name == name) {
            argument = MessageArgument{};
            argument.name = std::string(name);
            return argument;
        }
    }
    MessageArgument& added = arguments.emplace_back();
    added.name = std::string(name);
    return added;
}

} // namespace

Message Message::inContext(std::string_view context, std::string_view key) {
    Message message(key);
    message.context_ = context;
    return message;
}

Message Message::plural(std::string_view key, std::string_view pluralKey,
                        std::string_view countName) {
    Message message(key);
    message.pluralKey_ = pluralKey;
    message.countName_ = countName;
    return message;
}

Message& Message::count(std::string_view name, std::int64_t value) {
    MessageArgument& argument = replaced(arguments_, name);
    argument.kind = MessageArgument::Kind::Count;
    argument.count = value;
    return *this;
}

Message& Message::figure(std::string_view name, std::string_view englishFigure) {
    MessageArgument& argument = replaced(arguments_, name);
    argument.kind = MessageArgument::Kind::Figure;
    argument.text = std::string(englishFigure);
    return *this;
}

Message& Message::text(std::string_view name, std::string_view value) {
    MessageArgument& argument = replaced(arguments_, name);
    argument.kind = MessageArgument::Kind::Text;
    argument.text = std::string(value);
    return *this;
}

Message& Message::message(std::string_view name, Message value) {
    MessageArgument& argument = replaced(arguments_, name);
    argument.kind = MessageArgument::Kind::Message;
    argument.message = std::make_shared<const Message>(std::move(value));
    return *this;
}

// message() first resets the named argument. The loop then sets the flag on that argument only,
// and `||` leaves the flags of every other argument as they were.
Message& Message::start(std::string_view name, Message value) {
    message(name, std::move(value));
    for (MessageArgument& argument : arguments_) {
        argument.startsSentence = argument.startsSentence || argument.name == name;
    }
    return *this;
}

Message& Message::clause(std::string_view name, Message value) {
    message(name, std::move(value));
    for (MessageArgument& argument : arguments_) {
        argument.clause = argument.clause || argument.name == name;
    }
    return *this;
}

// Uses the "en" catalogue's text where that catalogue has a full entry for the key; otherwise it
// uses the key itself.
std::string Message::english() const {
    return render(*this, "en");
}

bool operator==(const Message& a, const Message& b) {
    if (a.key_ != b.key_ || a.context_ != b.context_ || a.pluralKey_ != b.pluralKey_ ||
        a.arguments_.size() != b.arguments_.size()) {
        return false;
    }
    for (std::size_t k = 0; k < a.arguments_.size(); ++k) {
        const MessageArgument& x = a.arguments_[k];
        const MessageArgument& y = b.arguments_[k];
        // Nested messages are equal when they share a pointer or when both exist and compare
        // equal; arguments are compared position by position.
        const bool sameMessage =
            x.message == y.message || (x.message && y.message && *x.message == *y.message);
        if (x.name != y.name || x.kind != y.kind || x.count != y.count || x.text != y.text ||
            x.clause != y.clause || x.startsSentence != y.startsSentence || !sameMessage) {
            return false;
        }
    }
    return true;
}

namespace {

// The "english" field is a rendering for readers; messageFromJson does not read it back.
nlohmann::json jsonOf(const Message& message) {
    nlohmann::json arguments = nlohmann::json::array();
    for (const MessageArgument& argument : message.arguments()) {
        arguments.push_back(argumentJson(argument));
    }
    return {{"key", message.key()},          {"context", message.context()},
            {"plural", message.pluralKey()}, {"count", message.countName()},
            {"english", message.english()},  {"arguments", std::move(arguments)}};
}

} // namespace

std::string messageJson(const Message& message) {
    return jsonOf(message).dump();
}

// Each nested message is dumped and parsed again recursively. Any nlohmann error, such as bad
// JSON, a missing key or a wrong type, becomes invalid_argument with a "not a message: " prefix.
// An unknown kind throws invalid_argument directly.
Message messageFromJson(std::string_view text) {
    try {
        const nlohmann::json json = nlohmann::json::parse(text);
        Message message(json.at("key").get<std::string>());
        message.context_ = json.value("context", std::string());
        message.pluralKey_ = json.value("plural", std::string());
        message.countName_ = json.value("count", std::string());
        for (const nlohmann::json& argument : json.at("arguments")) {
            const std::string name = argument.at("name").get<std::string>();
            const std::string kind = argument.at("kind").get<std::string>();
            if (kind == "count") {
                message.count(name, argument.at("value").get<std::int64_t>());
            } else if (kind == "figure") {
                message.figure(name, argument.at("value").get<std::string>());
            } else if (kind == "text") {
                message.text(name, argument.at("value").get<std::string>());
            } else if (kind == "message") {
                message.message(name, messageFromJson(argument.at("value").dump()));
            } else if (kind == "clause") {
                message.clause(name, messageFromJson(argument.at("value").dump()));
            } else if (kind == "start") {
                message.start(name, messageFromJson(argument.at("value").dump()));
            } else {
                throw std::invalid_argument("an argument of an unknown kind");
            }
        }
        return message;
    } catch (const nlohmann::json::exception& error) {
        throw std::invalid_argument(std::string("not a message: ") + error.what());
    }
}

std::string render(const Message& message, std::string_view languageCode) {
    if (message.key_.empty()) {
        return {}; // the empty message; a catalogue's entry for "" is its header
    }
    // Defaults to 1, so a plural message whose count argument is missing, or is not a Count, falls
    // back to the singular.
    std::int64_t count = 1;
    if (!message.pluralKey_.empty()) {
        const MessageArgument* argument = argumentNamed(message.arguments_, message.countName_);
        if (argument != nullptr && argument->kind == MessageArgument::Kind::Count) {
            count = argument->count;
        }
    }
    // The English fallback uses the key only for a count of exactly 1, so counts of 0 and 2 both
    // take the plural key.
    std::string_view pattern =
        message.pluralKey_.empty() || count == 1 ? message.key_ : message.pluralKey_;
    try {
        if (const PoCatalogue* catalogue = detail::catalogueOf(languageCode)) {
            // Entries are always looked up by the singular key and the context. find returns null
            // for an entry with any empty translation, which leaves the English pattern in place.
            if (const PoEntry* entry = catalogue->find(message.context_, message.key_)) {
                const std::size_t form =
                    message.pluralKey_.empty() ? 0 : catalogue->pluralForm(count);
                // Clamps the rule's form to the last translation. For example, a rule giving 2 on
                // an entry with two msgstr forms uses index 1. PoCatalogue::read guarantees at
                // least one translation.
                pattern = entry->translations[std::min(form, entry->translations.size() - 1)];
            }
        }
    } catch (const std::exception&) {
        // A catalogue that cannot be read leaves the message in English.
    }
    // The arguments are filled in the same language, so nested messages and figures follow it too.
    return filled(pattern, message.arguments_, languageCode);
}

} // namespace quarn

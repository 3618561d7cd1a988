#pragma once

// What the libraries say, before any language: a message is a key, its English text with named
// places ("The range {range} of {what} runs backwards."), and the arguments that fill them. It
// stays a value until it is shown; each front end then renders it in its reader's language from
// that language's catalogue (po/<code>.po), and the command line, files and JSON render English,
// the key filled in. Nothing translates a finished sentence.
//
// A place is {name}. Arguments keep their kind, so that each language writes them its own way:
//   count   a whole number, also choosing the plural form of a message that has one ("12")
//   figure  a figure as the libraries write it in English ("47.99 %", "6.52", "10,000"), written
//           with the language's decimal sign and grouping
//   text    a name or what the user typed, shown exactly as given, never translated
//   message another message, rendered in the same language
//   clause  another message that follows a colon ("... is not saved: {why}."): rendered in the
//           same language without its final full stop; in English also with its first letter
//           in lower case ("enter the defending troops"), as German keeps a sentence's capital
//   start   another message that opens a sentence: rendered with its first letter in capitals

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quarn {

class Message;

/// One argument of a message: its place's name and its value of one kind.
struct MessageArgument {
    enum class Kind { Count, Figure, Text, Message };
    std::string name;
    Kind kind = Kind::Text;
    std::int64_t count = 0;
    std::string text; ///< a figure or a text
    std::shared_ptr<const Message> message;
    bool clause = false;         ///< a message shown as a clause after a colon
    bool startsSentence = false; ///< a message that opens a sentence
};

class Message {
  public:
    /// A message whose English is `key`, the text looked up in the catalogues.
    explicit Message(std::string_view key) : key_(key) {}
    /// The empty message: no words at all, in every language.
    Message() = default;

    /// A message that one English text says in two ways, told apart by `context` (gettext's
    /// msgctxt).
    static Message inContext(std::string_view context, std::string_view key);

    /// A message whose English changes with the count named `countName`: `key` for 1,
    /// `pluralKey` otherwise (gettext's msgid and msgid_plural).
    static Message plural(std::string_view key, std::string_view pluralKey,
                          std::string_view countName);

    Message& count(std::string_view name, std::int64_t value);
    Message& figure(std::string_view name, std::string_view englishFigure);
    Message& text(std::string_view name, std::string_view value);
    Message& message(std::string_view name, Message value);
    Message& clause(std::string_view name, Message value);
    Message& start(std::string_view name, Message value);

    std::string_view key() const noexcept { return key_; }
    std::string_view context() const noexcept { return context_; }
    std::string_view pluralKey() const noexcept { return pluralKey_; }
    /// The argument whose count picks between the key and the plural key.
    std::string_view countName() const noexcept { return countName_; }
    const std::vector<MessageArgument>& arguments() const noexcept { return arguments_; }

    /// The message in English: the key, or for a count other than 1 the plural key, filled in.
    std::string english() const;

    friend bool operator==(const Message&, const Message&);

  private:
    std::string key_;
    std::string context_;
    std::string pluralKey_;
    std::string countName_;
    std::vector<MessageArgument> arguments_;

    friend std::string render(const Message& message, std::string_view languageCode);
    friend std::string messageJson(const Message& message);
    friend Message messageFromJson(std::string_view json);
};

/// Marks `key` as a message's key where the key is kept as data (a table of presets, say) and
/// made a Message(key) when shown: the catalogue check finds it here. Gives `key` back.
constexpr std::string_view messageKey(std::string_view key) noexcept {
    return key;
}

/// The message as JSON, for a page to keep and render later: {"key", "context", "plural",
/// "count", "english", "arguments": [{"name", "kind", "value"}]}; "kind" is "count", "figure",
/// "text", "message", "clause" or "start" (whose value is a message object).
std::string messageJson(const Message& message);

/// The message that messageJson wrote. Throws std::invalid_argument for any other text.
Message messageFromJson(std::string_view json);

/// The message in the language with `code` ("de", "de-DE"): its translation from the language's
/// catalogue, or its English where the language or the entry is missing, with every place
/// filled in as the language writes it. English for "en" and unknown codes. Never throws.
std::string render(const Message& message, std::string_view languageCode);

} // namespace quarn

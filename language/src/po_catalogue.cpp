/*
 * Parses gettext PO text into entries indexed by (context, English), reads the header entry's
 * "Name: value" lines, and keeps the Plural-Forms rule, which PluralRule evaluates for a given
 * count. read first walks the lines once, building an entry until something closes it: a blank
 * line, a comment after a keyword, a new msgctxt, or a msgid after a msgstr. It then checks each
 * entry, pulls out the header and builds the index. Syntax errors are thrown as PoSyntaxError,
 * with a line number wherever one is known.
 */
#include "quarn/po_catalogue.h"

#include <cctype>
#include <cstdint>

namespace quarn {
namespace {

[[noreturn]] void fail(std::size_t line, const std::string& what) {
    throw PoSyntaxError("line " + std::to_string(line) + ": " + what);
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.remove_suffix(1);
    }
    return text;
}

// A quoted PO string ("a\"b\n") as the text it stands for.
std::string unquoted(std::string_view quoted, std::size_t line) {
    quoted = trimmed(quoted);
    if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"') {
        fail(line, "a text must be between double quotes");
    }
    std::string text;
    // Only the characters between the outer quotes are read. A bare quote among them fails, so two
    // quoted strings on one line are rejected.
    for (std::size_t k = 1; k + 1 < quoted.size(); ++k) {
        char c = quoted[k];
        if (c == '"') {
            fail(line, "a double quote inside a text must be written \\\"");
        }
        if (c == '\\') {
            // A backslash just before the closing quote would escape it and leave the text
            // unclosed.
            if (k + 2 >= quoted.size()) {
                fail(line, "a text ends in a lone backslash");
            }
            switch (quoted[++k]) {
            case 'n':
                c = '\n';
                break;
            case 't':
                c = '\t';
                break;
            case 'r':
                c = '\r';
                break;
            case '"':
                c = '"';
                break;
            case '\\':
                c = '\\';
                break;
            default:
                fail(line, "unknown escape \\" + std::string(1, quoted[k]));
            }
        }
        text += c;
    }
    return text;
}

// The plural rule of a Plural-Forms header, a C expression over n, worked out for one n.
class PluralRule {
  public:
    // Keeps only a view of the rule text, so that text must outlive the object.
    PluralRule(std::string_view rule, long long n) : text_(rule), n_(n) {}

    // Parses and evaluates in a single pass. Precedence runs from lowest to highest: ?:, ||, &&,
    // comparisons, %, then operands. Any text left over, such as an operator it does not know
    // ("n*2"), throws.
    long long value() {
        const long long result = conditional();
        skipBlanks();
        if (at_ != text_.size()) {
            throw PoSyntaxError("the plural rule has more than one expression");
        }
        return result;
    }

  private:
    void skipBlanks() {
        while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_]))) {
            ++at_;
        }
    }
    // Matches a prefix after any blanks. Because of this, comparison tries "<=" and ">=" before
    // "<" and ">"; in the other order, "<=" would read as "<" and leave "=" unread.
    bool take(std::string_view token) {
        skipBlanks();
        if (text_.substr(at_).starts_with(token)) {
            at_ += token.size();
            return true;
        }
        return false;
    }
    // Nests to the right, so "a ? b : c ? d : e" groups as "a ? b : (c ? d : e)". Both branches
    // are always parsed and evaluated, since parsing has to get past them.
    long long conditional() {
        const long long condition = orExpression();
        if (!take("?")) {
            return condition;
        }
        const long long yes = conditional();
        if (!take(":")) {
            throw PoSyntaxError("the plural rule has a ? without its :");
        }
        const long long no = conditional();
        return condition != 0 ? yes : no;
    }
    long long orExpression() {
        long long value = andExpression();
        while (take("||")) {
            const long long right = andExpression();
            // Both sides are always evaluated, and the result is normalised to 0 or 1, as in C.
            value = (value != 0 || right != 0) ? 1 : 0;
        }
        return value;
    }
    long long andExpression() {
        long long value = comparison();
        while (take("&&")) {
            const long long right = comparison();
            value = (value != 0 && right != 0) ? 1 : 0;
        }
        return value;
    }
    // Comparisons chain from left to right on 0/1 results. For example "1 < 2 == 1" gives (1 < 2)
    // = 1, then 1 == 1, so 1.
    long long comparison() {
        long long value = remainder();
        for (;;) {
            if (take("==")) {
                value = value == remainder() ? 1 : 0;
            } else if (take("!=")) {
                value = value != remainder() ? 1 : 0;
            } else if (take("<=")) {
                value = value <= remainder() ? 1 : 0;
            } else if (take(">=")) {
                value = value >= remainder() ? 1 : 0;
            } else if (take("<")) {
                value = value < remainder() ? 1 : 0;
            } else if (take(">")) {
                value = value > remainder() ? 1 : 0;
            } else {
                return value;
            }
        }
    }
    long long remainder() {
        long long value = operand();
        while (take("%")) {
            const long long divisor = operand();
            // A zero divisor gives 0 rather than dividing by zero.
            value = divisor == 0 ? 0 : value % divisor;
        }
        return value;
    }
    long long operand() {
        if (take("(")) {
            const long long value = conditional();
            if (!take(")")) {
                throw PoSyntaxError("the plural rule has a ( without its )");
            }
            return value;
        }
        if (take("!")) {
            return operand() == 0 ? 1 : 0;
        }
        // n is the only name the rule may use.
        if (take("n")) {
            return n_;
        }
        skipBlanks();
        long long number = 0;
        const std::size_t start = at_;
        // Reading stops once the number reaches 1e9, so it cannot overflow. An eleven-digit
        // literal leaves its last digit unread, and value() then rejects it as leftover text.
        while (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_])) &&
               number < 1'000'000'000) {
            number = number * 10 + (text_[at_++] - '0');
        }
        if (at_ == start) {
            throw PoSyntaxError("the plural rule has something other than n, a number or an "
                                "operator");
        }
        return number;
    }

    std::string_view text_;
    long long n_;
    std::size_t at_ = 0;
};

} // namespace

bool PoEntry::hasFlag(std::string_view flag) const {
    for (const std::string& own : flags) {
        if (own == flag) {
            return true;
        }
    }
    return false;
}

PoCatalogue PoCatalogue::read(std::string_view text) {
    PoCatalogue catalogue;
    std::vector<PoEntry> entries;
    PoEntry entry;
    bool started = false; // the entry has a keyword line
    // The string that a following bare quoted line appends to; it is null before any keyword in
    // the entry.
    std::string* continued = nullptr;
    // Keeps only entries that had a keyword, so a block of comments alone is dropped. The reset
    // also drops any flags gathered so far.
    auto finish = [&] {
        if (started) {
            entries.push_back(std::move(entry));
        }
        entry = PoEntry{};
        started = false;
        continued = nullptr;
    };

    std::size_t lineNumber = 0;
    std::size_t start = 0;
    // `<=` makes a last line without '\n' count. Text ending in '\n' adds one more empty line,
    // which only finishes the entry. Line numbers start at 1.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const std::string_view line = trimmed(text.substr(start, end - start));
        start = end + 1;
        ++lineNumber;
        if (line.empty()) {
            finish();
            continue;
        }
        if (line.front() == '#') {
            // Flags from a "#," line belong to the entry that follows. Other comment lines are
            // skipped.
            if (started) {
                finish(); // comments open the next entry
            }
            if (line.starts_with("#,")) {
                std::string_view flags = line.substr(2);
                while (!flags.empty()) {
                    const std::size_t comma = flags.find(',');
                    const std::string_view flag = trimmed(flags.substr(0, comma));
                    if (!flag.empty()) {
                        entry.flags.emplace_back(flag);
                    }
                    flags = comma == std::string_view::npos ? std::string_view{}
                                                            : flags.substr(comma + 1);
                }
            }
            continue;
        }
        // Continuation lines are joined with no separator. For example msgid "" then "Hello " then
        // "world" gives "Hello world".
        if (line.front() == '"') {
            if (continued == nullptr) {
                fail(lineNumber, "a text continues no keyword");
            }
            *continued += unquoted(line, lineNumber);
            continue;
        }
        // The keyword ends at the first space or tab, and the rest of the line must be one quoted
        // string.
        const std::size_t blank = line.find_first_of(" \t");
        if (blank == std::string_view::npos) {
            fail(lineNumber, "a keyword without its text");
        }
        const std::string_view keyword = line.substr(0, blank);
        const std::string value = unquoted(line.substr(blank), lineNumber);
        if (keyword == "msgctxt") {
            if (started) {
                finish();
            }
            entry.context = value;
            continued = &entry.context;
        } else if (keyword == "msgid") {
            // A msgid closes the entry only once it has translations, so a msgid after msgctxt
            // stays in the msgctxt's entry.
            if (!entry.translations.empty()) {
                finish(); // the next entry, with no blank line between
            }
            entry.english = value;
            continued = &entry.english;
        } else if (keyword == "msgid_plural") {
            entry.englishPlural = value;
            continued = &entry.englishPlural;
        } else if (keyword == "msgstr" ||
                   (keyword.starts_with("msgstr[") && keyword.ends_with("]"))) {
            std::size_t form = 0;
            if (keyword != "msgstr") {
                // Takes the text between "msgstr[" and "]", one or two digits. For example
                // "msgstr[12]" gives "12".
                const std::string_view digits = keyword.substr(7, keyword.size() - 8);
                if (digits.empty() || digits.size() > 2 ||
                    digits.find_first_not_of("0123456789") != std::string_view::npos) {
                    fail(lineNumber, "a plural form must be a small number");
                }
                form = static_cast<std::size_t>(std::stoi(std::string(digits)));
            }
            // Forms must be consecutive from 0. A plain "msgstr" counts as form 0, so it may be
            // followed by "msgstr[1]", but an entry cannot start at "msgstr[1]".
            if (form != entry.translations.size()) {
                fail(lineNumber, "the plural forms must come in order from msgstr[0]");
            }
            entry.translations.push_back(value);
            continued = &entry.translations.back();
        } else {
            fail(lineNumber, "unknown keyword " + std::string(keyword));
        }
        started = true;
    }
    finish();

    for (PoEntry& read : entries) {
        if (read.translations.empty()) {
            throw PoSyntaxError("the entry \"" + read.english + "\" has no msgstr");
        }
        // An entry with an empty msgid and no context is the header; it is not indexed. Its first
        // msgstr is split into lines, and each line with a colon becomes a name and value. Lines
        // without a colon are skipped. Several header entries all add fields, and header() returns
        // the first match.
        if (read.english.empty() && read.context.empty()) {
            std::string_view fields = read.translations.front();
            while (!fields.empty()) {
                const std::size_t newline = fields.find('\n');
                const std::string_view field = fields.substr(0, newline);
                const std::size_t colon = field.find(':');
                if (colon != std::string_view::npos) {
                    catalogue.header_.emplace_back(trimmed(field.substr(0, colon)),
                                                   trimmed(field.substr(colon + 1)));
                }
                fields = newline == std::string_view::npos ? std::string_view{}
                                                           : fields.substr(newline + 1);
            }
            continue;
        }
        const auto key = std::make_pair(read.context, read.english);
        // The same English text may appear under different contexts, but not twice under one
        // context.
        if (catalogue.index_.contains(key)) {
            throw PoSyntaxError("the entry \"" + read.english + "\" is there twice");
        }
        catalogue.index_.emplace(key, catalogue.entries_.size());
        catalogue.entries_.push_back(std::move(read));
    }

    // The rule is the text after "plural=" up to the next ';' or the end. For example "nplurals=2;
    // plural=(n != 1);" gives "(n != 1)".
    const std::string forms = catalogue.header("Plural-Forms");
    const std::size_t rule = forms.find("plural=");
    if (rule != std::string::npos) {
        std::string expression = forms.substr(rule + 7);
        const std::size_t semicolon = expression.find(';');
        catalogue.pluralRule_ = expression.substr(0, semicolon);
        PluralRule(catalogue.pluralRule_, 1).value(); // refuses a rule it cannot read
    }
    return catalogue;
}

// Returns the first field with this exact name, or empty text when there is none, so a missing
// field reads the same as an empty one.
std::string PoCatalogue::header(std::string_view field) const {
    for (const auto& [name, value] : header_) {
        if (name == field) {
            return value;
        }
    }
    return {};
}

// An entry with any empty translation counts as not found, so an untranslated or partly translated
// entry falls back to English in render.
const PoEntry* PoCatalogue::find(std::string_view context, std::string_view english) const {
    const auto found = index_.find(std::make_pair(std::string(context), std::string(english)));
    if (found == index_.end()) {
        return nullptr;
    }
    const PoEntry& entry = entries_[found->second];
    for (const std::string& translation : entry.translations) {
        if (translation.empty()) {
            return nullptr;
        }
    }
    return &entry;
}

std::size_t PoCatalogue::pluralForm(long long count) const {
    // A negative count is evaluated as its absolute value, so -1 takes the form for 1. A negative
    // result becomes form 0.
    const long long form = PluralRule(pluralRule_, count < 0 ? -count : count).value();
    return form < 0 ? 0 : static_cast<std::size_t>(form);
}

} // namespace quarn

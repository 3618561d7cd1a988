/*
 * Turns a JSON value into compact text by walking it recursively into one growing string. Objects
 * and arrays are rebuilt here so their members go through the same walk. Doubles get 17
 * significant digits, strings made by wholeNumber lose their mark and go out as bare digits, and
 * every other value falls back to nlohmann's own dump. Members keep the order the ordered_json
 * holds.
 */
#include "json_text.h"

#include "quarn/number_text.h"

namespace quarn::detail {
namespace {

// Marks a string that wholeNumber made; no text of ours starts with this control character.
constexpr char wholeNumberMark = '\x01';

void write(const nlohmann::ordered_json& value, std::string& text) {
    switch (value.type()) {
    case nlohmann::ordered_json::value_t::object: {
        text += '{';
        bool first = true;
        for (const auto& [key, member] : value.items()) {
            if (!first) {
                text += ',';
            }
            first = false;
            // The key is dumped as a JSON string, so quotes and control characters in it come out
            // escaped.
            text += nlohmann::ordered_json(key).dump();
            text += ':';
            write(member, text);
        }
        text += '}';
        break;
    }
    case nlohmann::ordered_json::value_t::array: {
        text += '[';
        bool first = true;
        for (const auto& element : value) {
            if (!first) {
                text += ',';
            }
            first = false;
            write(element, text);
        }
        text += ']';
        break;
    }
    case nlohmann::ordered_json::value_t::number_float: {
        // writeDouble ignores the locale: the point is always ".".
        text += writeDouble(value.get<double>(), 17);
        break;
    }
    case nlohmann::ordered_json::value_t::string: {
        const auto& string = value.get_ref<const std::string&>();
        // The mark is dropped and the rest goes out unquoted: wholeNumber("123") reaches the text
        // as 123.
        if (!string.empty() && string.front() == wholeNumberMark) {
            text.append(string, 1);
        } else {
            text += value.dump();
        }
        break;
    }
    default:
        text += value.dump();
        break;
    }
}

} // namespace

nlohmann::ordered_json wholeNumber(const std::string& digits) {
    return std::string(1, wholeNumberMark) + digits;
}

std::string jsonText(const nlohmann::ordered_json& value) {
    std::string text;
    write(value, text);
    return text;
}

} // namespace quarn::detail

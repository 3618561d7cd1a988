#include "json_text.h"

#include <charconv>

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
        // to_chars ignores the locale: the point is always ".".
        char buffer[32];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value.get<double>(),
                                          std::chars_format::general, 17);
        text.append(buffer, result.ptr);
        break;
    }
    case nlohmann::ordered_json::value_t::string: {
        const auto& string = value.get_ref<const std::string&>();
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

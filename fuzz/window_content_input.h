#pragma once

// The byte format the run-command fuzzer reads a window's content from. It is plain text, so
// that seed inputs can be written by hand:
//
//   11101102|1|6|1|6|1|6|1|6|1|6|1|6|1|6|0|0|0|0
//
// The header holds one byte for each check-state field and then one for each option field, in
// the order of windowContentFields: bytes 1 to 7 are the Use states of attacker dice 1 to 4 and
// defender dice 1 to 3, each the byte minus '0' ('0' clear, '1' checked, '2' greyed, any other
// byte some other state, from -48 to 207); byte 8 is the troop choice, '2' selecting
// "2 Troops" and anything else "1 Troop". After that, every text field in the table's order is
// preceded by a '|': attacker Low and High of dice 1 to 4, defender Low and High of dice 1 to 3,
// then the amounts attacker 1, attacker 2, defender 1, defender 2. A text is every byte up to
// the next '|' (line breaks and any other byte included). Missing parts are clear, blank or
// "1 Troop"; bytes before the first '|' past the header, and texts past the last, are ignored.

#include <quarn/window_content_fields.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quarn::fuzz {

/// The window content that `bytes` describe in the format above. Never fails.
inline WindowContent windowContentFromBytes(std::string_view bytes) {
    WindowContent content;
    std::size_t at = 0; // the header byte of the next field
    for (const FieldKind kind : {FieldKind::CheckState, FieldKind::Option}) {
        for (const WindowContentField& field : windowContentFields) {
            if (field.kind != kind || at++ >= bytes.size()) {
                continue;
            }
            const auto byte = static_cast<unsigned char>(bytes[at - 1]);
            if (kind == FieldKind::CheckState) {
                content.*field.checkState = static_cast<std::int16_t>(static_cast<int>(byte) - '0');
            } else {
                content.*field.option = byte == '2';
            }
        }
    }

    std::string_view rest = bytes.size() > at ? bytes.substr(at) : std::string_view{};
    std::size_t bar = rest.find('|');
    for (const WindowContentField& field : windowContentFields) {
        if (field.kind != FieldKind::Text) {
            continue;
        }
        if (bar == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(bar + 1);
        bar = rest.find('|');
        content.*field.text = std::string(rest.substr(0, bar));
    }
    return content;
}

} // namespace quarn::fuzz

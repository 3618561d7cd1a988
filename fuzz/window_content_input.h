#pragma once

// The byte format the run-command fuzzer reads a window's content from. It is plain text, so
// that seed inputs can be written by hand:
//
//   11101102|1|6|1|6|1|6|1|6|1|6|1|6|1|6|0|0|0|0
//
// Bytes 1 to 7 are the Use states of attacker dice 1 to 4 and defender dice 1 to 3, each the
// byte minus '0' ('0' clear, '1' checked, '2' greyed, any other byte some other state, from
// -48 to 207). Byte 8 is the troop choice: '2' selects "2 Troops", anything else "1 Troop".
// After that, every text is preceded by a '|', in this order: attacker Low and High of dice 1
// to 4, defender Low and High of dice 1 to 3, then the amounts attacker 1, attacker 2,
// defender 1, defender 2. A text is every byte up to the next '|' (line breaks and any other
// byte included). Missing parts are clear, blank or "1 Troop"; bytes before the first '|' past
// the header, and texts past the eighteenth, are ignored.

#include <quarn/battle_settings.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quarn::fuzz {

/// The window content that `bytes` describe in the format above. Never fails.
inline WindowContent windowContentFromBytes(std::string_view bytes) {
    WindowContent content;
    const std::array<std::int16_t*, 7> states{
        &content.chkAttUse1, &content.chkAttUse2, &content.chkAttUse3, &content.chkAttUse4,
        &content.chkDefUse1, &content.chkDefUse2, &content.chkDefUse3};
    for (std::size_t i = 0; i < states.size() && i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        *states[i] = static_cast<std::int16_t>(static_cast<int>(byte) - '0');
    }
    content.optTwo = bytes.size() > 7 && bytes[7] == '2';

    const std::array<std::string*, 18> texts{
        &content.txtAttLow1, &content.txtAttHigh1, &content.txtAttLow2, &content.txtAttHigh2,
        &content.txtAttLow3, &content.txtAttHigh3, &content.txtAttLow4, &content.txtAttHigh4,
        &content.txtDefLow1, &content.txtDefHigh1, &content.txtDefLow2, &content.txtDefHigh2,
        &content.txtDefLow3, &content.txtDefHigh3, &content.txtAttAdd1, &content.txtAttAdd2,
        &content.txtDefAdd1, &content.txtDefAdd2};
    std::string_view rest = bytes.size() > 8 ? bytes.substr(8) : std::string_view{};
    std::size_t bar = rest.find('|');
    for (std::string* text : texts) {
        if (bar == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(bar + 1);
        bar = rest.find('|');
        *text = std::string(rest.substr(0, bar));
    }
    return content;
}

} // namespace quarn::fuzz

/*
 * Rebuilds a result field's text with plain "\n" line ends, dropping each CRLF-separated line's
 * trailing spaces. For example, "a  \r\nb" becomes "a\nb\n": the last line gets "\n" as well, and
 * an empty text becomes "\n".
 */
#include "quarn/roll_report_text.h"

#include <string_view>

namespace quarn {

std::string rollReportText(const ResultField& field) {
    std::string text;
    std::string_view rest = field.text();
    while (true) {
        const std::size_t lineEnd = rest.find("\r\n");
        std::string_view line = rest.substr(0, lineEnd);
        while (!line.empty() && line.back() == ' ') {
            line.remove_suffix(1);
        }
        text += line;
        text += '\n';
        if (lineEnd == std::string_view::npos) {
            return text;
        }
        rest.remove_prefix(lineEnd + 2);
    }
}

} // namespace quarn

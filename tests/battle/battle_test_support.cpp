/*
 * Builds window contents for tests from the opening content, changing fields by their text names
 * through the member pointers that windowContentField returns.
 */
#include "battle_test_support.h"

#include <quarn/window_content_fields.h>

namespace quarn::test {

WindowContent contentOf(const Variant& variant) {
    WindowContent content = defaultWindowContent();
    variant.change(content);
    return content;
}

void setText(WindowContent& content, const char* field, const char* text) {
    content.*windowContentField(field).text = text;
}

void setUse(WindowContent& content, const char* field, bool inUse) {
    // A Use box is stored as a checkState of 1 when checked and 0 when cleared.
    content.*windowContentField(field).checkState = inUse ? 1 : 0;
}

void oneDieEach(WindowContent& content) {
    setUse(content, "attacker-use-2", false);
    setUse(content, "attacker-use-3", false);
    setUse(content, "defender-use-2", false);
    content.optTwo = false;
}

} // namespace quarn::test

#pragma once

#include <array>
#include <span>
#include <string_view>

namespace quarn {

enum class ControlKind { Label, CheckBox, TextBox, OptionButton, PushButton, ResultsBox };

/// One control of the window as the design places it. Places and sizes are in twips
/// (1/1440 inch, 15 to a pixel at 96 dots per inch).
struct ControlSpec {
    std::string_view name;
    ControlKind kind;
    int left;
    int top;
    int width;
    int height;
    std::string_view text; ///< caption, or a text box's default text
    /// What a screen reader calls a control that takes the focus ("Attacker die 1, Low");
    /// empty for the labels, which never take it.
    std::string_view accessibleName = {};
    std::string_view toolTip = {};
    bool bold = false;
    bool checked = false; ///< a check box or option button selected at start
};

inline constexpr int twipsPerPixel = 15;
inline constexpr int clientWidthTwips = 7500;
inline constexpr int clientHeightTwips = 6240;

/// The 58 controls of the window, in no particular order.
std::span<const ControlSpec> controlTable();

/// The names of the controls that take the focus, in Tab order. optOne and optTwo together
/// stand for the option group, which Tab enters at its selected option.
std::span<const std::string_view> focusOrder();

} // namespace quarn

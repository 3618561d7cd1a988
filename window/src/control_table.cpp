/*
 * Holds the calculator window's layout as data: a fixed table with one entry per child control,
 * giving its object name, kind, place and size in twips, caption or default text, accessible name,
 * optional tooltip, and bold and checked flags, plus the keyboard focus order. Both are handed out
 * as spans over static arrays, so they live for the whole program. The window walks the table once
 * to build its widgets, dividing each twip value by twipsPerPixel, translating captions (text box
 * defaults are kept as written) and setting names and tooltips. It then looks controls up by these
 * names and chains tab order through the focus list, so every name in the list must match a table
 * entry.
 */
#include "control_table.h"

#include <QtGlobal>

namespace quarn {
namespace {

using enum ControlKind;

// This caption is also the lookup key for translatedControlText, so any change to its wording
// needs matching changes in every translation. It must still fit its 5655 by 495 twip box at the
// window's 10-pixel font.
constexpr std::string_view label5Caption =
    "Quarn Odds Calculator for different varieties of Quarn that let you use an extra die, "
    "8-sided dice, or add 1 to your highest. Report problems on the project's issue tracker.";

// Each die row: its "Die" label and Use box on the row line, its Low and High boxes 120 twips
// higher, each box followed by a label naming its default value.
constexpr std::array<ControlSpec, 58> controls{{
    // Attacker die 1, row line 480.
    {"Label18", Label, 120, 480, 615, 375, "Die 1"},
    {"chkAttUse1",
     CheckBox,
     840,
     480,
     855,
     195,
     "Use",
     QT_TRANSLATE_NOOP("quarn::CalculatorWindow", "Attacker die 1, Use"),
     {},
     false,
     true},
    {"txtAttLow1", TextBox, 1680, 360, 615, 375, "1",
     QT_TRANSLATE_NOOP("quarn::CalculatorWindow", "Attacker die 1, Low")},
    {"Label23", Label, 2400, 480, 615, 255, "Low (1)"},
    {"txtAttHigh1", TextBox, 3480, 360, 615, 375, "6",
     QT_TRANSLATE_NOOP("quarn::CalculatorWindow", "Attacker die 1, High")},
    {"Label24", Label, 4200, 480, 615, 255, "High (6)"},
    // Attacker die 2, row line 960.
    {"Label6", Label, 120, 960, 615, 375, "Die 2"},
    {"chkAttUse2",
     CheckBox,
     840,
     960,
     855,
     195,
     "Use",
     QT_TRANSLATE_NOOP("quarn::CalculatorWindow", "Attacker die 2, Use"),
     {},
     false,
     true},
    {"txtAttLow2", TextBox, 1680, 840, 615, 375, "1",
     QT_TRANSLATE_NOOP("quarn::CalculatorWindow", "Attacker die 2, Low")},
    {"Label7", Label, 2400, 960, 615, 255, "Low (1)"},
    {"txtAttHigh2", TextBox, 3480, 840, 615, 375, "6",
     QT_TRANSLATE_NOOP("quarn::CalculatorWindow", "Attacker die 2, High")},
    {"Label8", Label, 4200, 960, 615, 255, "High (6)"},
    // Attacker die 3, row line 1440.
    {"Label10", Label, 120, 1440, 615, 375, "Die 3"},
    {"chkAttUse3",
     CheckBox,
     840,
     1440,
     855,
     195,
     "Use",
     QT_TRANSLATE_NOOP("quarn::CalculatorWindow", "Attacker die 3, Use"),
     {},
     false,
     true},
    {"txtAttLow3", TextBox, 1680, 1320, 615, 375, "1",
     QT_TRANSLATE_NOOP("quarn::CalculatorWindow", "Attacker die 3, Low")},
    {"Label11", Label, 2400, 1440, 615, 255, "Low (1)"},
    {"txtAttHigh3", TextBox, 3480, 1320, 615, 375, "6",
     QT_TRANSLATE_NOOP("quarn::CalculatorWindow", "Attacker die 3, High")},
    {"Label12", Label, 4200, 1440, 615, 255, "High (6)"},
    // Attacker die 4, row line 1920, not in use at start.
    {"Label14", Label, 120, 1920, 615, 375, "Die 4"},
    {"chkAttUse4", CheckBox, 840, 1920, 855, 195, "Use",
     QT_TRANSLATE_NOOP("quarn::CalculatorWindow", "Attacker die 4, Use")},
    {"txtAttLow4", TextBox, 1680, 1800, 615, 375, "1",
     QT_TRANSLATE_NOOP("quarn::CalculatorWindow", "Attacker die 4, Low")},
    {"Label15", Label, 2400, 1920, 615, 255, "Low (1)"},
    {"txtAttHigh4", TextBox, 3480, 1800, 615, 375, "6",
     QT_TRANSLATE_NOOP("quarn::CalculatorWindow", "Attacker die 4, High")},
    {"Label16", Label, 4200, 1920, 615, 255, "High (6)"},
    // Defender die 1, row line 2880.
    {"Label2", Label, 120, 2880, 615, 375, "Die 1"},
    {"chkDefUse1",
     CheckBox,
     840,
     2880,
     855,
     195,
     "Use",
     QT_TRANSLATE_NOOP("quarn::CalculatorWindow", "Defender die 1, Use"),
     {},
     false,
     true},
    {"txtDefLow1", TextBox, 1680, 2760, 615, 375, "1",
     QT_TRANSLATE_NOOP("quarn::CalculatorWindow", "Defender die 1, Low")},
    {"Label19", Label, 2400, 2880, 615, 255, "Low (1)"},
    {"txtDefHigh1", TextBox, 3480, 2760, 615, 375, "6",
     QT_TRANSLATE_NOOP("quarn::CalculatorWindow", "Defender die 1, High")},
    {"Label20", Label, 4200, 2880, 615, 255, "High (6)"},
    // Defender die 2, row line 3360.
    {"Label30", Label, 120, 3360, 615, 375, "Die 2"},
    {"chkDefUse2",
     CheckBox,
     840,
     3360,
     855,
     195,
     "Use",
     QT_TRANSLATE_NOOP("quarn::CalculatorWindow", "Defender die 2, Use"),
     {},
     false,
     true},
    {"txtDefLow2", TextBox, 1680, 3240, 615, 375, "1",
     QT_TRANSLATE_NOOP("quarn::CalculatorWindow", "Defender die 2, Low")},
    {"Label27", Label, 2400, 3360, 615, 255, "Low (1)"},
    {"txtDefHigh2", TextBox, 3480, 3240, 615, 375, "6",
     QT_TRANSLATE_NOOP("quarn::CalculatorWindow", "Defender die 2, High")},
    {"Label28", Label, 4200, 3360, 615, 255, "High (6)"},
    // Defender die 3, row line 3840, not in use at start.
    {"Label26", Label, 120, 3840, 615, 375, "Die 3"},
    {"chkDefUse3", CheckBox, 840, 3840, 855, 195, "Use",
     QT_TRANSLATE_NOOP("quarn::CalculatorWindow", "Defender die 3, Use")},
    {"txtDefLow3", TextBox, 1680, 3720, 615, 375, "1",
     QT_TRANSLATE_NOOP("quarn::CalculatorWindow", "Defender die 3, Low")},
    {"Label3", Label, 2400, 3840, 615, 255, "Low (1)"},
    {"txtDefHigh3", TextBox, 3480, 3720, 615, 375, "6",
     QT_TRANSLATE_NOOP("quarn::CalculatorWindow", "Defender die 3, High")},
    {"Label4", Label, 4200, 3840, 615, 255, "High (6)"},
    // The amounts, beside each side's dice 1 and 2, each label 120 twips below its box.
    {"txtAttAdd1", TextBox, 5040, 600, 615, 375, "0",
     QT_TRANSLATE_NOOP("quarn::CalculatorWindow", "Attacker amount added to the highest"),
     QT_TRANSLATE_NOOP("quarn::CalculatorWindow",
                       "Add this amount to the Attacker's highest roll")},
    {"Label25", Label, 5760, 720, 1695, 255, "Add to Highest (0)"},
    {"txtAttAdd2", TextBox, 5040, 1080, 615, 375, "0",
     QT_TRANSLATE_NOOP("quarn::CalculatorWindow", "Attacker amount added to the second highest"),
     QT_TRANSLATE_NOOP("quarn::CalculatorWindow",
                       "Add this amount to the Attacker's 2nd highest roll")},
    {"Label9", Label, 5760, 1200, 1695, 255, "Add to 2nd Highest (0)"},
    {"txtDefAdd1", TextBox, 5040, 3000, 615, 375, "0",
     QT_TRANSLATE_NOOP("quarn::CalculatorWindow", "Defender amount added to the highest"),
     QT_TRANSLATE_NOOP("quarn::CalculatorWindow",
                       "Add this amount to the Defender's highest roll")},
    {"Label21", Label, 5760, 3120, 1695, 255, "Add to Highest (0)"},
    {"txtDefAdd2", TextBox, 5040, 3480, 615, 375, "0",
     QT_TRANSLATE_NOOP("quarn::CalculatorWindow", "Defender amount added to the second highest"),
     QT_TRANSLATE_NOOP("quarn::CalculatorWindow",
                       "Add this amount to the Defender's 2nd highest roll")},
    {"Label29", Label, 5760, 3600, 1695, 255, "Add to 2nd Highest (0)"},
    // Headings, the troop choice, Run, the description and the results.
    {"lblAttacker", Label, 120, 120, 975, 375, "Attackers", {}, {}, true},
    {"Label1", Label, 120, 2400, 975, 375, "Defenders", {}, {}, true},
    {"Label13", Label, 3480, 2400, 1335, 255, "In battles, use:"},
    {"optOne", OptionButton, 4680, 2280, 1095, 495, "1 Troop",
     QT_TRANSLATE_NOOP("quarn::CalculatorWindow", "In battles, use 1 troop")},
    {"optTwo",
     OptionButton,
     5760,
     2280,
     1095,
     495,
     "2 Troops",
     QT_TRANSLATE_NOOP("quarn::CalculatorWindow", "In battles, use 2 troops"),
     {},
     false,
     true},
    {"cmdRun", PushButton, 120, 4320, 1215, 495, "Run",
     QT_TRANSLATE_NOOP("quarn::CalculatorWindow", "Run")},
    {"Label5", Label, 1680, 4320, 5655, 495, label5Caption},
    {"txtResults", ResultsBox, 120, 4920, 7215, 1095, "Enter the values above and press Run.",
     QT_TRANSLATE_NOOP("quarn::CalculatorWindow", "Results")},
}};

// These are the stops Tab walks, in order. Labels are left out, as are dice 3 and 4, which have no
// Add boxes. focusNextPrevChild takes size() - 1 = 28 as the stop count and clamps every index to
// 27. That makes optOne (index 27) and optTwo (index 28) one shared last stop, entered at optTwo
// only when it is checked. The two options must therefore stay the last two entries, and any new
// stop has to go before them. Each name must exist in the control table, since control<> asserts
// when a lookup finds nothing.
constexpr std::array<std::string_view, 29> tabOrder{
    "cmdRun",     "chkAttUse1",  "txtAttLow1",  "txtAttHigh1", "txtAttAdd1", "chkAttUse2",
    "txtAttLow2", "txtAttHigh2", "txtAttAdd2",  "chkAttUse3",  "txtAttLow3", "txtAttHigh3",
    "chkAttUse4", "txtAttLow4",  "txtAttHigh4", "chkDefUse1",  "txtDefLow1", "txtDefHigh1",
    "txtDefAdd1", "chkDefUse2",  "txtDefLow2",  "txtDefHigh2", "txtDefAdd2", "chkDefUse3",
    "txtDefLow3", "txtDefHigh3", "txtResults",  "optOne",      "optTwo",
};

} // namespace

// The window creates widgets in this order, so every control becomes a direct child in table
// sequence. Both nameControls and the lookups search only direct children by object name, so each
// name here must be unique. The trailing true on the Use boxes of dice in use at start, and on
// optTwo, starts them checked. Die 4 of the attacker and die 3 of the defender omit it and start
// unchecked. The Use boxes and options carry the accessible names shown here, and the Add boxes
// also carry tooltips. The one trailing true after two empty fields marks the two headings as
// bold.
std::span<const ControlSpec> controlTable() {
    return controls;
}

// The constructor calls setTabOrder for each neighbouring pair in this span, building the Qt focus
// chain from cmdRun down to optTwo. It then gives cmdRun focus first. Tab and Backtab themselves
// are handled by focusNextPrevChild, which reads this same span on every key press, so changes
// here take effect in both places at once.
std::span<const std::string_view> focusOrder() {
    return tabOrder;
}

} // namespace quarn

#pragma once

// How chances and troops read in every front end. A chance is never shown as a plain 100 % or
// 0 % when the other outcome can still happen: a tiny chance would otherwise read as certainty.
// None of these follow the user's locale: the point is always ".".

#include <string>

namespace quarn {

/// Where a chance is shown.
enum class ChanceStyle {
    Window,      ///< two decimals and a space before the sign: "47.99 %", "> 99.99 %", "< 0.01 %"
    CommandLine, ///< three decimals, no space: "47.994%", "> 99.999%", "< 0.001%"
};

/// A chance in percent. `complement` is the chance of the other outcomes, worked out on its own
/// so that it keeps its digits when it is tiny: a chance whose complement is above 0 never shows
/// as 100, and a chance above 0 never as 0 ("> 99.99 %", "< 0.01 %"). A chance of exactly 0 or
/// exactly 1 with a complement of 0 shows as "0.00 %" or "100.00 %".
std::string formatChance(double chance, double complement, ChanceStyle style);

/// A chance in scientific form with two significant digits, for a chance too small for a
/// percentage: "3.1e-15"; "0" for 0, or "< 1e-307" for 0 when the outcome is `possible` but
/// its chance is too small for a double.
std::string formatTinyChance(double chance, bool possible = false);

/// The complement to pass to formatChance: `complement`, or the smallest double above 0 when
/// it is 0 only because the outcomes it adds up are too small for a double (`possible`).
double shownComplement(double complement, bool possible) noexcept;

/// Whether formatChance shows `chance` only as a bound ("< 0.01 %"), so that the scientific form
/// tells more.
bool chanceBelowShownDigits(double chance, ChanceStyle style) noexcept;

/// A chance asked for, in percent with up to six decimals and no trailing zeros: "95 %"
/// (Window) or "95%" (CommandLine), "99.95 %"; with as many more as a chance below 1 needs not to
/// read 100 ("99.99999999%"), or one above 0 not to read 0.
std::string formatWantedChance(double chance, ChanceStyle style);

/// A non-negative amount with a fixed number of decimals, "6.52"; never in scientific form.
std::string formatDecimal(double value, int decimals);

} // namespace quarn

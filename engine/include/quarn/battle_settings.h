#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace quarn {

/// What the window holds when Run is pressed, one field per control and named after it.
/// Check states: 0 clear, 1 checked, 2 greyed. Texts are UTF-8, exactly as typed.
/// A default-constructed record is empty (every box clear and blank, "1 Troop");
/// defaultWindowContent() gives what a freshly opened window holds.
struct WindowContent {
    std::int16_t chkAttUse1 = 0, chkAttUse2 = 0, chkAttUse3 = 0, chkAttUse4 = 0;
    std::string txtAttLow1, txtAttLow2, txtAttLow3, txtAttLow4;
    std::string txtAttHigh1, txtAttHigh2, txtAttHigh3, txtAttHigh4;
    std::int16_t chkDefUse1 = 0, chkDefUse2 = 0, chkDefUse3 = 0;
    std::string txtDefLow1, txtDefLow2, txtDefLow3;
    std::string txtDefHigh1, txtDefHigh2, txtDefHigh3;
    std::string txtAttAdd1, txtAttAdd2;
    std::string txtDefAdd1, txtDefAdd2;
    bool optTwo = false;

    friend bool operator==(const WindowContent&, const WindowContent&) = default;
};

/// The content of a freshly opened window: attacker dice 1 to 3 and defender dice 1 and 2 in
/// use, every Low "1", every High "6", every amount "0", "2 Troops".
WindowContent defaultWindowContent();

enum class TroopMode { OneTroop, TwoTroops };

/// An attacker die: whole-number faces from low to high, held as doubles.
/// A die that is not in use is 0 to 0, the single face 0.
struct DieRange {
    double low = 0.0;
    double high = 0.0;
};

/// A defender die: its low may carry a fraction, its high is a 16-bit whole number.
struct DefenderDieRange {
    double low = 0.0;
    std::int16_t high = 0;
};

/// The inputs of one run. Dice are indexed from 0: die N sits at N - 1.
struct BattleSettings {
    std::array<DieRange, 4> attackerDice{};
    std::array<DefenderDieRange, 3> defenderDice{};
    double attackerAdd1 = 0.0; ///< added to the attacker's highest die
    double attackerAdd2 = 0.0; ///< added to the attacker's second-highest die
    double defenderAdd1 = 0.0; ///< added to the defender's highest die
    double defenderAdd2 = 0.0; ///< added to the defender's second-highest die
    TroopMode troopMode = TroopMode::TwoTroops;
};

/// Reads the longest leading number of a text: optional blanks, an optional sign, digits with
/// an optional fraction after a point, and an optional exponent ("1e3"). Whatever follows is
/// ignored. A text without a number reads as 0; a number beyond the double range reads as the
/// largest finite double of its sign. Never fails; the result is always finite.
double readNumber(std::string_view text) noexcept;

/// The nearest whole number, a value exactly halfway going to the even neighbour.
/// Throws RunFailure{Overflow} when that number lies outside -32768..32767 or the value is NaN.
std::int16_t roundToInt16(double value);

/// Turns the window's content into the settings of one run: attacker dice 1 to 4 (values
/// rounded down), then defender dice 3, 2, 1 (Low kept with its fraction, High rounded to
/// 16 bits), then the four amounts and the troop mode. The boxes of a die not in use are not
/// read. Throws RunFailure{Overflow} when a defender High in use does not fit 16 bits.
BattleSettings readBattleSettings(const WindowContent& content);

} // namespace quarn

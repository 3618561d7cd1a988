#pragma once

// A whole setup in one file: the dice of the calculator, the rules of whole battles and the
// battle of the battle view, as the texts the command line's options take. The format is
// versioned JSON:
//
//   {"format": "quarn-odds-settings", "version": 1,
//    "dice": {"attacker": "1..6,1..6,1..6", "defender": "1..6,1..6", "attacker-add": "0,0",
//             "defender-add": "0,0", "troops": 2, "ties": "defender"},
//    "battle": {"attackers": "10", "defenders": "10", "stop-at": "1", "balanced": false,
//               "balance": "0.05,1.3,0.1,1.8"}}
//
// "troops" 3 (every pair compared), "ties" "attacker" and "balanced" true are the rules of
// version 2: a file that uses one of them says version 2, so that a program that reads only
// version 1, and would not know these keys, refuses the file instead of answering under other
// rules. A file that keeps the default rules says version 1. A key left out keeps its default
// (the program's opening setup); "balance" given without "balanced" means balanced, as the
// command line's --balance does. Keys this version does not know are ignored, so that a later
// version's file with only additions still reads.

#include "quarn/battle_rules.h"
#include "quarn/battle_settings.h"
#include "quarn/dice_text.h"
#include "quarn/message.h"

#include <cstddef>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>

namespace quarn {

/// The "format" of a settings file and the newest "version" this program reads and writes.
inline constexpr std::string_view setupFormatName = "quarn-odds-settings";
inline constexpr int setupFormatVersion = 2;

/// The largest settings file read: 64 KiB. A setup takes a few hundred bytes; anything much
/// larger is not one.
inline constexpr std::size_t maxSetupFileSize = 64 * 1024;

/// A whole setup, every value a text as its command-line option takes it. The defaults are the
/// program's opening setup.
struct SetupTexts {
    std::string attacker = "1..6,1..6,1..6";  ///< --attacker
    std::string defender = "1..6,1..6";       ///< --defender
    std::string attackerAdd = "0,0";          ///< --attacker-add
    std::string defenderAdd = "0,0";          ///< --defender-add
    std::string troops = "2";                 ///< --troops
    std::string attackers = "10";             ///< --attackers
    std::string defenders = "10";             ///< --defenders
    std::string stopAt = "1";                 ///< --stop-at
    std::string ties = "defender";            ///< --ties
    bool balanced = false;                    ///< --balanced
    std::string balance = "0.05,1.3,0.1,1.8"; ///< --balance: the figures, used when balanced

    friend bool operator==(const SetupTexts&, const SetupTexts&) = default;
};

/// What is wrong with a settings file.
enum class SetupFileProblem {
    Missing,      ///< no file of that name
    Unreadable,   ///< the file exists but cannot be read (a folder, no permission)
    TooLarge,     ///< larger than maxSetupFileSize
    Malformed,    ///< not JSON
    WrongKind,    ///< JSON, but not a settings file of this program
    NewerVersion, ///< a settings file of a newer version than setupFormatVersion
    BadValue,     ///< a known key with a value of the wrong type
    Unwritable,   ///< writing the file failed
};

/// A settings file that cannot be read or written: its problem and one sentence for the user that
/// names the file and what is wrong.
class SetupFileError : public std::exception {
  public:
    SetupFileError(SetupFileProblem problem, Message sentence);

    SetupFileProblem problem() const noexcept { return problem_; }
    /// One sentence with its full stop, e.g. `The settings file "a.json" is not valid JSON.`,
    /// to render in a reader's language.
    const Message& sentence() const noexcept { return sentence_; }
    /// The sentence in English.
    const std::string& message() const noexcept { return english_; }
    const char* what() const noexcept override { return english_.c_str(); }

  private:
    SetupFileProblem problem_;
    Message sentence_;
    std::string english_;
};

/// Reads a setup from the bytes of a settings file called `fileName` (for messages only). Keys
/// left out keep their defaults; unknown keys are ignored. A value is a JSON string, or for
/// "troops" also a whole number, or for "balanced" true or false, and must read as its option
/// reads it (checkSetup). Throws SetupFileError (TooLarge, Malformed, WrongKind, NewerVersion,
/// BadValue).
SetupTexts readSetup(std::string_view bytes, std::string_view fileName);

/// Throws SetupFileError{BadValue}, one sentence naming `fileName`, the key and what is wrong,
/// unless every value of `setup` reads as its command-line option reads it: the troops (1, 2 or
/// 3, readEveryPair), the dice and the amounts (contentFromDiceOptions), the attackers, the
/// defenders, stop at, the ties (readTies) and, when balanced, the balance (readBalance) with a
/// stop at 1 (checkBalancedStop).
void checkSetup(const SetupTexts& setup, std::string_view fileName);

/// The dice texts of `setup` as DiceOptions, every one given, the troops as written ("3"
/// included).
DiceOptions setupDiceOptions(const SetupTexts& setup);

/// The calculator's content of the setup's dice; troops 3 (every pair compared) give the
/// calculator its two troops. Throws BattleInputError as contentFromDiceOptions.
WindowContent setupDice(const SetupTexts& setup);

/// The rules of whole battles of the setup: every pair compared for troops 3, the ties, and the
/// balance when balanced. Throws BattleInputError as readEveryPair, readTies and readBalance do.
BattleRules setupRules(const SetupTexts& setup);

/// The setup of the calculator's content `dice` (written as diceOptionsOf writes it, so that
/// setupDice gives the same figures for one roll and for every battle), the battle's texts (as
/// typed) and the rules of whole battles (troops 3 for every pair compared). Never fails.
SetupTexts setupFromContent(const WindowContent& dice, std::string attackers, std::string defenders,
                            std::string stopAt, const BattleRules& rules = {});

/// Reads the settings file at `path`. Throws SetupFileError: Missing, Unreadable, or what
/// readSetup throws.
SetupTexts readSetupFile(const std::filesystem::path& path);

/// Reads the settings file at `path` as readSetupFile does, except that a battle value that does
/// not read (attackers, defenders, stop at) keeps its default instead of failing the file: for a
/// remembered setup, whose dice must never be lost for a battle box left empty. Throws
/// SetupFileError as readSetupFile for everything else, a bad dice value included.
SetupTexts readSetupFileKeepingDice(const std::filesystem::path& path);

/// The settings file of `setup`, as JSON text with two-space indents and a final line break:
/// "format", "version" (2 when the setup uses a rule of version 2, else 1), then "dice" and
/// "battle" with every key. Reads back as `setup`. Never fails.
std::string writeSetup(const SetupTexts& setup);

/// Writes the settings file of `setup` to `path`, through a new temporary file beside it (named
/// after it with ".part", and a number when that name is taken) that then takes its name, so
/// that a failure never leaves half a file and no other file is touched. Through a link, the
/// file it leads to is replaced and the link stays. Throws SetupFileError{BadValue}, one
/// sentence naming `path` and what is wrong, and writes nothing, when a value of `setup` does
/// not read (checkSetup): a file saved always opens. Throws SetupFileError{Unwritable} when
/// writing fails.
void saveSetupFile(const std::filesystem::path& path, const SetupTexts& setup);

} // namespace quarn

#pragma once

// A whole-battle question as a user types it: the attacking troops, the defending troops of one
// territory or of a chain, the troops to stop at, a chance wanted, and the dice. Every front end
// (the window, the command line, the web page) reads its texts here, so that the limits and the
// sentences that explain a wrong value are the same everywhere.

#include "quarn/battle_answer.h"
#include "quarn/battle_odds.h"
#include "quarn/battle_settings.h"
#include "quarn/message.h"

#include <exception>
#include <string>
#include <string_view>
#include <vector>

namespace quarn {

/// The fields of a question, to say which one a problem is in.
enum class BattleField {
    Attackers,
    Defenders,
    StopAt,
    Chance,
    AttackerDice,
    DefenderDice,
    AttackerAdd,
    DefenderAdd,
    Troops,
    AttackerLeft, ///< how an attack ended: the attacking troops left
    DefenderLeft, ///< the defending troops left where the attack stopped
    Conquered,    ///< the territories conquered
    Ties,         ///< who takes a compared pair of equal values
    Balanced,     ///< whether each battle's ends are balanced
    Balance,      ///< the four figures of balanced battles
};

/// The name of a field, one for every front end: the command line's option without its dashes
/// ("stop-at" for --stop-at), the settings file's key in its section ("battle.stop-at"), the
/// web page's box and address key. Never fails.
std::string_view battleFieldName(BattleField field) noexcept;

/// A text that does not read as its field requires: the field and one sentence for the user
/// ("The attacking troops must be from 1 to 10000, not 0."), ending with a full stop, kept as a
/// message for each front end to render in its reader's language.
class BattleInputError : public std::exception {
  public:
    BattleInputError(BattleField field, Message sentence);

    BattleField field() const noexcept { return field_; }
    /// The sentence, to render in a reader's language.
    const Message& sentence() const noexcept { return sentence_; }
    /// The sentence in English.
    const std::string& message() const noexcept { return english_; }
    const char* what() const noexcept override { return english_.c_str(); }

  private:
    BattleField field_;
    Message sentence_;
    std::string english_;
};

/// The troops in the attacking territory, the one that stays behind included: a whole number
/// from 1 to maxArmySize, blanks around it allowed. Throws BattleInputError otherwise.
int readAttackers(std::string_view text);

/// The defending troops: one whole number, or those of each territory of a chain separated by
/// commas ("5, 3, 2"), each from 1 to maxArmySize and at most maxArmySize in all. Throws
/// BattleInputError naming the territory that is wrong.
std::vector<int> readDefenders(std::string_view text);

/// The troops at which the attacker stops: a whole number from 1 to maxArmySize (any number at
/// or above the attackers means no roll). Throws BattleInputError otherwise.
int readStopAt(std::string_view text);

/// A chance wanted: a number from 0 to 1 ("0.9") or a percentage ("90%", "90 %"). Throws
/// BattleInputError otherwise.
double readChance(std::string_view text);

/// The texts of a whole battle, as typed.
struct BattleQuestionTexts {
    std::string attackers;
    std::string defenders;
    std::string stopAt = "1";
};

/// Reads the three texts, in that order; throws the BattleInputError of the first wrong one.
BattleRequest readBattleRequest(const BattleQuestionTexts& texts);

/// Throws BattleInputError unless each side of `dice` has at least one die in use: a battle
/// with no die for a side could never be decided.
void requireDiceForBattle(const WindowContent& dice);

/// The sentence for a failure of the whole-battle engine (a configuration of dice the battle
/// reaches that has no roll or fails to count, or a request out of range), for the user.
std::string describeBattleFailure(const class BattleFailure& failure);

/// The same sentence as a message, for a front end to render in its reader's language.
Message battleFailureSentence(const class BattleFailure& failure);

} // namespace quarn

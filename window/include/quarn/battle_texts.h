#pragma once

// Qt glue between the battle view's boxes and the battle library, which reads, checks and words
// every question (quarn/battle_question.h, quarn/chance_text.h): the texts of the boxes go in as
// UTF-8, the library's sentences and figures come out as QString.

#include <quarn/battle_question.h>
#include <quarn/battle_rules.h>
#include <quarn/battle_settings.h>

#include <QString>

#include <string_view>
#include <variant>

namespace quarn {

/// The texts of the battle view's three boxes, exactly as typed.
struct BattleInputTexts {
    QString attackers;
    QString defenders;
    QString stopAt;
};

/// Why a question has no answer (a box that is wrong, a battle the engine cannot fight), in a
/// sentence for the user.
struct BattleProblem {
    QString message;
};

/// Reads the boxes into a question about `dice` under `rules` with the library's reading
/// (readBattleRequest), checks that each side has a die (requireDiceForBattle) and that a
/// balanced battle stops at 1 (checkBalancedStop). Returns the question, or the library's
/// sentence for the first thing that is wrong. Never throws.
std::variant<BattleQuestion, BattleProblem> readBattleQuestion(const BattleInputTexts& texts,
                                                               const WindowContent& dice,
                                                               const BattleRules& rules = {});

/// A chance as the window shows it (formatChance, ChanceStyle::Window) in the language in use
/// (readerNumber): "47.99 %", "47,99 %" in German, never "100.00 %" while `complement` is above
/// 0, never "0.00 %" while `chance` is.
QString formatChance(double chance, double complement);

/// The dice of `content` in a few words: "3 attacker dice against 2, two troops a roll".
QString describeDice(const WindowContent& content);

/// UTF-8 text of the library as a QString.
QString fromUtf8(std::string_view text);

} // namespace quarn

// Fuzzes the reading of a whole-battle question and its answer. The input is the texts of the
// boxes separated by '|', in this order (any other byte, line breaks included, belongs to a text):
//
//   attackers|defenders|stop at|chance|attacker dice|defender dice|attacker add|defender add|troops
//
// e.g. "10|5, 3, 2|1|90%|3d6|2d6|0,0|0,0|2". A count or the chance left out is an empty box; a
// dice text left out keeps the calculator's opening value. Every text goes through the shared
// reading (readAttackers, readDefenders, readStopAt, readChance, contentFromDiceOptions,
// requireDiceForBattle):
//  * a text that is refused is refused with a BattleInputError of its own field whose message is
//    one line ending with a full stop, and nothing else is thrown;
//  * a question that reads is fought (fightBattle) when its work is at most maxWork: it fails
//    only with a BattleFailure of a configuration of dice (never InvalidRequest), worded in one
//    line ending with a full stop; or every distribution of its answer adds up to 1 within
//    1e-12 with no negative or NaN element, and winProbability + holdProbability = 1;
//  * with the chance, the troops needed (attackersNeeded, defendersNeeded) are the smallest
//    armies that reach it, per fightBattle, when the searches are cheap enough;
//  * the battle view's whole answer (answerBattleQuestion), when cheap enough, holds the same
//    battle, a troops-needed table that never falls as the chance rises, and a curve of chances
//    from 0 to 1 that passes through the battle's chance.

#include "battle_work.h"

#include <quarn/army_limits.h>
#include <quarn/battle_answer.h>
#include <quarn/battle_failure.h>
#include <quarn/battle_odds.h>
#include <quarn/battle_question.h>
#include <quarn/dice_text.h>
#include <quarn/troops_needed.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <initializer_list>
#include <numeric>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

using quarn::BattleField;
using quarn::BattleInputError;

// Questions whose work passes this bound are not answered: about 3 ms of optimised code, some
// tens of milliseconds under the sanitizers (a battle of about 300 against 300).
constexpr double maxWork = 3e6;
// The whole answer of the battle view is worked out below this bound of its work
// (battleQuestionWork, in states): a battle against a few troops.
constexpr double maxAnswerStates = 1.5e5;
constexpr double tolerance = 1e-12;

std::string_view input; // the bytes under test, for the failure message

[[noreturn]] void fail(const char* what, const std::string& detail = {}) {
    std::fprintf(stderr, "battle question: %s\n%s\n  input (%zu bytes): \"%.*s\"\n", what,
                 detail.c_str(), input.size(), static_cast<int>(input.size()), input.data());
    std::abort();
}

// The input's texts, in the order of the format; nullopt for those left out.
constexpr std::size_t textCount = 9;
std::array<std::optional<std::string>, textCount> textsOf(std::string_view bytes) {
    std::array<std::optional<std::string>, textCount> texts;
    std::size_t start = 0;
    for (std::size_t i = 0; i < textCount && start <= bytes.size(); ++i) {
        const std::size_t bar = bytes.find('|', start);
        texts[i] = std::string(bytes.substr(start, bar - start));
        start = bar == std::string_view::npos ? bytes.size() + 1 : bar + 1;
    }
    return texts;
}

void checkSentence(const std::string& sentence, const char* what) {
    if (sentence.empty() || !sentence.ends_with('.') || sentence.find('\n') != std::string::npos) {
        fail(what, sentence);
    }
}

// Reads one text with `read`; a refusal must name one of `fields` in one sentence.
template <typename Read>
auto readOrRefuse(Read read, std::initializer_list<BattleField> fields)
    -> std::optional<decltype(read())> {
    try {
        return read();
    } catch (const BattleInputError& error) {
        if (std::find(fields.begin(), fields.end(), error.field()) == fields.end()) {
            fail("a refusal names another field", error.message());
        }
        checkSentence(error.message(), "a refusal is not one sentence with its full stop");
        return std::nullopt;
    } catch (const std::exception& e) {
        fail("reading threw something other than BattleInputError", e.what());
    }
}

void checkChance(double chance, const char* what) {
    if (!(chance >= 0.0 && chance <= 1.0 + tolerance)) {
        fail(what, std::to_string(chance));
    }
}

// Every element a chance and all of them adding up to 1.
void checkDistribution(std::span<const double> chances, const char* what) {
    double total = 0.0;
    for (const double chance : chances) {
        checkChance(chance, what);
        total += chance;
    }
    if (!(std::abs(total - 1.0) <= tolerance)) {
        fail(what, "adds up to " + std::to_string(total));
    }
}

void checkResult(const quarn::BattleRequest& request, const quarn::BattleResult& result) {
    checkChance(result.winProbability, "winProbability is not a chance");
    checkChance(result.holdProbability, "holdProbability is not a chance");
    if (!(std::abs(result.winProbability + result.holdProbability - 1.0) <= tolerance)) {
        fail("winProbability + holdProbability is not 1");
    }
    const std::size_t territories = request.defenders.size();
    if (result.conqueredProbabilities.size() != territories ||
        result.attackerEnds.size() != territories + 1) {
        fail("a distribution has the wrong size");
    }
    for (std::size_t k = 0; k < territories; ++k) {
        checkChance(result.conqueredProbabilities[k], "conqueredProbabilities is not a chance");
        // Within rounding: against a chain of single troops both can be 1 - 1e-16.
        if (k > 0 &&
            result.conqueredProbabilities[k] > result.conqueredProbabilities[k - 1] + tolerance) {
            fail("more territories are likelier than fewer");
        }
    }
    if (!(std::abs(result.conqueredProbabilities.back() - result.winProbability) <= tolerance)) {
        fail("conquering every territory differs from winProbability");
    }
    std::vector<double> ends;
    for (const std::vector<double>& row : result.attackerEnds) {
        ends.insert(ends.end(), row.begin(), row.end());
    }
    checkDistribution(ends, "attackerEnds");
    std::vector<double> endings;
    for (const quarn::BattleEnding& ending : result.endings) {
        endings.push_back(ending.chance);
    }
    checkDistribution(endings, "endings");
    const double defenders = std::accumulate(request.defenders.begin(), request.defenders.end(), 0);
    // Within rounding, which grows with the troops (30 of 30 defenders can be lost as 30 + 1e-14).
    const double attackers = request.attackers;
    if (!(result.expectedAttackerLosses >= 0.0 &&
          result.expectedAttackerLosses <= attackers * (1.0 + tolerance)) ||
        !(result.expectedDefenderLosses >= 0.0 &&
          result.expectedDefenderLosses <= defenders * (1.0 + tolerance))) {
        fail("expected losses outside the troops there were");
    }
    if (territories == 1) {
        checkDistribution(result.attackerRemaining, "attackerRemaining");
        checkDistribution(result.defenderRemaining, "defenderRemaining");
        std::vector<double> outcomes = result.attackerRemainingWhenConquered;
        outcomes.insert(outcomes.end(), result.defenderRemaining.begin() + 1,
                        result.defenderRemaining.end());
        checkDistribution(outcomes, "the battle's outcomes");
    }
}

// What a battle on these dice throws: only a failure of a configuration of dice, in one line.
void checkFailure(const quarn::BattleFailure& failure) {
    if (failure.kind() == quarn::BattleFailureKind::InvalidRequest) {
        fail("a question that reads is an invalid request", failure.message());
    }
    checkSentence(quarn::describeBattleFailure(failure), "a failure is not one sentence");
}

double conquest(const quarn::BattleDice& dice, int attackers, std::vector<int> defenders,
                int stopAt) {
    return quarn::fightBattle(dice, {attackers, std::move(defenders), stopAt}).winProbability;
}

// The troops needed are the smallest armies that reach the chance, per fightBattle (within the
// rounding of two ways of working out the same chance).
void checkTroopsNeeded(const quarn::BattleDice& dice, const quarn::BattleRequest& request,
                       double chance, double dicework) {
    const double defenders = std::accumulate(request.defenders.begin(), request.defenders.end(), 0);
    if (dicework + quarn::fuzz::stateWork(2.0 * quarn::maxArmySize * defenders) <= maxWork) {
        const std::optional<int> needed =
            quarn::attackersNeeded(dice, request.defenders, chance, request.stopAt);
        const int last = needed.value_or(quarn::maxArmySize);
        if (needed &&
            conquest(dice, last, request.defenders, request.stopAt) < chance - tolerance) {
            fail("the attackers needed miss the chance");
        }
        if (last > 1 &&
            conquest(dice, last - 1, request.defenders, request.stopAt) >= chance + tolerance) {
            fail("one attacker fewer than needed reaches the chance too");
        }
    }
    if (dicework + quarn::fuzz::stateWork(2.0 * quarn::maxArmySize * request.attackers) <=
        maxWork) {
        const std::optional<int> needed =
            quarn::defendersNeeded(dice, request.attackers, chance, request.stopAt);
        const int last = needed.value_or(quarn::maxArmySize);
        if (needed &&
            1.0 - conquest(dice, request.attackers, {last}, request.stopAt) < chance - tolerance) {
            fail("the defenders needed do not hold with the chance");
        }
        if (last > 1 && 1.0 - conquest(dice, request.attackers, {last - 1}, request.stopAt) >=
                            chance + tolerance) {
            fail("one defender fewer than needed holds too");
        }
    }
}

void checkAnswer(const quarn::BattleQuestion& question, const quarn::BattleResult& battle) {
    if (!(quarn::battleQuestionWork(question) <= maxAnswerStates)) {
        return;
    }
    const quarn::BattleAnswer answer = quarn::answerBattleQuestion(question);
    if (answer.result.winProbability != battle.winProbability ||
        answer.result.holdProbability != battle.holdProbability) {
        fail("the whole answer holds another battle");
    }
    if (answer.troopsNeeded.size() != quarn::troopsNeededChances.size()) {
        fail("the troops-needed table has the wrong size");
    }
    for (std::size_t i = 1; i < answer.troopsNeeded.size(); ++i) {
        const quarn::TroopsNeeded& lower = answer.troopsNeeded[i - 1];
        const quarn::TroopsNeeded& higher = answer.troopsNeeded[i];
        const int none = quarn::maxArmySize + 1;
        if (lower.attackers.value_or(none) > higher.attackers.value_or(none) ||
            lower.defenders.value_or(none) > higher.defenders.value_or(none)) {
            fail("the troops needed fall as the chance rises");
        }
    }
    const std::vector<double>& curve = answer.conquestByAttackers;
    for (const double chance : curve) {
        checkChance(chance, "the curve holds something other than a chance");
    }
    const auto attackers = static_cast<std::size_t>(question.request.attackers);
    if (attackers >= curve.size() ||
        !(std::abs(curve[attackers] - battle.winProbability) <= tolerance)) {
        fail("the curve misses the battle's chance");
    }
}

void checkQuestion(std::string_view bytes) {
    const auto texts = textsOf(bytes);
    const auto text = [&](std::size_t i) { return texts[i].value_or(std::string()); };
    const auto attackers =
        readOrRefuse([&] { return quarn::readAttackers(text(0)); }, {BattleField::Attackers});
    const auto defenders =
        readOrRefuse([&] { return quarn::readDefenders(text(1)); }, {BattleField::Defenders});
    const auto stopAt =
        readOrRefuse([&] { return quarn::readStopAt(text(2)); }, {BattleField::StopAt});
    const auto chance =
        readOrRefuse([&] { return quarn::readChance(text(3)); }, {BattleField::Chance});
    if (chance) {
        checkChance(*chance, "a chance read outside 0..1");
    }
    const quarn::DiceOptions options{texts[4], texts[5], texts[6], texts[7], texts[8]};
    const auto content = readOrRefuse(
        [&] {
            quarn::WindowContent dice = quarn::contentFromDiceOptions(options);
            quarn::requireDiceForBattle(dice);
            return dice;
        },
        {BattleField::AttackerDice, BattleField::DefenderDice, BattleField::AttackerAdd,
         BattleField::DefenderAdd, BattleField::Troops});
    if (!attackers || !defenders || !stopAt || !content) {
        return;
    }

    const quarn::BattleRequest request{*attackers, *defenders, *stopAt};
    const double dicework = quarn::fuzz::diceWork(*content);
    const double defenderTotal = std::accumulate(defenders->begin(), defenders->end(), 0.0);
    if (!(dicework + quarn::fuzz::stateWork(*attackers * defenderTotal) <= maxWork)) {
        return;
    }
    const quarn::BattleDice dice(*content);
    try {
        const quarn::BattleResult result = quarn::fightBattle(dice, request);
        checkResult(request, result);
        if (chance) {
            checkTroopsNeeded(dice, request, *chance, dicework);
        }
        checkAnswer({*content, request}, result);
    } catch (const quarn::BattleFailure& failure) {
        checkFailure(failure);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    input = std::string_view(reinterpret_cast<const char*>(data), size);
    try {
        checkQuestion(input);
    } catch (const std::exception& e) {
        fail("an exception escaped", e.what());
    } catch (...) {
        fail("an exception escaped");
    }
    return 0;
}

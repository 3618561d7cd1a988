#include "quarn/roll_chances.h"

#include "quarn/battle_failure.h"
#include "quarn/outcome_counting.h"
#include "quarn/roll_count.h"
#include "quarn/run_failure.h"
#include "quarn/window_content_fields.h"

#include <array>
#include <cstdint>
#include <string>

namespace quarn {
namespace {

// The Use boxes of one side's dice, die 1 first.
template <std::size_t N>
std::array<std::int16_t*, N> useBoxes(WindowContent& content,
                                      const std::array<DieFields, N>& dice) noexcept {
    std::array<std::int16_t*, N> boxes{};
    for (std::size_t die = 0; die < N; ++die) {
        boxes[die] = &(content.*dice[die].use);
    }
    return boxes;
}
std::array<std::int16_t*, 4> attackerUseBoxes(WindowContent& content) noexcept {
    return useBoxes(content, attackerDieFields);
}
std::array<std::int16_t*, 3> defenderUseBoxes(WindowContent& content) noexcept {
    return useBoxes(content, defenderDieFields);
}

template <std::size_t N> int countInUse(const std::array<std::int16_t*, N>& boxes) noexcept {
    int inUse = 0;
    for (const std::int16_t* box : boxes) {
        inUse += *box == 1 ? 1 : 0;
    }
    return inUse;
}

// Clears every checked box after the first `keep` checked ones.
template <std::size_t N>
void keepFirstInUse(const std::array<std::int16_t*, N>& boxes, int keep) noexcept {
    for (std::int16_t* box : boxes) {
        if (*box == 1) {
            if (keep > 0) {
                --keep;
            } else {
                *box = 0;
            }
        }
    }
}

std::string diceText(int attackerDice, int defenderDice) {
    return std::to_string(attackerDice) + " attacker and " + std::to_string(defenderDice) +
           " defender dice thrown";
}

// Names the die that leaves a configuration without a roll.
std::string dieWithoutFace(const BattleSettings& settings) {
    for (std::size_t die = 0; die < settings.attackerDice.size(); ++die) {
        if (!(settings.attackerDice[die].low <= settings.attackerDice[die].high)) {
            return "attacker die " + std::to_string(die + 1) + " has its Low above its High";
        }
    }
    for (std::size_t die = 0; die < settings.defenderDice.size(); ++die) {
        const DefenderDieRange& range = settings.defenderDice[die];
        if (!(range.low <= static_cast<double>(range.high))) {
            return "defender die " + std::to_string(die + 1) + " has its Low above its High";
        }
    }
    return "a die thrown has no face";
}

// The tally of a content whose dice in use are the dice thrown, with its settings.
OddsTally countTally(const WindowContent& content, int attackerDice, int defenderDice,
                     RunProgress* progress, BattleSettings& settings) {
    try {
        settings = readBattleSettings(content);
        return countOutcomes(settings, progress);
    } catch (const RunFailure& failure) {
        throw BattleFailure::fromRunFailure(failure, attackerDice, defenderDice);
    }
}

} // namespace

int attackerDiceInUse(const WindowContent& content) noexcept {
    WindowContent copy = content;
    return countInUse(attackerUseBoxes(copy));
}

int defenderDiceInUse(const WindowContent& content) noexcept {
    WindowContent copy = content;
    return countInUse(defenderUseBoxes(copy));
}

WindowContent contentWithDiceThrown(const WindowContent& content, int attackerDice,
                                    int defenderDice) {
    WindowContent thrown = content;
    const int attackerInUse = countInUse(attackerUseBoxes(thrown));
    const int defenderInUse = countInUse(defenderUseBoxes(thrown));
    if (attackerDice < 0 || attackerDice > attackerInUse || defenderDice < 0 ||
        defenderDice > defenderInUse) {
        throw BattleFailure(BattleFailureKind::InvalidRequest,
                            "cannot throw " + diceText(attackerDice, defenderDice) + " with " +
                                std::to_string(attackerInUse) + " attacker and " +
                                std::to_string(defenderInUse) + " defender dice in use");
    }
    keepFirstInUse(attackerUseBoxes(thrown), attackerDice);
    keepFirstInUse(defenderUseBoxes(thrown), defenderDice);
    thrown.optTwo = content.optTwo && attackerDice >= 2 && defenderDice >= 2;
    return thrown;
}

OddsTally tallyWithDiceThrown(const WindowContent& content, int attackerDice, int defenderDice,
                              RunProgress* progress) {
    BattleSettings settings;
    return countTally(contentWithDiceThrown(content, attackerDice, defenderDice), attackerDice,
                      defenderDice, progress, settings);
}

RollChances rollChances(const WindowContent& content, RunProgress* progress) {
    WindowContent copy = content;
    const int attackerDice = countInUse(attackerUseBoxes(copy));
    const int defenderDice = countInUse(defenderUseBoxes(copy));
    BattleSettings settings;
    const OddsTally tally = countTally(content, attackerDice, defenderDice, progress, settings);
    // Added up in the counters' own integer type, so the total is exact before it is divided.
    const auto total = tally.attackerWins + tally.defenderWins + tally.attackerTakesTwo +
                       tally.splits + tally.defenderTakesTwo;
    if (total <= 0) {
        throw BattleFailure(BattleFailureKind::NoRoll, "no roll with " +
                                                           diceText(attackerDice, defenderDice) +
                                                           ": " + dieWithoutFace(settings));
    }
    const double rolls = nearestDouble(total);
    RollChances chances;
    chances.troopMode = settings.troopMode;
    chances.attackerWins = nearestDouble(tally.attackerWins) / rolls;
    chances.defenderWins = nearestDouble(tally.defenderWins) / rolls;
    chances.attackerTakesTwo = nearestDouble(tally.attackerTakesTwo) / rolls;
    chances.splits = nearestDouble(tally.splits) / rolls;
    chances.defenderTakesTwo = nearestDouble(tally.defenderTakesTwo) / rolls;
    return chances;
}

} // namespace quarn

/*
 * Turns the dice of a window into the chances of one roll's outcomes. One path reads the battle
 * settings, counts outcomes with countOutcomes and divides the five tallies by their total. The
 * other path is taken unless ties go to the defender with at most two troops at stake. It
 * enumerates each side's rolls, groups them by their three highest faces, and compares every
 * attacker group with every defender group to count the troops the attacker loses. Helpers reach a
 * side's Use boxes through pointers to WindowContent members and count or trim the checked ones.
 * Read failures are rethrown as BattleFailure naming the dice thrown.
 */
#include "quarn/roll_chances.h"

#include "configuration_table.h"
#include "quarn/battle_failure.h"
#include "quarn/die_faces.h"
#include "quarn/outcome_counting.h"
#include "quarn/roll_count.h"
#include "quarn/run_failure.h"
#include "quarn/window_content_fields.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace quarn {
namespace {

// The Use boxes of one side's dice, die 1 first.
template <std::size_t N>
std::array<std::int16_t*, N> useBoxes(WindowContent& content,
                                      const std::array<DieFields, N>& dice) noexcept {
    // The pointers point into `content` itself, so writing through them changes that object, and
    // it must outlive the array.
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

// Only a value of exactly 1 counts as in use; 0 and any other value do not.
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
    // Keeps checked boxes in die order: with boxes 1, 0, 1, 1 and keep 2, dice 1 and 3 stay
    // checked and die 4 is cleared.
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

// "no roll with 3 attacker and 2 defender dice thrown: <why>".
Message noRollLine(int attackerDice, int defenderDice, Message why) {
    return Message("no roll with {attacker} attacker and {defender} defender dice thrown: {why}")
        .count("attacker", attackerDice)
        .count("defender", defenderDice)
        .message("why", std::move(why));
}

// Names the die that leaves a configuration without a roll.
Message dieWithoutFace(const BattleSettings& settings) {
    // The comparisons are negated so that a NaN Low or High is named too. Attacker dice are
    // searched before defender dice; if no die fails, the line only says some die has no face.
    for (std::size_t die = 0; die < settings.attackerDice.size(); ++die) {
        if (!(settings.attackerDice[die].low <= settings.attackerDice[die].high)) {
            return Message("attacker die {number} has its Low above its High")
                .count("number", static_cast<std::int64_t>(die + 1));
        }
    }
    for (std::size_t die = 0; die < settings.defenderDice.size(); ++die) {
        const DefenderDieRange& range = settings.defenderDice[die];
        // The defender's High is compared as a double, like its Low.
        if (!(range.low <= static_cast<double>(range.high))) {
            return Message("defender die {number} has its Low above its High")
                .count("number", static_cast<std::int64_t>(die + 1));
        }
    }
    return Message("a die thrown has no face");
}

// The tally of a content whose dice in use are the dice thrown, with its settings.
OddsTally countTally(const WindowContent& content, int attackerDice, int defenderDice,
                     RunProgress* progress, BattleSettings& settings) {
    try {
        // `settings` is filled before counting, so a caller can still name the faulty die when the
        // count comes out empty.
        settings = readBattleSettings(content);
        return countOutcomes(settings, progress);
    } catch (const RunFailure& failure) {
        throw BattleFailure::fromRunFailure(failure, attackerDice, defenderDice);
    }
}

// One side's rolls by their three highest faces (faces of 0 or below never rank, as in
// rankDice: a die not in use shows 0), each with its number of rolls.
struct RankedRoll {
    std::array<std::int16_t, 3> top{};
    std::uint64_t rolls = 0;
};

// Kept as a double so that the product of many face counts cannot overflow before it is compared
// with the limits; an empty span gives 1.
double rollsOf(std::span<const DieFaces> dice) noexcept {
    double rolls = 1.0;
    for (const DieFaces& faces : dice) {
        rolls *= static_cast<double>(faces.size());
    }
    return rolls;
}

// Walks every roll like an odometer, die 0 turning fastest, and keeps each roll's top three faces;
// it then sorts the tops and merges equal ones. Two dice with faces {1, 2} give tops {1,1,0},
// {2,1,0}, {2,1,0} and {2,2,0}: three ranked rolls counted 1, 2 and 1. With no dice, a single
// all-zero roll is counted once.
std::vector<RankedRoll> rankedRolls(std::span<const DieFaces> dice, RunProgress* progress) {
    std::vector<std::array<std::int16_t, 3>> all;
    all.reserve(static_cast<std::size_t>(rollsOf(dice)));
    std::vector<std::size_t> at(dice.size(), 0);
    while (true) {
        std::array<std::int16_t, 3> top{};
        for (std::size_t die = 0; die < dice.size(); ++die) {
            std::int16_t face = dice[die][at[die]];
            // Inserts into a descending top three: a face larger than a slot takes its place and
            // pushes the old value down, and the smallest value falls off the end. Top {2,0,0}
            // with face 1 becomes {2,1,0}.
            for (std::int16_t& slot : top) {
                if (face > slot) {
                    std::swap(face, slot);
                }
            }
        }
        all.push_back(top);
        std::size_t die = 0;
        // Carry: a die that wraps back to its first face advances the next die, and when every die
        // has wrapped, every roll has been seen.
        while (die < dice.size() && ++at[die] == dice[die].size()) {
            at[die] = 0;
            ++die;
        }
        if (die == dice.size()) {
            break;
        }
        // Cancellation is checked only once every 2^20 rolls.
        if ((all.size() & 0xFFFFF) == 0 && progress != nullptr && progress->cancelRequested()) {
            throw RunCancelled{};
        }
    }
    // Sorting brings equal tops together so that a single pass can count them.
    std::sort(all.begin(), all.end());
    std::vector<RankedRoll> ranked;
    for (const auto& top : all) {
        if (ranked.empty() || ranked.back().top != top) {
            ranked.push_back({top, 0});
        }
        ++ranked.back().rolls;
    }
    return ranked;
}

// The troops at stake in a roll of the content (whose dice in use are those thrown).
int troopsAtStake(const WindowContent& content, const BattleRules& rules) {
    const int attackerDice = attackerDiceInUse(content);
    const int defenderDice = defenderDiceInUse(content);
    // With everyPair, as many pairs are compared as both sides have dice, up to three; otherwise
    // two are compared only when the two-troop option is on and both sides throw at least two
    // dice.
    if (rules.everyPair) {
        return std::min({3, attackerDice, defenderDice});
    }
    return content.optTwo && attackerDice >= 2 && defenderDice >= 2 ? 2 : 1;
}

// Truncates toward zero; used for roll counts held in doubles.
std::string countText(double count) {
    return std::to_string(static_cast<long long>(count));
}

} // namespace

int attackerDiceInUse(const WindowContent& content) noexcept {
    // useBoxes needs a mutable content to hand out pointers, so the count runs on a copy and
    // leaves `content` untouched.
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
    // Refuses a negative count or more dice than are checked. Otherwise the first checked boxes
    // are kept, and the two-troop option survives only if both sides still throw two dice.
    if (attackerDice < 0 || attackerDice > attackerInUse || defenderDice < 0 ||
        defenderDice > defenderInUse) {
        throw BattleFailure(BattleFailureKind::InvalidRequest,
                            Message("cannot throw {attacker} attacker and {defender} defender dice "
                                    "thrown with {attackerInUse} attacker and {defenderInUse} "
                                    "defender dice in use")
                                .count("attacker", attackerDice)
                                .count("defender", defenderDice)
                                .count("attackerInUse", attackerInUse)
                                .count("defenderInUse", defenderInUse));
    }
    keepFirstInUse(attackerUseBoxes(thrown), attackerDice);
    keepFirstInUse(defenderUseBoxes(thrown), defenderDice);
    thrown.optTwo = content.optTwo && attackerDice >= 2 && defenderDice >= 2;
    return thrown;
}

OddsTally tallyWithDiceThrown(const WindowContent& content, int attackerDice, int defenderDice,
                              RunProgress* progress) {
    // The settings read are not needed here and are dropped.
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
    // A total of 0 leaves nothing to divide by; it is reported as NoRoll, naming the die that
    // dieWithoutFace finds.
    if (total <= 0) {
        throw BattleFailure(BattleFailureKind::NoRoll,
                            noRollLine(attackerDice, defenderDice, dieWithoutFace(settings)));
    }
    // Every tally is divided by the same total, so the chances add up to 1 up to rounding; tallies
    // of 3 and 1 with three zeros give 0.75 and 0.25.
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

namespace quarn {

// Gives the chances of one roll under BattleRules. Ties to the defender with at most two troops at
// stake go to the counting path above, with the two-troop option set to match the stake. Any other
// rules are worked out here by comparing ranked rolls.
RollChances rollChances(const WindowContent& content, const BattleRules& rules,
                        RunProgress* progress) {
    const int stake = troopsAtStake(content, rules);
    if (rules.ties == TieRule::Defender && stake <= 2) {
        // Decided as the one-roll calculator decides it: its counting, at any size.
        WindowContent counted = content;
        counted.optTwo = stake == 2;
        return rollChances(counted, progress);
    }
    const int attackerDice = attackerDiceInUse(content);
    const int defenderDice = defenderDiceInUse(content);
    BattleSettings settings;
    std::optional<RollFaces> faces;
    try {
        settings = readBattleSettings(content);
        faces = facesOfEveryDie(settings);
    } catch (const RunFailure& failure) {
        throw BattleFailure::fromRunFailure(failure, attackerDice, defenderDice);
    }
    // An empty result from facesOfEveryDie means some die has no face, and it is reported as
    // NoRoll, like an empty tally.
    if (!faces) {
        throw BattleFailure(BattleFailureKind::NoRoll,
                            noRollLine(attackerDice, defenderDice, dieWithoutFace(settings)));
    }
    const double attackerRolls = rollsOf(faces->attacker);
    const double defenderRolls = rollsOf(faces->defender);
    const double mostRolls = std::max(attackerRolls, defenderRolls);
    // The per-side limit is checked before enumerating, because rankedRolls stores one entry for
    // every roll before merging.
    if (mostRolls > maxRuleRollsPerSide) {
        throw BattleFailure(BattleFailureKind::InvalidRequest,
                            Message("a side's dice with {attacker} attacker and {defender} "
                                    "defender dice thrown have {rolls} rolls; these rules count at "
                                    "most {most} a side")
                                .count("attacker", attackerDice)
                                .count("defender", defenderDice)
                                .text("rolls", countText(mostRolls))
                                .text("most", countText(maxRuleRollsPerSide)));
    }
    const std::vector<RankedRoll> attacker = rankedRolls(faces->attacker, progress);
    const std::vector<RankedRoll> defender = rankedRolls(faces->defender, progress);
    const double pairs =
        static_cast<double>(attacker.size()) * static_cast<double>(defender.size());
    // The pair limit can only be checked after ranking, as it depends on how many distinct tops
    // each side has.
    if (pairs > maxRuleRollPairs) {
        throw BattleFailure(BattleFailureKind::InvalidRequest,
                            Message("the dice with {attacker} attacker and {defender} defender "
                                    "dice thrown make {pairs} pairs of ranked rolls; these rules "
                                    "compare at most {most}")
                                .count("attacker", attackerDice)
                                .count("defender", defenderDice)
                                .text("pairs", countText(pairs))
                                .text("most", countText(maxRuleRollPairs)));
    }
    const bool attackerTakesTies = rules.ties == TieRule::Attacker;
    // With ties to the attacker an equal pair goes to the attacker; otherwise the defender keeps
    // it.
    const auto attackerTakes = [attackerTakesTies](double attackerValue, double defenderValue) {
        return attackerTakesTies ? attackerValue >= defenderValue : attackerValue > defenderValue;
    };
    // The defender's adjusted values, worked out once for each ranked roll, its second rounded
    // to 16 bits as Run rounds it (and failing where Run fails).
    std::vector<std::array<double, 3>> defenderValues;
    defenderValues.reserve(defender.size());
    // roundToInt16 can throw a RunFailure, which is rethrown naming the dice thrown; the
    // attacker's values below are not rounded.
    try {
        for (const RankedRoll& roll : defender) {
            defenderValues.push_back(
                {roll.top[0] + settings.defenderAdd1,
                 static_cast<double>(roundToInt16(roll.top[1] + settings.defenderAdd2)),
                 static_cast<double>(roll.top[2])});
        }
    } catch (const RunFailure& failure) {
        throw BattleFailure::fromRunFailure(failure, attackerDice, defenderDice);
    }
    // counts[k]: the rolls in which the attacker loses k troops. At most 1.6e7 rolls a side, so
    // every count stays below 2^53 and is exact as a double too.
    std::array<std::uint64_t, 4> counts{};
    for (std::size_t i = 0; i < attacker.size(); ++i) {
        // Progress is reported once every 256 attacker ranked rolls.
        if ((i & 0xFF) == 0) {
            detail::reportProgress(progress, static_cast<double>(i),
                                   static_cast<double>(attacker.size()));
        }
        const RankedRoll& roll = attacker[i];
        const std::array<double, 3> values{roll.top[0] + settings.attackerAdd1,
                                           roll.top[1] + settings.attackerAdd2,
                                           static_cast<double>(roll.top[2])};
        for (std::size_t j = 0; j < defender.size(); ++j) {
            int lost = 0;
            // Only the first `stake` slots are compared, so lost runs from 0 to stake, at most 3.
            // With stake 3, ties to the defender and no additions, top {6,4,1} against {5,4,2}
            // takes 6 > 5 but loses 4 to 4 and 1 to 2, so lost = 2.
            for (std::size_t pair = 0; pair < static_cast<std::size_t>(stake); ++pair) {
                lost += attackerTakes(values[pair], defenderValues[j][pair]) ? 0 : 1;
            }
            // Each pair of groups stands for the product of the two groups' roll counts.
            counts[static_cast<std::size_t>(lost)] += roll.rolls * defender[j].rolls;
        }
    }
    // The divisor is every roll of both sides, not the number of group pairs.
    const double rolls = attackerRolls * defenderRolls;
    std::array<double, 4> chance{};
    for (std::size_t k = 0; k < chance.size(); ++k) {
        chance[k] = static_cast<double>(counts[k]) / rolls;
    }
    RollChances chances;
    // Chances are mapped by troops lost. Stake 3 keeps all four in attackerLosesOfThree. Stake 2
    // puts 0, 1 and 2 lost into attackerTakesTwo, splits and defenderTakesTwo. A smaller stake
    // puts 0 and 1 lost into attackerWins and defenderWins.
    if (stake == 3) {
        chances.troopMode = TroopMode::TwoTroops;
        chances.threeTroops = true;
        chances.attackerLosesOfThree = chance;
    } else if (stake == 2) {
        chances.troopMode = TroopMode::TwoTroops;
        chances.attackerTakesTwo = chance[0];
        chances.splits = chance[1];
        chances.defenderTakesTwo = chance[2];
    } else {
        chances.troopMode = TroopMode::OneTroop;
        chances.attackerWins = chance[0];
        chances.defenderWins = chance[1];
    }
    return chances;
}

} // namespace quarn

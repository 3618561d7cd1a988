// Counting the outcomes instead of visiting the rolls.
//
// A roll is decided by each side's ranked pair alone, and a side's ranked pair is the top two
// of its faces, where a face of 0 or below counts as 0 (it never enters the pair). So:
//
//  * Each side's dice become counts of faces by value. For any x and y, the rolls of a side
//    whose highest is at most x and whose second is at most y (y < x) are those with every die
//    at most x and at most one die above y:
//        product of F_j(y)  +  sum over k of (F_k(x) - F_k(y)) * product over j != k of F_j(y),
//    where F_j(v) counts the faces of die j at most v. Everything below comes from that.
//  * The attacker wins the highest values exactly when the defender's highest is at most a
//    limit that depends on the attacker's highest alone (highestLimit), and the second values
//    exactly when the defender's second is at most a limit that depends on the attacker's
//    second alone (the defender's rounded adjusted second grows with its second). Both limits
//    grow with the attacker's values.
//  * Rolls won on the highest values, on the second values, and on both, then give every code.
//    The first two need one sum over the attacker's highest or second. The third is a sum over
//    the attacker's pairs (h, s) of their rolls times the defender's rolls within both limits;
//    along h the pairs (h, s < h) are "die i shows h, the others' highest is s", and the
//    defender's count splits into terms of the highest's limit times terms of the second's, so
//    running sums over s leave a few products per h.
//
// Counts wrap modulo 2^128 in between (the formulas subtract), and every final count is below
// 2^113, so each is exact.

#include "quarn/outcome_counting.h"

#include "quarn/die_faces.h"
#include "quarn/roll_count.h"
#include "quarn/run_failure.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

namespace quarn {
namespace {

constexpr std::int32_t int16Max = std::numeric_limits<std::int16_t>::max();
constexpr RollCount maxDefenderWins = std::numeric_limits<std::int32_t>::max();
// Steps of work for each value of the attacker's highest: its limits, and a few dozen products
// of 128-bit counts.
constexpr double workPerAttackerValue = 64.0;
// Values of a side's highest or second between two looks at the cancel flag.
constexpr std::int32_t valuesPerCancelCheck = 1024;

// One side's dice as counts of faces by value, a face of 0 or below counting as 0.
template <std::size_t Dice> class SideCounts {
  public:
    explicit SideCounts(const std::array<DieFaces, Dice>& dice) {
        for (const DieFaces& faces : dice) {
            for (const std::int16_t face : faces) {
                top_ = std::max<std::int32_t>(top_, face);
            }
        }
        for (std::size_t d = 0; d < Dice; ++d) {
            // atMost_[d][v + 1] counts the faces of die d at most v, for v from -1 to top.
            std::vector<std::uint64_t>& counts = atMost_[d];
            counts.assign(static_cast<std::size_t>(top_) + 2, 0);
            for (const std::int16_t face : dice[d]) {
                ++counts[static_cast<std::size_t>(std::max<std::int32_t>(face, 0)) + 1];
            }
            for (std::size_t v = 1; v < counts.size(); ++v) {
                counts[v] += counts[v - 1];
            }
        }
    }

    // The largest value of a face, 0 when none is above 0.
    std::int32_t top() const noexcept { return top_; }

    // Faces of die d at most v.
    std::uint64_t atMost(std::size_t d, std::int32_t v) const noexcept {
        const std::int32_t at = std::clamp(v, -1, top_);
        return atMost_[d][static_cast<std::size_t>(at + 1)];
    }

    // Faces of die d of value v.
    std::uint64_t showing(std::size_t d, std::int32_t v) const noexcept {
        return atMost(d, v) - atMost(d, v - 1);
    }

    // Rolls with every die at most v.
    RollCount product(std::int32_t v) const noexcept {
        RollCount rolls = 1;
        for (std::size_t d = 0; d < Dice; ++d) {
            rolls *= atMost(d, v);
        }
        return rolls;
    }

    // Rolls of the dice other than `skipped`, every one at most v.
    RollCount productExcept(std::size_t skipped, std::int32_t v) const noexcept {
        RollCount rolls = 1;
        for (std::size_t d = 0; d < Dice; ++d) {
            if (d != skipped) {
                rolls *= atMost(d, v);
            }
        }
        return rolls;
    }

    // Rolls whose highest is at most x and whose second-highest is at most y.
    RollCount rollsAtMost(std::int32_t x, std::int32_t y) const noexcept {
        if (x < 0 || y < 0) {
            return 0;
        }
        if (y >= x) {
            return product(x);
        }
        RollCount rolls = 0;
        for (std::size_t d = 0; d < Dice; ++d) {
            rolls += atMost(d, x) * productExcept(d, y);
        }
        return rolls - (Dice - 1) * product(y);
    }

    // Rolls whose highest is h.
    RollCount rollsWithHighest(std::int32_t h) const noexcept {
        return product(h) - product(h - 1);
    }

    // Rolls whose second-highest is s.
    RollCount rollsWithSecond(std::int32_t s) const noexcept {
        return rollsAtMost(top_, s) - rollsAtMost(top_, s - 1);
    }

    // Rolls whose highest and second-highest are both h.
    RollCount rollsWithDouble(std::int32_t h) const noexcept {
        return rollsAtMost(h, h) - rollsAtMost(h, h - 1) - rollsAtMost(h - 1, h) +
               rollsAtMost(h - 1, h - 1);
    }

    RollCount rolls() const noexcept { return product(top_); }

  private:
    std::int32_t top_ = 0;
    std::array<std::vector<std::uint64_t>, Dice> atMost_;
};

using AttackerCounts = SideCounts<4>;
using DefenderCounts = SideCounts<3>;

std::int16_t clampedAtZero(std::int16_t face) noexcept {
    return std::max<std::int16_t>(face, 0);
}

std::int16_t medianOf(std::int16_t a, std::int16_t b, std::int16_t c) noexcept {
    return std::max(std::min(a, b), std::min(std::max(a, b), c));
}

// The largest defender highest x in -1..32767 that loses to an attacker's adjusted highest:
// x loses exactly when x + defenderAdd1 < attackerHighest, which rounding keeps monotone in x.
std::int32_t highestLimit(double attackerHighest, double defenderAdd1) noexcept {
    std::int32_t lo = 0;
    std::int32_t hi = int16Max + 1;
    while (lo < hi) {
        const std::int32_t mid = lo + (hi - lo) / 2;
        if (static_cast<double>(mid) + defenderAdd1 < attackerHighest) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    return lo - 1;
}

// The defender's adjusted second for each second a roll can have. Every roll's second lies
// between the medians of the dice's lowest and highest faces (counted from 0), and both ends
// occur; rounding is monotone, so converting every value between them meets each overflow
// that some roll would meet, and no other.
class DefenderSeconds {
  public:
    DefenderSeconds(const std::array<DieFaces, 3>& dice, double defenderAdd2)
        : fewest_(medianOf(clampedAtZero(dice[0].front()), clampedAtZero(dice[1].front()),
                           clampedAtZero(dice[2].front()))),
          most_(medianOf(clampedAtZero(dice[0].back()), clampedAtZero(dice[1].back()),
                         clampedAtZero(dice[2].back()))) {
        for (std::int32_t s = fewest_; s <= most_; ++s) {
            adjusted_.push_back(roundToInt16(static_cast<double>(s) + defenderAdd2));
        }
    }

    // The limits by the attacker's second, 0 .. top: the largest defender second whose adjusted
    // value lies below the attacker's adjusted second, or -1 when none does.
    std::vector<std::int32_t> limits(std::int32_t top, double attackerAdd2) const {
        std::vector<std::int32_t> limits;
        std::int32_t beaten = 0; // seconds fewest_ .. fewest_ + beaten - 1 are beaten
        const auto count = static_cast<std::int32_t>(adjusted_.size());
        for (std::int32_t s = 0; s <= top; ++s) {
            const double attackerSecond = static_cast<double>(s) + attackerAdd2;
            while (beaten < count &&
                   static_cast<double>(adjusted_[static_cast<std::size_t>(beaten)]) <
                       attackerSecond) {
                ++beaten;
            }
            limits.push_back(beaten == 0 ? -1 : fewest_ + beaten - 1);
        }
        return limits;
    }

  private:
    std::int32_t fewest_;
    std::int32_t most_;
    std::vector<std::int16_t> adjusted_;
};

void checkCancel(RunProgress* progress, std::int32_t done, std::int32_t total) {
    if (progress == nullptr || done % valuesPerCancelCheck != 0) {
        return;
    }
    if (progress->cancelRequested()) {
        throw RunCancelled{};
    }
    progress->setFractionDone(static_cast<double>(done) / static_cast<double>(total + 1));
}

// Rolls in which the attacker wins both comparisons: the sum over the attacker's pairs (h, s)
// of their rolls times the defender's rolls with highest at most highestLimits[h] and second at
// most secondLimits[s]. Both limits grow with the attacker's values.
RollCount rollsWonTwice(const AttackerCounts& attacker, const DefenderCounts& defender,
                        const std::vector<std::int32_t>& highestLimits,
                        const std::vector<std::int32_t>& secondLimits, RunProgress* progress) {
    RollCount won = 0;
    // Running sums over the attacker's seconds s below `summed`, for each die i: the rolls of
    // the other attacker dice whose highest is s, times the defender's productExcept(k, limit)
    // (k = 0..2) and product(limit) at that second's limit.
    std::array<std::array<RollCount, 4>, 4> sums{};
    std::int32_t summed = 0;
    const std::int32_t top = attacker.top();
    for (std::int32_t h = 0; h <= top; ++h) {
        checkCancel(progress, h, top);
        const std::int32_t x = highestLimits[static_cast<std::size_t>(h)];
        if (x < 0) {
            continue; // the defender wins every highest value
        }
        won += attacker.rollsWithDouble(h) *
               defender.rollsAtMost(x, secondLimits[static_cast<std::size_t>(h)]);

        // Seconds s < h: those whose limit is below x take the sums, the rest count every
        // defender roll with highest at most x.
        const auto reaching = static_cast<std::int32_t>(
            std::lower_bound(secondLimits.begin(), secondLimits.end(), x) - secondLimits.begin());
        const std::int32_t split = std::min(reaching, h);
        for (; summed < split; ++summed) {
            const std::int32_t y = secondLimits[static_cast<std::size_t>(summed)];
            const RollCount product = defender.product(y);
            for (std::size_t i = 0; i < 4; ++i) {
                const RollCount others =
                    attacker.productExcept(i, summed) - attacker.productExcept(i, summed - 1);
                for (std::size_t k = 0; k < 3; ++k) {
                    sums[i][k] += others * defender.productExcept(k, y);
                }
                sums[i][3] += others * product;
            }
        }
        const RollCount withinX = defender.product(x);
        for (std::size_t i = 0; i < 4; ++i) {
            const std::uint64_t showing = attacker.showing(i, h);
            if (showing == 0) {
                continue;
            }
            RollCount defenderRolls = 0;
            for (std::size_t k = 0; k < 3; ++k) {
                defenderRolls += defender.atMost(k, x) * sums[i][k];
            }
            defenderRolls -= 2 * sums[i][3];
            defenderRolls +=
                withinX * (attacker.productExcept(i, h - 1) - attacker.productExcept(i, split - 1));
            won += showing * defenderRolls;
        }
    }
    return won;
}

} // namespace

OddsTally countOutcomes(const BattleSettings& settings, RunProgress* progress) {
    std::optional<RollFaces> faces = facesOfEveryDie(settings);
    if (!faces) {
        return OddsTally{};
    }
    const std::array<DieFaces, 4>& attackerFaces = faces->attacker;
    const std::array<DieFaces, 3>& defenderFaces = faces->defender;
    const DefenderSeconds seconds(defenderFaces, settings.defenderAdd2);

    const AttackerCounts attacker(attackerFaces);
    const DefenderCounts defenderCounts(defenderFaces);
    const std::int32_t top = attacker.top();
    std::vector<std::int32_t> highestLimits;
    for (std::int32_t h = 0; h <= top; ++h) {
        checkCancel(progress, h, top);
        highestLimits.push_back(
            highestLimit(static_cast<double>(h) + settings.attackerAdd1, settings.defenderAdd1));
    }
    const std::vector<std::int32_t> secondLimits = seconds.limits(top, settings.attackerAdd2);

    const RollCount rolls = attacker.rolls() * defenderCounts.rolls();
    RollCount wonHighest = 0;
    for (std::int32_t h = 0; h <= top; ++h) {
        wonHighest += attacker.rollsWithHighest(h) *
                      defenderCounts.product(highestLimits[static_cast<std::size_t>(h)]);
    }
    OddsTally tally;
    if (settings.troopMode != TroopMode::TwoTroops) {
        tally.attackerWins = wonHighest;
        tally.defenderWins = rolls - wonHighest;
        return tally;
    }
    RollCount wonSecond = 0;
    for (std::int32_t s = 0; s <= top; ++s) {
        wonSecond += attacker.rollsWithSecond(s) *
                     defenderCounts.rollsAtMost(defenderCounts.top(),
                                                secondLimits[static_cast<std::size_t>(s)]);
    }
    const RollCount wonBoth =
        rollsWonTwice(attacker, defenderCounts, highestLimits, secondLimits, progress);
    tally.attackerTakesTwo = wonBoth;
    tally.splits = wonHighest + wonSecond - 2 * wonBoth;
    tally.defenderTakesTwo = rolls - wonHighest - wonSecond + wonBoth;
    return tally;
}

OddsTally tallyRolls(const BattleSettings& settings, RunProgress* progress) {
    OddsTally tally = countOutcomes(settings, progress);
    if (tally.defenderWins > maxDefenderWins) {
        throw RunFailure{FailureKind::Overflow};
    }
    return tally;
}

double countingWork(const BattleSettings& settings) noexcept {
    if (countRolls(settings) == 0.0) {
        return 0.0;
    }
    // Each die's faces are read once (at most 65,537 before a counter leaves 16 bits), and
    // each value of the attacker's highest and second costs a few dozen steps.
    const auto faces = [](double low, double high) {
        return std::min(std::floor(high - low) + 1.0, 65537.0);
    };
    double work = 0.0;
    double largest = 0.0;
    for (const DieRange& die : settings.attackerDice) {
        work += faces(die.low, die.high);
        largest = std::max(largest, std::clamp(die.high, 0.0, 32767.0));
    }
    for (const DefenderDieRange& die : settings.defenderDice) {
        work += faces(die.low, die.high);
    }
    return work + workPerAttackerValue * (largest + 1.0);
}

} // namespace quarn

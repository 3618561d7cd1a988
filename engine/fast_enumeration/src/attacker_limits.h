#pragma once

// The attacker's rolls for the fast enumeration, each turned into the two 16-bit limits that
// decide it against any defender roll.

#include "enumeration_arrays.h"

#include <quarn/battle_settings.h>
#include <quarn/die_faces.h>
#include <quarn/roll_enumeration.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace quarn::enumeration {

// One attacker roll, as the defender's values it beats. The defender wins the highest values
// when its highest face is above `highest`, and the second values when its adjusted second is
// above `second`, unless `secondNever` says that the attacker never wins them (no 16-bit limit
// can say so, since the defender's adjusted second may be -32768 itself).
struct AttackerLimits {
    std::int16_t highest;
    std::int16_t second;
    bool secondNever;
};

// The highest-face limit: the defender's highest face x in 0..32767 loses exactly when
// x + defenderAdd1 < attackerHighest. Rounding keeps x + defenderAdd1 monotone in x, so the
// losing faces are 0 .. k - 1 for the k found here by bisection, and the limit is k - 1,
// which lies in -1..32767.
inline std::int16_t highestLimit(double attackerHighest, double defenderAdd1) noexcept {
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
    return static_cast<std::int16_t>(lo - 1);
}

// The second limit: a whole number d lies below attackerSecond exactly when
// d < ceil(attackerSecond), that is when d is not above ceil(attackerSecond) - 1.
inline AttackerLimits secondLimit(double attackerSecond) noexcept {
    if (std::isnan(attackerSecond) || attackerSecond <= int16Min) {
        return {0, int16Min, true}; // no 16-bit value lies below it
    }
    if (attackerSecond > int16Max) {
        return {0, int16Max, false}; // every 16-bit value lies below it
    }
    const auto ceiling = static_cast<std::int32_t>(std::ceil(attackerSecond)); // -32767..32767
    return {0, static_cast<std::int16_t>(ceiling - 1), false};
}
// The attacker's rolls, numbered in loop order (die 1 fastest). When their number does not fit
// 64 bits (every die at 65,536 faces) they are shared out a whole die-1 line at a time.
class AttackerRolls {
  public:
    AttackerRolls(const BattleSettings& settings, std::array<DieFaces, 4> dice)
        : dice_(std::move(dice)) {
        std::uint64_t lines = 1;
        for (std::size_t d = 1; d < 4; ++d) {
            lines *= dice_[d].size();
        }
        std::uint64_t rolls = 0;
        wholeLines_ = __builtin_mul_overflow(lines, std::uint64_t{dice_[0].size()}, &rolls);
        units_ = wholeLines_ ? lines : rolls;
        rollCount_ = static_cast<double>(lines) * static_cast<double>(dice_[0].size());

        // The limits depend on the attacker's pair only through its highest and its second.
        std::int16_t top = 0;
        for (const DieFaces& faces : dice_) {
            top = std::max(top, faces.back());
        }
        for (std::int32_t h = 0; h <= top; ++h) {
            const AttackerLimits limits =
                secondLimit(static_cast<double>(h) + settings.attackerAdd2);
            highestLimitOf_.push_back(highestLimit(static_cast<double>(h) + settings.attackerAdd1,
                                                   settings.defenderAdd1));
            secondLimitOf_.push_back(limits.second);
            secondNeverOf_.push_back(limits.secondNever ? -1 : 0);
        }
    }

    std::uint64_t units() const noexcept { return units_; }
    std::uint64_t rollsPerUnit() const noexcept { return wholeLines_ ? dice_[0].size() : 1; }
    double rollCount() const noexcept { return rollCount_; }

    // Makes `out` the limits of the rolls in units first .. last - 1.
    void limits(std::uint64_t first, std::uint64_t last, AttackerBlock& out) const {
        const std::uint64_t n1 = dice_[0].size();
        const std::uint64_t rollIndex = wholeLines_ ? 0 : first;
        std::uint64_t lineIndex = wholeLines_ ? first : first / n1;
        std::uint64_t remaining = wholeLines_ ? (last - first) * n1 : last - first;
        std::array<std::size_t, 4> at{};
        at[0] = static_cast<std::size_t>(rollIndex % n1);
        for (std::size_t d = 1; d < 4; ++d) {
            at[d] = static_cast<std::size_t>(lineIndex % dice_[d].size());
            lineIndex /= dice_[d].size();
        }
        out.resize(remaining);
        std::int16_t* highestOut = out.highest.data();
        std::int16_t* secondOut = out.second.data();
        std::int16_t* neverOut = out.secondNever.data();
        while (remaining > 0) {
            // Along a line of die 1 the other three dice stand still. Ranking is the top two of
            // the faces and two zeros, whatever their order, so a roll's pair is die 1's face
            // ranked into the pair (h, s) of the other three: its highest is the larger of the
            // face and h, its second the larger of s and the smaller of the face and h.
            const std::array<std::int16_t, 3> others{dice_[1][at[1]], dice_[2][at[2]],
                                                     dice_[3][at[3]]};
            const std::size_t from = at[0];
            const std::size_t end = static_cast<std::size_t>(std::min(n1, from + remaining));
            fillLine(from, end, rankDice(others), highestOut, secondOut, neverOut);
            highestOut += end - from;
            secondOut += end - from;
            neverOut += end - from;
            remaining -= end - from;
            at[0] = 0;
            for (std::size_t d = 1; d < 4 && ++at[d] == dice_[d].size(); ++d) {
                at[d] = 0;
            }
        }
    }

  private:
    // Writes the limits of die 1's faces from .. end - 1 against the pair of the other dice.
    // The output arrays never overlap the tables, so the compiler need not reload the tables
    // after each store.
    void fillLine(std::size_t from, std::size_t end, RankedPair others,
                  std::int16_t* __restrict highestOut, std::int16_t* __restrict secondOut,
                  std::int16_t* __restrict neverOut) const {
        const std::int16_t* __restrict faces = dice_[0].data();
        const std::int16_t* __restrict highestLimit = highestLimitOf_.data();
        const std::int16_t* __restrict secondLimit = secondLimitOf_.data();
        const std::int16_t* __restrict secondNever = secondNeverOf_.data();
        for (std::size_t i = from, k = 0; i < end; ++i, ++k) {
            const std::int16_t face = faces[i];
            const auto highest = static_cast<std::size_t>(std::max(face, others.highest));
            const auto second = static_cast<std::size_t>(
                std::max(std::min(face, others.highest), others.secondHighest));
            highestOut[k] = highestLimit[highest];
            secondOut[k] = secondLimit[second];
            neverOut[k] = secondNever[second];
        }
    }

    std::array<DieFaces, 4> dice_;
    bool wholeLines_ = false;
    std::uint64_t units_ = 0;
    double rollCount_ = 0.0;
    // The limits by the pair's values: the highest face's, and the second's (see AttackerBlock).
    std::vector<std::int16_t> highestLimitOf_;
    std::vector<std::int16_t> secondLimitOf_;
    std::vector<std::int16_t> secondNeverOf_;
};

} // namespace quarn::enumeration

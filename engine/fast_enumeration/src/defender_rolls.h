#pragma once

// The defender's rolls for the fast enumeration: each roll's ranked highest face and rounded
// adjusted second, in loop order, stored once per run or made a chunk at a time.

#include "enumeration_arrays.h"

#include <quarn/battle_settings.h>
#include <quarn/die_faces.h>
#include <quarn/roll_enumeration.h>

#include <array>
#include <cstdint>
#include <vector>

namespace quarn::enumeration {

// Defender rolls at most held at once: beyond this they are made a chunk at a time.
constexpr std::uint64_t maxStoredDefenderRolls = std::uint64_t{1} << 22;
// A block of attacker rolls against defender rolls that are made on the fly must be long
// enough to pay for making them.
constexpr std::uint64_t minAttackerRollsPerMadeChunk = 64;
// With fewer attacker rolls than this, each defender roll is made on the fly at most four
// times, which costs less than storing millions of them: the first touch of fresh memory is
// slow.
constexpr double minAttackerRollsToStoreDefender = 4.0 * minAttackerRollsPerMadeChunk;

std::int16_t clampedAtZero(std::int16_t face) noexcept {
    return std::max<std::int16_t>(face, 0);
}

std::int16_t medianOf(std::int16_t a, std::int16_t b, std::int16_t c) noexcept {
    return std::max(std::min(a, b), std::min(std::max(a, b), c));
}
// The defender's rolls in loop order (die 1 fastest), as two parallel arrays padded to
// padRolls with -32768.
struct DefenderRollArrays {
    std::vector<std::int16_t> highest;
    std::vector<std::int16_t> adjustedSecond;
};

class DefenderRolls {
  public:
    DefenderRolls(const BattleSettings& settings, DieFaces die1, DieFaces die2, DieFaces die3,
                  double attackerRolls)
        : dice_{std::move(die1), std::move(die2), std::move(die3)} {
        // Every roll's second-highest face lies between the medians of the dice's lowest and
        // highest faces (a side's faces below 0 count as 0), and both ends occur. Rounding the
        // adjusted second is monotone, so converting every value between the two ends finds
        // each overflow that some roll would meet.
        const std::int16_t fewest =
            medianOf(clampedAtZero(dice_[0].front()), clampedAtZero(dice_[1].front()),
                     clampedAtZero(dice_[2].front()));
        const std::int16_t most =
            medianOf(clampedAtZero(dice_[0].back()), clampedAtZero(dice_[1].back()),
                     clampedAtZero(dice_[2].back()));
        adjustedSecondOf_.assign(static_cast<std::size_t>(fewest), 0); // no roll's second
        for (std::int32_t s = fewest; s <= most; ++s) {
            adjustedSecondOf_.push_back(
                roundToInt16(static_cast<double>(s) + settings.defenderAdd2));
        }
        count_ = std::uint64_t{dice_[0].size()} * dice_[1].size() * dice_[2].size();
        allStored_ =
            count_ <= maxStoredDefenderRolls && attackerRolls >= minAttackerRollsToStoreDefender;
        if (allStored()) {
            make(0, count_, stored_);
        }
    }

    std::uint64_t count() const noexcept { return count_; }
    std::uint64_t chunkCount() const noexcept { return (count_ + chunkRolls - 1) / chunkRolls; }
    bool allStored() const noexcept { return allStored_; }

    // The rolls of chunk `index`: a view into the stored arrays, or else made into `buffer`.
    DefenderChunk chunk(std::uint64_t index, DefenderRollArrays& buffer) const {
        const std::uint64_t first = index * chunkRolls;
        const std::uint64_t n = std::min(chunkRolls, count_ - first);
        if (allStored()) {
            return {stored_.highest.data() + first, stored_.adjustedSecond.data() + first, n};
        }
        make(first, n, buffer);
        return {buffer.highest.data(), buffer.adjustedSecond.data(), n};
    }

  private:
    // Fills `out` with the rolls first .. first + n - 1, then the padding.
    void make(std::uint64_t first, std::uint64_t n, DefenderRollArrays& out) const {
        const std::uint64_t padded = (n + padRolls - 1) / padRolls * padRolls;
        out.highest.assign(padded, static_cast<std::int16_t>(int16Min));
        out.adjustedSecond.assign(padded, static_cast<std::int16_t>(int16Min));
        const std::uint64_t n1 = dice_[0].size();
        const std::uint64_t n2 = dice_[1].size();
        std::size_t i1 = static_cast<std::size_t>(first % n1);
        std::size_t i2 = static_cast<std::size_t>((first / n1) % n2);
        std::size_t i3 = static_cast<std::size_t>(first / n1 / n2);
        std::int16_t* highestOut = out.highest.data();
        std::int16_t* secondOut = out.adjustedSecond.data();
        for (std::uint64_t remaining = n; remaining > 0;) {
            // Along a line of die 1 the other two dice stand still: each roll's pair is die 1's
            // face ranked into their pair, as for the attacker.
            const std::array<std::int16_t, 2> others{dice_[1][i2], dice_[2][i3]};
            const std::size_t end = static_cast<std::size_t>(std::min(n1, i1 + remaining));
            fillLine(i1, end, rankDice(others), highestOut, secondOut);
            highestOut += end - i1;
            secondOut += end - i1;
            remaining -= end - i1;
            i1 = 0;
            if (++i2 == n2) {
                i2 = 0;
                ++i3;
            }
        }
    }

    // Writes the highest faces and adjusted seconds of die 1's faces from .. end - 1 against
    // the pair of the other two dice.
    void fillLine(std::size_t from, std::size_t end, RankedPair others,
                  std::int16_t* __restrict highestOut, std::int16_t* __restrict secondOut) const {
        const std::int16_t* __restrict faces = dice_[0].data();
        const std::int16_t* __restrict adjustedSecond = adjustedSecondOf_.data();
        const std::int16_t h = others.highest;
        const std::int16_t s = others.secondHighest;
        for (std::size_t i = from, k = 0; i < end; ++i, ++k) {
            const std::int16_t face = faces[i];
            highestOut[k] = std::max(face, h);
            secondOut[k] = adjustedSecond[static_cast<std::size_t>(std::max(std::min(face, h), s))];
        }
    }

    std::array<DieFaces, 3> dice_;
    std::vector<std::int16_t> adjustedSecondOf_; // by a roll's second-highest face
    std::uint64_t count_ = 0;
    bool allStored_ = false;
    DefenderRollArrays stored_;
};

} // namespace quarn::enumeration

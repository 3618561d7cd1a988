// The fast enumeration. It visits and resolves every roll, like the plain loop nest, but with
// the work split so that the innermost loop is a branch-free pass over contiguous arrays:
//
//  * The defender's rolls do not depend on the attacker's, so their ranked highest face and
//    rounded adjusted second are worked out once per run into two int16 arrays (or, against
//    few attacker rolls or for very many defender rolls, a chunk at a time).
//  * What an attacker roll needs from the comparison is reduced to two 16-bit limits: the
//    defender wins the highest values exactly when its highest face is above one, and the
//    second values exactly when its adjusted second is above the other (see AttackerLimits).
//  * So each roll is decided by two 16-bit comparisons, done 16 rolls at a time with AVX2 or
//    8 at a time with SSE2 (whichever the processor has, picked at run time), and counted in
//    16-bit lanes: a vector of defender rolls against one attacker roll, or, when the defender
//    has only a few rolls, a vector of attacker rolls against one defender roll.
//  * Along a line of die 1 the other dice stand still, so each roll is ranked by putting die
//    1's face into the pair of the others, and its limits are read from tables by value.
//  * The work is cut into pieces (a block of attacker rolls against a part of the defender's
//    rolls) that threads take in turn; each thread keeps its own tally.
//
// Every failure of the plain loop nest is a 16-bit overflow (or defenderWins passing its
// limit), so the run fails exactly when any failing step is reachable; those steps depend on
// the ranges alone and are checked before counting starts.

#include "quarn/fast_enumeration.h"

#include "quarn/die_faces.h"

#include "quarn/run_failure.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <exception>
#include <limits>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
// An AVX2 copy of the counting loops, picked at run time where the processor has AVX2; the
// program itself is built for every x86-64 processor.
#define QUARN_AVX2_DISPATCH 1
#endif

namespace quarn {
namespace {

using Faces = DieFaces;

constexpr std::int32_t int16Min = std::numeric_limits<std::int16_t>::min();
constexpr std::int32_t int16Max = std::numeric_limits<std::int16_t>::max();

// Defender rolls at most held at once: beyond this they are made a chunk at a time.
constexpr std::uint64_t maxStoredDefenderRolls = std::uint64_t{1} << 22;
// Defender rolls counted against one attacker roll at a time: two int16 arrays of this length
// stay in the first-level cache while a whole block of attacker rolls passes over them.
constexpr std::uint64_t chunkRolls = 4096;
// Arrays of defender rolls are padded to a multiple of this with -32768, which is above no
// limit and so counts as no win of the defender: the vector loops need no scalar tail.
constexpr std::uint64_t padRolls = 16;
// Attacker rolls whose limits one piece of work holds at most.
constexpr std::uint64_t maxAttackerRollsPerBlock = std::uint64_t{1} << 16;
// A block of attacker rolls against defender rolls that are made on the fly must be long
// enough to pay for making them.
constexpr std::uint64_t minAttackerRollsPerMadeChunk = 64;
// With fewer attacker rolls than this, each defender roll is made on the fly at most four
// times, which costs less than storing millions of them: the first touch of fresh memory is
// slow.
constexpr double minAttackerRollsToStoreDefender = 4.0 * minAttackerRollsPerMadeChunk;
// Rolls per piece of work: pieces small enough to share out evenly (and for the window's
// progress), large enough that taking one costs nothing.
constexpr double minPieceRolls = 4096.0;
constexpr double maxPieceRolls = 16777216.0;
constexpr double piecesPerThread = 8.0;
// Runs smaller than this take a few milliseconds on one thread. A second thread saves little
// there, and on a busy machine it loses more: the run must wait for it while it waits for a
// time slice.
constexpr double minRollsForThreads = 5.0e7;

std::int16_t clampedAtZero(std::int16_t face) noexcept {
    return std::max<std::int16_t>(face, 0);
}

std::int16_t medianOf(std::int16_t a, std::int16_t b, std::int16_t c) noexcept {
    return std::max(std::min(a, b), std::min(std::max(a, b), c));
}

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
std::int16_t highestLimit(double attackerHighest, double defenderAdd1) noexcept {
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
AttackerLimits secondLimit(double attackerSecond) noexcept {
    if (std::isnan(attackerSecond) || attackerSecond <= int16Min) {
        return {0, int16Min, true}; // no 16-bit value lies below it
    }
    if (attackerSecond > int16Max) {
        return {0, int16Max, false}; // every 16-bit value lies below it
    }
    const auto ceiling = static_cast<std::int32_t>(std::ceil(attackerSecond)); // -32767..32767
    return {0, static_cast<std::int16_t>(ceiling - 1), false};
}

// A stretch of the defender's rolls, readable up to `rolls` rounded up to padRolls; the
// padding has the value -32768, which is above no limit, so it loses nothing.
struct DefenderChunk {
    const std::int16_t* highest;
    const std::int16_t* second;
    std::uint64_t rolls;
};

// Rolls in which the defender won the highest values, the second values, and both.
struct LossCounts {
    std::uint64_t highest = 0;
    std::uint64_t second = 0;
    std::uint64_t both = 0;
};

// The limits of a block of attacker rolls, as parallel arrays (see AttackerLimits), readable
// up to `rolls` rounded up to padRolls. The padding is a limit no defender value is above, so
// it loses nothing.
struct AttackerBlock {
    std::vector<std::int16_t> highest;
    std::vector<std::int16_t> second;
    std::vector<std::int16_t> secondNever; // -1 where AttackerLimits::secondNever holds, else 0
    std::uint64_t rolls = 0;

    // Room for `count` rolls, and the padding after them.
    void resize(std::uint64_t count) {
        rolls = count;
        const std::size_t padded = (count + padRolls - 1) / padRolls * padRolls;
        for (std::vector<std::int16_t>* limits : {&highest, &second}) {
            limits->resize(padded);
            std::fill(limits->begin() + static_cast<std::ptrdiff_t>(count), limits->end(),
                      static_cast<std::int16_t>(int16Max));
        }
        secondNever.resize(padded);
        std::fill(secondNever.begin() + static_cast<std::ptrdiff_t>(count), secondNever.end(),
                  std::int16_t{0});
    }
};

// Counts, for every attacker roll of `attacker` against every roll of `chunk`, who won what.
using CountLosses = void (*)(const DefenderChunk& chunk, const AttackerBlock& attacker,
                             LossCounts& losses);

// The plain C++ kernels, for processors without the x86 ones.
[[maybe_unused]] void countHighestLossesScalar(const DefenderChunk& chunk,
                                               const AttackerBlock& attacker, LossCounts& losses) {
    for (std::uint64_t a = 0; a < attacker.rolls; ++a) {
        for (std::uint64_t i = 0; i < chunk.rolls; ++i) {
            losses.highest += static_cast<std::uint64_t>(chunk.highest[i] > attacker.highest[a]);
        }
    }
}

[[maybe_unused]] void countTwoTroopLossesScalar(const DefenderChunk& chunk,
                                                const AttackerBlock& attacker, LossCounts& losses) {
    for (std::uint64_t a = 0; a < attacker.rolls; ++a) {
        for (std::uint64_t i = 0; i < chunk.rolls; ++i) {
            const bool highest = chunk.highest[i] > attacker.highest[a];
            const bool second =
                attacker.secondNever[a] != 0 || chunk.second[i] > attacker.second[a];
            losses.highest += static_cast<std::uint64_t>(highest);
            losses.second += static_cast<std::uint64_t>(second);
            losses.both += static_cast<std::uint64_t>(highest && second);
        }
    }
}

#if defined(__GNUC__)

// Rolls compared per operation, in 16-bit lanes: 16 in one AVX2 register, or 8 in one SSE2
// register, which every x86-64 processor has. Each width gets its own copy of the loops: a
// vector wider than the processor's registers would be split into single lanes.
using Lanes8 = std::int16_t __attribute__((vector_size(16)));
using Lanes16 = std::int16_t __attribute__((vector_size(32)));

template <typename Lanes> constexpr std::uint64_t lanesOf = sizeof(Lanes) / sizeof(std::int16_t);
static_assert(padRolls % lanesOf<Lanes8> == 0 && padRolls % lanesOf<Lanes16> == 0);

// A lane counts at most one roll per comparison, so the lanes are emptied into 64 bits before
// 32,767 comparisons have passed.
constexpr std::uint64_t maxComparisonsPerFlush = 32767;
// Chunks of at most this many defender rolls are counted across vectors of attacker rolls.
constexpr std::uint64_t maxRollsAcross = 32;

// Helpers take vectors by reference and are always inlined into the copy of their caller's
// width, so that no vector crosses a call between code built for different processors.
template <typename Lanes>
[[gnu::always_inline]] inline void load(Lanes& lanes, const std::int16_t* rolls) noexcept {
    std::memcpy(&lanes, rolls, sizeof lanes);
}

template <typename Lanes>
[[gnu::always_inline]] inline void broadcast(Lanes& lanes, std::int16_t value) noexcept {
    lanes = Lanes{};
    lanes += value;
}

// Adds the lanes (each 0..32767) to `total` and empties them.
template <typename Lanes>
[[gnu::always_inline]] inline void flush(Lanes& lanes, std::uint64_t& total) noexcept {
    for (std::uint64_t i = 0; i < lanesOf<Lanes>; ++i) {
        total += static_cast<std::uint16_t>(lanes[i]);
    }
    lanes = Lanes{};
}

// A comparison of lanes gives -1 where it holds, so subtracting it counts.
//
// Each attacker roll in turn against the chunk's defender rolls, a vector of them at a time.
template <typename Lanes>
[[gnu::always_inline]] inline void countHighestLossesAlong(const DefenderChunk& chunk,
                                                           const AttackerBlock& attacker,
                                                           LossCounts& losses) {
    constexpr std::uint64_t lanes = lanesOf<Lanes>;
    const std::uint64_t vectors = (chunk.rolls + lanes - 1) / lanes;
    Lanes lost{};
    std::uint64_t sinceFlush = 0;
    for (std::uint64_t a = 0; a < attacker.rolls; ++a) {
        if (sinceFlush + vectors > maxComparisonsPerFlush) {
            flush(lost, losses.highest);
            sinceFlush = 0;
        }
        Lanes limit;
        broadcast(limit, attacker.highest[a]);
        for (std::uint64_t v = 0; v < vectors; ++v) {
            Lanes highest;
            load(highest, chunk.highest + v * lanes);
            lost -= highest > limit;
        }
        sinceFlush += vectors;
    }
    flush(lost, losses.highest);
}

template <typename Lanes>
[[gnu::always_inline]] inline void countTwoTroopLossesAlong(const DefenderChunk& chunk,
                                                            const AttackerBlock& attacker,
                                                            LossCounts& losses) {
    constexpr std::uint64_t lanes = lanesOf<Lanes>;
    const std::uint64_t vectors = (chunk.rolls + lanes - 1) / lanes;
    Lanes lostHighest{};
    Lanes lostSecond{};
    Lanes lostBoth{};
    std::uint64_t sinceFlush = 0;
    for (std::uint64_t a = 0; a < attacker.rolls; ++a) {
        if (sinceFlush + vectors > maxComparisonsPerFlush) {
            flush(lostHighest, losses.highest);
            flush(lostSecond, losses.second);
            flush(lostBoth, losses.both);
            sinceFlush = 0;
        }
        Lanes highestLimit;
        broadcast(highestLimit, attacker.highest[a]);
        Lanes highest;
        if (attacker.secondNever[a] != 0) {
            // The defender wins every second value: "both" is just "highest".
            losses.second += chunk.rolls;
            for (std::uint64_t v = 0; v < vectors; ++v) {
                load(highest, chunk.highest + v * lanes);
                const Lanes h = highest > highestLimit;
                lostHighest -= h;
                lostBoth -= h;
            }
        } else {
            Lanes secondLimit;
            broadcast(secondLimit, attacker.second[a]);
            Lanes second;
            for (std::uint64_t v = 0; v < vectors; ++v) {
                load(highest, chunk.highest + v * lanes);
                load(second, chunk.second + v * lanes);
                const Lanes h = highest > highestLimit;
                const Lanes s = second > secondLimit;
                lostHighest -= h;
                lostSecond -= s;
                lostBoth -= h & s;
            }
        }
        sinceFlush += vectors;
    }
    flush(lostHighest, losses.highest);
    flush(lostSecond, losses.second);
    flush(lostBoth, losses.both);
}

// Each vector of attacker rolls in turn against the chunk's defender rolls one at a time:
// for chunks of few rolls, where a vector of defender rolls would be mostly padding.
template <typename Lanes>
[[gnu::always_inline]] inline void countHighestLossesAcross(const DefenderChunk& chunk,
                                                            const AttackerBlock& attacker,
                                                            LossCounts& losses) {
    constexpr std::uint64_t lanes = lanesOf<Lanes>;
    std::array<Lanes, maxRollsAcross> defenderHighest;
    for (std::uint64_t d = 0; d < chunk.rolls; ++d) {
        broadcast(defenderHighest[d], chunk.highest[d]);
    }
    const std::uint64_t vectors = (attacker.rolls + lanes - 1) / lanes;
    Lanes lost{};
    std::uint64_t sinceFlush = 0;
    for (std::uint64_t v = 0; v < vectors; ++v) {
        if (sinceFlush + chunk.rolls > maxComparisonsPerFlush) {
            flush(lost, losses.highest);
            sinceFlush = 0;
        }
        Lanes limit;
        load(limit, attacker.highest.data() + v * lanes);
        for (std::uint64_t d = 0; d < chunk.rolls; ++d) {
            lost -= defenderHighest[d] > limit;
        }
        sinceFlush += chunk.rolls;
    }
    flush(lost, losses.highest);
}

template <typename Lanes>
[[gnu::always_inline]] inline void countTwoTroopLossesAcross(const DefenderChunk& chunk,
                                                             const AttackerBlock& attacker,
                                                             LossCounts& losses) {
    constexpr std::uint64_t lanes = lanesOf<Lanes>;
    std::array<Lanes, maxRollsAcross> defenderHighest;
    std::array<Lanes, maxRollsAcross> defenderSecond;
    for (std::uint64_t d = 0; d < chunk.rolls; ++d) {
        broadcast(defenderHighest[d], chunk.highest[d]);
        broadcast(defenderSecond[d], chunk.second[d]);
    }
    const std::uint64_t vectors = (attacker.rolls + lanes - 1) / lanes;
    Lanes lostHighest{};
    Lanes lostSecond{};
    Lanes lostBoth{};
    std::uint64_t sinceFlush = 0;
    for (std::uint64_t v = 0; v < vectors; ++v) {
        if (sinceFlush + chunk.rolls > maxComparisonsPerFlush) {
            flush(lostHighest, losses.highest);
            flush(lostSecond, losses.second);
            flush(lostBoth, losses.both);
            sinceFlush = 0;
        }
        Lanes highestLimit;
        Lanes secondLimit;
        Lanes secondNever;
        load(highestLimit, attacker.highest.data() + v * lanes);
        load(secondLimit, attacker.second.data() + v * lanes);
        load(secondNever, attacker.secondNever.data() + v * lanes);
        for (std::uint64_t d = 0; d < chunk.rolls; ++d) {
            const Lanes h = defenderHighest[d] > highestLimit;
            const Lanes s = (defenderSecond[d] > secondLimit) | secondNever;
            lostHighest -= h;
            lostSecond -= s;
            lostBoth -= h & s;
        }
        sinceFlush += chunk.rolls;
    }
    flush(lostHighest, losses.highest);
    flush(lostSecond, losses.second);
    flush(lostBoth, losses.both);
}

template <typename Lanes>
[[gnu::always_inline]] inline void countHighestLossesIn(const DefenderChunk& chunk,
                                                        const AttackerBlock& attacker,
                                                        LossCounts& losses) {
    if (chunk.rolls <= maxRollsAcross) {
        countHighestLossesAcross<Lanes>(chunk, attacker, losses);
    } else {
        countHighestLossesAlong<Lanes>(chunk, attacker, losses);
    }
}

template <typename Lanes>
[[gnu::always_inline]] inline void countTwoTroopLossesIn(const DefenderChunk& chunk,
                                                         const AttackerBlock& attacker,
                                                         LossCounts& losses) {
    if (chunk.rolls <= maxRollsAcross) {
        countTwoTroopLossesAcross<Lanes>(chunk, attacker, losses);
    } else {
        countTwoTroopLossesAlong<Lanes>(chunk, attacker, losses);
    }
}

void countHighestLossesSse2(const DefenderChunk& chunk, const AttackerBlock& attacker,
                            LossCounts& losses) {
    countHighestLossesIn<Lanes8>(chunk, attacker, losses);
}

void countTwoTroopLossesSse2(const DefenderChunk& chunk, const AttackerBlock& attacker,
                             LossCounts& losses) {
    countTwoTroopLossesIn<Lanes8>(chunk, attacker, losses);
}

#ifdef QUARN_AVX2_DISPATCH
__attribute__((target("avx2"))) void countHighestLossesAvx2(const DefenderChunk& chunk,
                                                            const AttackerBlock& attacker,
                                                            LossCounts& losses) {
    countHighestLossesIn<Lanes16>(chunk, attacker, losses);
}

__attribute__((target("avx2"))) void countTwoTroopLossesAvx2(const DefenderChunk& chunk,
                                                             const AttackerBlock& attacker,
                                                             LossCounts& losses) {
    countTwoTroopLossesIn<Lanes16>(chunk, attacker, losses);
}
#endif

#endif

// The kernel of the run's troop mode, for the processor the program runs on.
CountLosses kernelFor(TroopMode mode, [[maybe_unused]] bool widestVectors) {
    const bool twoTroops = mode == TroopMode::TwoTroops;
#if defined(QUARN_AVX2_DISPATCH)
    if (widestVectors && __builtin_cpu_supports("avx2")) {
        return twoTroops ? &countTwoTroopLossesAvx2 : &countHighestLossesAvx2;
    }
    return twoTroops ? &countTwoTroopLossesSse2 : &countHighestLossesSse2;
#elif defined(__GNUC__)
    return twoTroops ? &countTwoTroopLossesSse2 : &countHighestLossesSse2;
#else
    return twoTroops ? &countTwoTroopLossesScalar : &countHighestLossesScalar;
#endif
}

// The defender's rolls in loop order (die 1 fastest), as two parallel arrays padded to
// padRolls with -32768.
struct DefenderRollArrays {
    std::vector<std::int16_t> highest;
    std::vector<std::int16_t> adjustedSecond;
};

class DefenderRolls {
  public:
    DefenderRolls(const BattleSettings& settings, Faces die1, Faces die2, Faces die3,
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

    std::array<Faces, 3> dice_;
    std::vector<std::int16_t> adjustedSecondOf_; // by a roll's second-highest face
    std::uint64_t count_ = 0;
    bool allStored_ = false;
    DefenderRollArrays stored_;
};

// The attacker's rolls, numbered in loop order (die 1 fastest). When their number does not fit
// 64 bits (every die at 65,536 faces) they are shared out a whole die-1 line at a time.
class AttackerRolls {
  public:
    AttackerRolls(const BattleSettings& settings, std::array<Faces, 4> dice)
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
        for (const Faces& faces : dice_) {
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

    std::array<Faces, 4> dice_;
    bool wholeLines_ = false;
    std::uint64_t units_ = 0;
    double rollCount_ = 0.0;
    // The limits by the pair's values: the highest face's, and the second's (see AttackerBlock).
    std::vector<std::int16_t> highestLimitOf_;
    std::vector<std::int16_t> secondLimitOf_;
    std::vector<std::int16_t> secondNeverOf_;
};

struct WideTally {
    std::uint64_t attackerWins = 0;
    std::uint64_t attackerTakesTwo = 0;
    std::uint64_t splits = 0;
    std::uint64_t defenderTakesTwo = 0;
};

// How the run is cut into pieces of work: a block of attacker units against a part (a run of
// whole chunks) of the defender's rolls. Pieces are numbered block by block.
struct WorkSplit {
    std::uint64_t unitsPerBlock = 1;
    std::uint64_t blocks = 1;
    std::uint64_t chunksPerPart = 1;
    std::uint64_t parts = 1;
    std::uint64_t pieces = 1;
};

WorkSplit splitWork(const AttackerRolls& attacker, const DefenderRolls& defender,
                    unsigned threads) {
    const double defenderRolls = static_cast<double>(defender.count());
    const double totalRolls = attacker.rollCount() * defenderRolls;
    const double pieceRolls =
        std::clamp(totalRolls / (piecesPerThread * threads), minPieceRolls, maxPieceRolls);
    const std::uint64_t perUnit = attacker.rollsPerUnit();

    WorkSplit split;
    const std::uint64_t maxUnits = std::max<std::uint64_t>(1, maxAttackerRollsPerBlock / perUnit);
    const std::uint64_t minUnits =
        defender.allStored() ? 1 : (minAttackerRollsPerMadeChunk + perUnit - 1) / perUnit;
    const double wanted = std::floor(pieceRolls / (static_cast<double>(perUnit) * defenderRolls));
    split.unitsPerBlock = wanted >= static_cast<double>(maxUnits)
                              ? maxUnits
                              : std::max<std::uint64_t>(static_cast<std::uint64_t>(wanted), 1);
    split.unitsPerBlock = std::min(std::max(split.unitsPerBlock, minUnits), attacker.units());
    split.blocks = (attacker.units() + split.unitsPerBlock - 1) / split.unitsPerBlock;

    // Few long blocks (many defender rolls): each block's defender rolls are shared out too.
    const double blockRolls = static_cast<double>(split.unitsPerBlock * perUnit) * defenderRolls;
    const std::uint64_t chunks = defender.chunkCount();
    const double wantedParts = std::ceil(blockRolls / pieceRolls);
    split.parts = wantedParts >= static_cast<double>(chunks)
                      ? chunks
                      : std::max<std::uint64_t>(static_cast<std::uint64_t>(wantedParts), 1);
    split.chunksPerPart = (chunks + split.parts - 1) / split.parts;
    split.parts = (chunks + split.chunksPerPart - 1) / split.chunksPerPart;
    if (__builtin_mul_overflow(split.blocks, split.parts, &split.pieces)) {
        // Only with more rolls than any run can finish: share out attacker blocks alone.
        split.chunksPerPart = chunks;
        split.parts = 1;
        split.pieces = split.blocks;
    }
    return split;
}

class Counting {
  public:
    Counting(const AttackerRolls& attacker, const DefenderRolls& defender, TroopMode mode,
             const EnumerationOptions& options, const WorkSplit& split)
        : attacker_(attacker), defender_(defender), mode_(mode), progress_(options.progress),
          split_(split), kernel_(kernelFor(mode, options.widestVectors)),
          totalRolls_(attacker.rollCount() * static_cast<double>(defender.count())) {}

    void work() {
        try {
            WideTally local;
            AttackerBlock block;
            DefenderRollArrays buffer;
            while (!stop_.load(std::memory_order_relaxed)) {
                const std::uint64_t piece = nextPiece_.fetch_add(1);
                if (piece >= split_.pieces) {
                    break;
                }
                const std::uint64_t firstUnit = piece / split_.parts * split_.unitsPerBlock;
                const std::uint64_t lastUnit =
                    std::min(firstUnit + split_.unitsPerBlock, attacker_.units());
                const std::uint64_t firstChunk = piece % split_.parts * split_.chunksPerPart;
                const std::uint64_t lastChunk =
                    std::min(firstChunk + split_.chunksPerPart, defender_.chunkCount());
                attacker_.limits(firstUnit, lastUnit, block);
                if (!countPiece(block, firstChunk, lastChunk, buffer, local)) {
                    break;
                }
            }
            std::lock_guard lock(mutex_);
            sum_.attackerWins += local.attackerWins;
            sum_.attackerTakesTwo += local.attackerTakesTwo;
            sum_.splits += local.splits;
            sum_.defenderTakesTwo += local.defenderTakesTwo;
        } catch (...) {
            std::lock_guard lock(mutex_);
            if (!error_) {
                error_ = std::current_exception();
            }
            stop_.store(true);
        }
    }

    OddsTally result() const {
        if (error_) {
            std::rethrow_exception(error_);
        }
        if (overflowed_.load()) {
            throw RunFailure{FailureKind::Overflow};
        }
        if (cancelled_.load()) {
            throw RunCancelled{};
        }
        OddsTally tally;
        tally.attackerWins = sum_.attackerWins;
        tally.defenderWins = defenderWins_.load();
        tally.attackerTakesTwo = sum_.attackerTakesTwo;
        tally.splits = sum_.splits;
        tally.defenderTakesTwo = sum_.defenderTakesTwo;
        return tally;
    }

  private:
    // Counts one block of attacker rolls against the defender's chunks first .. last - 1;
    // false when the run must stop (cancelled, failed elsewhere, or defenderWins past its
    // limit). Checks after every chunk, so that a stop is prompt.
    bool countPiece(const AttackerBlock& block, std::uint64_t firstChunk, std::uint64_t lastChunk,
                    DefenderRollArrays& buffer, WideTally& local) {
        for (std::uint64_t c = firstChunk; c < lastChunk; ++c) {
            const DefenderChunk chunk = defender_.chunk(c, buffer);
            LossCounts lost;
            kernel_(chunk, block, lost);
            const std::uint64_t rolls = chunk.rolls * block.rolls;
            std::uint64_t defenderWins = 0;
            if (mode_ == TroopMode::TwoTroops) {
                // Codes by who won the highest and the second values.
                local.attackerTakesTwo += rolls - lost.highest - lost.second + lost.both;
                local.splits += lost.highest + lost.second - 2 * lost.both;
                local.defenderTakesTwo += lost.both;
            } else {
                local.attackerWins += rolls - lost.highest;
                defenderWins = lost.highest;
            }
            if (defenderWins > 0 &&
                defenderWins_.fetch_add(defenderWins) + defenderWins >
                    static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
                overflowed_.store(true);
                stop_.store(true);
                return false;
            }
            if (progress_ != nullptr) {
                const std::uint64_t done = rollsDone_.fetch_add(rolls) + rolls;
                progress_->setFractionDone(std::min(1.0, static_cast<double>(done) / totalRolls_));
                if (progress_->cancelRequested()) {
                    cancelled_.store(true);
                    stop_.store(true);
                    return false;
                }
            }
            if (stop_.load(std::memory_order_relaxed)) {
                return false;
            }
        }
        return true;
    }

    const AttackerRolls& attacker_;
    const DefenderRolls& defender_;
    TroopMode mode_;
    RunProgress* progress_;
    WorkSplit split_;
    CountLosses kernel_;
    double totalRolls_;

    std::atomic<std::uint64_t> nextPiece_{0};
    std::atomic<std::uint64_t> rollsDone_{0};
    std::atomic<std::uint64_t> defenderWins_{0};
    std::atomic<bool> overflowed_{false};
    std::atomic<bool> cancelled_{false};
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    WideTally sum_;
    std::exception_ptr error_;
};

} // namespace

OddsTally enumerateRolls(const BattleSettings& settings, const EnumerationOptions& options) {
    // No attacker roll: nothing inside the loops is ever worked out, so nothing can fail.
    for (const DieRange& die : settings.attackerDice) {
        if (!(die.low <= die.high)) {
            return OddsTally{};
        }
    }
    std::array<Faces, 4> attackerFaces;
    for (std::size_t d = 0; d < 4; ++d) {
        attackerFaces[d] =
            facesOfCountedDie(settings.attackerDice[d].low, settings.attackerDice[d].high);
    }

    const auto& defender = settings.defenderDice;
    Faces third = facesOfThirdDefenderDie(defender[2]);
    const auto passes = [](const DefenderDieRange& die) {
        return die.low <= static_cast<double>(die.high);
    };
    if (third.empty() || !passes(defender[0]) || !passes(defender[1])) {
        return OddsTally{}; // attacker rolls, but no defender roll to decide
    }
    const AttackerRolls attackerRolls(settings, std::move(attackerFaces));
    const DefenderRolls defenderRolls(settings,
                                      facesOfCountedDie(defender[0].low, defender[0].high),
                                      facesOfCountedDie(defender[1].low, defender[1].high),
                                      std::move(third), attackerRolls.rollCount());

    // An explicit thread count is taken as it is; every core only for runs worth it.
    unsigned threads = options.threadCount;
    if (threads == 0) {
        const double rolls = attackerRolls.rollCount() * static_cast<double>(defenderRolls.count());
        threads =
            rolls < minRollsForThreads ? 1u : std::max(1u, std::thread::hardware_concurrency());
    }
    const WorkSplit split = splitWork(attackerRolls, defenderRolls, threads);
    threads = static_cast<unsigned>(std::min<std::uint64_t>(threads, split.pieces));

    Counting counting(attackerRolls, defenderRolls, settings.troopMode, options, split);
    std::vector<std::jthread> helpers;
    for (unsigned t = 1; t < threads; ++t) {
        try {
            helpers.emplace_back([&counting] { counting.work(); });
        } catch (const std::system_error&) {
            break; // no thread to be had: the threads already started share out all the work
        }
    }
    counting.work();
    helpers.clear(); // joins
    return counting.result();
}

} // namespace quarn

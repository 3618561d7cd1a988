#include "counting_kernels.h"

#include <array>
#include <cstring>

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
// An AVX2 copy of the counting loops, picked at run time where the processor has AVX2; the
// program itself is built for every x86-64 processor.
#define QUARN_AVX2_DISPATCH 1
#endif

namespace quarn::enumeration {
namespace {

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

} // namespace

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

} // namespace quarn::enumeration

#pragma once

// What the parts of the fast enumeration hand each other: stretches of the defender's rolls and
// blocks of the attacker's limits, as 16-bit arrays padded for the vector loops, and the counts
// of what the defender won.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace quarn::enumeration {

constexpr std::int32_t int16Min = std::numeric_limits<std::int16_t>::min();
constexpr std::int32_t int16Max = std::numeric_limits<std::int16_t>::max();
// Defender rolls counted against one attacker roll at a time: two int16 arrays of this length
// stay in the first-level cache while a whole block of attacker rolls passes over them.
constexpr std::uint64_t chunkRolls = 4096;
// Arrays of defender rolls are padded to a multiple of this with -32768, which is above no
// limit and so counts as no win of the defender: the vector loops need no scalar tail.
constexpr std::uint64_t padRolls = 16;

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

} // namespace quarn::enumeration

// The fast enumeration. It visits and resolves every roll, like the plain loop nest, but with
// the work split so that the innermost loop is a branch-free pass over contiguous arrays:
//
//  * The defender's rolls do not depend on the attacker's, so their ranked highest face and
//    rounded adjusted second are worked out once per run into two int16 arrays.
//  * What an attacker roll needs from the comparison is reduced to two integer thresholds:
//    the defender's highest face loses exactly when it is below one, the defender's adjusted
//    second loses exactly when it is below the other (see thresholdsFor...).
//  * Attacker rolls are shared out between threads in blocks; each thread keeps its own tally.
//
// Every failure of the plain loop nest is a 16-bit overflow (or defenderWins passing its
// limit), so the run fails exactly when any failing step is reachable; those steps depend on
// the ranges alone and are checked before counting starts.

#include "quarn/roll_enumeration.h"

#include "quarn/run_failure.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <exception>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>

#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && defined(__linux__)
// Built for every x86-64, with an AVX2 copy picked at load time where the processor has it.
#define QUARN_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define QUARN_VECTOR_CLONES
#endif

namespace quarn {
namespace {

using Faces = std::vector<std::int16_t>;

constexpr std::int32_t int16Min = std::numeric_limits<std::int16_t>::min();
constexpr std::int32_t int16Max = std::numeric_limits<std::int16_t>::max();

// Defender rolls at most held at once: beyond this they are made in chunks as they are needed.
constexpr std::uint64_t maxStoredDefenderRolls = std::uint64_t{1} << 22;
constexpr std::uint64_t defenderChunkRolls = std::uint64_t{1} << 16;
// Rolls a thread takes at a time: large enough to make sharing out cheap, small enough for
// prompt progress, cancellation and the defenderWins limit.
constexpr std::uint64_t rollsPerBlock = std::uint64_t{1} << 22;
constexpr std::uint64_t maxAttackerRollsPerBlock = std::uint64_t{1} << 16;
// Runs smaller than this are not worth starting threads for.
constexpr double minRollsForThreads = 4.0e6;

// The faces of a die whose 64-bit float counter runs from `low` while not above `high`:
// each counter value rounded into 16 bits, in visiting order. Empty when there is no pass.
// The counter is stepped exactly as the plain loop steps it, so a fractional low rounds the
// same way. Stops within 65,537 steps: a counter past 32767.5 no longer rounds into 16 bits.
Faces facesOfCountedDie(double low, double high) {
    Faces faces;
    for (double counter = low; counter <= high; counter += 1.0) {
        faces.push_back(roundToInt16(counter));
    }
    return faces;
}

// The defender's third die runs a 16-bit counter from its rounded low; its step after 32767
// overflows. Called only when an attacker roll exists, since only then is the loop entered.
Faces facesOfThirdDefenderDie(const DefenderDieRange& die) {
    const std::int32_t start = roundToInt16(die.low);
    Faces faces;
    for (std::int32_t face = start; face <= die.high; ++face) {
        faces.push_back(static_cast<std::int16_t>(face));
    }
    if (!faces.empty() && die.high == int16Max) {
        throw RunFailure{FailureKind::Overflow};
    }
    return faces;
}

std::int16_t clampedAtZero(std::int16_t face) noexcept { return std::max<std::int16_t>(face, 0); }

std::int16_t medianOf(std::int16_t a, std::int16_t b, std::int16_t c) noexcept {
    return std::max(std::min(a, b), std::min(std::max(a, b), c));
}

// The attacker's pair plus each amount, reduced to integer thresholds on the defender's values.
struct AttackerThresholds {
    std::int32_t highest; // the defender's highest face loses when below this
    std::int32_t second;  // the defender's adjusted second loses when below this
};

// How many defender highest faces x in 0..32767 have x + defenderAdd1 below `attackerHighest`.
// Those faces are exactly 0 .. result - 1, since rounding keeps x + defenderAdd1 monotone.
std::int32_t highestThreshold(double attackerHighest, double defenderAdd1) noexcept {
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
    return lo;
}

// A whole number d lies below `attackerSecond` exactly when d < ceil(attackerSecond).
std::int32_t secondThreshold(double attackerSecond) noexcept {
    if (std::isnan(attackerSecond) || attackerSecond <= int16Min) {
        return int16Min; // no 16-bit value lies below it
    }
    if (attackerSecond > int16Max) {
        return int16Max + 1;
    }
    return static_cast<std::int32_t>(std::ceil(attackerSecond));
}

struct KernelCounts {
    std::uint64_t highestWon = 0; // rolls where the attacker won the highest values
    std::uint64_t secondWon = 0;  // ... the second values
    std::uint64_t bothWon = 0;
};

QUARN_VECTOR_CLONES
std::uint32_t countHighestWins(const std::int16_t* highest, std::uint32_t count,
                               std::int32_t threshold) noexcept {
    std::uint32_t won = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        won += static_cast<std::uint32_t>(highest[i] < threshold);
    }
    return won;
}

QUARN_VECTOR_CLONES
void countTwoTroopWins(const std::int16_t* __restrict highest, const std::int16_t* __restrict second,
                       std::uint32_t count, std::int32_t highestLimit, std::int32_t secondLimit,
                       KernelCounts& counts) noexcept {
    std::uint32_t highestWon = 0;
    std::uint32_t secondWon = 0;
    std::uint32_t bothWon = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const auto a = static_cast<std::uint32_t>(highest[i] < highestLimit);
        const auto b = static_cast<std::uint32_t>(second[i] < secondLimit);
        highestWon += a;
        secondWon += b;
        bothWon += a & b;
    }
    counts.highestWon += highestWon;
    counts.secondWon += secondWon;
    counts.bothWon += bothWon;
}

// The defender's rolls in loop order (die 1 fastest), as two parallel arrays.
struct DefenderRollArrays {
    std::vector<std::int16_t> highest;
    std::vector<std::int16_t> adjustedSecond;
};

class DefenderRolls {
public:
    DefenderRolls(const BattleSettings& settings, Faces die1, Faces die2, Faces die3)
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
        secondBase_ = fewest;
        for (std::int32_t s = fewest; s <= most; ++s) {
            adjustedSecondOf_.push_back(
                roundToInt16(static_cast<double>(s) + settings.defenderAdd2));
        }
        count_ = std::uint64_t{dice_[0].size()} * dice_[1].size() * dice_[2].size();
        if (count_ <= maxStoredDefenderRolls) {
            make(0, count_, stored_);
        }
    }

    std::uint64_t count() const noexcept { return count_; }
    bool allStored() const noexcept { return count_ <= maxStoredDefenderRolls; }
    const DefenderRollArrays& stored() const noexcept { return stored_; }

    // Fills `out` with the rolls first .. first + n - 1.
    void make(std::uint64_t first, std::uint64_t n, DefenderRollArrays& out) const {
        out.highest.resize(n);
        out.adjustedSecond.resize(n);
        const std::uint64_t n1 = dice_[0].size();
        const std::uint64_t n2 = dice_[1].size();
        std::size_t i1 = first % n1;
        std::size_t i2 = (first / n1) % n2;
        std::size_t i3 = first / n1 / n2;
        for (std::uint64_t k = 0; k < n; ++k) {
            const std::array<std::int16_t, 3> faces{dice_[0][i1], dice_[1][i2], dice_[2][i3]};
            const RankedPair pair = rankDice(faces);
            out.highest[k] = pair.highest;
            out.adjustedSecond[k] =
                adjustedSecondOf_[static_cast<std::size_t>(pair.secondHighest - secondBase_)];
            if (++i1 == n1) {
                i1 = 0;
                if (++i2 == n2) {
                    i2 = 0;
                    ++i3;
                }
            }
        }
    }

private:
    std::array<Faces, 3> dice_;
    std::vector<std::int16_t> adjustedSecondOf_;
    std::int32_t secondBase_ = 0;
    std::uint64_t count_ = 0;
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

        // Thresholds depend on the attacker's pair only through its highest and its second.
        std::int16_t top = 0;
        for (const Faces& faces : dice_) {
            top = std::max(top, faces.back());
        }
        for (std::int32_t h = 0; h <= top; ++h) {
            highestLimit_.push_back(highestThreshold(
                static_cast<double>(h) + settings.attackerAdd1, settings.defenderAdd1));
            secondLimit_.push_back(
                secondThreshold(static_cast<double>(h) + settings.attackerAdd2));
        }
    }

    std::uint64_t units() const noexcept { return units_; }
    std::uint64_t rollsPerUnit() const noexcept { return wholeLines_ ? dice_[0].size() : 1; }
    double rollCount() const noexcept { return rollCount_; }

    // Appends the thresholds of the rolls in units first .. last - 1.
    void thresholds(std::uint64_t first, std::uint64_t last,
                    std::vector<AttackerThresholds>& out) const {
        const std::uint64_t n1 = dice_[0].size();
        std::uint64_t rollIndex = wholeLines_ ? 0 : first;
        std::uint64_t lineIndex = wholeLines_ ? first : first / n1;
        std::uint64_t remaining = wholeLines_ ? (last - first) * n1 : last - first;
        std::array<std::size_t, 4> at{};
        at[0] = static_cast<std::size_t>(rollIndex % n1);
        for (std::size_t d = 1; d < 4; ++d) {
            at[d] = static_cast<std::size_t>(lineIndex % dice_[d].size());
            lineIndex /= dice_[d].size();
        }
        for (; remaining > 0; --remaining) {
            const std::array<std::int16_t, 4> faces{dice_[0][at[0]], dice_[1][at[1]],
                                                    dice_[2][at[2]], dice_[3][at[3]]};
            const RankedPair pair = rankDice(faces);
            out.push_back({highestLimit_[static_cast<std::size_t>(pair.highest)],
                           secondLimit_[static_cast<std::size_t>(pair.secondHighest)]});
            for (std::size_t d = 0; d < 4 && ++at[d] == dice_[d].size(); ++d) {
                at[d] = 0;
            }
        }
    }

private:
    std::array<Faces, 4> dice_;
    bool wholeLines_ = false;
    std::uint64_t units_ = 0;
    double rollCount_ = 0.0;
    std::vector<std::int32_t> highestLimit_;
    std::vector<std::int32_t> secondLimit_;
};

struct WideTally {
    std::uint64_t attackerWins = 0;
    std::uint64_t defenderWins = 0;
    std::uint64_t attackerTakesTwo = 0;
    std::uint64_t splits = 0;
    std::uint64_t defenderTakesTwo = 0;
};

class Counting {
public:
    Counting(const AttackerRolls& attacker, const DefenderRolls& defender, TroopMode mode,
             RunProgress* progress)
        : attacker_(attacker), defender_(defender), mode_(mode), progress_(progress),
          totalRolls_(attacker.rollCount() * static_cast<double>(defender.count())) {
        const std::uint64_t perUnit = attacker.rollsPerUnit() * defender.count();
        unitsPerBlock_ = std::max<std::uint64_t>(1, rollsPerBlock / std::max<std::uint64_t>(perUnit, 1));
        unitsPerBlock_ = std::min(unitsPerBlock_,
                                  std::max<std::uint64_t>(1, maxAttackerRollsPerBlock /
                                                                 attacker.rollsPerUnit()));
    }

    double totalRolls() const noexcept { return totalRolls_; }

    void work() {
        try {
            WideTally local;
            std::vector<AttackerThresholds> block;
            DefenderRollArrays chunk;
            while (!stop_.load(std::memory_order_relaxed)) {
                const std::uint64_t first = nextUnit_.fetch_add(unitsPerBlock_);
                if (first >= attacker_.units()) {
                    break;
                }
                const std::uint64_t last = std::min(first + unitsPerBlock_, attacker_.units());
                block.clear();
                attacker_.thresholds(first, last, block);
                if (!countBlock(block, chunk, local)) {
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
        tally.attackerWins = static_cast<std::int64_t>(sum_.attackerWins);
        tally.defenderWins = static_cast<std::int32_t>(defenderWins_.load());
        tally.attackerTakesTwo = static_cast<std::int64_t>(sum_.attackerTakesTwo);
        tally.splits = static_cast<std::int64_t>(sum_.splits);
        tally.defenderTakesTwo = static_cast<std::int64_t>(sum_.defenderTakesTwo);
        return tally;
    }

private:
    // Counts one block of attacker rolls against every defender roll; false when the run must
    // stop (cancelled, failed elsewhere, or defenderWins past its limit).
    bool countBlock(const std::vector<AttackerThresholds>& block, DefenderRollArrays& chunk,
                    WideTally& local) {
        const std::uint64_t total = defender_.count();
        for (std::uint64_t first = 0; first < total; first += defenderChunkRolls) {
            const DefenderRollArrays* rolls = &defender_.stored();
            std::uint64_t n = total;
            if (!defender_.allStored()) {
                n = std::min(defenderChunkRolls, total - first);
                defender_.make(first, n, chunk);
                rolls = &chunk;
            }
            const auto count = static_cast<std::uint32_t>(n);
            std::uint64_t defenderWins = 0;
            for (const AttackerThresholds& t : block) {
                if (mode_ == TroopMode::TwoTroops) {
                    KernelCounts k;
                    countTwoTroopWins(rolls->highest.data(), rolls->adjustedSecond.data(), count,
                                      t.highest, t.second, k);
                    local.attackerTakesTwo += k.bothWon;
                    local.splits += k.highestWon + k.secondWon - 2 * k.bothWon;
                    local.defenderTakesTwo += n - k.highestWon - k.secondWon + k.bothWon;
                } else {
                    const std::uint32_t won = countHighestWins(rolls->highest.data(), count, t.highest);
                    local.attackerWins += won;
                    defenderWins += n - won;
                }
            }
            if (defenderWins > 0 &&
                defenderWins_.fetch_add(defenderWins) + defenderWins >
                    static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
                overflowed_.store(true);
                stop_.store(true);
                return false;
            }
            const std::uint64_t done = rollsDone_.fetch_add(n * block.size()) + n * block.size();
            if (progress_ != nullptr) {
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
            if (defender_.allStored()) {
                break;
            }
        }
        return true;
    }

    const AttackerRolls& attacker_;
    const DefenderRolls& defender_;
    TroopMode mode_;
    RunProgress* progress_;
    double totalRolls_;
    std::uint64_t unitsPerBlock_ = 1;

    std::atomic<std::uint64_t> nextUnit_{0};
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
    const DefenderRolls defenderRolls(settings, facesOfCountedDie(defender[0].low, defender[0].high),
                                      facesOfCountedDie(defender[1].low, defender[1].high),
                                      std::move(third));
    const AttackerRolls attackerRolls(settings, std::move(attackerFaces));

    Counting counting(attackerRolls, defenderRolls, settings.troopMode, options.progress);
    unsigned threads = options.threadCount != 0 ? options.threadCount
                                                : std::max(1u, std::thread::hardware_concurrency());
    if (counting.totalRolls() < minRollsForThreads) {
        threads = 1;
    }
    std::vector<std::jthread> helpers;
    for (unsigned t = 1; t < threads; ++t) {
        helpers.emplace_back([&counting] { counting.work(); });
    }
    counting.work();
    helpers.clear(); // joins
    return counting.result();
}

} // namespace quarn

// The fast enumeration, and how it shares its work out between threads. It visits and resolves
// every roll, like the plain loop nest, but with the work split so that the innermost loop is a
// branch-free pass over contiguous arrays:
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
//
// The parts live beside this file: the defender's rolls (defender_rolls.h), the attacker's
// limits (attacker_limits.h) and the counting kernels (counting_kernels.h).

#include "quarn/fast_enumeration.h"

#include "attacker_limits.h"
#include "counting_kernels.h"
#include "defender_rolls.h"

#include <quarn/die_faces.h>
#include <quarn/run_failure.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <exception>
#include <limits>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace quarn {
namespace {

using namespace enumeration;

// Attacker rolls whose limits one piece of work holds at most.
constexpr std::uint64_t maxAttackerRollsPerBlock = std::uint64_t{1} << 16;
// Rolls per piece of work: pieces small enough to share out evenly (and for the window's
// progress), large enough that taking one costs nothing.
constexpr double minPieceRolls = 4096.0;
constexpr double maxPieceRolls = 16777216.0;
constexpr double piecesPerThread = 8.0;
// Runs smaller than this take a few milliseconds on one thread. A second thread saves little
// there, and on a busy machine it loses more: the run must wait for it while it waits for a
// time slice.
constexpr double minRollsForThreads = 5.0e7;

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
    std::optional<RollFaces> faces = facesOfEveryDie(settings);
    if (!faces) {
        return OddsTally{};
    }
    auto& defenderFaces = faces->defender;
    const AttackerRolls attackerRolls(settings, std::move(faces->attacker));
    const DefenderRolls defenderRolls(settings, std::move(defenderFaces[0]),
                                      std::move(defenderFaces[1]), std::move(defenderFaces[2]),
                                      attackerRolls.rollCount());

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

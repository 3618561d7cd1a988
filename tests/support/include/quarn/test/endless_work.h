#pragma once

// Work that lasts until it is cancelled, for the tests of progress dialogs, Cancel and closing:
// they stay tested however fast the engine gets.

#include <quarn/run_progress.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace quarn::test {

/// Stands in for a long run or battle. Thread-safe: the window's worker calls run() while the
/// test reads and steers it.
class EndlessWork {
  public:
    /// How run() ended.
    enum class Ending { Cancelled, Released, GaveUp };

    /// Work that gives up after `limit`, so that a window that forgets to cancel it fails its
    /// test instead of hanging it.
    explicit EndlessWork(std::chrono::milliseconds limit = std::chrono::seconds(20));

    /// Reports the share set with setFractionDone through `progress` until `progress` asks to
    /// stop (Cancelled), release() is called (Released) or the limit passes (GaveUp). Records
    /// the thread it runs on. Never throws.
    Ending run(RunProgress& progress);

    /// The share of the work that run() reports, 0 to 1.
    void setFractionDone(double fraction) noexcept { fraction_.store(fraction); }
    /// Lets every run() going and to come end as Released.
    void release() noexcept { released_.store(true); }

    /// How many times run() was called, and whether any saw a Cancel.
    int calls() const noexcept { return calls_.load(); }
    bool sawCancel() const noexcept { return sawCancel_.load(); }
    /// Every thread run() was called on, in order.
    std::vector<std::thread::id> threads() const;

  private:
    std::chrono::milliseconds limit_;
    std::atomic<double> fraction_{0.0};
    std::atomic<bool> released_{false};
    std::atomic<int> calls_{0};
    std::atomic<bool> sawCancel_{false};
    mutable std::mutex threadsMutex_;
    std::vector<std::thread::id> threads_;
};

} // namespace quarn::test

#pragma once

#include <atomic>
#include <cstdint>

namespace quarn {

/// Shared between a run on a worker thread and the window that waits for it: the run reports
/// how far it has come, the window may ask it to stop. All members are safe to use from any
/// thread.
class RunProgress {
  public:
    RunProgress() noexcept = default;
    /// The progress of one part of a longer run: the part's share done shows in `whole` as
    /// start + share x fraction, and a Cancel of the whole stops the part too.
    RunProgress(RunProgress* whole, double start, double share) noexcept
        : whole_(whole), start_(start), share_(share) {}

    /// Asks the run to stop at its next checkpoint; it then ends with RunCancelled.
    void requestCancel() noexcept { cancelled_.store(true, std::memory_order_relaxed); }
    bool cancelRequested() const noexcept {
        return cancelled_.load(std::memory_order_relaxed) ||
               (whole_ != nullptr && whole_->cancelRequested());
    }

    /// The share of the run's rolls already visited, 0 to 1.
    double fractionDone() const noexcept { return fraction_.load(std::memory_order_relaxed); }
    void setFractionDone(double fraction) noexcept {
        fraction_.store(fraction, std::memory_order_relaxed);
        if (observer_ != nullptr) {
            observer_(observerContext_, fraction);
        }
        if (whole_ != nullptr) {
            whole_->setFractionDone(start_ + share_ * fraction);
        }
    }

    /// A function told of every share done, on the thread that runs: for a front end with no
    /// second thread to poll fractionDone() from, such as a web page's worker. It must return
    /// quickly and never throw. Set it before the run starts; nullptr stops the calls.
    using Observer = void (*)(void* context, double fraction) noexcept;
    void setObserver(Observer observer, void* context) noexcept {
        observer_ = observer;
        observerContext_ = context;
    }

  private:
    std::atomic<bool> cancelled_{false};
    std::atomic<double> fraction_{0.0};
    RunProgress* whole_ = nullptr;
    double start_ = 0.0;
    double share_ = 1.0;
    Observer observer_ = nullptr;
    void* observerContext_ = nullptr;
};

/// Thrown by an enumeration that stopped because its RunProgress asked it to.
struct RunCancelled {
    friend bool operator==(const RunCancelled&, const RunCancelled&) = default;
};

} // namespace quarn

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
        if (whole_ != nullptr) {
            whole_->setFractionDone(start_ + share_ * fraction);
        }
    }

  private:
    std::atomic<bool> cancelled_{false};
    std::atomic<double> fraction_{0.0};
    RunProgress* whole_ = nullptr;
    double start_ = 0.0;
    double share_ = 1.0;
};

/// Thrown by an enumeration that stopped because its RunProgress asked it to.
struct RunCancelled {
    friend bool operator==(const RunCancelled&, const RunCancelled&) = default;
};

} // namespace quarn

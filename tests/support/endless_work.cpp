/*
 * Keeps run() busy until it is cancelled, released or past its limit, polling every 2 ms and
 * passing on the current fraction. Atomics and a mutex let a test read calls and threads while
 * run() is going.
 */
#include "quarn/test/endless_work.h"

namespace quarn::test {

EndlessWork::EndlessWork(std::chrono::milliseconds limit) : limit_(limit) {}

EndlessWork::Ending EndlessWork::run(RunProgress& progress) {
    ++calls_;
    {
        const std::lock_guard lock(threadsMutex_);
        threads_.push_back(std::this_thread::get_id());
    }
    const auto giveUp = std::chrono::steady_clock::now() + limit_;
    // Cancel is tested first on each pass, so it wins over a release seen in the same pass.
    while (!progress.cancelRequested()) {
        if (released_.load()) {
            return Ending::Released;
        }
        if (std::chrono::steady_clock::now() > giveUp) {
            return Ending::GaveUp;
        }
        progress.setFractionDone(fraction_.load());
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    sawCancel_.store(true);
    return Ending::Cancelled;
}

std::vector<std::thread::id> EndlessWork::threads() const {
    const std::lock_guard lock(threadsMutex_);
    return threads_;
}

} // namespace quarn::test

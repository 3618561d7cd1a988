#pragma once

// Long work of a view off the window's thread, in the Qt idiom, for every view of the window:
// QtConcurrent::run with a QPromise that carries the work's progress, a QFutureWatcher that
// tells the window's thread of that progress and of the end, and a window-modal progress dialog
// with a Cancel button. Nothing polls: the dialog moves when the promise reports, and the result
// arrives with the watcher's finished().
//
// The work reports its share done and hears a Cancel through a RunProgress, as the libraries
// take it; the promise passes each thousandth of it on, clamped to 0..1, and as a promise's
// progress never goes back, neither does the dialog's. Starting new work cancels the
// work in flight, which is then forgotten: its result is never shown, and it ends on its own
// without the window waiting for it. The destructor, and cancelAndWait, cancel everything and
// wait for it to end.

#include <quarn/run_progress.h>

#include <QFutureWatcher>
#include <QPointer>
#include <QProgressDialog>
#include <QPromise>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace quarn {

template <typename Result> class BackgroundWork {
  public:
    /// What the view hears of one piece of work, on the window's thread.
    struct Handlers {
        /// The result, unless the work was cancelled (a Cancel after its last step included).
        std::function<void(Result)> finished;
        /// The user pressed Cancel in the progress dialog and the work has ended.
        std::function<void()> cancelled;
        /// The progress dialog has just been shown.
        std::function<void()> progressShown;
    };

    /// The texts of the progress dialog, in the language of the view that owns the work.
    struct DialogTexts {
        QString label;  ///< "Working out the odds table..."
        QString cancel; ///< the Cancel button
        QString title;  ///< the window title
    };

    /// Work of `owner`, whose progress dialogs read `texts`.
    BackgroundWork(QWidget& owner, DialogTexts texts) : owner_(owner), texts_(std::move(texts)) {}
    ~BackgroundWork() { cancelAndWait(); }

    BackgroundWork(const BackgroundWork&) = delete;
    BackgroundWork& operator=(const BackgroundWork&) = delete;

    /// Runs `work` on a worker thread in place of the work in flight, if any, which is cancelled
    /// and forgotten. The progress dialog shows once the work has run for `progressDelay` (at
    /// once for 0).
    void start(std::function<Result(RunProgress&)> work, Handlers handlers,
               std::chrono::milliseconds progressDelay) {
        retireCurrent();
        auto run = std::make_unique<Run>();
        Run* const started = run.get();
        started->handlers = std::move(handlers);
        started->watcher = new QFutureWatcher<Result>(&owner_);
        QObject::connect(started->watcher, &QFutureWatcherBase::finished, &owner_,
                         [this, started] { end(*started); });
        QObject::connect(started->watcher, &QFutureWatcherBase::progressValueChanged, &owner_,
                         [this, started](int value) { showValue(*started, value); });
        runs_.push_back(std::move(run));
        started->watcher->setFuture(QtConcurrent::run(
            [work = std::move(work), progress = started->progress](QPromise<Result>& promise) {
                promise.setProgressRange(0, progressSteps);
                progress->setObserver(&passOn, &promise);
                try {
                    promise.addResult(work(*progress));
                } catch (...) {
                    // The views turn every failure into a result; anything else ends as if
                    // cancelled rather than reaching the event loop.
                }
                progress->setObserver(nullptr, nullptr);
            }));
        if (progressDelay.count() <= 0) {
            showProgress(*started);
        } else {
            QTimer::singleShot(progressDelay, started->watcher, [this, started] {
                if (!started->retired && !started->watcher->isFinished()) {
                    showProgress(*started);
                }
            });
        }
    }

    /// True while the latest work has not ended.
    bool isRunning() const noexcept { return !runs_.empty() && !runs_.back()->retired; }

    /// Cancels the work in flight, which is forgotten: nothing is reported, and the window does
    /// not wait for it.
    void cancel() noexcept { retireCurrent(); }

    /// Cancels all work and waits for it to end; nothing is reported.
    void cancelAndWait() noexcept {
        for (const std::unique_ptr<Run>& run : runs_) {
            run->progress->requestCancel();
        }
        for (const std::unique_ptr<Run>& run : runs_) {
            QObject::disconnect(run->watcher, nullptr, &owner_, nullptr);
            run->watcher->waitForFinished();
            delete run->dialog.data();
            delete run->watcher;
        }
        runs_.clear();
    }

  private:
    static constexpr int progressSteps = 1000;

    struct Run {
        std::shared_ptr<RunProgress> progress = std::make_shared<RunProgress>();
        QFutureWatcher<Result>* watcher = nullptr; // a child of the owner, deleted at the end
        QPointer<QProgressDialog> dialog;
        Handlers handlers;
        bool retired = false;
        bool settingValue = false; // inside the modal dialog's setValue, which handles events
    };

    // On the worker's thread: the share done, as the promise's progress.
    static void passOn(void* promise, double fraction) noexcept {
        fraction = fraction >= 0.0 ? std::min(fraction, 1.0) : 0.0; // NaN too
        static_cast<QPromise<Result>*>(promise)->setProgressValue(
            static_cast<int>(fraction * progressSteps));
    }

    void retireCurrent() {
        if (!isRunning()) {
            return;
        }
        Run& run = *runs_.back();
        run.retired = true;
        run.progress->requestCancel();
        closeDialog(run);
    }

    void showProgress(Run& run) {
        auto* dialog = new QProgressDialog(texts_.label, texts_.cancel, 0, progressSteps, &owner_);
        dialog->setWindowTitle(texts_.title);
        dialog->setWindowModality(Qt::WindowModal);
        dialog->setMinimumDuration(0);
        dialog->setAutoClose(false);
        dialog->setAutoReset(false);
        QObject::connect(dialog, &QProgressDialog::canceled, &owner_,
                         [progress = run.progress] { progress->requestCancel(); });
        run.dialog = dialog;
        if (run.handlers.progressShown) {
            run.handlers.progressShown();
        }
        showValue(run, run.watcher->progressValue());
        dialog->show();
    }

    void showValue(Run& run, int value) {
        QProgressDialog* dialog = run.dialog.data();
        if (dialog == nullptr || dialog->wasCanceled() || run.settingValue) {
            return;
        }
        // A window-modal dialog's setValue handles pending events, the end of the work
        // included: that end waits until setValue returns.
        run.settingValue = true;
        dialog->setValue(value);
        run.settingValue = false;
    }

    void closeDialog(Run& run) {
        if (run.dialog) {
            run.dialog->hide();
            run.dialog->deleteLater();
        }
    }

    void end(Run& run) {
        if (run.settingValue) {
            QTimer::singleShot(0, run.watcher, [this, &run] { end(run); });
            return;
        }
        closeDialog(run);
        const bool retired = run.retired;
        const bool cancelled =
            run.progress->cancelRequested() || run.watcher->future().resultCount() == 0;
        Handlers handlers = run.handlers;
        std::optional<Result> result;
        if (!retired && !cancelled) {
            result = run.watcher->result();
        }
        // Forget the run before the handlers, which may start new work.
        const auto found = std::find_if(runs_.begin(), runs_.end(),
                                        [&run](const auto& each) { return each.get() == &run; });
        run.watcher->deleteLater();
        runs_.erase(found);
        if (retired) {
            return;
        }
        if (result) {
            handlers.finished(std::move(*result));
        } else if (handlers.cancelled) {
            handlers.cancelled();
        }
    }

    QWidget& owner_;
    DialogTexts texts_;
    std::vector<std::unique_ptr<Run>> runs_; // the work in flight last; retired work before it
};

} // namespace quarn

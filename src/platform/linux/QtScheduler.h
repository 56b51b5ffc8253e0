#pragma once
// The Scheduler on the Qt event loop of the thread that makes it (the main thread).
// post() queues an event; postAfter() and repeating() run precise QTimers on that thread. All three
// may be called from any thread. Destroying the scheduler drops work it has not run yet, so it must
// outlive the callers that post to it. A cancelled timer is dropped the next time it would fire.
// now() is the monotonic clock in seconds.

#include "base/Scheduler.h"

#include <memory>

class QObject;

namespace vorn {

class QtScheduler final : public Scheduler {
public:
    // Requires a QCoreApplication (or QGuiApplication / QApplication).
    QtScheduler();
    ~QtScheduler() override;
    QtScheduler(const QtScheduler&) = delete;
    QtScheduler& operator=(const QtScheduler&) = delete;

    void post(std::function<void()> work) override;
    TimerHandle postAfter(double seconds, std::function<void()> work) override;
    TimerHandle repeating(double interval, std::function<void()> work) override;
    double now() const override;

private:
    TimerHandle startTimer(double seconds, bool repeats, std::function<void()> work);

    std::unique_ptr<QObject> context_; // lives on the loop's thread; owns the timers
};

} // namespace vorn

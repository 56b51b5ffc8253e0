/*
 * Runs the watchdog thread: a loop that asks DesktopStallWatch what to do and then sleeps, pings
 * the main thread or releases the desktop. The rule object and the stop flag are shared between
 * the threads under one mutex, and the condition variable ends a sleep early when a hold changes
 * or the watchdog stops. The callbacks for release and recovery run with the mutex free, so they
 * may call setHeld or armed.
 */
#include "program/DesktopWatchdog.h"

#include <chrono>
#include <cstdio>

#include <pthread.h>

namespace vorn {

struct DesktopWatchdog::Shared {
    // The parameter has been moved from by the time the watch is built, hence this->setup; the
    // setup member must stay declared before the watch.
    explicit Shared(DesktopWatchdogSetup&& setup) : setup(std::move(setup)), watch(this->setup.timing) {}
    // Called with the mutex held, from both threads, so a custom clock must not call back into the
    // watchdog.
    double now() const
    {
        if (setup.clock) return setup.clock();
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
    DesktopWatchdogSetup setup;
    mutable std::mutex mutex;
    std::condition_variable wake;
    DesktopStallWatch watch;
    bool stopping = false;
};

DesktopWatchdog::DesktopWatchdog(DesktopWatchdogSetup setup)
    : shared_(std::make_shared<Shared>(std::move(setup)))
{
    thread_ = std::thread([this] { run(); });
}

// Waits for the thread, so a release callback in progress has to return first. It must not run on
// the watchdog's own thread.
DesktopWatchdog::~DesktopWatchdog()
{
    {
        std::lock_guard lock(shared_->mutex);
        shared_->stopping = true;
    }
    shared_->wake.notify_all();
    thread_.join();
}

void DesktopWatchdog::setHeld(bool held)
{
    {
        std::lock_guard lock(shared_->mutex);
        shared_->watch.setHeld(held, shared_->now());
    }
    shared_->wake.notify_all();
}

bool DesktopWatchdog::armed() const
{
    std::lock_guard lock(shared_->mutex);
    return shared_->watch.armed(shared_->now());
}

void DesktopWatchdog::run()
{
    pthread_setname_np(pthread_self(), "vorn.watchdog");
    const std::shared_ptr<Shared> shared = shared_;
    std::unique_lock lock(shared->mutex);
    while (!shared->stopping) {
        const double now = shared->now();
        switch (shared->watch.step(now)) {
        case DesktopStallWatch::Step::sleep: shared->wake.wait(lock); break;
        case DesktopStallWatch::Step::wait:
            shared->wake.wait_for(lock, std::chrono::duration<double>(shared->watch.timing().tick));
            break;
        case DesktopStallWatch::Step::ping: {
            // The answer holds the shared state, so it may come after the watchdog has gone.
            lock.unlock();
            shared->setup.main.post([shared, sentAt = now] {
                bool back = false;
                {
                    std::lock_guard answer(shared->mutex);
                    back = !shared->stopping && shared->watch.answered(sentAt);
                }
                if (back && shared->setup.recovered) shared->setup.recovered();
            });
            lock.lock();
            shared->wake.wait_for(lock, std::chrono::duration<double>(shared->watch.timing().tick));
            break;
        }
        case DesktopStallWatch::Step::release: {
            // Read before unlocking, since an answer could clear the ping. With the default
            // timing, a ping sent at 10.0 and found unanswered at 11.4 gives "1.4 s".
            const double silent = now - shared->watch.pingSentAt().value_or(now);
            lock.unlock();
            char why[160];
            std::snprintf(why, sizeof why,
                          "the main thread has not answered for %.1f s while the desktop was held", silent);
            if (shared->setup.release) shared->setup.release(why);
            lock.lock();
            break;
        }
        }
    }
}

} // namespace vorn

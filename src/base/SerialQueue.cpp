/*
 * Feeds jobs through one mutex-guarded deque to a single worker thread. async appends and wakes
 * the loop, sync is async plus a completion signal on the caller's stack, and the destructor sets
 * a stop flag that the loop obeys once the deque is empty. busy_ covers the time when a job has
 * left the deque but still runs, so idle means an empty deque and a clear flag.
 */
#include "base/SerialQueue.h"

#include <pthread.h>

namespace vorn {

SerialQueue::SerialQueue(std::string name) : name_(std::move(name))
{
    thread_ = std::thread([this] { run(); });
}

SerialQueue::~SerialQueue()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void SerialQueue::async(std::function<void()> job)
{
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void SerialQueue::sync(const std::function<void()>& job)
{
    if (isCurrent()) {
        job();
        return;
    }
    std::mutex doneMutex;
    std::condition_variable doneSignal;
    bool done = false;
    async([&] {
        try {
            job();
        } catch (...) {
        }
        // Notifying under the lock keeps the waiter from returning and destroying doneSignal while
        // it is still in use here.
        std::lock_guard lock(doneMutex);
        done = true;
        doneSignal.notify_all();
    });
    std::unique_lock lock(doneMutex);
    doneSignal.wait(lock, [&] { return done; });
}

void SerialQueue::waitUntilIdle()
{
    if (isCurrent()) return;
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

bool SerialQueue::isCurrent() const
{
    return std::this_thread::get_id() == thread_.get_id();
}

void SerialQueue::run()
{
    // Thread names are limited to 15 bytes; the start is the useful part ("vorn.process.io").
    pthread_setname_np(pthread_self(), name_.substr(0, 15).c_str());
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty()) break; // stopping, and everything queued has run
        auto job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        // Released while the job runs, so the job can call async on this queue without deadlocking
        // on mutex_.
        lock.unlock();
        try {
            job();
        } catch (...) {
        }
        job = nullptr; // release what the job captured before reporting idle
        lock.lock();
        busy_ = false;
        if (jobs_.empty()) idle_.notify_all();
    }
    idle_.notify_all();
}

} // namespace vorn

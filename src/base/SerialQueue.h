#pragma once
// A named worker thread that runs jobs one at a time, in the order they were queued. Used for work that
// must leave the main thread (log-file writes, child-process I/O, sound rendering); results go back
// through the Scheduler.
// Destruction runs every job already queued, then joins the thread. A job that throws is dropped (the
// exception goes no further) and the queue carries on. A queue must not be destroyed by one of its own
// jobs.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace vorn {

class SerialQueue {
public:
    explicit SerialQueue(std::string name);
    ~SerialQueue();
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    const std::string& name() const { return name_; }

    void async(std::function<void()> job);

    // Runs `job` on the queue after everything queued before it and waits for it. Called from a job of
    // this queue it runs the job at once (waiting would deadlock).
    void sync(const std::function<void()>& job);

    // Waits until everything queued so far has run.
    void waitUntilIdle();

    // True on the queue's own thread.
    bool isCurrent() const;

private:
    void run();

    std::string name_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> jobs_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace vorn

/*
 * Termination signals are carried from the signal handler through a pipe to a detached thread,
 * which has each registered driver restore itself and then ends the process. install() sets up
 * pipe, thread and handlers once per process and adds an entry; destroying the Registration
 * removes it. The lock in State guards the entries and the setup, while the handler touches only
 * the atomic write end.
 */
#include "input/hidpp/DuziHIDPPTerminationHandlers.h"

#include "base/Scheduler.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace vorn {

namespace {

std::atomic<int> gWriteEnd{-1};

void onTerminationSignal(int signal)
{
    // The handler can interrupt code that is about to read errno, so the value left by write()
    // must not leak out.
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    const ssize_t written = ::write(gWriteEnd.load(), &number, 1); // a full pipe drops it: one is enough
    (void)written;
    errno = saved;
}

struct Latch {
    std::mutex lock;
    std::condition_variable changed;
    std::size_t remaining = 0;

    void done()
    {
        std::lock_guard guard(lock);
        if (remaining > 0) --remaining;
        changed.notify_all();
    }
    void wait(double seconds)
    {
        std::unique_lock guard(lock);
        // The predicate covers restores that finished before the wait began as well as spurious
        // wake-ups, and with no entries it returns at once.
        changed.wait_for(guard, std::chrono::duration<double>(seconds), [this] { return remaining == 0; });
    }
};

struct Entry {
    Scheduler* scheduler = nullptr;
    // Shared, so a task already posted can still call the function after its entry has been
    // erased.
    std::shared_ptr<std::function<void()>> restore;
};

// Never destroyed: the reading thread lives as long as the process.
struct State {
    std::mutex lock;
    std::map<std::uint64_t, Entry> entries;
    std::uint64_t nextID = 1;
    pid_t owner = 0;  // the process whose thread reads the pipe
    int readEnd = -1;

    void restoreAndRaise(int signal)
    {
        // Shared with the posted tasks because the wait may time out, and a late restore still
        // calls done() on it.
        auto latch = std::make_shared<Latch>();
        {
            // Held only while posting: a Registration destroyed during the wait needs this lock,
            // and waiting with it held would block that main loop.
            std::lock_guard guard(lock);
            latch->remaining = entries.size();
            for (auto& [id, entry] : entries)
                entry.scheduler->post([restore = entry.restore, latch] {
                    (*restore)();
                    latch->done();
                });
        }
        latch->wait(DuziHIDPPTerminationHandlers::restoreGrace);
        struct sigaction action = {};
        // The default action must be back before the signal is raised, or our own handler would
        // catch it again and the process would go on.
        action.sa_handler = SIG_DFL;
        sigemptyset(&action.sa_mask);
        ::sigaction(signal, &action, nullptr);
        ::kill(::getpid(), signal);
    }

    void read(int end)
    {
        for (;;) {
            unsigned char number = 0;
            const ssize_t got = ::read(end, &number, 1);
            if (got == 1) restoreAndRaise(number);
            else if (got < 0 && errno == EINTR) continue;
            else return;
        }
    }

    // Called under `lock`.
    bool installHere()
    {
        const pid_t self = ::getpid();
        // Threads do not survive a fork, so a child sees a foreign pid here and builds its own
        // pipe and reader.
        if (owner == self) return true;
        int ends[2] = {-1, -1};
        if (::pipe2(ends, O_CLOEXEC) != 0) return false;
        const int flags = ::fcntl(ends[1], F_GETFL);
        ::fcntl(ends[1], F_SETFL, flags | O_NONBLOCK); // the handler must never block
        // The new write end is published before the old one is closed, so the handler does not
        // pick up a closed descriptor from the variable.
        const int oldWriteEnd = gWriteEnd.exchange(ends[1]);
        if (owner != 0) { // a forked child: the parent's pipe is of no use here
            ::close(oldWriteEnd);
            ::close(readEnd);
        }
        readEnd = ends[0];
        entries.clear(); // a forked child restores its own drivers, not copies of its parent's
        owner = self;
        std::thread([this, end = ends[0]] { read(end); }).detach();
        for (const int signal : DuziHIDPPTerminationHandlers::signals) {
            struct sigaction previous = {};
            ::sigaction(signal, nullptr, &previous);
            if (previous.sa_handler == SIG_IGN) continue;
            struct sigaction action = {};
            action.sa_handler = onTerminationSignal;
            sigemptyset(&action.sa_mask);
            // System calls that support it resume after the handler instead of failing with EINTR.
            action.sa_flags = SA_RESTART;
            ::sigaction(signal, &action, nullptr);
        }
        return true;
    }
};

State& state()
{
    static State* shared = new State;
    return *shared;
}

} // namespace

DuziHIDPPTerminationHandlers::Registration::~Registration()
{
    State& s = state();
    std::lock_guard guard(s.lock);
    // This stops later signals from posting the restore; one that is already posted can still run.
    s.entries.erase(id_);
}

std::unique_ptr<DuziHIDPPTerminationHandlers::Registration>
DuziHIDPPTerminationHandlers::install(Scheduler& scheduler, std::function<void()> restore)
{
    State& s = state();
    std::lock_guard guard(s.lock);
    if (!s.installHere()) return nullptr;
    // Ids keep counting across a fork, so a Registration copied from the parent cannot erase an
    // entry the child made.
    const std::uint64_t id = s.nextID++;
    s.entries[id] = Entry{&scheduler, std::make_shared<std::function<void()>>(std::move(restore))};
    return std::make_unique<Registration>(id);
}

} // namespace vorn

#pragma once
// Every store that keeps a drawn or measured thing between frames counts here, under its name: the
// bytes it holds, and how often it was asked for something it had (a hit) or had to make (a miss).
// `VORN_CACHE_STATS=1` has the program print these to its log.
//
// One switch keeps nothing: with `VORN_KEEP=nothing` in the environment, or while a test holds a
// `KeepNothing` on its thread, every store makes what it is asked for afresh and holds nothing after,
// so each frame is drawn from scratch. Comparing such frames with the long-lived ones is how a key
// that leaves out an input is caught.
//
// The counters are shared by all threads (atomics); a store itself stays on its own thread.

#include "base/Published.h"
#include "base/Subscription.h"
#include "base/TimerHandle.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

struct CacheCounts {
    std::string name;
    std::size_t bytes = 0;
    std::uint64_t hits = 0;
    std::uint64_t misses = 0;
};

// One store's counters. Lives as long as the process; several stores of one name (one per thread,
// one per view) add up into it.
class CacheCounter {
public:
    explicit CacheCounter(std::string name) : name_(std::move(name)) {}

    void hit() { hits_.fetch_add(1, std::memory_order_relaxed); }
    void miss() { misses_.fetch_add(1, std::memory_order_relaxed); }
    // A store's bytes moved from `before` to `after` (each store reports its own change).
    void heldBytes(std::size_t before, std::size_t after);
    void add(std::uint64_t hits, std::uint64_t misses);

    CacheCounts counts() const;

private:
    std::string name_;
    std::atomic<std::size_t> bytes_{0};
    std::atomic<std::uint64_t> hits_{0};
    std::atomic<std::uint64_t> misses_{0};
};

// The share of a store that keeps its own counts (a renderer's rasters): it tells the registry its
// running totals, and what it holds is taken back out when it goes.
class CacheShare {
public:
    explicit CacheShare(std::string_view name);
    ~CacheShare();
    CacheShare(const CacheShare&) = delete;
    CacheShare& operator=(const CacheShare&) = delete;

    // The store's bytes now and its hits and misses since it was made.
    void totals(std::size_t bytes, std::uint64_t hits, std::uint64_t misses);

private:
    CacheCounter* counter_;
    std::size_t bytes_ = 0;
    std::uint64_t hits_ = 0;
    std::uint64_t misses_ = 0;
};

// A store's registration to let go on `CacheRegistry::releaseThisThread`, for as long as it lives.
class CacheReleaseHook {
public:
    explicit CacheReleaseHook(std::function<void()> release);
    ~CacheReleaseHook();
    CacheReleaseHook(const CacheReleaseHook&) = delete;
    CacheReleaseHook& operator=(const CacheReleaseHook&) = delete;

private:
    std::uint64_t id_;
};

class CacheRegistry {
public:
    // The counter of the stores named `name` (made the first time it is asked for).
    static CacheCounter& counter(std::string_view name);
    // Every counter, in the order they were first asked for.
    static std::vector<CacheCounts> counts();
    // One line per store: name, bytes, hits, misses; and the total bytes.
    static std::string report();

    // Whether stores on this thread keep nothing now.
    static bool keepsNothing();
    // The process-wide switch, as `VORN_KEEP` sets it at start ("nothing" keeps nothing; anything else keeps).
    static void setKeepNothing(bool keepNothing);
    // Reads `VORN_KEEP` from a value (null: unset); true when it asks to keep nothing.
    static bool keepNothingFromEnvironment(const char* value);

    // Stores on the calling thread keep nothing while one of these lives (a test's setting).
    class KeepNothing {
    public:
        KeepNothing();
        ~KeepNothing();
        KeepNothing(const KeepNothing&) = delete;
        KeepNothing& operator=(const KeepNothing&) = delete;
    };

    // Stores that can let go of what they hold register how; `releaseThisThread` asks every store that
    // registered on the calling thread to let go (a ring not shown for a while needs none of it).
    // The returned number unregisters (from any thread).
    static std::uint64_t onRelease(std::function<void()> release);
    static void stopRelease(std::uint64_t id);
    static void releaseThisThread();
};

class Scheduler;

// When the stores let go: once no view that draws from them has been shown for `afterSeconds`, every
// store of the thread that hides the last view lets go (`releaseThisThread`), then `afterRelease` runs
// (by default the allocator hands its free pages back to the system, or the memory freed would stay
// with the process). A view shown before then keeps everything, and the next hide starts the wait
// anew. Whoever waits on `whenReleased` is told after each release (the program then warms the ring
// most likely to open next once more, so a ring opened after a long pause does not meet an empty store).
//
// The wait runs on the scheduler the hiding view hands in (its main-thread loop), which is not kept
// past the call: a test's scheduler may end before the rule does.
class CacheIdleRelease {
public:
    static constexpr double kAfterSeconds = 60;

    explicit CacheIdleRelease(double afterSeconds = kAfterSeconds, std::function<void()> afterRelease = trimAllocator);
    ~CacheIdleRelease();
    CacheIdleRelease(const CacheIdleRelease&) = delete;
    CacheIdleRelease& operator=(const CacheIdleRelease&) = delete;

    void shown();
    // A hide without a show before it is not counted.
    void hidden(Scheduler& scheduler);
    int shownCount() const { return shown_; }
    // Calls `then` after each release, once `afterRelease` has run, while the token lasts.
    [[nodiscard]] Subscription whenReleased(std::function<void()> then);

    // malloc_trim(0).
    static void trimAllocator();

private:
    double afterSeconds_;
    std::function<void()> afterRelease_;
    int shown_ = 0;
    TimerHandle pending_;
    Published<std::uint64_t> releases_;
};

} // namespace vorn

/*
 * Keeps the process-wide books of the caches and tells them when to let go. Stores report bytes,
 * hits and misses into counters found by name, which the report reads back. Separately, stores
 * register release functions tagged with their thread, and releaseThisThread runs those of the
 * calling thread. CacheIdleRelease triggers that pass through a timer once the last shown view has
 * been hidden long enough. The counter list and the release list each have their own mutex, while
 * the counts themselves are relaxed atomics.
 */
#include "toolkit/layer/CacheRegistry.h"

#include "base/Scheduler.h"

#include <malloc.h>

#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

namespace vorn {

namespace {

struct CacheRegistryCounters {
    std::mutex mutex;
    std::deque<CacheCounter> counters; // a deque keeps each counter in place as more come
};

CacheRegistryCounters& cacheRegistryCounters()
{
    static CacheRegistryCounters counters; // never destroyed before a store that counts into it
    return counters;
}

std::atomic<bool>& cacheRegistryProcessKeepsNothing()
{
    // The environment is read once, at first use. setKeepNothing passes through here too, so its
    // value replaces the one from the environment.
    static std::atomic<bool> keepNothing{CacheRegistry::keepNothingFromEnvironment(std::getenv("VORN_KEEP"))};
    return keepNothing;
}

// A depth rather than a flag, so that nested KeepNothing objects work: the thread keeps nothing
// until the outermost one ends.
thread_local int cacheRegistryThreadKeepNothing = 0;

// Every store's way to let go, with the thread it lives on: a store may be made on one thread and
// end on another (a test's renderer), so one list serves all, under a lock.
struct CacheRegistryReleases {
    struct Release {
        std::thread::id thread;
        std::function<void()> release;
    };
    std::mutex mutex;
    // Ids only grow and the map is ordered by them, so a release pass runs in order of
    // registration.
    std::map<std::uint64_t, Release> releases;
    std::uint64_t next = 1;
};

CacheRegistryReleases& cacheRegistryReleases()
{
    static CacheRegistryReleases* releases = new CacheRegistryReleases; // outlives every thread_local store
    return *releases;
}

} // namespace

void CacheCounter::heldBytes(std::size_t before, std::size_t after)
{
    // The sizes are unsigned, so the smaller is taken from the larger: going from 100 to 40
    // subtracts 60.
    if (after >= before)
        bytes_.fetch_add(after - before, std::memory_order_relaxed);
    else
        bytes_.fetch_sub(before - after, std::memory_order_relaxed);
}

void CacheCounter::add(std::uint64_t hits, std::uint64_t misses)
{
    hits_.fetch_add(hits, std::memory_order_relaxed);
    misses_.fetch_add(misses, std::memory_order_relaxed);
}

CacheShare::CacheShare(std::string_view name) : counter_(&CacheRegistry::counter(name)) {}

// Only the bytes are taken back; the hits and misses stay in the counter.
CacheShare::~CacheShare() { counter_->heldBytes(bytes_, 0); }

void CacheShare::totals(std::size_t bytes, std::uint64_t hits, std::uint64_t misses)
{
    counter_->heldBytes(bytes_, bytes);
    // The store passes running totals, so only the growth is added: 10 hits, then 14, adds 4. A
    // total that fell adds 0 and becomes the new base.
    counter_->add(hits >= hits_ ? hits - hits_ : 0, misses >= misses_ ? misses - misses_ : 0);
    bytes_ = bytes;
    hits_ = hits;
    misses_ = misses;
}

CacheReleaseHook::CacheReleaseHook(std::function<void()> release) : id_(CacheRegistry::onRelease(std::move(release))) {}

CacheReleaseHook::~CacheReleaseHook() { CacheRegistry::stopRelease(id_); }

CacheCounts CacheCounter::counts() const
{
    return {name_, bytes_.load(std::memory_order_relaxed), hits_.load(std::memory_order_relaxed),
            misses_.load(std::memory_order_relaxed)};
}

CacheCounter& CacheRegistry::counter(std::string_view name)
{
    CacheRegistryCounters& all = cacheRegistryCounters();
    std::lock_guard lock(all.mutex);
    // The search and the insertion share one lock, so two threads asking for a new name get the
    // same counter.
    for (CacheCounter& counter : all.counters)
        if (counter.counts().name == name) return counter;
    return all.counters.emplace_back(std::string(name));
}

std::vector<CacheCounts> CacheRegistry::counts()
{
    CacheRegistryCounters& all = cacheRegistryCounters();
    // The lock guards the list, not the numbers: stores may go on counting, so the fields of one
    // entry can come from slightly different moments.
    std::lock_guard lock(all.mutex);
    std::vector<CacheCounts> counts;
    counts.reserve(all.counters.size());
    for (const CacheCounter& counter : all.counters) counts.push_back(counter.counts());
    return counts;
}

std::string CacheRegistry::report()
{
    std::ostringstream out;
    std::size_t total = 0;
    for (const CacheCounts& c : counts()) {
        out << c.name << ": " << c.bytes << " bytes, " << c.hits << " hits, " << c.misses << " misses\n";
        total += c.bytes;
    }
    out << "kept in all: " << total << " bytes" << (keepsNothing() ? " (keeping nothing)" : "") << '\n';
    return out.str();
}

bool CacheRegistry::keepsNothing()
{
    // Either switch is enough: a KeepNothing on this thread works even while the process-wide one
    // is off.
    return cacheRegistryThreadKeepNothing > 0 || cacheRegistryProcessKeepsNothing().load(std::memory_order_relaxed);
}

void CacheRegistry::setKeepNothing(bool keepNothing)
{
    cacheRegistryProcessKeepsNothing().store(keepNothing, std::memory_order_relaxed);
}

bool CacheRegistry::keepNothingFromEnvironment(const char* value)
{
    return value && std::strcmp(value, "nothing") == 0;
}

CacheRegistry::KeepNothing::KeepNothing() { ++cacheRegistryThreadKeepNothing; }

CacheRegistry::KeepNothing::~KeepNothing() { --cacheRegistryThreadKeepNothing; }

std::uint64_t CacheRegistry::onRelease(std::function<void()> release)
{
    CacheRegistryReleases& all = cacheRegistryReleases();
    std::lock_guard lock(all.mutex);
    const std::uint64_t id = all.next++;
    all.releases.emplace(id, CacheRegistryReleases::Release{std::this_thread::get_id(), std::move(release)});
    return id;
}

void CacheRegistry::stopRelease(std::uint64_t id)
{
    CacheRegistryReleases& all = cacheRegistryReleases();
    std::lock_guard lock(all.mutex);
    all.releases.erase(id);
}

void CacheRegistry::releaseThisThread()
{
    // Called outside the lock, one at a time, each only while still registered: a store letting go
    // may register or unregister others. Stores of this thread cannot end meanwhile but by that.
    CacheRegistryReleases& all = cacheRegistryReleases();
    // Ids are collected rather than iterators, since a release function may erase entries. Stores
    // registered during the pass are not in this list and wait for the next one.
    std::vector<std::uint64_t> ids;
    {
        std::lock_guard lock(all.mutex);
        for (const auto& [id, entry] : all.releases)
            if (entry.thread == std::this_thread::get_id()) ids.push_back(id);
    }
    for (std::uint64_t id : ids) {
        std::function<void()> release;
        {
            std::lock_guard lock(all.mutex);
            const auto it = all.releases.find(id);
            if (it == all.releases.end()) continue;
            // A copy, because the function may unregister itself while it runs, which would
            // destroy the one in the map.
            release = it->second.release;
        }
        if (release) release();
    }
}

CacheIdleRelease::CacheIdleRelease(double afterSeconds, std::function<void()> afterRelease)
    : afterSeconds_(afterSeconds), afterRelease_(std::move(afterRelease))
{
}

// The timer's callback holds a bare this, so it must not outlive the object.
CacheIdleRelease::~CacheIdleRelease() { pending_.cancel(); }

void CacheIdleRelease::shown()
{
    ++shown_;
    pending_.cancel();
}

void CacheIdleRelease::hidden(Scheduler& scheduler)
{
    if (shown_ == 0) return;
    // With two views shown, the first hide only lowers the count; the second starts the wait.
    if (--shown_ > 0) return;
    pending_.cancel();
    // The callback lets go the stores of the thread it runs on, so the scheduler must run its
    // timers on the thread where those stores were registered.
    pending_ = scheduler.postAfter(afterSeconds_, [this] {
        if (shown_ > 0) return;
        CacheRegistry::releaseThisThread();
        // Runs after the stores have let go, so that trimming finds their memory already freed.
        // The count changes last, which puts subscribers after both steps.
        if (afterRelease_) afterRelease_();
        releases_.set(releases_.value() + 1);
    });
}

Subscription CacheIdleRelease::whenReleased(std::function<void()> then)
{
    return releases_.subscribe([then = std::move(then)](std::uint64_t) { then(); });
}

// This is the glibc call; 0 asks it to leave no spare room at the top of the heap.
void CacheIdleRelease::trimAllocator() { ::malloc_trim(0); }

} // namespace vorn

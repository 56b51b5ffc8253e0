#include "toolkit/layer/CacheRegistry.h"

#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <sstream>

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
    static std::atomic<bool> keepNothing{CacheRegistry::keepNothingFromEnvironment(std::getenv("VORN_KEEP"))};
    return keepNothing;
}

thread_local int cacheRegistryThreadKeepNothing = 0;

std::map<std::uint64_t, std::function<void()>>& cacheRegistryThreadReleases()
{
    thread_local std::map<std::uint64_t, std::function<void()>> releases;
    return releases;
}

std::atomic<std::uint64_t> cacheRegistryNextRelease{1};

} // namespace

void CacheCounter::heldBytes(std::size_t before, std::size_t after)
{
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

CacheShare::~CacheShare() { counter_->heldBytes(bytes_, 0); }

void CacheShare::totals(std::size_t bytes, std::uint64_t hits, std::uint64_t misses)
{
    counter_->heldBytes(bytes_, bytes);
    counter_->add(hits >= hits_ ? hits - hits_ : 0, misses >= misses_ ? misses - misses_ : 0);
    bytes_ = bytes;
    hits_ = hits;
    misses_ = misses;
}

CacheCounts CacheCounter::counts() const
{
    return {name_, bytes_.load(std::memory_order_relaxed), hits_.load(std::memory_order_relaxed),
            misses_.load(std::memory_order_relaxed)};
}

CacheCounter& CacheRegistry::counter(std::string_view name)
{
    CacheRegistryCounters& all = cacheRegistryCounters();
    std::lock_guard lock(all.mutex);
    for (CacheCounter& counter : all.counters)
        if (counter.counts().name == name) return counter;
    return all.counters.emplace_back(std::string(name));
}

std::vector<CacheCounts> CacheRegistry::counts()
{
    CacheRegistryCounters& all = cacheRegistryCounters();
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
    const std::uint64_t id = cacheRegistryNextRelease.fetch_add(1, std::memory_order_relaxed);
    cacheRegistryThreadReleases().emplace(id, std::move(release));
    return id;
}

void CacheRegistry::stopRelease(std::uint64_t id) { cacheRegistryThreadReleases().erase(id); }

void CacheRegistry::releaseThisThread()
{
    // A copy: a store letting go may register or unregister others.
    const auto releases = cacheRegistryThreadReleases();
    for (const auto& [id, release] : releases)
        if (release) release();
}

} // namespace vorn

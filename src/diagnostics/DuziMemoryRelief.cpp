#include "diagnostics/DuziMemoryRelief.h"

#include <malloc.h>

namespace vorn {

DuziMemoryRelief::DuziMemoryRelief(Scheduler& scheduler, std::function<void()> release)
    : scheduler_(scheduler), release_(std::move(release))
{
}

DuziMemoryRelief::~DuziMemoryRelief()
{
    const std::lock_guard<std::mutex> lock(mutex_);
    pending_.cancel();
}

void DuziMemoryRelief::schedule(double seconds)
{
    const std::lock_guard<std::mutex> lock(mutex_);
    pending_.cancel();
    pending_ = scheduler_.postAfter(seconds, [this] { worker_.async(release_); });
}

void DuziMemoryRelief::releaseFreeMemory()
{
    ::malloc_trim(0);
}

} // namespace vorn

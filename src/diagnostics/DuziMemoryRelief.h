// Gives memory that the allocator holds but no longer uses back to the system, a moment after the
// program has put something big away (a closed ring, the settings window). Scheduling again
// replaces the pending relief, so a burst of closes costs one release.
#pragma once

#include "base/Scheduler.h"
#include "base/SerialQueue.h"

#include <functional>
#include <mutex>

namespace vorn {

class DuziMemoryRelief {
public:
    // `release` runs off the main thread; by default it trims the allocator's free memory.
    explicit DuziMemoryRelief(Scheduler& scheduler, std::function<void()> release = releaseFreeMemory);
    ~DuziMemoryRelief();
    DuziMemoryRelief(const DuziMemoryRelief&) = delete;
    DuziMemoryRelief& operator=(const DuziMemoryRelief&) = delete;

    // Cancels the pending relief and schedules one `seconds` from now.
    void schedule(double seconds);

    // malloc_trim(0): returns free heap pages to the system.
    static void releaseFreeMemory();

private:
    Scheduler& scheduler_;
    std::function<void()> release_;
    std::mutex mutex_;
    TimerHandle pending_;
    SerialQueue worker_{"vorn.memoryrelief"};
};

} // namespace vorn

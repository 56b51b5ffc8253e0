#include "toolkit/render/FreedMemoryKeeper.h"

#include <cstdlib>
#include <cstring>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace vorn {

namespace {

#if defined(__GLIBC__)
// Whether the environment already tunes the allocator's trimming or mapping: its choice stands.
bool environmentTunesAllocator()
{
    if (std::getenv("MALLOC_TRIM_THRESHOLD_") || std::getenv("MALLOC_MMAP_THRESHOLD_"))
        return true;
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    return tunables && (std::strstr(tunables, "glibc.malloc.trim_threshold") || std::strstr(tunables, "glibc.malloc.mmap_threshold"));
}

bool setBounds()
{
    if (environmentTunesAllocator())
        return false;
    // Setting either turns off the allocator's own moving of both thresholds, so both are set.
    return mallopt(M_MMAP_THRESHOLD, static_cast<int>(FreedMemoryKeeper::kMappedFromBytes)) == 1 &&
           mallopt(M_TRIM_THRESHOLD, static_cast<int>(FreedMemoryKeeper::kKeptTopBytes)) == 1;
}
#endif

} // namespace

bool FreedMemoryKeeper::keepFreedMemory()
{
#if defined(__GLIBC__)
    static const bool set = setBounds(); // thread-safe, once
    return set;
#else
    return false;
#endif
}

} // namespace vorn

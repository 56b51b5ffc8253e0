#pragma once
// Keeps memory the renderer frees within the process for its next frames.
//
// A frame frees its layer tree, stale pictures and offscreen images and allocates the next ones a
// moment later. The C library's allocator hands freed memory at the top of its heap back to the
// system once more than 128 KB is free there, and serves blocks larger than its mapping threshold by
// fresh mappings: either way the next frame's allocations fault fresh pages, zeroed by the kernel on
// first touch (a few hundred on a frame that makes new pictures, a third of such a frame's time).
// Keeping freed memory up to a bound makes those allocations reuse pages already touched.
//
// The bound: up to kKeptTopBytes of free memory stays at the top of the heap, and blocks up to
// kMappedFromBytes come from the heap rather than from mappings of their own (larger ones, a picture over
// 32 MB, are still mapped and given back when freed). These are the ceilings the allocator's own moving
// thresholds reach once it has freed a large mapped block; set from the start, the frames before that
// stop faulting too. Lower bounds (16 MB each) left a frame that makes a new kept picture after the
// renderer had freed a larger store faulting every time. The ring's warm benches peak 1 to 2 MB higher.
// Settings made in the environment (MALLOC_TRIM_THRESHOLD_, MALLOC_MMAP_THRESHOLD_, glibc.malloc
// tunables) are left as they are.

#include <cstddef>

namespace vorn {

struct FreedMemoryKeeper {
    static constexpr std::size_t kKeptTopBytes = std::size_t(64) << 20;
    static constexpr std::size_t kMappedFromBytes = std::size_t(32) << 20;

    // Sets the allocator's bounds once per process; later calls do nothing. True when the bounds are in
    // place (set by this call or an earlier one), false when the allocator is not glibc's or the
    // environment chose its own.
    static bool keepFreedMemory();
};

} // namespace vorn

#include "toolkit/render/FreedMemoryKeeper.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

using namespace vorn;

#if defined(__GLIBC__)

namespace {

// Called through a volatile pointer so the compiler cannot drop an allocation it sees freed unused.
void* (*volatile allocate)(std::size_t) = std::malloc;

} // namespace

// Memory freed by a frame stays for the next while within the bounds: blocks up to the mapping bound
// come from the heap, and the heap keeps what is freed at its top. Larger blocks are mapped and given
// back, so a huge picture does not stay once freed.
TEST(FreedMemoryKeeper, AFreedFrameStaysInTheHeapUpToItsBounds)
{
    // The renderer sets the bounds when it starts; this program, built without the sanitizers, has
    // glibc's allocator, so they must take.
    ASSERT_TRUE(FreedMemoryKeeper::keepFreedMemory());
    struct Case {
        const char* name;
        std::size_t blockBytes;
        int blocks;
        bool fromHeap; // kept after it is freed
    };
    const Case cases[] = {
        {"a layer tree's small blocks", 256, 8000, true},
        {"offscreen pictures", 300 << 10, 12, true},
        {"a frame-sized picture", 5 << 20, 1, true},
        {"a picture past the mapping bound", FreedMemoryKeeper::kMappedFromBytes + (1 << 20), 1, false},
    };
    for (const Case& c : cases) {
        const struct mallinfo2 before = mallinfo2();
        std::vector<void*> blocks;
        for (int i = 0; i < c.blocks; ++i) {
            blocks.push_back(allocate(c.blockBytes));
            ASSERT_NE(blocks.back(), nullptr) << c.name;
            std::memset(blocks.back(), 1, c.blockBytes);
        }
        const struct mallinfo2 held = mallinfo2();
        EXPECT_EQ(held.hblkhd > before.hblkhd, !c.fromHeap) << c.name << ": mapped on its own";
        for (auto it = blocks.rbegin(); it != blocks.rend(); ++it)
            std::free(*it);
        const struct mallinfo2 after = mallinfo2();
        if (c.fromHeap)
            EXPECT_GE(after.arena + (64 << 10), held.arena) << c.name << ": the heap gave back what was freed";
        EXPECT_EQ(after.hblkhd, before.hblkhd) << c.name << ": a mapping stayed";
    }
}

#endif

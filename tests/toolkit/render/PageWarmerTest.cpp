#include "toolkit/render/PageWarmer.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <vector>

using namespace vorn;

namespace {

// A fresh private mapping of `pages` pages, none of them taken in yet.
struct FreshPages {
    explicit FreshPages(std::size_t pages)
        : page(static_cast<std::size_t>(sysconf(_SC_PAGESIZE))), bytes(pages * page),
          data(static_cast<unsigned char*>(mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)))
    {
    }
    ~FreshPages()
    {
        if (data != MAP_FAILED) munmap(data, bytes);
    }
    // How many of the pages are in memory.
    std::size_t resident() const
    {
        std::vector<unsigned char> in(bytes / page);
        if (mincore(data, bytes, in.data()) != 0) return 0;
        std::size_t count = 0;
        for (const unsigned char flags : in) count += flags & 1;
        return count;
    }
    std::size_t page;
    std::size_t bytes;
    unsigned char* data;
};

} // namespace

// The helper takes in every page of the buffer it is given (from an unaligned start to an end inside
// a page, as a window's buffer may lie), and once finished, the bytes are what they were.
TEST(PageWarmer, TakesInEveryPageAndLeavesTheBytesAsTheyWere)
{
    FreshPages fresh(64);
    ASSERT_NE(fresh.data, MAP_FAILED);
    ASSERT_EQ(fresh.resident(), 0u) << "a fresh mapping holds no pages yet";
    PageWarmer warmer;
    warmer.start(fresh.data, fresh.bytes);
    warmer.finish();
    EXPECT_FALSE(warmer.running());
    EXPECT_EQ(fresh.resident(), 64u);

    std::vector<unsigned char> buffer(5 * fresh.page + 123);
    for (std::size_t i = 0; i < buffer.size(); ++i) buffer[i] = static_cast<unsigned char>(i * 31 + 7);
    const std::vector<unsigned char> before = buffer;
    const struct {
        const char* name;
        std::size_t from;
        std::size_t bytes;
    } parts[] = {{"the whole buffer", 0, buffer.size()},
                 {"from inside a page to inside another", 17, 3 * fresh.page + 5},
                 {"one byte", 1000, 1},
                 {"nothing", 0, 0}};
    for (const auto& part : parts) {
        SCOPED_TRACE(part.name);
        warmer.start(buffer.data() + part.from, part.bytes);
        warmer.finish();
        EXPECT_EQ(buffer, before);
    }
}

// Started again before the last touch was waited for, it finishes that one first; finishing with none
// under way, or twice, returns at once; and a warmer that goes waits for its helper.
TEST(PageWarmer, EachTouchIsWaitedForBeforeTheNextAndWhenItGoes)
{
    FreshPages first(16);
    FreshPages second(16);
    ASSERT_NE(first.data, MAP_FAILED);
    ASSERT_NE(second.data, MAP_FAILED);
    {
        PageWarmer warmer;
        warmer.finish();
        EXPECT_FALSE(warmer.running());
        warmer.start(first.data, first.bytes);
        warmer.start(second.data, second.bytes);
        EXPECT_EQ(first.resident(), 16u) << "the first touch was finished before the second began";
        warmer.start(nullptr, 100);
        EXPECT_FALSE(warmer.running()) << "no buffer, no helper";
        EXPECT_EQ(second.resident(), 16u);
    }
    FreshPages third(16);
    ASSERT_NE(third.data, MAP_FAILED);
    {
        PageWarmer warmer;
        warmer.start(third.data, third.bytes);
    }
    EXPECT_EQ(third.resident(), 16u) << "the warmer waited for its helper as it went";
}

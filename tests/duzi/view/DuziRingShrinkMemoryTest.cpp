// Which shrunk hover pictures a ring keeps: only those a seat shows again in a pass that started while
// it was still easing from the last one, never those of a hover from rest.
#include "duzi/view/DuziRingShrinkMemory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vorn;

namespace {

struct Frame {
    bool hovered;
    bool moving;
    std::string picture; // empty: no shrunk picture this frame
    bool kept;
};

} // namespace

TEST(DuziRingShrinkMemory, KeepsOnlyWhatASweepShowsAgain)
{
    struct Case {
        const char* name;
        std::vector<Frame> frames;
    };
    const Case cases[] = {
        {"a hover from rest and its leave, twice", {
             {true, true, "a", false}, {false, true, "b", false}, {false, false, "", false}, // settled
             {true, true, "a", false}, {false, true, "b", false},                             // from rest again
         }},
        {"a sweep that comes back while the seat still eases", {
             {true, true, "a", false}, {false, true, "b", false},
             {true, true, "a", true}, {false, true, "b", true}, {false, true, "c", false}, // c is new
             {true, true, "c", true},                                                     // shown in the last pass
         }},
        {"a picture shown twice in one pass is not kept", {
             {false, true, "", false}, {true, true, "a", false}, {false, true, "a", false}, {false, true, "a", false},
         }},
        {"a hover held on stays one pass", {
             {true, true, "a", false}, {true, true, "b", false}, {true, true, "a", false},
         }},
    };
    for (const Case& c : cases) {
        DuziRingShrinkMemory memory;
        int frame = 0;
        for (const Frame& f : c.frames) {
            const DuziRingShrinkMemory::Pass pass = memory.pass("seat|0.1", f.hovered, f.moving);
            const bool kept = !f.picture.empty() && memory.keeps(f.picture, pass);
            EXPECT_EQ(kept, f.kept) << c.name << ", frame " << frame;
            ++frame;
        }
    }
}

// Seats count their passes apart: one seat's sweep keeps nothing of another's first pass.
TEST(DuziRingShrinkMemory, SeatsCountTheirPassesApart)
{
    DuziRingShrinkMemory memory;
    memory.keeps("b-picture", memory.pass("b", true, true));
    memory.pass("a", true, true);
    memory.pass("a", false, true);
    const DuziRingShrinkMemory::Pass a = memory.pass("a", true, true); // a sweeps
    EXPECT_TRUE(a.sweeping);
    const DuziRingShrinkMemory::Pass b = memory.pass("b", true, true); // b is still in its first hover
    EXPECT_FALSE(b.sweeping);
    EXPECT_FALSE(memory.keeps("b-picture", b));
    EXPECT_FALSE(memory.keeps("a-picture", a)) << "first shown now";
    EXPECT_FALSE(memory.keeps("a-picture", a)) << "shown again in the same pass";
}

// A kept picture stays kept in every later pass, sweeping or not; and no more than keptAtMost are
// kept, whatever the sweeps show.
TEST(DuziRingShrinkMemory, KeptPicturesStayKeptAndAreBounded)
{
    DuziRingShrinkMemory memory;
    const auto sweep = [&](const std::string& seat) {
        memory.pass(seat, false, true);
        return memory.pass(seat, true, true);
    };
    const std::size_t offered = DuziRingShrinkMemory::keptAtMost + 20;
    for (std::size_t i = 0; i < offered; ++i) memory.keeps("p" + std::to_string(i), memory.pass("s" + std::to_string(i), true, true));
    std::size_t kept = 0;
    for (std::size_t i = 0; i < offered; ++i) kept += memory.keeps("p" + std::to_string(i), sweep("s" + std::to_string(i))) ? 1 : 0;
    EXPECT_EQ(kept, DuziRingShrinkMemory::keptAtMost);
    // Held at rest and hovered from rest again, a kept picture is still the one kept.
    memory.pass("s0", false, false);
    const DuziRingShrinkMemory::Pass fromRest = memory.pass("s0", true, true);
    EXPECT_FALSE(fromRest.sweeping);
    EXPECT_TRUE(memory.keeps("p0", fromRest));
}

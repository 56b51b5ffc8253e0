/*
 * Checks the bookkeeping that turns reports from several handles of one mouse into single presses
 * and releases. DuziButtonMerge takes timed reports for one button and answers with the edges to
 * deliver. DuziMouseButtons keeps such a merge per button and drains those of a mouse that goes
 * away. DuziMouseConnections tracks which handles belong to a mouse, so that losing one of several
 * is told apart from losing the last.
 */
#include "input/DuziButtonMerge.h"

#include <gtest/gtest.h>

#include <string>

namespace vorn {
namespace {

using Edge = DuziButtonEdge;
constexpr Edge P = Edge::press;
constexpr Edge R = Edge::release;

// One report of a handle at a time in seconds, with the edges the merge must answer, in order; an
// empty list means the report is swallowed.
struct Report {
    bool pressed;
    char handle;
    double at;
    std::vector<Edge> expected;
};

struct Timeline {
    const char* name;
    std::vector<Report> reports;
};

TEST(DuziButtonMerge, TimelinesAcrossHandles)
{
    // Two rows to trace with the window of 0.4. In the echo without a release, B's press at 0.20
    // follows A's at 0.0 within the window and is set aside; A's release at 0.25 then finds
    // nothing held and delivers the set-aside click as P, R. In the press after the window, 0.45
    // is past 0.4, so the held press is released first and a new one begins.
    const Timeline timelines[] = {
        {"one handle clicks twice", {{true, 'A', 0.0, {P}}, {false, 'A', 0.1, {R}}, {true, 'A', 0.2, {P}}, {false, 'A', 0.3, {R}}}},
        {"a press echoed by a second handle counts once",
         {{true, 'A', 0.0, {P}}, {true, 'B', 0.05, {}}, {false, 'A', 0.10, {R}}, {false, 'B', 0.12, {}}}},
        {"an echo with no release after it was a click of its own",
         {{true, 'A', 0.0, {P}}, {false, 'A', 0.05, {R}}, {true, 'B', 0.20, {}}, {false, 'A', 0.25, {P, R}}}},
        {"a press after the window is new, and ends the held one",
         {{true, 'A', 0.0, {P}}, {true, 'B', 0.45, {R, P}}}},
        {"a second press of one handle means its release was lost", {{true, 'A', 0.0, {P}}, {true, 'A', 0.1, {R, P}}}},
        {"a release with nothing held or set aside", {{false, 'A', 0.0, {}}}},
        {"a set-aside press of the releasing handle itself is not delivered",
         {{true, 'A', 0.0, {P}}, {false, 'A', 0.05, {R}}, {true, 'B', 0.10, {}}, {false, 'B', 0.15, {}}}},
        {"a set-aside press older than the window is dropped",
         {{true, 'A', 0.0, {P}}, {false, 'A', 0.05, {R}}, {true, 'B', 0.2, {}}, {false, 'A', 0.7, {}}}},
        {"a third handle echoes the same press once",
         {{true, 'A', 0.0, {P}}, {true, 'B', 0.01, {}}, {true, 'C', 0.02, {}}, {false, 'C', 0.03, {R}}}},
    };
    for (const auto& timeline : timelines) {
        // A new merge for each timeline, because state left from one row would change how the next
        // is judged.
        DuziButtonMerge<char> merge(0.4);
        for (std::size_t i = 0; i < timeline.reports.size(); ++i) {
            const Report& r = timeline.reports[i];
            EXPECT_EQ(merge.report(r.pressed, r.handle, r.at), r.expected) << timeline.name << ", report " << i;
            // After each report, entries as old as the window must be gone, which keeps the list
            // from growing while a button is used.
            for (const auto& entry : merge.recent) EXPECT_LT(r.at - entry.at, 0.4) << timeline.name;
        }
    }
}

struct Key {
    std::int64_t mouse = 0;
    int usage = 0;
    friend bool operator==(const Key&, const Key&) = default;
};
struct KeyHash {
    // Different keys may share a hash, for instance when usages exceed 131; the equality above
    // still keeps them apart.
    std::size_t operator()(const Key& k) const { return std::hash<std::int64_t>()(k.mouse * 131 + k.usage); }
};

TEST(DuziMouseButtons, DrainsReportHeldButtonsOnly)
{
    DuziMouseButtons<Key, char, KeyHash> buttons;
    auto press = [&](Key key, bool pressed) {
        // try_emplace creates a merge with the 0.4 window only for a new key, so a release reaches
        // the same merge as its press.
        auto [it, made] = buttons.merges.try_emplace(key, 0.4);
        it->second.report(pressed, 'A', 0.0);
    };
    press({1, 4}, true);
    press({1, 5}, true);
    press({1, 5}, false);
    press({2, 4}, true);
    // Button 5 of mouse 1 was already let go and is not reported, but its merge is removed with
    // the mouse's other one, leaving only that of mouse 2.
    EXPECT_EQ(buttons.release(1), (std::vector<Key>{Key{1, 4}}));
    EXPECT_EQ(buttons.merges.size(), 1u);
    EXPECT_EQ(buttons.releaseAll(), (std::vector<Key>{Key{2, 4}}));
    EXPECT_TRUE(buttons.merges.empty());
    // Draining also forgets, so a second call cannot report the same release again.
    EXPECT_TRUE(buttons.releaseAll().empty());
}

TEST(DuziMouseConnections, TheLastHandleOfAMouseForgetsIt)
{
    DuziMouseConnections<std::string> connections;
    EXPECT_TRUE(connections.add("a", 7));
    // Adding a known handle again changes nothing and says so.
    EXPECT_FALSE(connections.add("a", 7));
    EXPECT_TRUE(connections.add("b", 7));
    EXPECT_EQ(connections.remove("c", 7), DuziConnectionRemoval::notRecorded);
    // The handle is known, but under mouse 7: both parts have to match.
    EXPECT_EQ(connections.remove("a", 8), DuziConnectionRemoval::notRecorded);
    EXPECT_EQ(connections.remove("a", 7), DuziConnectionRemoval::removed);
    EXPECT_EQ(connections.remove("b", 7), DuziConnectionRemoval::lastRemoved);
    // The mouse's entry goes with its last handle, so no empty set stays behind.
    EXPECT_FALSE(connections.handles.contains(7));
    EXPECT_EQ(connections.remove("b", 7), DuziConnectionRemoval::notRecorded);
}

} // namespace
} // namespace vorn

// The small rules around the preview card: when the undo and redo buttons are pressable and where
// their keys go, and when the card shows while the desktop picture is still loading.

#include <gtest/gtest.h>

#include "base/FakeScheduler.h"
#include "settings/preview/DuziCardReveal.h"
#include "settings/preview/DuziHistoryKeys.h"

namespace vorn {
namespace {

// Two units are checked without any window. The history keys are plain functions of an undo depth
// and a text-editing flag, so one table covers them. The card reveal holds state: it watches a
// published flag and a timer on the fake clock, and whichever comes first reports a single change.
TEST(DuziHistoryKeysTest, ButtonsAndKeysFollowTheDepthUnlessTextIsBeingEdited)
{
    using Route = DuziHistoryKeys::Route;
    struct Case {
        std::size_t depth;
        bool text;
        // The last value follows the depth alone: at depth 0 it stays 0.5 even while text editing
        // makes the first button pressable.
        DuziHistoryButtonLook look;
        Route route;
    } cases[] = {
        {0, false, {false, false, 0.5}, Route::nothing},
        {0, true, {true, false, 0.5}, Route::text},
        {2, true, {true, true, 1}, Route::text},
        {2, false, {true, true, 1}, Route::history},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DuziHistoryKeys::look(c.depth, c.text), c.look) << c.depth << c.text;
        EXPECT_EQ(DuziHistoryKeys::route(c.depth, c.text), c.route) << c.depth << c.text;
    }
    EXPECT_EQ(DuziHistoryKeys::help(false), "Undo (Ctrl+Z)");
    EXPECT_EQ(DuziHistoryKeys::help(true), "Redo (Ctrl+Shift+Z)");
}

TEST(DuziCardRevealTest, TheCardShowsWithThePictureOrAfterTwoSecondsAtTheLatest)
{
    FakeScheduler clock;
    Published<bool> finished{false};
    int changes = 0;
    DuziCardReveal reveal(clock, finished, [&] { ++changes; });
    EXPECT_FALSE(reveal.visible());
    clock.advance(1.9);
    EXPECT_FALSE(reveal.visible());
    // 1.9 and 0.2 make 2.1 seconds, just over the limit.
    clock.advance(0.2);
    EXPECT_TRUE(reveal.visible()) << "a load that never ends does not keep the card hidden";
    EXPECT_EQ(changes, 1);
    finished.set(true);
    EXPECT_EQ(changes, 1) << "already shown";

    Published<bool> quick{false};
    DuziCardReveal ready(clock, quick, [&] { ++changes; });
    quick.set(true);
    EXPECT_TRUE(ready.visible());
    clock.advance(3);
    EXPECT_EQ(changes, 2);

    Published<bool> done{true};
    DuziCardReveal already(clock, done, {});
    EXPECT_TRUE(already.visible());
    // All three reveals share this clock, so none may leave a timer behind.
    EXPECT_EQ(clock.pendingCount(), 0u);
}

} // namespace
} // namespace vorn

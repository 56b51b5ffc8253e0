// How a ring shows the desktop, chosen for each ring from whether a compositor runs at that moment: the
// windows are see-through only where a compositor blends them, an opaque ring paints the desktop read
// behind it, glass reads the pixels behind the ring whatever the compositor does, and the catcher never
// has pixels where the platform can make an input-only one.
#include "duzi/panel/DuziBackdropPlan.h"

#include <gtest/gtest.h>

#include <optional>

using namespace vorn;

TEST(DuziBackdropPlan, FollowsTheCompositorTheGlassAndTheCatcherAtHand)
{
    struct Case {
        std::optional<bool> composited;
        DuziGlassKind glass;
        bool inputOnly;
        DuziBackdropPlan expected;
        const char* what;
    };
    const Case cases[] = {
        {true, DuziGlassKind::none, true, {true, false, false, true}, "compositor, no glass: see-through, reads nothing"},
        {true, DuziGlassKind::frost, true, {true, false, true, true}, "compositor, frost: the blur still needs the pixels"},
        {true, DuziGlassKind::liquid, false, {true, false, true, false}, "no input-only catcher: the see-through one"},
        {false, DuziGlassKind::none, true, {false, true, false, true}, "no compositor: opaque over the desktop read behind"},
        {false, DuziGlassKind::liquid, true, {false, true, true, true}, "no compositor, liquid: desktop and glass both read"},
        {false, DuziGlassKind::frost, false, {false, true, true, false}, "no compositor and no input-only catcher"},
        {std::nullopt, DuziGlassKind::none, false, {true, false, false, false}, "not X11: see-through as asked"},
        {std::nullopt, DuziGlassKind::frost, false, {true, false, true, false}, "not X11, frost"},
    };
    for (const Case& c : cases) {
        const DuziBackdropPlan plan = duziBackdropPlan(c.composited, c.glass, c.inputOnly);
        EXPECT_EQ(plan, c.expected) << c.what;
        EXPECT_EQ(plan.readsScreen(), plan.paintsDesktop || plan.readsGlassBackdrop) << c.what;
        // A see-through window over nothing that blends it is the black this plan exists to prevent.
        EXPECT_FALSE(c.composited == false && plan.translucentWindows) << c.what;
    }
}

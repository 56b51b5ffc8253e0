/*
 * Checks how a panel that wants the keys and a lock that swallows them share one keyboard grab.
 * The grab stays up while either side holds it, in whichever order they started and stopped, and
 * keys reach the panel's handler only while the lock is off. The tests drive both sides over a
 * fake keyboard and read the result from its held state and a count of delivered keys.
 */
#include "platform/SharedKeyboardGrab.h"

#include "platform/fake/FakeKeyboardGrab.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

// The keyboard comes before shared because shared is built on it. The lambda reads trusted at the
// time of the call, so a test can flip the flag after construction.
struct SharedFixture {
    FakeKeyboardGrab keyboard;
    bool trusted = true;
    SharedKeyboardGrab shared{keyboard, [this] { return trusted; }};
    int panelKeys = 0;
    KeyboardGrab::Handler countPanelKeys = [this](const KeyDown&) { ++panelKeys; };
};

TEST(SharedKeyboardGrab, TheLockOutlivesTheRingThatStartedIt)
{
    SharedFixture f;
    ASSERT_TRUE(f.shared.panel().begin(f.countPanelKeys));
    EXPECT_TRUE(f.keyboard.press({}));
    EXPECT_EQ(f.panelKeys, 1);

    ASSERT_TRUE(f.shared.lock().take());
    EXPECT_TRUE(f.keyboard.press({})); // held, but dropped: the ring sees nothing while locked
    EXPECT_EQ(f.panelKeys, 1);
    f.shared.panel().end(); // the ring closes
    EXPECT_TRUE(f.keyboard.isHeld());
    EXPECT_TRUE(f.keyboard.press({}));
    EXPECT_EQ(f.panelKeys, 1);

    f.shared.lock().release();
    EXPECT_FALSE(f.keyboard.isHeld());
}

TEST(SharedKeyboardGrab, APanelOpenedDuringTheLockKeepsTheGrabAfterIt)
{
    SharedFixture f;
    ASSERT_TRUE(f.shared.lock().take());
    // The panel can begin although the lock already has the keyboard. Its handler waits until the
    // release and then receives the next key, which makes the count 1.
    ASSERT_TRUE(f.shared.panel().begin(f.countPanelKeys));
    f.shared.lock().release();
    EXPECT_TRUE(f.keyboard.isHeld());
    EXPECT_TRUE(f.keyboard.press({}));
    EXPECT_EQ(f.panelKeys, 1);
    f.shared.panel().end();
    EXPECT_FALSE(f.keyboard.isHeld());
    // Ending or releasing what is not held does nothing.
    f.shared.panel().end();
    f.shared.lock().release();
    EXPECT_FALSE(f.keyboard.isHeld());
}

TEST(SharedKeyboardGrab, ProbeTrustAndAKeyboardHeldElsewhere)
{
    SharedFixture f;
    EXPECT_TRUE(f.shared.lock().probe());
    EXPECT_FALSE(f.keyboard.isHeld()) << "a probe gives the keyboard back at once";
    f.trusted = false;
    EXPECT_FALSE(f.shared.lock().trusted());

    // From here the fake refuses the grab, as when another program has the keyboard.
    f.keyboard.available = false;
    EXPECT_FALSE(f.shared.lock().probe());
    EXPECT_FALSE(f.shared.lock().take());
    EXPECT_FALSE(f.shared.lock().reassert());
    EXPECT_FALSE(f.shared.panel().begin(f.countPanelKeys));
    EXPECT_FALSE(f.shared.panel().isHeld());

    // Held, then lost to another program: reassert and the probe both say so.
    f.keyboard.available = true;
    ASSERT_TRUE(f.shared.lock().take());
    EXPECT_TRUE(f.shared.lock().reassert());
    EXPECT_TRUE(f.shared.lock().probe());
    EXPECT_TRUE(f.keyboard.isHeld()) << "probing while locked keeps the lock's grab";
    // The lock was taken successfully above, so both calls have to ask the keyboard again and not
    // answer from that earlier success.
    f.keyboard.available = false;
    EXPECT_FALSE(f.shared.lock().reassert());
    EXPECT_FALSE(f.shared.lock().probe());
}

} // namespace
} // namespace vorn

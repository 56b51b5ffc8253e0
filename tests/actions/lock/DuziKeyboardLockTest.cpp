/*
 * Drives the whole keyboard lock against fakes for the clock, the log, the keyboard, the system's
 * events and the windows, so time passes only when a test calls advance. A test takes the lock,
 * then changes what a fake reports, sends an event or calls an action the panels were given, and
 * reads the result from the recorded panel calls and log lines. Ends that the user asks for leave
 * the log empty, while ends forced from outside write exactly one line. The last test checks the
 * card's reachability rule alone, without a lock.
 */
#include "actions/lock/DuziKeyboardLock.h"

#include "LockTestFakes.h"
#include "base/FakeScheduler.h"
#include "platform/fake/FakeKeyboardLockTap.h"
#include "platform/fake/FakeLockWatchEvents.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

using locktest::LineLog;
using locktest::RecordingPanels;

// The lock is built from the other members, so it has to stay declared last: it is then
// constructed after them and destroyed before them. Tests change the fakes after construction and
// expect the lock to notice.
struct LockFixture {
    FakeScheduler scheduler;
    LineLog log;
    FakeKeyboardLockTap tap;
    FakeLockWatchEvents events;
    RecordingPanels panels;
    DuziKeyboardLock lock{{scheduler, log, tap, events, panels}};

    // True when no trace of a lock remains: state, keyboard, event listening, watchdog and card.
    // It does not look at the permission card or the log, so tests check those separately.
    bool nothingLeft() const
    {
        return !lock.isLocked.value() && !tap.held && !events.listening() && !lock.watching() && !panels.cardShown;
    }
};

TEST(DuziKeyboardLock, TogglesAndReturnsTrueBothTimes)
{
    LockFixture f;
    std::vector<bool> published;
    auto token = f.lock.isLocked.subscribe([&](bool v) { published.push_back(v); });
    EXPECT_TRUE(f.lock.lock());
    EXPECT_TRUE(f.tap.held);
    EXPECT_TRUE(f.events.listening());
    EXPECT_TRUE(f.lock.watching());
    EXPECT_TRUE(f.panels.cardShown);
    // The second call is the toggle: it unlocks and still returns true. The result therefore says
    // that the request was carried out, not that the keyboard is locked now.
    EXPECT_TRUE(f.lock.lock());
    EXPECT_TRUE(f.nothingLeft());
    // Subscribing reports changes only; an initial false would show up as a third entry.
    EXPECT_EQ(published, (std::vector<bool>{true, false}));
    EXPECT_EQ(f.panels.calls, (std::vector<std::string>{"showCard", "fadeOut"}));
    EXPECT_TRUE(f.log.lines.empty());
}

TEST(DuziKeyboardLock, RefusedLockCreatesNothing)
{
    struct Case {
        const char* name;
        bool trusted, available;
    };
    // Trust is checked before the keyboard is taken, so the first case makes no attempt and the
    // second makes one that fails. In both the event watch has not been started, so there is
    // nothing to undo.
    for (const Case c : {Case{"untrusted session", false, true}, Case{"keyboard held elsewhere", true, false}}) {
        SCOPED_TRACE(c.name);
        LockFixture f;
        f.tap.isTrusted = c.trusted;
        f.tap.available = c.available;
        EXPECT_FALSE(f.lock.lock());
        EXPECT_TRUE(f.nothingLeft());
        EXPECT_EQ(f.events.starts, 0);
        EXPECT_TRUE(f.panels.calls.empty());
        EXPECT_EQ(f.tap.takes, c.trusted ? 1 : 0); // an untrusted session is never even asked
    }
}

TEST(DuziKeyboardLock, UnlockAndEndWhileUnlockedChangeAndLogNothing)
{
    LockFixture f;
    f.lock.unlock();
    f.lock.end(DuziLockEnd::screenSaver);
    EXPECT_TRUE(f.panels.calls.empty());
    EXPECT_TRUE(f.log.lines.empty());
    // A late event after an unlock does nothing either.
    ASSERT_TRUE(f.lock.lock());
    f.lock.unlock();
    EXPECT_FALSE(f.events.send(LockWatchEvent::screenLocked)); // nobody listens any more
    f.lock.end(DuziLockEnd::screenLocked);
    EXPECT_TRUE(f.log.lines.empty());
}

TEST(DuziKeyboardLock, EachSystemEventEndsWithItsLine)
{
    struct Case {
        LockWatchEvent event;
        const char* line;
    };
    for (const Case c : {Case{LockWatchEvent::systemSleep, "Zarar Iruz ended: the computer went to sleep"},
                         Case{LockWatchEvent::sessionInactive, "Zarar Iruz ended: the user session was left"},
                         Case{LockWatchEvent::screenLocked, "Zarar Iruz ended: the screen was locked"},
                         Case{LockWatchEvent::screenSaver, "Zarar Iruz ended: the screen saver started"}}) {
        SCOPED_TRACE(c.line);
        // A new fixture for each event, because an end stops the listening and a later event would
        // reach nobody.
        LockFixture f;
        ASSERT_TRUE(f.lock.lock());
        EXPECT_TRUE(f.events.send(c.event));
        EXPECT_EQ(f.log.lines, std::vector<std::string>{c.line});
        EXPECT_TRUE(f.nothingLeft());
    }
}

TEST(DuziKeyboardLock, EndIsLoggedBeforeTheKeyboardIsGivenBack)
{
    FakeScheduler scheduler;
    FakeKeyboardLockTap tap;
    FakeLockWatchEvents events;
    RecordingPanels panels;
    // Samples the fakes at the moment the line is written, since the state after end() cannot show
    // the order. Both flags start false, so a lock that logs nothing fails the test too.
    struct OrderLog final : DuziLog {
        FakeKeyboardLockTap* tap = nullptr;
        RecordingPanels* panels = nullptr;
        bool heldAtLine = false, cardAtLine = false;
        void info(std::string_view) override
        {
            heldAtLine = tap->held;
            cardAtLine = panels->cardShown;
        }
        void notice(std::string_view) override {}
        void error(std::string_view) override {}
        void debug(std::string_view) override {}
    } log;
    // Both pointers must be set before the lock can log, because info() dereferences them
    // unchecked.
    log.tap = &tap;
    log.panels = &panels;
    DuziKeyboardLock lock{{scheduler, log, tap, events, panels}};
    ASSERT_TRUE(lock.lock());
    lock.end(DuziLockEnd::systemSleep);
    EXPECT_TRUE(log.heldAtLine);
    EXPECT_TRUE(log.cardAtLine);
    EXPECT_FALSE(tap.held);
}

TEST(DuziKeyboardLock, WatchdogEndsOnItsReadings)
{
    // The field after is the number of seconds from the fault to the end: 1 where a single bad
    // reading is enough, 2 where the first one is forgiven.
    struct Case {
        const char* name;
        std::function<void(LockFixture&)> breakIt;
        double after;
        const char* line;
    };
    const std::vector<Case> cases{
        {"displays asleep", [](LockFixture& f) { f.events.asleep = true; }, 1.0,
         "Zarar Iruz ended: the displays went to sleep"},
        {"grab lost", [](LockFixture& f) { f.tap.stillHolds = false; }, 1.0,
         "Zarar Iruz ended: the keyboard tap stopped working"},
        {"probe fails twice", [](LockFixture& f) { f.tap.probeWorks = false; }, 2.0,
         "Zarar Iruz ended: Accessibility was withdrawn"},
        {"card off every screen", [](LockFixture& f) { f.panels.cardFrame = DuziLockRect{1900, 1060, 440, 300}; }, 1.0,
         "Zarar Iruz ended: the card is not on any screen"},
        {"last mouse unplugged", [](LockFixture& f) { f.events.pointers = 0; }, 2.0,
         "Zarar Iruz ended: no pointing device is left to click Unlock with"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LockFixture f;
        ASSERT_TRUE(f.lock.lock());
        f.scheduler.advance(3.0);
        EXPECT_TRUE(f.lock.isLocked.value()); // healthy ticks keep it
        c.breakIt(f);
        // The fault appears at 3.0 s and the readings come once a second. With after = 1 this
        // stops at 3.99, before the reading at 4, and the next step reaches 4.01; with after = 2
        // the two stops are 4.99 and 5.01.
        f.scheduler.advance(c.after - 0.01);
        EXPECT_TRUE(f.lock.isLocked.value());
        f.scheduler.advance(0.02);
        EXPECT_EQ(f.log.lines, std::vector<std::string>{c.line});
        EXPECT_TRUE(f.nothingLeft());
    }
}

TEST(DuziKeyboardLock, NoPointerCountAtStartNeverEndsTheLock)
{
    LockFixture f;
    // Set before locking, because the count at the start decides whether the pointer rule applies
    // at all. Five seconds would otherwise be more than enough for the two readings that end a
    // lock.
    f.events.pointers = 0;
    ASSERT_TRUE(f.lock.lock());
    f.scheduler.advance(5);
    EXPECT_TRUE(f.lock.isLocked.value());
}

TEST(DuziKeyboardLock, ScreenChangesRebuildOnceAfterTheBurst)
{
    LockFixture f;
    ASSERT_TRUE(f.lock.lock());
    f.events.send(LockWatchEvent::screensChanged);
    f.scheduler.advance(0.3);
    f.events.send(LockWatchEvent::screensChanged);
    f.scheduler.advance(0.3);
    f.events.send(LockWatchEvent::screensChanged);
    // Each event restarts a wait of 0.4 s. The events come at 0, 0.3 and 0.6, so nothing has
    // happened yet at 0.99 and the rebuild is done by 1.01; a wait counted from the first event
    // would have rebuilt at 0.4.
    f.scheduler.advance(0.39);
    EXPECT_EQ(f.panels.calls, std::vector<std::string>{"showCard"});
    f.scheduler.advance(0.02);
    EXPECT_EQ(f.panels.calls, (std::vector<std::string>{"showCard", "removeAtOnce", "showCard"}));
    EXPECT_TRUE(f.lock.isLocked.value());

    // With no screen left, the delayed rebuild has nowhere to put a card and ends the lock
    // instead.
    f.panels.screens.clear();
    f.events.send(LockWatchEvent::screensChanged);
    f.scheduler.advance(0.41);
    EXPECT_EQ(f.log.lines, std::vector<std::string>{"Zarar Iruz ended: there is no screen"});
    EXPECT_TRUE(f.nothingLeft());
}

TEST(DuziKeyboardLock, PendingRebuildIsDroppedByUnlock)
{
    LockFixture f;
    ASSERT_TRUE(f.lock.lock());
    f.events.send(LockWatchEvent::screensChanged);
    f.lock.unlock();
    // Well past the 0.4 s wait: a rebuild that survived the unlock would show a card with no lock
    // behind it.
    f.scheduler.advance(1);
    EXPECT_EQ(f.panels.calls, (std::vector<std::string>{"showCard", "fadeOut"}));
}

TEST(DuziKeyboardLock, UnlockPillAndPermissionCard)
{
    LockFixture f;
    ASSERT_TRUE(f.lock.lock());
    f.panels.unlockAction();
    EXPECT_TRUE(f.nothingLeft());

    f.tap.available = false;
    EXPECT_FALSE(f.lock.lock());
    f.lock.showPermissionCard();
    EXPECT_TRUE(f.panels.permissionShown);
    // Try again while the keyboard is still held elsewhere: the card comes back.
    f.panels.permissionShown = false;
    // The flag was cleared by hand, so finding it true again proves that this retry showed the
    // card.
    f.panels.retryAction();
    EXPECT_TRUE(f.panels.permissionShown);
    // Once the keyboard is free, Try again locks (and the card goes with the lock's windows).
    f.tap.available = true;
    f.panels.retryAction();
    EXPECT_TRUE(f.lock.isLocked.value());
    EXPECT_FALSE(f.panels.permissionShown);
    // No permission card while locked.
    const auto calls = f.panels.calls.size();
    f.lock.showPermissionCard();
    EXPECT_EQ(f.panels.calls.size(), calls);
}

TEST(DuziKeyboardLock, CanCreateTapNeedsTrustAndAFreeKeyboard)
{
    LockFixture f;
    EXPECT_TRUE(f.lock.canCreateTap());
    // Each reason is broken alone, and the probe is repaired before trust is removed, so either
    // one is shown to be enough for a refusal.
    f.tap.probeWorks = false;
    EXPECT_FALSE(f.lock.canCreateTap());
    f.tap.probeWorks = true;
    f.tap.isTrusted = false;
    EXPECT_FALSE(f.lock.canCreateTap());
}

TEST(DuziLockPanels, CardReachableNeedsA48PointOverlap)
{
    // The second screen is only 1024 high, so a card starting at y 1032 lies wholly below it and
    // the first screen alone decides the two boundary cases.
    const std::vector<DuziLockRect> screens{{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
    struct Case {
        std::optional<DuziLockRect> card;
        bool reachable;
    };
    for (const Case& c : {Case{std::nullopt, false}, Case{DuziLockRect{100, 100, 440, 300}, true},
                          Case{DuziLockRect{1872, 1032, 440, 300}, true},  // exactly 48 × 48 on the first
                          Case{DuziLockRect{1873, 1032, 440, 300}, false}, // 47 wide on the first, below the second
                          Case{DuziLockRect{-440, 0, 440, 300}, false}}) {
        EXPECT_EQ(duziCardReachable(c.card, screens), c.reachable);
    }
}

} // namespace
} // namespace vorn

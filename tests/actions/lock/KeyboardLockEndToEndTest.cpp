// The keyboard lock on a real X server: the program's own
// keyboard grab shared with a stand-in ring panel, the lock's windows on Qt's xcb platform, the X
// screen-saver watch, and a second client that owns a focused window and types and clicks with
// XTest as a person would. Screenshots of the card and the permission card are kept under the
// build's test-artifacts/lock folder.
#include "EndToEndRequirement.h"
#include "LockTestFakes.h"
#include "QtOnXvfb.h"
#include "actions/lock/DuziKeyboardLock.h"
#include "actions/qt/DuziKeyboardLockCard.h"
#include "actions/qt/DuziKeyboardLockPanels.h"
#include "actions/qt/DuziZararIruzPermissionCard.h"
#include "model/DuziBrand.h"
#include "platform/SharedKeyboardGrab.h"
#include "platform/linux/QtScheduler.h"
#include "platform/linux/SystemLockSignals.h"
#include "platform/x11/X11KeyboardGrab.h"
#include "platform/x11/X11ScreenSaverWatch.h"
#include "platform/x11/X11Services.h"

#include <QApplication>
#include <QImage>
#include <QScreen>

#include <gtest/gtest.h>

// Xlib last: its macros break Qt's headers.
#include "X11TestSupport.h"
#include "TestArtifacts.h"
#include <X11/XF86keysym.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

using namespace vorn;
using namespace vorn::test;

namespace {

// One X server and one application per test process: Qt cannot move to another display.
QtOnXvfb& world()
{
    DuziBrand::name = "Vorn"; // as the program names itself at start
    static QtOnXvfb world({.name = "lock-e2e", .ownHome = false});
    return world;
}

// The system's watches as the program joins them: the X screen saver plus the session's signals.
class Watches final : public LockWatchEvents {
public:
    explicit Watches(X11Connection& connection) : saver_(connection) {}
    void start(Handler handler) override
    {
        signals_.start(handler);
        saver_.start([handler] { handler(LockWatchEvent::screenSaver); });
    }
    void stop() override
    {
        signals_.stop();
        saver_.stop();
    }
    bool displaysAsleep() override { return saver_.displaysAsleep(); }
    std::optional<int> pointingDevices() override { return SystemLockSignals::pointingDevices(); }
    X11ScreenSaverWatch& saver() { return saver_; }

private:
    SystemLockSignals signals_;
    X11ScreenSaverWatch saver_;
};

using vorn::test::artifactFolder;

class KeyboardLockEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        VORN_E2E_REQUIRE(world().ready, world().failure);
        client = std::make_unique<TestClient>(world().server.displayName());
        x11 = X11Services::open(world().server.displayName());
        ASSERT_TRUE(x11);
        grab = std::make_unique<X11KeyboardGrab>(x11->connection());
        shared = std::make_unique<SharedKeyboardGrab>(*grab, [this] {
            return X11KeyboardGrab::holdsEveryProgramsKeys(x11->connection());
        });
        watches = std::make_unique<Watches>(x11->connection());
        panels = std::make_unique<DuziKeyboardLockPanels>();
        lock = std::make_unique<DuziKeyboardLock>(
            DuziKeyboardLockSetup{scheduler, log, shared->lock(), *watches, *panels});

        // The program in front: a window of another client that has the keyboard focus.
        target = client->createWindow(40, 40, 200, 120, "typing", "Typing");
        XSelectInput(client->display(), target, KeyPressMask | KeyReleaseMask | ButtonPressMask);
        XSetInputFocus(client->display(), target, RevertToParent, CurrentTime);
        client->sync();
        pumpFor(50);
    }
    void TearDown() override
    {
        lock.reset();
        panels.reset();
        watches.reset();
        shared.reset();
        grab.reset();
        x11.reset();
        client.reset();
        pumpFor(300); // fading windows finish and go
    }

    // Types `symbol` with XTest and says whether the focused window of the other client saw it.
    bool keyArrives(KeySym symbol)
    {
        Display* display = client->display();
        XEvent drained;
        while (XCheckWindowEvent(display, target, KeyPressMask | KeyReleaseMask, &drained)) {}
        const KeyCode code = client->keyCode(symbol);
        if (code == 0) return false;
        XTestFakeKeyEvent(display, code, True, CurrentTime);
        XTestFakeKeyEvent(display, code, False, CurrentTime);
        client->sync();
        bool arrived = false;
        pumpUntil([&] {
            XEvent event;
            if (XCheckWindowEvent(display, target, KeyPressMask, &event)) arrived = true;
            return arrived;
        }, 400);
        return arrived;
    }
    void clickAt(int x, int y)
    {
        client->warpPointer(x, y);
        client->sync();
        pumpFor(80);
        XTestFakeButtonEvent(client->display(), 1, True, CurrentTime);
        XTestFakeButtonEvent(client->display(), 1, False, CurrentTime);
        client->sync();
    }
    QImage screenshot() { return test::screenshot(*client); }
    // The centre of the Unlock pill on screen, where the card's layout puts it.
    QPoint unlockPill() const
    {
        const DuziKeyboardLockCard* card = panels->card();
        const auto& pill = card->layout().primaryButton;
        return card->geometry().topLeft() + QPoint(static_cast<int>(pill.x + pill.width / 2),
                                                   static_cast<int>(pill.y + pill.height / 2));
    }

    QtScheduler scheduler;
    locktest::LineLog log;
    std::unique_ptr<TestClient> client;
    std::unique_ptr<X11Services> x11;
    std::unique_ptr<X11KeyboardGrab> grab;
    std::unique_ptr<SharedKeyboardGrab> shared;
    std::unique_ptr<Watches> watches;
    std::unique_ptr<DuziKeyboardLockPanels> panels;
    std::unique_ptr<DuziKeyboardLock> lock;
    Window target = 0;
};

TEST_F(KeyboardLockEndToEnd, LockFromARingDropsEveryKeyUntilUnlockIsClicked)
{
    ASSERT_TRUE(keyArrives(XK_a)) << "before the lock, keys reach the focused window";

    // The ring holds the keyboard when its slot locks, then closes.
    client->warpPointer(700, 300);
    client->sync();
    pumpFor(50);
    ASSERT_TRUE(shared->panel().begin([](const KeyDown&) {}));
    ASSERT_TRUE(lock->lock());
    shared->panel().end();
    EXPECT_TRUE(grab->isHeld()) << "the ring's end of its grab must not end the lock";

    for (const KeySym symbol : {XK_a, XK_Return, XK_Shift_L, XK_Control_L, XK_Super_L, XK_Escape})
        EXPECT_FALSE(keyArrives(symbol)) << XKeysymToString(symbol);
    if (client->keyCode(XF86XK_AudioRaiseVolume) != 0) {
        EXPECT_FALSE(keyArrives(XF86XK_AudioRaiseVolume));
    }

    // A backdrop per screen, covering it; the card on the pointer's screen, centred in its area.
    const auto backdrops = panels->backdrops();
    const auto screens = QGuiApplication::screens();
    ASSERT_EQ(backdrops.size(), static_cast<std::size_t>(screens.size()));
    for (std::size_t i = 0; i < backdrops.size(); ++i)
        EXPECT_EQ(backdrops[i]->geometry(), screens[static_cast<int>(i)]->geometry());
    ASSERT_NE(panels->card(), nullptr);
    const QRect card = panels->card()->geometry();
    const QRect area = QGuiApplication::screenAt(QPoint(700, 300))->availableGeometry();
    EXPECT_LE(std::abs(card.center().x() - area.center().x()), 1);
    EXPECT_LE(std::abs(card.center().y() - area.center().y()), 1);

    pumpFor(700); // faded in and settled
    // The backdrop covers the screen away from the card (the typing window's white is gone) and the
    // padlock has shut; a slow build paints its frames late, so the screen is looked at until then.
    QImage locked;
    const auto settled = [&] {
        locked = screenshot();
        return (locked.pixel(100, 100) & 0xFFFFFFu) != 0xFFFFFFu && panels->card()->shownOpenness() == 0;
    };
    EXPECT_TRUE(pumpUntil(settled, 10000)) << "backdrop pixel " << std::hex << locked.pixel(100, 100) << std::dec
                                           << ", padlock openness " << panels->card()->shownOpenness();
    ASSERT_TRUE(locked.save(QString::fromStdString((artifactFolder("lock") / "lock-backdrop-and-card.png").string())));
    ASSERT_TRUE(locked.copy(card).save(QString::fromStdString((artifactFolder("lock") / "lock-card.png").string())));

    // A click on a backdrop goes nowhere; the lock stays.
    clickAt(60, 700);
    pumpFor(100);
    EXPECT_TRUE(lock->isLocked.value());

    const QPoint pill = unlockPill();
    client->warpPointer(pill.x(), pill.y());
    client->sync();
    pumpUntil([&] { return panels->card()->state().unlockHovered; }, 1000);
    pumpFor(500);
    screenshot().copy(card).save(QString::fromStdString((artifactFolder("lock") / "lock-card-unlock-hovered.png").string()));
    clickAt(pill.x(), pill.y());
    ASSERT_TRUE(pumpUntil([&] { return !lock->isLocked.value(); }, 10000));
    EXPECT_FALSE(grab->isHeld());
    EXPECT_TRUE(keyArrives(XK_a)) << "after Unlock, keys reach the focused window again";
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(KeyboardLockEndToEnd, ChoosingTwiceTogglesAndTheScreenSaverEndsTheLock)
{
    ASSERT_TRUE(lock->lock());
    EXPECT_FALSE(keyArrives(XK_b));
    ASSERT_TRUE(lock->lock());
    EXPECT_FALSE(lock->isLocked.value());
    EXPECT_TRUE(keyArrives(XK_b));

    VORN_E2E_REQUIRE(watches->saver().hasScreenSaverExtension(), "no screen-saver extension");
    ASSERT_TRUE(lock->lock());
    const std::string command = "xset -display " + world().server.displayName() + " s activate";
    ASSERT_EQ(std::system(command.c_str()), 0);
    ASSERT_TRUE(pumpUntil([&] { return !lock->isLocked.value(); }, 10000));
    EXPECT_EQ(log.lines, std::vector<std::string>{"Zarar Iruz ended: the screen saver started"});
    EXPECT_TRUE(keyArrives(XK_b));
    const std::string reset = "xset -display " + world().server.displayName() + " s reset";
    EXPECT_EQ(std::system(reset.c_str()), 0);
}

TEST_F(KeyboardLockEndToEnd, KeyboardHeldElsewhereShowsOnePermissionCardAndTryAgainLocks)
{
    client->warpPointer(300, 300);
    client->sync();
    // Another program holds the keyboard: nothing can be locked.
    ASSERT_EQ(XGrabKeyboard(client->display(), client->root(), False, GrabModeAsync, GrabModeAsync, CurrentTime),
              GrabSuccess);
    client->sync();
    EXPECT_FALSE(lock->lock());
    EXPECT_FALSE(lock->canCreateTap());
    EXPECT_FALSE(grab->isHeld());
    lock->showPermissionCard();
    lock->showPermissionCard();
    pumpFor(400);
    int shown = 0;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (dynamic_cast<DuziZararIruzPermissionCard*>(window) && window->isVisible()) ++shown;
    EXPECT_EQ(shown, 1);
    auto* card = panels->permissionCard();
    ASSERT_NE(card, nullptr);
    const QRect frame = card->geometry();
    const QRect area = QGuiApplication::screenAt(QPoint(300, 300))->availableGeometry();
    EXPECT_LE(std::abs(frame.center().x() - area.center().x()), 1);
    screenshot().copy(frame).save(QString::fromStdString((artifactFolder("lock") / "permission-card.png").string()));

    // The keyboard is free again: "Try again" locks.
    XUngrabKeyboard(client->display(), CurrentTime);
    client->sync();
    const auto& retry = card->layout().primaryButton;
    clickAt(frame.x() + static_cast<int>(retry.x + retry.width / 2), frame.y() + static_cast<int>(retry.y + retry.height / 2));
    ASSERT_TRUE(pumpUntil([&] { return lock->isLocked.value(); }, 10000));
    EXPECT_FALSE(panels->permissionCardShown());
    EXPECT_FALSE(keyArrives(XK_c));
    lock->unlock();
}

} // namespace

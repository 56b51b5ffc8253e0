#include "program/KeyboardLockWiring.h"

#include "diagnostics/DuziLog.h"
#include "platform/HotKeyGrabber.h"
#include "platform/linux/SystemLockSignals.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11KeyboardGrab.h"
#include "platform/x11/X11ScreenSaverWatch.h"
#include "program/ProgramPlatform.h"

namespace vorn {

// The system's signals and the X server's screen saver, as one source of end-of-lock events. The
// X connection of its own is opened on first use, so a start that never locks pays nothing for it.
class KeyboardLockWiring::Watches final : public LockWatchEvents {
public:
    void start(Handler handler) override
    {
        signals_.start(handler);
        if (X11ScreenSaverWatch* saver = screenSaver())
            saver->start([handler] { handler(LockWatchEvent::screenSaver); });
    }
    void stop() override
    {
        signals_.stop();
        if (saver_) saver_->stop();
    }
    bool displaysAsleep() override
    {
        X11ScreenSaverWatch* saver = screenSaver();
        return saver && saver->displaysAsleep();
    }
    std::optional<int> pointingDevices() override { return SystemLockSignals::pointingDevices(); }

    // None when the display cannot be reached.
    X11Connection* connection()
    {
        if (!opened_) {
            opened_ = true;
            connection_ = X11Connection::open();
            if (connection_) connection_->watchInEventLoop();
        }
        return connection_.get();
    }

private:
    X11ScreenSaverWatch* screenSaver()
    {
        if (!saver_ && connection()) saver_ = std::make_unique<X11ScreenSaverWatch>(*connection_);
        return saver_.get();
    }

    SystemLockSignals signals_;
    bool opened_ = false;
    std::unique_ptr<X11Connection> connection_;
    std::unique_ptr<X11ScreenSaverWatch> saver_;
};

KeyboardLockWiring::KeyboardLockWiring(ProgramPlatform& platform, DuziLog& log) : log_(log)
{
    KeyboardGrab* keyboard = platform.keyboard();
    if (!platform.hasDisplay() || !keyboard) return;
    watches_ = std::make_unique<Watches>();
    shared_ = std::make_unique<SharedKeyboardGrab>(*keyboard, [watches = watches_.get()] {
        X11Connection* connection = watches->connection();
        return connection && X11KeyboardGrab::holdsEveryProgramsKeys(*connection);
    });
    panels_ = std::make_unique<DuziKeyboardLockPanels>([this] { return cardsDark(); });
    lock_ = std::make_unique<DuziKeyboardLock>(
        DuziKeyboardLockSetup{platform.scheduler(), log_, shared_->lock(), *watches_, *panels_});
    // The grab brings the shortcuts' presses to this program too: a wiped key must not open a ring.
    if (HotKeyGrabber* hotKeys = platform.hotKeys())
        lockedSubscription_ = lock_->isLocked.subscribe([hotKeys](bool locked) { hotKeys->setSuspended(locked); });
}

KeyboardLockWiring::~KeyboardLockWiring()
{
    // The lock gives the keyboard back before its windows, watches and grab go.
    lockedSubscription_ = {};
    lock_.reset();
}

bool KeyboardLockWiring::toggle()
{
    if (!lock_) {
        log_.notice("Zarar Iruz: without a display there is no keyboard to lock");
        return false;
    }
    return lock_->lock();
}

void KeyboardLockWiring::unlock()
{
    if (lock_) lock_->unlock();
}

const Published<bool>& KeyboardLockWiring::isLocked() const
{
    return lock_ ? lock_->isLocked : neverLocked_;
}

bool KeyboardLockWiring::canCreateTap()
{
    return lock_ && lock_->canCreateTap();
}

void KeyboardLockWiring::showPermissionCard()
{
    if (lock_) lock_->showPermissionCard();
}

} // namespace vorn

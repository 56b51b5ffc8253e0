#include "program/KeyboardLockWiring.h"

#include "diagnostics/DuziLog.h"
#include "platform/HotKeyGrabber.h"
#include "platform/linux/SystemLockSignals.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11KeyboardGrab.h"
#include "platform/x11/X11ScreenSaverWatch.h"
#include "program/ProgramPlatform.h"

namespace vorn {

// The system's signals and the X server's screen saver, as one source of end-of-lock events.
class KeyboardLockWiring::Watches final : public LockWatchEvents {
public:
    explicit Watches(X11Connection* connection)
    {
        if (connection) saver_ = std::make_unique<X11ScreenSaverWatch>(*connection);
    }

    void start(Handler handler) override
    {
        signals_.start(handler);
        if (saver_) saver_->start([handler] { handler(LockWatchEvent::screenSaver); });
    }
    void stop() override
    {
        signals_.stop();
        if (saver_) saver_->stop();
    }
    bool displaysAsleep() override { return saver_ && saver_->displaysAsleep(); }
    std::optional<int> pointingDevices() override { return SystemLockSignals::pointingDevices(); }

private:
    SystemLockSignals signals_;
    std::unique_ptr<X11ScreenSaverWatch> saver_;
};

KeyboardLockWiring::KeyboardLockWiring(ProgramPlatform& platform, DuziLog& log) : log_(log)
{
    KeyboardGrab* keyboard = platform.keyboard();
    if (!platform.hasDisplay() || !keyboard) return;
    connection_ = X11Connection::open();
    if (connection_) connection_->watchInEventLoop();
    X11Connection* connection = connection_.get();
    shared_ = std::make_unique<SharedKeyboardGrab>(*keyboard, [connection] {
        return connection && X11KeyboardGrab::holdsEveryProgramsKeys(*connection);
    });
    watches_ = std::make_unique<Watches>(connection);
    panels_ = std::make_unique<DuziKeyboardLockPanels>();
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

#pragma once
// The keyboard lock put together: one keyboard grab shared by the ring panel and the lock, the
// system's end-of-lock signals (logind, the session's screen saver, the X screen-saver extension and
// DPMS on a connection of its own, Qt's screens, udev's pointing devices), and the lock's windows.
// Without a display (or a keyboard grab) the lock cannot be taken and says so.

#include "actions/lock/DuziKeyboardLock.h"
#include "actions/qt/DuziKeyboardLockPanels.h"
#include "app/ports/DuziKeyboardLockService.h"
#include "platform/SharedKeyboardGrab.h"

#include <functional>
#include <memory>

namespace vorn {

class DuziLog;
class ProgramPlatform;
class X11Connection;
class X11ScreenSaverWatch;
class SystemLockSignals;

class KeyboardLockWiring final : public DuziKeyboardLockService {
public:
    KeyboardLockWiring(ProgramPlatform& platform, DuziLog& log);
    ~KeyboardLockWiring() override;

    // The keyboard grab the ring panel uses: the platform's, shared with the lock. None without one.
    KeyboardGrab* panelKeyboard() { return shared_ ? &shared_->panel() : nullptr; }
    DuziKeyboardLock* lock() { return lock_.get(); }
    DuziKeyboardLockPanels* panels() { return panels_.get(); }
    // Whether the lock's cards come up dark: the window look's scheme, once the program hands it over.
    void setCardsDark(std::function<bool()> dark) { cardsDark_ = std::move(dark); }
    bool cardsDark() const { return cardsDark_ ? cardsDark_() : true; }

    bool toggle() override;
    void unlock() override;
    const Published<bool>& isLocked() const override;
    bool canCreateTap() override;
    void showPermissionCard() override;

private:
    class Watches;

    DuziLog& log_;
    std::unique_ptr<Watches> watches_;
    std::unique_ptr<SharedKeyboardGrab> shared_;
    std::unique_ptr<DuziKeyboardLockPanels> panels_;
    std::unique_ptr<DuziKeyboardLock> lock_;
    Published<bool> neverLocked_{false};
    Subscription lockedSubscription_;
    std::function<bool()> cardsDark_;
};

} // namespace vorn

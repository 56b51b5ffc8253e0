#pragma once
// One keyboard grab shared by the ring panel and the keyboard lock. A display connection keeps one
// keyboard grab, and the ring that chose the lock ends its own grab as it closes: the grab is held
// while either holds it and given back only when neither does. While the lock holds it, every key
// is dropped (the panel's handler sees none); the drop path allocates nothing.

#include "platform/KeyboardGrab.h"
#include "platform/KeyboardLockTap.h"

#include <functional>

namespace vorn {

class SharedKeyboardGrab {
public:
    // `keyboard` must outlive this object; `trusted` says whether a grab can hold other programs' keys.
    SharedKeyboardGrab(KeyboardGrab& keyboard, std::function<bool()> trusted);
    ~SharedKeyboardGrab();
    SharedKeyboardGrab(const SharedKeyboardGrab&) = delete;
    SharedKeyboardGrab& operator=(const SharedKeyboardGrab&) = delete;

    // The ring panel's side.
    KeyboardGrab& panel() { return panel_; }
    // The keyboard lock's side.
    KeyboardLockTap& lock() { return lock_; }

    bool panelHolds() const { return panelHolds_; }
    bool lockHolds() const { return lockHolds_; }

private:
    class PanelSide final : public KeyboardGrab {
    public:
        explicit PanelSide(SharedKeyboardGrab& owner) : owner_(owner) {}
        bool begin(Handler handler) override;
        void end() override;
        bool isHeld() const override { return owner_.panelHolds_; }
        bool reassert() override;

    private:
        SharedKeyboardGrab& owner_;
    };
    class LockSide final : public KeyboardLockTap {
    public:
        explicit LockSide(SharedKeyboardGrab& owner) : owner_(owner) {}
        bool trusted() const override;
        bool take() override;
        void release() override;
        bool reassert() override;
        bool probe() override;

    private:
        SharedKeyboardGrab& owner_;
    };

    bool hold();
    void letGoUnlessHeld();
    void dispatch(const KeyDown& key);

    KeyboardGrab& keyboard_;
    std::function<bool()> trusted_;
    KeyboardGrab::Handler panelHandler_;
    bool panelHolds_ = false;
    bool lockHolds_ = false;
    PanelSide panel_{*this};
    LockSide lock_{*this};
};

} // namespace vorn

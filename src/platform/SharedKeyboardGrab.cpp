#include "platform/SharedKeyboardGrab.h"

namespace vorn {

SharedKeyboardGrab::SharedKeyboardGrab(KeyboardGrab& keyboard, std::function<bool()> trusted)
    : keyboard_(keyboard), trusted_(std::move(trusted))
{
}

SharedKeyboardGrab::~SharedKeyboardGrab()
{
    if (panelHolds_ || lockHolds_) keyboard_.end();
}

bool SharedKeyboardGrab::hold()
{
    if (keyboard_.isHeld()) return true;
    // The handler only captures this object, so copying it never allocates.
    return keyboard_.begin([this](const KeyDown& key) { dispatch(key); });
}

void SharedKeyboardGrab::letGoUnlessHeld()
{
    if (!panelHolds_ && !lockHolds_) keyboard_.end();
}

void SharedKeyboardGrab::dispatch(const KeyDown& key)
{
    if (lockHolds_) return; // locked: every key is dropped
    if (panelHolds_ && panelHandler_) {
        KeyboardGrab::Handler handler = panelHandler_; // the handler may end the grab
        handler(key);
    }
}

bool SharedKeyboardGrab::PanelSide::begin(Handler handler)
{
    if (!owner_.hold()) return false;
    owner_.panelHolds_ = true;
    owner_.panelHandler_ = std::move(handler);
    return true;
}

void SharedKeyboardGrab::PanelSide::end()
{
    owner_.panelHandler_ = nullptr;
    if (!owner_.panelHolds_) return;
    owner_.panelHolds_ = false;
    owner_.letGoUnlessHeld();
}

bool SharedKeyboardGrab::PanelSide::reassert()
{
    return owner_.panelHolds_ && owner_.keyboard_.reassert();
}

bool SharedKeyboardGrab::LockSide::trusted() const
{
    return !owner_.trusted_ || owner_.trusted_();
}

bool SharedKeyboardGrab::LockSide::take()
{
    if (!owner_.hold()) return false;
    owner_.lockHolds_ = true;
    return true;
}

void SharedKeyboardGrab::LockSide::release()
{
    if (!owner_.lockHolds_) return;
    owner_.lockHolds_ = false;
    owner_.letGoUnlessHeld();
}

bool SharedKeyboardGrab::LockSide::reassert()
{
    return owner_.lockHolds_ && owner_.keyboard_.reassert();
}

bool SharedKeyboardGrab::LockSide::probe()
{
    if (owner_.keyboard_.isHeld()) return owner_.keyboard_.reassert();
    if (!owner_.keyboard_.begin([](const KeyDown&) {})) return false;
    owner_.keyboard_.end();
    return true;
}

} // namespace vorn

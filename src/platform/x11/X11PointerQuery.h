#pragma once
// The pointer as the X server sees it: root-window position, buttons and modifiers. The core
// protocol has state bits for buttons 1 to 5 only, so the back and forward buttons (8 and 9) are
// never reported as held here. Cheap enough for every sample of an open ring: one round trip.
// While a caller waits for activity, the XInput2 raw motion and key release events of every master
// device are selected on the root window (they arrive whatever window or grab holds the pointer),
// and only then: raw motion comes at the device's own rate.

#include "platform/PointerQuery.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11ModifierMap.h"

namespace vorn {

class X11PointerQuery final : public PointerQuery {
public:
    explicit X11PointerQuery(X11Connection& connection);
    ~X11PointerQuery() override;
    std::optional<PointerState> pointerState() override;
    bool wakeOnNextActivity(std::function<void()> wake) override;
    void stopWaking() override;

private:
    void selectRawEvents(bool on);

    X11Connection& connection_;
    X11ModifierMap modifiers_;
    int listener_ = 0;
    int inputOpcode_ = -1; // XInput2's, when the server has 2.2 or later
    std::function<void()> wake_;
};

} // namespace vorn

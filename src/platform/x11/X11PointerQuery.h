#pragma once
// The pointer as the X server sees it: root-window position, buttons and modifiers. The core
// protocol has state bits for buttons 1 to 5 only, so the back and forward buttons (8 and 9) are
// never reported as held here. Cheap enough for every sample of an open ring: one round trip.

#include "platform/PointerQuery.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11ModifierMap.h"

namespace vorn {

class X11PointerQuery final : public PointerQuery {
public:
    explicit X11PointerQuery(X11Connection& connection);
    ~X11PointerQuery() override;
    std::optional<PointerState> pointerState() override;

private:
    X11Connection& connection_;
    X11ModifierMap modifiers_;
    int listener_ = 0;
};

} // namespace vorn

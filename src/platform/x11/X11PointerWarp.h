#pragma once
// The pointer moved on the X server's root window.

#include "platform/PointerWarp.h"
#include "platform/x11/X11Connection.h"

namespace vorn {

class X11PointerWarp final : public PointerWarp {
public:
    explicit X11PointerWarp(X11Connection& connection) : connection_(connection) {}
    bool warpTo(int x, int y) override;

private:
    X11Connection& connection_;
};

} // namespace vorn

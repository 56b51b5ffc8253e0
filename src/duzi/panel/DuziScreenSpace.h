#pragma once
// The one place where the display server's y-down coordinates become the global y-up screen space
// the ring computes in (origin at the bottom-left of the primary display), and back for placing
// windows. It also reads the pointer (position and held modifiers) for the ring's sampler.

#include "duzi/panel/DuziPoint.h"
#include "duzi/panel/DuziRect.h"
#include "platform/PointerQuery.h"
#include "platform/PointerWarp.h"
#include "platform/ScreenInfo.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace vorn {

struct DuziDisplay {
    DuziRect frame; // y up
    double scale = 1;
    bool isMain = false;
    friend bool operator==(const DuziDisplay&, const DuziDisplay&) = default;
};

struct DuziPointerSample {
    DuziPoint position;            // y up, points
    std::uint64_t macModifiers = 0; // device-independent modifier flags held now
    friend bool operator==(const DuziPointerSample&, const DuziPointerSample&) = default;
};

class DuziScreenSpace {
public:
    // All must outlive this object; without a warp the pointer is never moved.
    DuziScreenSpace(const ScreenInfo& screens, PointerQuery& pointer, PointerWarp* warp = nullptr);

    // Every display in the system's order.
    std::vector<DuziDisplay> displays() const;
    // None when the display server cannot be asked.
    std::optional<DuziPointerSample> pointer() const;
    // Calls `wake` once at the pointer's next move or a key let go; false when that cannot be told.
    bool wakeOnNextActivity(std::function<void()> wake) const { return pointer_.wakeOnNextActivity(std::move(wake)); }
    void stopWaking() const { pointer_.stopWaking(); }
    // Moves the pointer to a point of the y-up space; false when it could not be moved.
    bool warpPointer(DuziPoint point) const;

    // Conversions between the server's y-down points and the y-up space.
    DuziRect toYUp(const ScreenFrame& frame) const;
    ScreenFrame toYDown(const DuziRect& frame) const;
    DuziPoint toYUp(ScreenPoint point) const;

private:
    // The primary display's bottom edge (y down) and its pixels per point.
    double primaryBottom() const;
    double primaryScale() const;

    const ScreenInfo& screens_;
    PointerQuery& pointer_;
    PointerWarp* warp_;
};

} // namespace vorn

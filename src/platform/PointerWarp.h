#pragma once
// Moves the pointer, for a ring that had to be shifted away from a screen edge: the gesture starts
// from the hub, so the pointer must be where the hub is before the ring reads it.

namespace vorn {

class PointerWarp {
public:
    virtual ~PointerWarp() = default;
    // Display pixels, origin at the top-left of the whole desktop, y growing downwards (the same
    // space PointerQuery reports). False when the display server could not be asked.
    virtual bool warpTo(int x, int y) = 0;
};

} // namespace vorn

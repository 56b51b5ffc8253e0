#pragma once
// A rectangle in a layer's coordinates.

#include "toolkit/layer/Vec2.h"

namespace vorn {

// An axis-aligned rectangle: origin (top-left) and size.
struct Box {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    static Box centred(Vec2 centre, double width, double height)
    {
        return {centre.x - width / 2, centre.y - height / 2, width, height};
    }
    Vec2 centre() const { return {x + width / 2, y + height / 2}; }
    bool isEmpty() const { return !(width > 0) || !(height > 0); }
    friend bool operator==(const Box&, const Box&) = default;
};

} // namespace vorn

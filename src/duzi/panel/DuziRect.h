#pragma once
// A rectangle of the global screen space (y upward, origin bottom-left of the primary display):
// a display's frame as the X11 screen service hands it over after converting from y-down.

#include "duzi/panel/DuziPoint.h"

#include <algorithm>

namespace vorn {

struct DuziRect {
    double x = 0; // left edge
    double y = 0; // bottom edge (y up)
    double width = 0;
    double height = 0;

    double minX() const { return x; }
    double minY() const { return y; }
    double maxX() const { return x + width; }
    double maxY() const { return y + height; }
    double midX() const { return x + width / 2; }
    double midY() const { return y + height / 2; }

    // Half-open like the window system's own test: the left and bottom edges belong to the rectangle,
    // the right and top edges to the neighbour, so a point on a shared edge picks one display.
    bool contains(DuziPoint p) const { return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY(); }

    // Euclidean distance from the point to the rectangle; 0 inside or on an edge.
    double distance(DuziPoint p) const
    {
        const double dx = std::max({minX() - p.x, 0.0, p.x - maxX()});
        const double dy = std::max({minY() - p.y, 0.0, p.y - maxY()});
        return std::hypot(dx, dy);
    }

    friend bool operator==(const DuziRect&, const DuziRect&) = default;
};

} // namespace vorn

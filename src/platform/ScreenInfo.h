// The attached screens as the program sees them: for log lines and for choosing where a ring shows.
// Frames are in the desktop's global coordinates, in device-independent points, y growing downward.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vorn {

struct ScreenFrame {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    bool operator==(const ScreenFrame&) const = default;

    // Half-open, like the system's own point-in-rectangle test: the right and bottom edges belong
    // to the neighbour.
    bool contains(double px, double py) const
    {
        return px >= x && px < x + width && py >= y && py < y + height;
    }
};

struct ScreenDescription {
    std::string name;
    ScreenFrame frame;
    double scale = 1.0;               // device pixels per point
    int maximumFramesPerSecond = 0;   // 0 when the screen reports none
    bool isMain = false;              // the primary screen

    bool operator==(const ScreenDescription&) const = default;
};

struct ScreenPoint {
    double x = 0;
    double y = 0;

    bool operator==(const ScreenPoint&) const = default;
};

class ScreenInfo {
public:
    virtual ~ScreenInfo() = default;
    // Every attached screen, in the system's order.
    virtual std::vector<ScreenDescription> screens() const = 0;
    // The pointer in global coordinates, none when it cannot be read.
    virtual std::optional<ScreenPoint> pointer() const = 0;
};

} // namespace vorn

#pragma once
// Where the tray card's window goes: centred under the tray icon, its visible card 6 points below the
// icon and at least 6 points inside the screen's work area on both sides (the right edge wins when the
// card is wider than the room). The window carries transparent margins around the visible card for its
// shadow: 28 above, 64 at the sides and 64 below. Coordinates are X11's, y growing downwards. A tray
// at the bottom of the screen gets the card above the icon instead, where it would not fit below.

#include <optional>
#include <vector>

namespace vorn {

struct DuziCardRect {
    double x = 0, y = 0, width = 0, height = 0;
    double centreX() const { return x + width / 2; }
    double centreY() const { return y + height / 2; }
    bool contains(double px, double py) const { return px >= x && px < x + width && py >= y && py < y + height; }
};

struct DuziCardScreen {
    DuziCardRect frame;
    DuziCardRect available; // the work area: the frame less panels and docks
};

struct DuziCardPlacement {
    static constexpr double marginTop = 28, marginSide = 64, marginBottom = 64, gap = 6;

    // The index of the first screen whose frame holds the anchor's centre, else `primary`.
    static std::optional<std::size_t> screenFor(const DuziCardRect& anchor, const std::vector<DuziCardScreen>& screens,
                                                std::optional<std::size_t> primary);
    // The window's top-left corner for a window of `width` × `height` (margins included).
    static void origin(const DuziCardRect& anchor, double width, double height, const std::vector<DuziCardScreen>& screens,
                       std::optional<std::size_t> primary, double& x, double& y);
};

} // namespace vorn

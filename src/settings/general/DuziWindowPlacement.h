#pragma once
// Where the settings window goes and how big it is, in screen pixels with the origin at the top left
// (the client area; the window manager's decorations lie outside it): centred on the screen under
// the pointer, back to the default size on a double click in the title band, and grown back when a
// resize leaves it under its minimum. A window larger than the visible area keeps its top edge, and
// so its title bar, inside it.

#include <optional>
#include <string_view>
#include <vector>

namespace vorn {

struct DuziPixelRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    double right() const { return x + width; }
    double bottom() const { return y + height; }
    bool contains(double px, double py) const { return px >= x && px < right() && py >= y && py < bottom(); }
    friend bool operator==(const DuziPixelRect&, const DuziPixelRect&) = default;
};

struct DuziScreenArea {
    DuziPixelRect frame;
    DuziPixelRect visible; // without panels and docks
};

namespace DuziWindowSize {
inline constexpr double defaultWidth = 985.6;   // 880 × 1.12
inline constexpr double defaultHeight = 730.24; // 652 × 1.12
inline constexpr double minimumWidth = 896;     // 800 × 1.12
inline constexpr double minimumHeight = 627.2;  // 560 × 1.12
inline constexpr double titleBandHeight = 67.2; // 60 × 1.12
inline constexpr double titleBandStart = 84;    // 75 × 1.12
} // namespace DuziWindowSize

// The window's new top-left corner; none when there is no screen (centre it any way you can). The
// screen under the pointer, else the primary one (`primary`), else the first.
std::optional<std::pair<double, double>> placeOnPointerScreen(double pointerX, double pointerY,
                                                              const std::vector<DuziScreenArea>& screens,
                                                              std::optional<std::size_t> primary, double width,
                                                              double height);

// Whether a double click at (x, y) of the client area lies in the title band and not on a control.
// `role` is the accessible role of what lies there, empty for nothing or an element without a role.
bool clickIsInTitleBand(double x, double y, std::string_view role);
// The roles that keep a double click for themselves.
bool isControlRole(std::string_view role);

struct DuziRestoreOutcome {
    bool leaveFullScreen = false;
    std::optional<DuziPixelRect> frame; // none: leave the window as it is
};
// `visible`: the visible area of the window's screen, none without a screen.
DuziRestoreOutcome restoreDefaultSize(const DuziPixelRect& frame, bool fullScreen,
                                      const std::optional<DuziPixelRect>& visible);

// The frame to set on the next turn, none when the window is big enough or full screen.
std::optional<DuziPixelRect> enforceMinimumSize(const DuziPixelRect& frame, bool fullScreen);

} // namespace vorn

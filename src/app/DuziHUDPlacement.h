#pragma once
// Where the one-line message strip stands: 428 × 36 points (a 400-point message with 14 points of air
// each side), centred on the main screen, its top 12 points under the top of the screen's visible
// area (below any top panel). Screen coordinates with y downwards.

namespace vorn {

struct DuziHUDRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    friend bool operator==(const DuziHUDRect&, const DuziHUDRect&) = default;
};

struct DuziHUDPlacement {
    static constexpr double contentWidth = 400;
    static constexpr double sidePadding = 14;
    static constexpr double width = contentWidth + 2 * sidePadding;
    static constexpr double height = 36;
    static constexpr double gapBelowTop = 12;
    static constexpr double cornerRadius = 18;

    static DuziHUDRect frame(const DuziHUDRect& screen, const DuziHUDRect& visible)
    {
        return {screen.x + screen.width / 2 - width / 2, visible.y + gapBelowTop, width, height};
    }
};

} // namespace vorn

#include "duzi/view/DuziSeatGlass.h"

namespace vorn {

DuziDesignDrawing DuziSeatGlass::body(DuziDesignDrawing content, DuziDesignPieces& pieces, const DuziDesignFrame& frame) const
{
    if (!isOn) return content;
    if (isPreview) {
        const Box bounds = shape.controlBounds();
        LinearGradient sheen;
        sheen.stops = {{0, Rgba{1, 1, 1, 0.14}}, {1, Rgba{1, 1, 1, 0}}};
        sheen.start = {bounds.x, bounds.y};
        sheen.end = {bounds.x + bounds.width, bounds.y + bounds.height};
        GroupLayer group;
        group.children.push_back(ShapeLayer{shape, Fill(Rgba{0, 0, 0, isHovering ? 0.72 : 0.62}), std::nullopt});
        group.children.push_back(ShapeLayer{shape, Fill(sheen), std::nullopt});
        group.children.push_back(std::move(content.layer));
        content.layer = std::move(group);
        return content;
    }
    DuziGlassChrome chrome;
    chrome.shape = shape;
    chrome.fill = DuziGlassChrome::FillKind::veil;
    chrome.isHovering = isHovering;
    chrome.isPressed = false;
    chrome.lightBacking = 0.55;
    chrome.clear = false;
    chrome.windowSafe = inWindow;
    chrome.softensBackdrop = false;
    return pieces.apply(chrome, std::move(content), frame);
}

} // namespace vorn

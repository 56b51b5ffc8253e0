#include "settings/general/DuziWindowPlacement.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vorn {

std::optional<std::pair<double, double>> placeOnPointerScreen(double pointerX, double pointerY,
                                                              const std::vector<DuziScreenArea>& screens,
                                                              std::optional<std::size_t> primary, double width,
                                                              double height)
{
    if (screens.empty()) return std::nullopt;
    const DuziScreenArea* screen = nullptr;
    for (const DuziScreenArea& candidate : screens)
        if (candidate.frame.contains(pointerX, pointerY)) {
            screen = &candidate;
            break;
        }
    if (!screen) screen = primary && *primary < screens.size() ? &screens[*primary] : &screens.front();
    const DuziPixelRect& visible = screen->visible;
    const double x = std::max(visible.x, visible.x + visible.width / 2 - width / 2);
    const double y = std::max(visible.y, visible.y + visible.height / 2 - height / 2);
    return std::make_pair(x, y);
}

bool isControlRole(std::string_view role)
{
    static constexpr std::array<std::string_view, 10> controls{
        "button", "pop-up button", "menu button", "check box", "radio button",
        "slider", "text field",    "text area",   "combo box", "link"};
    return std::find(controls.begin(), controls.end(), role) != controls.end();
}

bool clickIsInTitleBand(double x, double y, std::string_view role)
{
    if (y < 0 || y > DuziWindowSize::titleBandHeight || x <= DuziWindowSize::titleBandStart) return false;
    return !isControlRole(role);
}

DuziRestoreOutcome restoreDefaultSize(const DuziPixelRect& frame, bool fullScreen,
                                      const std::optional<DuziPixelRect>& visible)
{
    if (fullScreen) return {true, std::nullopt};
    const double width = DuziWindowSize::defaultWidth;
    const double height = DuziWindowSize::defaultHeight;
    if (std::abs(frame.width - width) <= 0.5 && std::abs(frame.height - height) <= 0.5) return {};
    double x = frame.x;
    double y = frame.y; // the top edge stays
    if (visible) {
        x = std::min(std::max(x, visible->x), std::max(visible->right() - width, visible->x));
        y = std::min(std::max(y, visible->y), std::max(visible->bottom() - height, visible->y));
    }
    return {false, DuziPixelRect{x, y, width, height}};
}

std::optional<DuziPixelRect> enforceMinimumSize(const DuziPixelRect& frame, bool fullScreen)
{
    if (fullScreen) return std::nullopt;
    const double minimumWidth = DuziWindowSize::minimumWidth;
    const double minimumHeight = DuziWindowSize::minimumHeight;
    if (frame.width >= minimumWidth - 0.5 && frame.height >= minimumHeight - 0.5) return std::nullopt;
    return DuziPixelRect{frame.x, frame.y, std::max(minimumWidth, frame.width), std::max(minimumHeight, frame.height)};
}

} // namespace vorn

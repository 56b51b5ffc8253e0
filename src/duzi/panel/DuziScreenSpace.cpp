#include "duzi/panel/DuziScreenSpace.h"

#include <cmath>

namespace vorn {

namespace {

const ScreenDescription* primary(const std::vector<ScreenDescription>& screens)
{
    for (const auto& screen : screens)
        if (screen.isMain) return &screen;
    return screens.empty() ? nullptr : &screens.front();
}

} // namespace

DuziScreenSpace::DuziScreenSpace(const ScreenInfo& screens, PointerQuery& pointer, PointerWarp* warp)
    : screens_(screens), pointer_(pointer), warp_(warp)
{
}

double DuziScreenSpace::primaryBottom() const
{
    const auto screens = screens_.screens();
    const ScreenDescription* main = primary(screens);
    return main ? main->frame.y + main->frame.height : 0;
}

double DuziScreenSpace::primaryScale() const
{
    const auto screens = screens_.screens();
    const ScreenDescription* main = primary(screens);
    // A scale the screen list cannot vouch for must not turn positions into nonsense.
    if (!main || !std::isfinite(main->scale) || main->scale < 0.25 || main->scale > 8) return 1;
    return main->scale;
}

std::vector<DuziDisplay> DuziScreenSpace::displays() const
{
    const auto screens = screens_.screens();
    const ScreenDescription* main = primary(screens);
    const double bottom = main ? main->frame.y + main->frame.height : 0;
    std::vector<DuziDisplay> result;
    result.reserve(screens.size());
    for (const auto& screen : screens)
        result.push_back({DuziRect{screen.frame.x, bottom - (screen.frame.y + screen.frame.height), screen.frame.width,
                                   screen.frame.height},
                          screen.scale, &screen == main});
    return result;
}

DuziRect DuziScreenSpace::toYUp(const ScreenFrame& frame) const
{
    return {frame.x, primaryBottom() - (frame.y + frame.height), frame.width, frame.height};
}

ScreenFrame DuziScreenSpace::toYDown(const DuziRect& frame) const
{
    return {frame.x, primaryBottom() - (frame.y + frame.height), frame.width, frame.height};
}

DuziPoint DuziScreenSpace::toYUp(ScreenPoint point) const { return {point.x, primaryBottom() - point.y}; }

std::optional<DuziPointerSample> DuziScreenSpace::pointer() const
{
    const auto state = pointer_.pointerState();
    if (!state) return std::nullopt;
    // The server reports device pixels; the screen list is in points.
    const double scale = primaryScale();
    return DuziPointerSample{toYUp(ScreenPoint{state->x / scale, state->y / scale}),
                             state->macModifiers & 0xFFFF0000u};
}

bool DuziScreenSpace::warpPointer(DuziPoint point) const
{
    if (!warp_ || !std::isfinite(point.x) || !std::isfinite(point.y)) return false;
    const double scale = primaryScale();
    const double x = std::round(point.x * scale);
    const double y = std::round((primaryBottom() - point.y) * scale);
    // Far outside any desktop means the point is nonsense, not a place to send the pointer.
    constexpr double limit = 1 << 20;
    if (std::abs(x) > limit || std::abs(y) > limit) return false;
    return warp_->warpTo(static_cast<int>(x), static_cast<int>(y));
}

} // namespace vorn

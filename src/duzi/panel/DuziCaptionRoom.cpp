#include "duzi/panel/DuziCaptionRoom.h"

#include <algorithm>

namespace vorn {

namespace {

// The live caption's measures: text of 12 points on lines of 1.25, padded 12 across and 6 down,
// no wider than 300 points of text.
constexpr double kWidestText = 300;
constexpr double kPadAcross = 12;
constexpr double kPadDown = 6;
constexpr double kFontSize = 12;
// What the plate's shadow, its glow and its metal edge add around it.
constexpr double kShadowRoom = 8;

} // namespace

DuziCaptionRoom DuziCaptionRoom::of(const DuziGeometry& g, DuziThemeKind design, int layerCount)
{
    const double s = g.scale;
    const bool dial = design == DuziThemeKind::dial;
    double rest = g.captionRestRadius();
    if (dial) rest = std::max(rest, g.outerRadius(std::max(layerCount - 1, 0)) + 34 * s);
    // A fan at the bottom pushes the caption just past the fan's outer edge.
    const double pushed = std::max(rest, g.expansionOuterRadius() + (dial ? 34 : 18.5) * s);
    const double halfHeight = (kFontSize * 1.25 + 2 * kPadDown) * s / 2 + kShadowRoom * s;
    const double halfWidth = (kWidestText + 2 * kPadAcross) * s / 2 + kShadowRoom * s;
    DuziCaptionRoom room;
    room.plate = Box{-halfWidth, rest - halfHeight, 2 * halfWidth, pushed - rest + 2 * halfHeight};
    if (design == DuziThemeKind::halo) room.curvedReach = pushed + halfHeight;
    return room;
}

} // namespace vorn

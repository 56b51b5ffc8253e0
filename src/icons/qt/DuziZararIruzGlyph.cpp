#include "icons/qt/DuziZararIruzGlyph.h"

#include "icons/DuziIconLibrary.h"
#include "icons/qt/DuziLibraryIcon.h"
#include "toolkit/render/PathOperations.h"

#include <algorithm>

namespace vorn {

Path DuziZararIruzStroke::path(double width, double height) const
{
    if (!drawing) return Path{};
    const double side = std::min(width, height);
    if (!(side > 0)) return Path{};
    const double k = side / 24;
    // shrink·p + move, then k·q + centring: one scale and one offset.
    const Path placed = scaledPath(*drawing, shrink * k, {k * moveX + (width - side) / 2, k * moveY + (height - side) / 2});
    return strokeOutline(placed, {k * weight, LineCap::round, LineJoin::round, 10});
}

DuziZararIruzStroke DuziZararIruzGlyph::keyboard() { return {DuziIconLibrary::path("keyboard"), 1.9, 4.8, 0.84, 1.9}; }

DuziZararIruzStroke DuziZararIruzGlyph::sparkle() { return {DuziIconLibrary::path("sparkle"), 13.4, -0.6, 0.4, 1.6}; }

Layer DuziZararIruzGlyph::layer(Box frame, Rgba ink)
{
    GroupLayer group;
    group.transform = AffineTransform::translation(frame.x, frame.y);
    for (const DuziZararIruzStroke& stroke : {keyboard(), sparkle()}) {
        Path outline = stroke.path(frame.width, frame.height);
        if (!outline.isEmpty()) group.children.push_back(ShapeLayer{std::move(outline), Fill(ink), std::nullopt});
    }
    return group;
}

} // namespace vorn

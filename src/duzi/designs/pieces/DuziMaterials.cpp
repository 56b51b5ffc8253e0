#include "duzi/designs/pieces/DuziMaterials.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vorn {

namespace {

Rgba grey(double level, double alpha) { return {level, level, level, alpha}; }

double unitOpacity(double v) { return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0; }

} // namespace

bool duziHasBackdropPicture(const DuziDesignEnvironment& environment)
{
    const DuziMaterialBackdrop* backdrop = environment.materials.get();
    return backdrop && !backdrop->flat && backdrop->soft && backdrop->soft->isValid();
}

DuziMaterialLook duziMaterialLook(DuziMaterial material, DuziColourScheme scheme)
{
    const bool dark = scheme == DuziColourScheme::dark;
    switch (material) {
    case DuziMaterial::ultraThin:
    case DuziMaterial::glassRegular:
        return {DuziMaterialLook::Image::soft, dark ? grey(0.11, 0.45) : Rgba{1, 1, 1, 0.30}};
    case DuziMaterial::regular:
        return {DuziMaterialLook::Image::heavy, dark ? grey(0.16, 0.72) : grey(0.96, 0.72)};
    // Clear glass keeps the colours behind it untinted, but still blurs them: shapes and text seen
    // through it lose their edges, so the ring's icons do not compete with them.
    case DuziMaterial::glassClear: return {DuziMaterialLook::Image::soft, std::nullopt};
    }
    return {};
}

std::optional<Layer> duziBackdropImage(DuziMaterialLook::Image image, const DuziDesignEnvironment& environment,
                                       std::optional<Rgba> tint)
{
    const DuziMaterialBackdrop* backdrop = environment.materials.get();
    if (!backdrop || image == DuziMaterialLook::Image::none) return std::nullopt;
    if (!(backdrop->size.x > 0) || !(backdrop->size.y > 0)) return std::nullopt;
    const Box frame{environment.backdropOrigin.x, environment.backdropOrigin.y, backdrop->size.x, backdrop->size.y};
    if (backdrop->flat) return Layer(ShapeLayer{Path::rect(frame), Fill(*backdrop->flat), std::nullopt});
    std::shared_ptr<const PixelBuffer> pixels;
    std::uint64_t id = backdrop->contentId;
    switch (image) {
    case DuziMaterialLook::Image::soft: pixels = backdrop->soft; break;
    case DuziMaterialLook::Image::heavy: pixels = backdrop->heavy; id += 1; break;
    case DuziMaterialLook::Image::clear: pixels = backdrop->clear; id += 2; break;
    case DuziMaterialLook::Image::none: break;
    }
    if (!pixels || !pixels->isValid()) return std::nullopt;
    // Scaling the picture smoothly costs many times what copying its pixels does, and every seat, plate
    // and hub showing it would scale its own part of it again at each new capture (and fill its tint
    // again). Kept as one picture at the drawing scale, tinted all over, drawn at the origin and moved
    // to where it lies, it is made once per capture and each piece copies its part (at whole pixels
    // where the offset is whole). The key names the picture, its tint and its size, not the capture: a
    // new capture replaces the picture kept under it.
    const Rgba over = tint.value_or(Rgba{0, 0, 0, 0});
    char key[192];
    std::snprintf(key, sizeof key, "backdropPicture|%d|%a|%a|%a|%a|%a|%a", static_cast<int>(image), frame.width, frame.height,
                  over.red, over.green, over.blue, over.alpha);
    GroupLayer kept;
    kept.key = key;
    kept.transform = AffineTransform::translation(frame.x, frame.y);
    const Box placed{0, 0, frame.width, frame.height};
    kept.children.push_back(ImageLayer{pixels, id, placed, true});
    if (tint) kept.children.push_back(ShapeLayer{Path::rect(placed), Fill(*tint), std::nullopt});
    return Layer(std::move(kept));
}

Layer duziMaterialLayer(DuziMaterial material, const Path& shape, DuziColourScheme scheme,
                        const DuziDesignEnvironment& environment, double opacity)
{
    const double alpha = unitOpacity(opacity);
    if (shape.isEmpty() || alpha <= 0) return Layer{};
    const DuziMaterialLook look = duziMaterialLook(material, scheme);
    GroupLayer group;
    group.clip = shape;
    group.opacity = alpha;
    // Over a picture that covers the whole shape the tint is part of the kept picture; the clip gives
    // both the shape. Elsewhere the shape is tinted past the picture's edge, so it is filled here.
    const DuziMaterialBackdrop* backdrop = environment.materials.get();
    const Box bounds = shape.controlBounds();
    const bool covered = backdrop && !backdrop->flat && bounds.x >= environment.backdropOrigin.x &&
                         bounds.y >= environment.backdropOrigin.y &&
                         bounds.x + bounds.width <= environment.backdropOrigin.x + backdrop->size.x &&
                         bounds.y + bounds.height <= environment.backdropOrigin.y + backdrop->size.y;
    std::optional<Layer> image = duziBackdropImage(look.image, environment, covered ? look.tint : std::nullopt);
    const bool tinted = image && covered;
    if (image) group.children.push_back(std::move(*image));
    if (look.tint && !tinted) group.children.push_back(ShapeLayer{shape, Fill(*look.tint), std::nullopt});
    if (group.children.empty()) return Layer{};
    return group;
}

} // namespace vorn

#include "duzi/designs/pieces/DuziMaterials.h"

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

Rgba grey(double level, double alpha) { return {level, level, level, alpha}; }

double unitOpacity(double v) { return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0; }

} // namespace

DuziMaterialLook duziMaterialLook(DuziMaterial material, DuziColourScheme scheme)
{
    const bool dark = scheme == DuziColourScheme::dark;
    switch (material) {
    case DuziMaterial::ultraThin:
    case DuziMaterial::glassRegular:
        return {DuziMaterialLook::Image::soft, dark ? grey(0.11, 0.45) : Rgba{1, 1, 1, 0.30}};
    case DuziMaterial::regular:
        return {DuziMaterialLook::Image::heavy, dark ? grey(0.16, 0.72) : grey(0.96, 0.72)};
    case DuziMaterial::glassClear: return {DuziMaterialLook::Image::clear, std::nullopt};
    }
    return {};
}

std::optional<Layer> duziBackdropImage(DuziMaterialLook::Image image, const DuziDesignEnvironment& environment)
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
    return Layer(ImageLayer{pixels, id, frame, true});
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
    if (auto image = duziBackdropImage(look.image, environment)) group.children.push_back(std::move(*image));
    if (look.tint) group.children.push_back(ShapeLayer{shape, Fill(*look.tint), std::nullopt});
    if (group.children.empty()) return Layer{};
    return group;
}

} // namespace vorn

#include "duzi/designs/pieces/HaloCarriedTransform.h"

#include <cmath>
#include <optional>

namespace vorn {

namespace {

std::optional<AffineTransform> inverse(const AffineTransform& t)
{
    const double det = t.a * t.d - t.b * t.c;
    if (!std::isfinite(det) || !(std::abs(det) > 1e-12)) return std::nullopt;
    AffineTransform back{t.d / det, -t.b / det, -t.c / det, t.a / det, 0, 0};
    back.tx = -(back.a * t.tx + back.c * t.ty);
    back.ty = -(back.b * t.tx + back.d * t.ty);
    return back;
}

// A group whose drawing depends on its own space beyond placing its children: its kept picture, clip,
// mask, blur or shadow would change if the transform went below it.
bool keepsItsOwnSpace(const GroupLayer& group)
{
    return !group.key.empty() || group.clip || group.mask || group.shadow || group.blurRadius != 0;
}

// `transform` applies after the layer's own.
void carry(Layer& layer, const AffineTransform& transform)
{
    auto* group = std::get_if<GroupLayer>(&layer.node);
    if (!group) {
        GroupLayer placed;
        placed.transform = transform;
        placed.children.push_back(std::move(layer));
        layer = Layer(std::move(placed));
        return;
    }
    const std::optional<AffineTransform> back = inverse(group->transform);
    if (keepsItsOwnSpace(*group) || !back) {
        group->transform = group->transform.then(transform);
        return;
    }
    // A child's points go through its own transform, the group's and then `transform`: the same as
    // through its own, then the group's transform followed by `transform` seen from inside the group.
    const AffineTransform inside = group->transform.then(transform).then(*back);
    for (Layer& child : group->children) carry(child, inside);
}

} // namespace

Layer haloCarriedTransform(Layer content, const AffineTransform& transform)
{
    if (transform.isIdentity()) return content;
    carry(content, transform);
    return content;
}

} // namespace vorn

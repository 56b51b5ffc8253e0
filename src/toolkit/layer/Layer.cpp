#include "toolkit/layer/Layer.h"

namespace vorn {

namespace {

struct Hasher {
    std::size_t h = 0xcbf29ce484222325ull;
    void mix(std::size_t v) { h = (h ^ v) * 1099511628211ull + 0x9e3779b97f4a7c15ull; }
    void add(double v) { mix(std::hash<double>()(v)); }
    void add(Vec2 v)
    {
        add(v.x);
        add(v.y);
    }
    void add(const Box& b)
    {
        add(b.x);
        add(b.y);
        add(b.width);
        add(b.height);
    }
    void add(const std::string& s) { mix(std::hash<std::string>()(s)); }
    void add(const Rgba& c) { mix(std::hash<Rgba>()(c)); }
    void add(const Fill& f) { mix(std::hash<Fill>()(f)); }
    void add(const Path& p) { mix(std::hash<Path>()(p)); }
    void add(const AffineTransform& t)
    {
        for (double v : {t.a, t.b, t.c, t.d, t.tx, t.ty})
            add(v);
    }
};

void hashInto(Hasher& hasher, const Layer& layer);

void hashGroupContentInto(Hasher& hasher, const GroupLayer& group)
{
    hasher.mix(group.clip ? std::hash<Path>()(*group.clip) : 1);
    hasher.mix(group.mask ? hashLayer(*group.mask) : 2);
    if (group.shadow) {
        hasher.add(group.shadow->colour);
        hasher.add(group.shadow->radius);
        hasher.add(group.shadow->offset);
    }
    hasher.add(group.blurRadius);
    hasher.add(group.brightness);
    hasher.mix(group.compositingGroup);
    hasher.add(group.key);
    hasher.mix(group.children.size());
    for (const Layer& child : group.children)
        hashInto(hasher, child);
}

void hashInto(Hasher& hasher, const Layer& layer)
{
    hasher.mix(layer.node.index());
    if (const auto* group = std::get_if<GroupLayer>(&layer.node)) {
        hasher.add(group->transform);
        hasher.add(group->opacity);
        hasher.mix(static_cast<std::size_t>(group->blendMode));
        if (group->multiply) hasher.add(*group->multiply);
        hasher.add(group->contrast);
        hasher.add(group->saturation);
        hasher.add(group->rasterScale);
        hashGroupContentInto(hasher, *group);
    } else if (const auto* shape = std::get_if<ShapeLayer>(&layer.node)) {
        hasher.add(shape->path);
        if (shape->fill)
            hasher.add(*shape->fill);
        if (shape->stroke) {
            const Stroke& s = *shape->stroke;
            hasher.add(s.paint);
            hasher.add(s.width);
            hasher.mix(static_cast<std::size_t>(s.cap) * 7 + static_cast<std::size_t>(s.join));
            hasher.add(s.miterLimit);
            for (double d : s.dash)
                hasher.add(d);
            hasher.add(s.dashPhase);
        }
    } else if (const auto* text = std::get_if<TextLayer>(&layer.node)) {
        hasher.add(text->text);
        hasher.add(text->fontFamily);
        hasher.add(text->size);
        hasher.mix(static_cast<std::size_t>(text->weight));
        hasher.add(text->colour);
        hasher.mix(static_cast<std::size_t>(text->alignment));
        hasher.add(text->maxWidth);
        hasher.add(text->anchor);
    } else if (const auto* image = std::get_if<ImageLayer>(&layer.node)) {
        hasher.mix(static_cast<std::size_t>(image->contentId));
        hasher.add(image->frame);
        hasher.mix(image->smooth);
    } else if (const auto* function = std::get_if<ColorFunctionLayer>(&layer.node)) {
        hasher.add(function->key);
        hasher.add(function->time);
        hasher.add(function->frame);
        hasher.add(function->pixelsPerPoint);
        hasher.mix(function->coverage ? hashLayer(*function->coverage) : 3);
    }
}

} // namespace

bool sameSubtree(const std::shared_ptr<const Layer>& a, const std::shared_ptr<const Layer>& b)
{
    if (a == b)
        return true;
    if (!a || !b)
        return false;
    return *a == *b;
}

bool ColorFunctionLayer::operator==(const ColorFunctionLayer& other) const
{
    return key == other.key && time == other.time && frame == other.frame &&
           pixelsPerPoint == other.pixelsPerPoint && sameSubtree(coverage, other.coverage);
}

bool GroupLayer::sameContent(const GroupLayer& other) const
{
    return clip == other.clip && sameSubtree(mask, other.mask) && shadow == other.shadow &&
           blurRadius == other.blurRadius && brightness == other.brightness && compositingGroup == other.compositingGroup && key == other.key &&
           children == other.children;
}

bool GroupLayer::operator==(const GroupLayer& other) const
{
    return transform == other.transform && opacity == other.opacity && blendMode == other.blendMode &&
           multiply == other.multiply && contrast == other.contrast && saturation == other.saturation &&
           rasterScale == other.rasterScale && sameContent(other);
}

bool GroupLayer::hasColourEffects() const
{
    return (multiply && !(*multiply == Rgba{1, 1, 1, 1})) || contrast != 1 || saturation != 1;
}

std::size_t hashLayer(const Layer& layer)
{
    Hasher hasher;
    hashInto(hasher, layer);
    return hasher.h;
}

std::size_t hashGroupContent(const GroupLayer& group)
{
    Hasher hasher;
    hashGroupContentInto(hasher, group);
    return hasher.h;
}

} // namespace vorn

#pragma once
// Small builders the ornaments share: filled and stroked shapes, groups, colour arithmetic.

#include "base/Rgba.h"
#include "toolkit/layer/Layer.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace vorn::ornament {

inline Rgba withAlpha(Rgba colour, double alpha)
{
    colour.alpha *= std::isfinite(alpha) ? std::clamp(alpha, 0.0, 1.0) : 0.0;
    return colour;
}

inline Rgba mix(Rgba a, Rgba b, double k)
{
    return {a.red + (b.red - a.red) * k, a.green + (b.green - a.green) * k, a.blue + (b.blue - a.blue) * k,
            a.alpha + (b.alpha - a.alpha) * k};
}

inline double unit(double v) { return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0; }

inline double finiteOr(double v, double fallback) { return std::isfinite(v) ? v : fallback; }

inline Layer filled(Path path, Fill fill) { return ShapeLayer{std::move(path), std::move(fill), std::nullopt}; }

inline Layer stroked(Path path, Fill paint, double width, LineCap cap = LineCap::butt, std::vector<double> dash = {})
{
    ShapeLayer shape;
    shape.path = std::move(path);
    Stroke& stroke = shape.stroke.emplace();
    stroke.paint = std::move(paint);
    stroke.width = width;
    stroke.cap = cap;
    stroke.dash = std::move(dash);
    return shape;
}

// The stroke of a smooth curve (a circle, an arc): its segments meet tangentially, where a round join
// draws what a miter does. A miter's bounds must allow for its limit, ten half-widths round every
// stroke, so a kept picture of a soft ring stroked with one was cleared, drawn, blurred and searched
// over many times the area the ring reaches.
inline Layer strokedCurve(Path path, Fill paint, double width, LineCap cap = LineCap::butt)
{
    Layer layer = stroked(std::move(path), std::move(paint), width, cap);
    std::get<ShapeLayer>(layer.node).stroke->join = LineJoin::round;
    return layer;
}

inline GroupLayer group(std::vector<Layer> children)
{
    GroupLayer g;
    g.children = std::move(children);
    return g;
}

// Braced lists pick this and have their layers moved, not copied (see movedLayers).
template <std::size_t count>
inline GroupLayer group(Layer (&&children)[count])
{
    return group(movedLayers(std::move(children)));
}

inline GroupLayer blurred(std::vector<Layer> children, double radius, double rasterScale = 1)
{
    GroupLayer g = group(std::move(children));
    g.blurRadius = std::max(radius, 0.0);
    g.rasterScale = rasterScale;
    return g;
}

template <std::size_t count>
inline GroupLayer blurred(Layer (&&children)[count], double radius, double rasterScale = 1)
{
    return blurred(movedLayers(std::move(children)), radius, rasterScale);
}

inline GroupLayer keyed(std::string key, std::vector<Layer> children)
{
    GroupLayer g = group(std::move(children));
    g.key = std::move(key);
    return g;
}

template <std::size_t count>
inline GroupLayer keyed(std::string key, Layer (&&children)[count])
{
    return keyed(std::move(key), movedLayers(std::move(children)));
}

// A clear rectangle: it draws nothing, but the group holding it reaches over `area`. A kept picture
// whose content breathes or slides would change size with it, and every new size takes fresh memory to
// clear and fault in; holding this, it keeps one size over many frames.
inline Layer clearArea(Box area)
{
    return filled(Path::rect(area), Rgba{0, 0, 0, 0});
}

// A clear mark spanning the square of half-side `reach` about `centre`, rounded up to whole steps of
// `step`, so a picture whose reach breathes keeps one size.
inline Layer steadyReach(Vec2 centre, double reach, double step)
{
    if (!std::isfinite(reach) || !(reach > 0) || !std::isfinite(step) || !(step > 0)) return Layer{};
    const double r = std::ceil(reach / step) * step;
    return clearArea(Box{centre.x - r, centre.y - r, 2 * r, 2 * r});
}

// The path moved by `transform`, point by point (curves stay curves).
inline Path mapped(const Path& path, const AffineTransform& transform, Path into = Path())
{
    for (const PathElement& element : path.elements()) {
        switch (element.verb) {
        case PathElement::Verb::move: into.moveTo(transform.map(element.points[0])); break;
        case PathElement::Verb::line: into.lineTo(transform.map(element.points[0])); break;
        case PathElement::Verb::quad: into.quadTo(transform.map(element.points[0]), transform.map(element.points[1])); break;
        case PathElement::Verb::cubic:
            into.cubicTo(transform.map(element.points[0]), transform.map(element.points[1]), transform.map(element.points[2]));
            break;
        case PathElement::Verb::close: into.close(); break;
        }
    }
    return into;
}

// A compact text form of numbers for keys and identities.
inline std::string keyOf(std::initializer_list<double> values)
{
    std::string out;
    for (double v : values) {
        if (!out.empty()) out += ',';
        out += std::to_string(std::lround(v * 1000));
    }
    return out;
}

} // namespace vorn::ornament

#include "duzi/designs/pieces/HaloLocalShape.h"

#include <cmath>

namespace vorn {

Path transformedPath(const Path& path, const AffineTransform& transform)
{
    Path out;
    out.fillRule = path.fillRule;
    for (const PathElement& e : path.elements()) {
        switch (e.verb) {
        case PathElement::Verb::move: out.moveTo(transform.map(e.points[0])); break;
        case PathElement::Verb::line: out.lineTo(transform.map(e.points[0])); break;
        case PathElement::Verb::quad: out.quadTo(transform.map(e.points[0]), transform.map(e.points[1])); break;
        case PathElement::Verb::cubic:
            out.cubicTo(transform.map(e.points[0]), transform.map(e.points[1]), transform.map(e.points[2]));
            break;
        case PathElement::Verb::close: out.close(); break;
        }
    }
    return out;
}

HaloLocalShape HaloLocalShape::of(const Path& outline, double side, double scale)
{
    HaloLocalShape s;
    const double grow = 14 * (std::isfinite(scale) ? scale : 1);
    const Box bounds = outline.isEmpty() ? Box{side / 2, side / 2, 0, 0} : outline.controlBounds();
    s.box = {bounds.x - grow, bounds.y - grow, bounds.width + 2 * grow, bounds.height + 2 * grow};
    s.width = s.box.width <= 1 ? 1 : s.box.width;
    s.height = s.box.height <= 1 ? 1 : s.box.height;
    s.outline = transformedPath(outline, AffineTransform::translation(-s.box.x, -s.box.y));
    s.centre = {(side / 2 - s.box.x) / s.width, (side / 2 - s.box.y) / s.height};
    return s;
}

} // namespace vorn

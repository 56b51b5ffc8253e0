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
    // On whole points: the box's corner is where the light's kept pictures are placed, and a picture
    // placed on whole pixels is copied, while one placed between pixels is resampled on every frame.
    const double left = std::floor(bounds.x - grow), top = std::floor(bounds.y - grow);
    s.box = {left, top, std::ceil(bounds.x + bounds.width + grow) - left, std::ceil(bounds.y + bounds.height + grow) - top};
    s.width = s.box.width <= 1 ? 1 : s.box.width;
    s.height = s.box.height <= 1 ? 1 : s.box.height;
    s.outline = transformedPath(outline, AffineTransform::translation(-s.box.x, -s.box.y));
    s.centre = {(side / 2 - s.box.x) / s.width, (side / 2 - s.box.y) / s.height};
    return s;
}

} // namespace vorn

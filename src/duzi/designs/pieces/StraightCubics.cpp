#include "duzi/designs/pieces/StraightCubics.h"

#include <cmath>

namespace vorn {

namespace {

// Whether the cubic from `from` through `c1` and `c2` to `to` traces its chord: each control within a
// billionth of the chord's length of it, and between its ends.
bool straight(Vec2 from, Vec2 c1, Vec2 c2, Vec2 to)
{
    const Vec2 chord = to - from;
    const double squared = chord.x * chord.x + chord.y * chord.y;
    if (!(squared > 0)) return false;
    for (const Vec2 c : {c1, c2}) {
        const Vec2 d = c - from;
        const double along = (d.x * chord.x + d.y * chord.y) / squared;
        const double off = std::abs(chord.x * d.y - chord.y * d.x) / squared; // distance / chord length
        if (!(off <= 1e-9) || !(along >= 0 && along <= 1)) return false;
    }
    return true;
}

} // namespace

Path withStraightCubicsAsLines(const Path& path)
{
    Path out;
    out.fillRule = path.fillRule;
    Vec2 start{}, current{};
    for (const PathElement& e : path.elements()) {
        const Vec2* p = e.points;
        switch (e.verb) {
        case PathElement::Verb::move: out.moveTo(p[0]); start = current = p[0]; break;
        case PathElement::Verb::line: out.lineTo(p[0]); current = p[0]; break;
        case PathElement::Verb::quad: out.quadTo(p[0], p[1]); current = p[1]; break;
        case PathElement::Verb::cubic:
            if (straight(current, p[0], p[1], p[2])) out.lineTo(p[2]);
            else out.cubicTo(p[0], p[1], p[2]);
            current = p[2];
            break;
        case PathElement::Verb::close: out.close(); current = start; break;
        }
    }
    return out;
}

} // namespace vorn

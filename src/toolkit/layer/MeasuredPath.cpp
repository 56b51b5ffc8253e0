#include "toolkit/layer/MeasuredPath.h"

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

std::vector<PathPiece> pathPieces(const std::vector<PathElement>& elements)
{
    std::vector<PathPiece> pieces;
    Vec2 start{};
    Vec2 current{};
    bool pendingMove = true;
    auto add = [&](Vec2 c1, Vec2 c2, Vec2 end) {
        PathPiece piece;
        piece.p[0] = current;
        piece.p[1] = c1;
        piece.p[2] = c2;
        piece.p[3] = end;
        piece.startsSubpath = pendingMove;
        pendingMove = false;
        piece.measure();
        pieces.push_back(piece);
        current = end;
    };
    auto line = [&](Vec2 end) { add(current + (end - current) * (1.0 / 3), current + (end - current) * (2.0 / 3), end); };
    for (const PathElement& e : elements) {
        switch (e.verb) {
        case PathElement::Verb::move:
            start = current = e.points[0];
            pendingMove = true;
            break;
        case PathElement::Verb::line: line(e.points[0]); break;
        case PathElement::Verb::quad:
            add(current + (e.points[0] - current) * (2.0 / 3), e.points[1] + (e.points[0] - e.points[1]) * (2.0 / 3),
                e.points[1]);
            break;
        case PathElement::Verb::cubic: add(e.points[0], e.points[1], e.points[2]); break;
        case PathElement::Verb::close:
            if (current != start)
                line(start);
            current = start;
            pendingMove = true;
            break;
        }
    }
    return pieces;
}

} // namespace

MeasuredPath::MeasuredPath(const Path& path) : pieces_(pathPieces(path.elements())), fillRule_(path.fillRule)
{
    for (const PathPiece& piece : pieces_)
        total_ += piece.length();
}

Path MeasuredPath::trimmed(double from, double to) const
{
    Path result;
    result.fillRule = fillRule_;
    if (!(from < to))
        return result;
    from = std::clamp(from, 0.0, 1.0);
    to = std::clamp(to, 0.0, 1.0);
    if (!(total_ > 0))
        return result;
    const double first = from * total_;
    const double last = to * total_;
    double offset = 0;
    bool joined = false; // the previous piece ended where this one may continue
    for (const PathPiece& piece : pieces_) {
        const double begin = offset;
        const double end = offset + piece.length();
        offset = end;
        if (end < first || begin > last || piece.length() <= 0) {
            joined = false;
            continue;
        }
        const double t0 = piece.parameterAt(first - begin);
        const double t1 = piece.parameterAt(last - begin);
        if (!(t1 > t0)) {
            joined = false;
            continue;
        }
        const std::array<Vec2, 4> c = piece.part(t0, t1);
        if (!joined || piece.startsSubpath || t0 > 0)
            result.moveTo(c[0]);
        result.cubicTo(c[1], c[2], c[3]);
        joined = t1 >= 1;
    }
    return result;
}

} // namespace vorn

#include "toolkit/render/StrokeReach.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vorn {

namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();

// The stroker's fuzzy equality: coordinates that agree to about twelve digits (or both lie within
// 1e-12 of zero) are one point, and a segment between them draws nothing and turns no corner.
bool fuzzyNull(double d)
{
    return std::abs(d) <= 1e-12;
}

bool fuzzySame(double a, double b)
{
    if (fuzzyNull(a) || fuzzyNull(b))
        return fuzzyNull(a - b);
    return std::abs(a - b) * 1e12 <= std::min(std::abs(a), std::abs(b));
}

bool samePoint(Vec2 a, Vec2 b)
{
    return fuzzySame(a.x, b.x) && fuzzySame(a.y, b.y);
}

double dot(Vec2 a, Vec2 b)
{
    return a.x * b.x + a.y * b.y;
}

// The side an edge running along `unit` is pushed to by the stroker: (dy, −dx).
Vec2 normalOf(Vec2 unit)
{
    return {unit.y, -unit.x};
}

// Which way the path runs at a point. Unknown when the vector it is read from is so short that
// rounding could turn it: the stroker may then see any direction there.
struct Heading {
    Vec2 unit{};
    bool known = false;

    Heading reversed() const { return {{-unit.x, -unit.y}, known}; }
};

Heading headingOf(Vec2 v, Vec2 at)
{
    // A plain root, not hypot: bounds are asked for every frame, and a length too large to square
    // comes out infinite, an unknown heading, as it should.
    const double length = std::sqrt(v.x * v.x + v.y * v.y);
    const double scale = 1 + std::max(std::abs(at.x), std::abs(at.y));
    if (!(length > 1e-9 * scale) || !std::isfinite(length))
        return {};
    return {{v.x / length, v.y / length}, true};
}

class Extent {
public:
    explicit Extent(const Box& box) : minX_(box.x), minY_(box.y), maxX_(box.x + box.width), maxY_(box.y + box.height) {}

    // Points beyond any finite place (a miter with no limit running straight back) are not bounded:
    // the stroker gives such points no pixels either.
    void add(Vec2 p)
    {
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return;
        minX_ = std::min(minX_, p.x);
        minY_ = std::min(minY_, p.y);
        maxX_ = std::max(maxX_, p.x);
        maxY_ = std::max(maxY_, p.y);
    }
    void addAround(Vec2 p, double reach)
    {
        add({p.x - reach, p.y - reach});
        add({p.x + reach, p.y + reach});
    }
    Box box() const { return {minX_, minY_, maxX_ - minX_, maxY_ - minY_}; }

private:
    double minX_, minY_, maxX_, maxY_;
};

// How far from its corner any miter of the stroke can reach (0 when no finite distance bounds it).
double widestMiter(const Stroke& stroke)
{
    const double limit = std::isnan(stroke.miterLimit) ? infinity : stroke.miterLimit;
    const double reach = stroke.width / 2 * std::sqrt(1 + 4 * limit * limit);
    return std::isfinite(reach) ? reach : 0;
}

// Adds what a stroke's joins and caps reach past half its width, walking the path as the stroker
// does. The stroker draws each edge offset by half the width to either side and joins consecutive
// edges: a round or bevel join and a butt or round cap stay within half the width of the path, so only
// miters and square caps are followed here.
//
// A miter: the two offset edges of the corner's outer side meet at its point, `along` past the end of
// the incoming edge. The stroker keeps that point while `along` is at most width × miter limit;
// beyond, it runs each edge on by width × limit and cuts across between the two. So the limit bounds
// the miter at about twice limit × half width from the corner, not limit × half width.
class ReachWalk {
public:
    ReachWalk(const Stroke& stroke, Extent& extent)
        : extent_(extent), half_(stroke.width / 2), miter_(stroke.join == LineJoin::miter),
          square_(stroke.cap == LineCap::square)
    {
        // A limit that is not a number lets every miter stand (the stroker's comparison fails).
        const double limit = std::isnan(stroke.miterLimit) ? infinity : stroke.miterLimit;
        cut_ = 2 * half_ * limit;
        unknownCornerReach_ = miter_ ? widestMiter(stroke) : 0;
    }

    void moveTo(Vec2 p)
    {
        finish(false);
        start_ = at_ = p;
        drawn_ = false;
    }

    void lineTo(Vec2 p)
    {
        if (samePoint(at_, p))
            return;
        const Heading h = headingOf(p - at_, at_);
        edge(h, h, p);
    }

    void cubicTo(Vec2 c1, Vec2 c2, Vec2 p)
    {
        if (samePoint(at_, c1) && samePoint(at_, c2) && samePoint(at_, p)) {
            at_ = p;
            return;
        }
        // The stroker leaves a curve along its first control point that differs from the start
        // (its end along the last that differs from the end).
        Vec2 out = c1 - at_;
        if (out == Vec2{})
            out = c2 - at_;
        if (out == Vec2{})
            out = p - at_;
        Heading start = headingOf(out, at_);
        Heading end = headingOf(p - c2, p);
        // A curve that turns back on itself, or one so small beside the width that the stroker draws a
        // half circle for it, may leave its offset edges running either way at its ends.
        const double w = std::max({at_.x, c1.x, c2.x, p.x}) - std::min({at_.x, c1.x, c2.x, p.x});
        const double h = std::max({at_.y, c1.y, c2.y, p.y}) - std::min({at_.y, c1.y, c2.y, p.y});
        const bool tiny = w < 0.2 * half_ && h < 0.2 * half_;
        const bool turnsBack = dot(c1 - at_, c2 - c1) < 0 || dot(c2 - c1, p - c2) < 0;
        if (tiny || turnsBack)
            start.known = end.known = false;
        edge(start, end, p);
    }

    // As the painter's path holds a quadratic curve: the cubic through the same points.
    void quadTo(Vec2 control, Vec2 p)
    {
        const Vec2 c1{(at_.x + 2 * control.x) / 3, (at_.y + 2 * control.y) / 3};
        const Vec2 c2{(p.x + 2 * control.x) / 3, (p.y + 2 * control.y) / 3};
        cubicTo(c1, c2, p);
    }

    void close()
    {
        lineTo(start_);
        finish(true);
        drawn_ = false;
    }

    void finish(bool closed)
    {
        if (!drawn_)
            return;
        drawn_ = false;
        // A sub-path that ends where it starts is joined there. The stroker decides that by comparing
        // the points, so one that ends only nearly at its start may be capped instead: it gets both.
        const bool joined = closed || samePoint(at_, start_);
        if (joined)
            corner(start_, last_, first_);
        if (!joined || !(at_ == start_)) {
            cap(start_, first_.reversed());
            cap(at_, last_);
        }
    }

private:
    void edge(Heading start, Heading end, Vec2 to)
    {
        if (drawn_)
            corner(at_, last_, start);
        else
            first_ = start;
        last_ = end;
        at_ = to;
        drawn_ = true;
    }

    void corner(Vec2 v, Heading in, Heading out)
    {
        if (!miter_)
            return;
        if (!in.known || !out.known) {
            extent_.addAround(v, unknownCornerReach_);
            return;
        }
        const Vec2 a = in.unit;
        const Vec2 b = out.unit;
        const double cosTurn = dot(a, b);
        const double sinTurn = a.x * b.y - a.y * b.x;
        const double along = 1 + cosTurn > 0 ? half_ * std::abs(sinTurn) / (1 + cosTurn) : infinity;
        // The outer side is the one the path turns away from; nearly straight or turned right back,
        // rounding may pick either, so both count.
        const double sides[2] = {sinTurn > 0 ? 1.0 : -1.0, sinTurn > 0 ? -1.0 : 1.0};
        const int count = std::abs(sinTurn) > 1e-9 ? 1 : 2;
        for (int i = 0; i < count; ++i) {
            const Vec2 endIn = v + normalOf(a) * (sides[i] * half_);
            const Vec2 startOut = v + normalOf(b) * (sides[i] * half_);
            // Within a hair of the limit rounding may go either way: both shapes count.
            if (along <= cut_ * (1 + 1e-6))
                extent_.add(endIn + a * along);
            if (along >= cut_ * (1 - 1e-6) || !(cut_ > 0)) {
                extent_.add(endIn + a * cut_);
                extent_.add(startOut - b * cut_);
            }
        }
    }

    void cap(Vec2 end, Heading outward)
    {
        if (!square_)
            return;
        if (!outward.known) {
            // A square cap's corners lie half the width along and across the path from its end.
            extent_.addAround(end, half_ * std::sqrt(2.0));
            return;
        }
        const Vec2 ahead = end + outward.unit * half_;
        const Vec2 side = normalOf(outward.unit) * half_;
        extent_.add(ahead + side);
        extent_.add(ahead - side);
    }

    Extent& extent_;
    double half_;
    bool miter_;
    bool square_;
    double cut_ = 0;
    double unknownCornerReach_ = 0;
    Vec2 start_{};
    Vec2 at_{};
    Heading first_{};
    Heading last_{};
    bool drawn_ = false;
};

} // namespace

Box strokeBounds(const Path& path, const Stroke& stroke)
{
    const Box control = path.controlBounds();
    const double half = stroke.width / 2;
    if (!(half > 0))
        return control;
    const bool miter = stroke.join == LineJoin::miter;
    const bool square = stroke.cap == LineCap::square;
    const bool dashed = std::any_of(stroke.dash.begin(), stroke.dash.end(), [](double d) { return d > 0; });
    // Dashes end anywhere along the path, each with its caps; a square cap's corners reach half the
    // width along and across the path, at most half the width × √2 from its end.
    const double reach = dashed && square ? half * std::sqrt(2.0) : half;
    Extent extent({control.x - reach, control.y - reach, control.width + 2 * reach, control.height + 2 * reach});
    if (!miter && !square)
        return extent.box();
    bool curved = false;
    ReachWalk walk(stroke, extent);
    for (const PathElement& e : path.elements()) {
        switch (e.verb) {
        case PathElement::Verb::move: walk.moveTo(e.points[0]); break;
        case PathElement::Verb::line: walk.lineTo(e.points[0]); break;
        case PathElement::Verb::quad:
            curved = true;
            walk.quadTo(e.points[0], e.points[1]);
            break;
        case PathElement::Verb::cubic:
            curved = true;
            walk.cubicTo(e.points[0], e.points[1], e.points[2]);
            break;
        case PathElement::Verb::close: walk.close(); break;
        }
    }
    walk.finish(false);
    // The dash stroker follows curves as short straight pieces joined like corners: with miters, each
    // of those may stand out, so a dashed curve gets the widest miter all round.
    if (dashed && curved && miter) {
        const double widest = widestMiter(stroke);
        extent.add({control.x - widest, control.y - widest});
        extent.add({control.x + control.width + widest, control.y + control.height + widest});
    }
    return extent.box();
}

} // namespace vorn

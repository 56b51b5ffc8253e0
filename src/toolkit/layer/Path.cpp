/*
 * Builds outlines as lists of verbs with points and answers questions about them: equality, hash,
 * bounds and whether a point is inside. The shape builders all reach `append`, which goes through
 * `own`, so a list that a copy may hold is duplicated before it changes. The pen (`open_` and
 * `current_`) decides whether a segment must first start a sub-path, and `append` leaves it alone,
 * so its callers keep it up to date. Length and trimming are handed to a `MeasuredPath` built for
 * the one call.
 */
#include "toolkit/layer/Path.h"

#include "toolkit/layer/MeasuredPath.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vorn {

Path::Path(const Path& other)
    : fillRule(other.fillRule), elements_(other.elements_), open_(other.open_), current_(other.current_)
{
    // The flag sits on the shared elements, so it marks both holders: whichever appends first
    // takes its own list. It is never cleared, so even a last remaining holder copies once before
    // it appends.
    if (elements_)
        elements_->shared.store(true, std::memory_order_relaxed);
}

Path& Path::operator=(const Path& other)
{
    if (other.elements_)
        other.elements_->shared.store(true, std::memory_order_relaxed);
    fillRule = other.fillRule;
    elements_ = other.elements_;
    open_ = other.open_;
    current_ = other.current_;
    return *this;
}

// One empty list for the whole program, so that `elements()` can return a reference for a path
// that holds none.
const std::vector<PathElement>& Path::noElements()
{
    static const std::vector<PathElement> none;
    return none;
}

// Three cases: no elements yet, elements marked as shared, and elements that may be changed in
// place. The copy takes only the list and `unordered`, so it starts unmarked and with no hash
// kept. If a path of 5 elements is copied and then gets a line, it holds 6 and the copy still 5.
Path::Elements& Path::own()
{
    if (!elements_)
        elements_ = std::make_shared<Elements>();
    else if (elements_->shared.load(std::memory_order_relaxed))
        elements_ = std::make_shared<Elements>(*elements_);
    return *elements_;
}

void Path::append(const PathElement& element)
{
    Elements& mine = own();
    mine.list.push_back(element);
    // Both kept hashes belong to the shorter list; left in place, they would make equal paths hash
    // differently.
    for (std::atomic<std::size_t>& kept : mine.hashes)
        kept.store(0, std::memory_order_relaxed);
    // Only ever switched on, since elements are added and not removed. Points a verb does not use
    // are zero here and cannot set it.
    for (const Vec2& p : element.points)
        mine.unordered |= std::isnan(p.x) || std::isnan(p.y);
}

namespace {

// Whether two elements' six coordinates have the same bits.
bool sameBits(const Vec2 (&a)[3], const Vec2 (&b)[3])
{
#if defined(__SSE2__)
    // Three byte compares of two coordinates each and one mask: about half the instructions of a
    // memcmp the compiler unrolls into eight-byte steps.
    const auto pair = [&](int i) {
        // Unaligned loads, because an array of doubles need not start at a multiple of 16 bytes.
        return _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(&a[i])),
                              _mm_loadu_si128(reinterpret_cast<const __m128i*>(&b[i])));
    };
    // The mask has one bit for each of 16 byte positions, set only where all three pairs agree, so
    // 0xffff means that all 48 bytes match.
    return _mm_movemask_epi8(_mm_and_si128(_mm_and_si128(pair(0), pair(1)), pair(2))) == 0xffff;
#else
    return std::memcmp(a, b, sizeof a) == 0;
#endif
}

// Elements compared by their coordinates' bits first: without a NaN, equal bits are equal values, and
// only where the bits differ (a zero of the other sign, or a real difference) are the values compared.
bool sameElements(const std::vector<PathElement>& l, const std::vector<PathElement>& r)
{
    static_assert(sizeof(PathElement::points) == 6 * sizeof(double), "coordinates only, no padding");
    if (l.size() != r.size())
        return false;
    for (std::size_t i = 0; i < l.size(); ++i) {
        const PathElement& a = l[i];
        const PathElement& b = r[i];
        if (a.verb != b.verb)
            return false;
        // For example 0.0 and -0.0 differ in the sign bit but compare equal, so the second test
        // accepts them.
        if (!sameBits(a.points, b.points) && !(a == b))
            return false;
    }
    return true;
}

} // namespace

bool operator==(const Path& l, const Path& r)
{
    // The pen counts as part of the value: paths with the same elements but different pens could
    // go on differently when the next segment is added.
    if (l.fillRule != r.fillRule || l.open_ != r.open_ || !(l.current_ == r.current_))
        return false;
    if (!l.elements_ || !r.elements_)
        return l.isEmpty() && r.isEmpty();
    const bool lOrdered = !l.elements_->unordered;
    if (l.elements_ == r.elements_ && lOrdered)
        return true;
    // Equal bits are equal values when one side has no NaN (the other then has none where they agree).
    if (lOrdered || !r.elements_->unordered)
        return sameElements(l.elements_->list, r.elements_->list);
    // Both lists hold a NaN here, so bits prove nothing; compared by value, a NaN makes the paths
    // differ.
    return l.elements() == r.elements();
}

Path& Path::moveTo(Vec2 point)
{
    append({PathElement::Verb::move, {point}});
    open_ = true;
    current_ = point;
    return *this;
}

Path& Path::lineTo(Vec2 point)
{
    // With no sub-path open there is nothing to draw from, so the point becomes the start of a new
    // one and no line is added.
    if (!open_)
        return moveTo(point);
    append({PathElement::Verb::line, {point}});
    current_ = point;
    return *this;
}

Path& Path::quadTo(Vec2 control, Vec2 end)
{
    // Unlike a line, a curve without an open sub-path still gets drawn: a sub-path is started at
    // the pen, which is (0, 0) in a new path.
    if (!open_)
        moveTo(current_);
    append({PathElement::Verb::quad, {control, end}});
    current_ = end;
    return *this;
}

Path& Path::cubicTo(Vec2 control1, Vec2 control2, Vec2 end)
{
    if (!open_)
        moveTo(current_);
    append({PathElement::Verb::cubic, {control1, control2, end}});
    current_ = end;
    return *this;
}

Path& Path::close()
{
    // Does nothing when no sub-path is open, so the shape builders can call it first to keep
    // `addArc` from joining their shape to an earlier one.
    if (open_)
        append({PathElement::Verb::close, {}});
    open_ = false;
    return *this;
}

void Path::arcSegments(Vec2 centre, double radius, double start, double sweep)
{
    // Quarter turns or less per cubic keep the radial error below 0.03 % of the radius.
    const int count = std::max(1, static_cast<int>(std::ceil(std::abs(sweep) / (std::numbers::pi / 2) - 1e-9)));
    // A full turn gives `count` 4. The 1e-9 taken off before rounding up keeps a quotient a hair
    // above 4 from adding a fifth cubic, and the lower limit of 1 covers tiny sweeps.
    const double step = sweep / count;
    // Distance of the control points along the tangent, as a share of the radius: about 0.5523 for
    // a quarter turn. A negative step makes it negative, which turns the control points round for
    // a reversed arc.
    const double k = 4.0 / 3.0 * std::tan(step / 4);
    double angle = start;
    for (int i = 0; i < count; ++i) {
        const double next = angle + step;
        const Vec2 p0{centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)};
        const Vec2 p3{centre.x + radius * std::cos(next), centre.y + radius * std::sin(next)};
        const Vec2 c1{p0.x - k * radius * std::sin(angle), p0.y + k * radius * std::cos(angle)};
        const Vec2 c2{p3.x + k * radius * std::sin(next), p3.y - k * radius * std::cos(next)};
        append({PathElement::Verb::cubic, {c1, c2, p3}});
        angle = next;
    }
    current_ = {centre.x + radius * std::cos(start + sweep), centre.y + radius * std::sin(start + sweep)};
}

Path& Path::addArc(Vec2 centre, double radius, double start, double end)
{
    double sweep = end - start;
    const double turn = 2 * std::numbers::pi;
    // From 0 to 3π, for example, the sweep is cut to 2π; the sign, and with it the direction, is
    // kept.
    sweep = std::clamp(sweep, -turn, turn);
    if (!std::isfinite(sweep) || !std::isfinite(radius))
        return *this;
    const Vec2 first{centre.x + radius * std::cos(start), centre.y + radius * std::sin(start)};
    if (open_)
        lineTo(first);
    else
        moveTo(first);
    // With no sweep, or a radius not above 0, only the move or line to the first point remains.
    if (sweep != 0 && radius > 0)
        arcSegments(centre, radius, start, sweep);
    return *this;
}

Path& Path::addCircle(Vec2 centre, double radius)
{
    // Written as a negation so that NaN is refused too, and placed before `close()` so that a
    // refused circle leaves the path untouched.
    if (!(radius > 0))
        return *this;
    close();
    addArc(centre, radius, 0, 2 * std::numbers::pi);
    return close();
}

Path& Path::addCircleReversed(Vec2 centre, double radius)
{
    if (!(radius > 0))
        return *this;
    close();
    addArc(centre, radius, 0, -2 * std::numbers::pi);
    return close();
}

Path& Path::addEllipse(Box box)
{
    if (box.isEmpty())
        return *this;
    close();
    // A unit circle stretched onto the box.
    Path unit;
    // Stretching and moving the control points gives exactly the stretched curve. For a box of 40
    // × 20 at the origin, the unit point (1, 0) lands on (40, 10).
    unit.addCircle({0, 0}, 1);
    const Vec2 c = box.centre();
    const double rx = box.width / 2;
    const double ry = box.height / 2;
    for (PathElement element : unit.elements()) {
        for (Vec2& p : element.points)
            p = {c.x + p.x * rx, c.y + p.y * ry};
        append(element);
    }
    open_ = false;
    return *this;
}

Path& Path::addRect(Box box)
{
    close();
    moveTo({box.x, box.y});
    lineTo({box.x + box.width, box.y});
    lineTo({box.x + box.width, box.y + box.height});
    lineTo({box.x, box.y + box.height});
    return close();
}

Path& Path::addRoundedRect(Box box, double cornerRadius)
{
    // At most half the shorter side, so that opposite corners cannot overlap: radius 30 in a box
    // of 100 × 40 becomes 20.
    const double r = std::clamp(cornerRadius, 0.0, std::min(box.width, box.height) / 2);
    if (!(r > 0))
        return addRect(box);
    close();
    const double pi = std::numbers::pi;
    const double left = box.x;
    const double top = box.y;
    const double right = box.x + box.width;
    const double bottom = box.y + box.height;
    moveTo({left + r, top});
    // The sub-path is open, so each `addArc` first draws a line to its own start: those lines are
    // the straight sides. The last arc ends where the move began.
    addArc({right - r, top + r}, r, -pi / 2, 0);
    addArc({right - r, bottom - r}, r, 0, pi / 2);
    addArc({left + r, bottom - r}, r, pi / 2, pi);
    addArc({left + r, top + r}, r, pi, 3 * pi / 2);
    return close();
}

Path& Path::addAnnulus(Vec2 centre, double innerRadius, double outerRadius)
{
    addCircle(centre, outerRadius);
    // An inner radius at or beyond the outer one is ignored and the disc stays whole. The test
    // also implies an outer radius above 0, so a hole is never added alone.
    if (innerRadius > 0 && innerRadius < outerRadius)
        addCircleReversed(centre, innerRadius);
    return *this;
}

Path& Path::addAnnularSector(Vec2 centre, double innerRadius, double outerRadius, double start, double end)
{
    close();
    addArc(centre, outerRadius, start, end);
    // The inner arc runs back from `end` to `start`; its joining line is one straight side and the
    // closing line the other. Without an inner radius both sides meet at the centre.
    if (innerRadius > 0)
        addArc(centre, innerRadius, end, start);
    else
        lineTo(centre);
    return close();
}

Box Path::controlBounds() const
{
    bool any = false;
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (const PathElement& element : elements()) {
        int count = 0;
        // Only points the verb uses may count: the unused ones are often zero and would pull the
        // box towards the origin.
        switch (element.verb) {
        case PathElement::Verb::move:
        case PathElement::Verb::line: count = 1; break;
        case PathElement::Verb::quad: count = 2; break;
        case PathElement::Verb::cubic: count = 3; break;
        case PathElement::Verb::close: count = 0; break;
        }
        for (int i = 0; i < count; ++i) {
            const Vec2 p = element.points[i];
            // The first point replaces the starting zeros, so (5, 5) and (8, 9) give a box at (5,
            // 5) of 3 × 4. With no points the box is all zeros.
            if (!any) {
                minX = maxX = p.x;
                minY = maxY = p.y;
                any = true;
            }
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

namespace {

// Adds the winding of the segment a → b around `point` (crossings of the ray to the right).
int windingOf(Vec2 a, Vec2 b, Vec2 point)
{
    // One end is tested with ≤ and the other with >, so a corner level with the point counts once.
    // For point (0, 0), the edge (5, -1) → (5, 0) gives 0 and (5, 0) → (5, 1) gives 1. Level edges
    // give 0.
    if (a.y <= point.y) {
        if (b.y > point.y && (b.x - a.x) * (point.y - a.y) - (point.x - a.x) * (b.y - a.y) > 0)
            return 1;
    } else if (b.y <= point.y && (b.x - a.x) * (point.y - a.y) - (point.x - a.x) * (b.y - a.y) < 0) {
        return -1;
    }
    return 0;
}

int flatteningSteps(Vec2 a, Vec2 b, Vec2 c, Vec2 d)
{
    // Enough segments that the chord error stays below about 0.05 points.
    const double spread = std::hypot(a.x - 2 * b.x + c.x, a.y - 2 * b.y + c.y) +
                          std::hypot(b.x - 2 * c.x + d.x, b.y - 2 * c.y + d.y);
    // The error of a chord falls with the square of the number of steps, hence the root: a spread
    // of 5 gives 10 steps. Evenly spaced points on a line give 1, and spreads above about 3277
    // stay at 256.
    return std::clamp(static_cast<int>(std::ceil(std::sqrt(spread / 0.05))), 1, 256);
}

} // namespace

double Path::length() const { return MeasuredPath(*this).length(); }

Path Path::trimmed(double from, double to) const { return MeasuredPath(*this).trimmed(from, to); }

bool Path::contains(Vec2 point) const
{
    int winding = 0;
    Vec2 start{};
    Vec2 current{};
    bool open = false;
    auto lineTo = [&](Vec2 next) {
        winding += windingOf(current, next, point);
        current = next;
    };
    auto closeSubpath = [&] {
        if (open)
            lineTo(start);
        open = false;
    };
    for (const PathElement& e : elements()) {
        switch (e.verb) {
        case PathElement::Verb::move:
            // Must come before `start` is overwritten, because the closing line of the previous
            // sub-path goes back to the old start.
            closeSubpath();
            start = current = e.points[0];
            open = true;
            break;
        case PathElement::Verb::line: lineTo(e.points[0]); break;
        case PathElement::Verb::quad: {
            const Vec2 p0 = current;
            // The same curve as a cubic, needed only to choose the step count: 0, 3, 6 along one
            // axis becomes 0, 2, 4, 6. The points below come from the quadratic itself.
            const Vec2 c1 = p0 + (e.points[0] - p0) * (2.0 / 3);
            const Vec2 c2 = e.points[1] + (e.points[0] - e.points[1]) * (2.0 / 3);
            const int steps = flatteningSteps(p0, c1, c2, e.points[1]);
            for (int i = 1; i <= steps; ++i) {
                const double t = double(i) / steps;
                const double u = 1 - t;
                lineTo({u * u * p0.x + 2 * u * t * e.points[0].x + t * t * e.points[1].x,
                        u * u * p0.y + 2 * u * t * e.points[0].y + t * t * e.points[1].y});
            }
            break;
        }
        case PathElement::Verb::cubic: {
            // Kept apart because `lineTo` moves `current` at every step, while the formula needs
            // the curve's own start. The last step has t = 1 and lands on the end point.
            const Vec2 p0 = current;
            const Vec2* c = e.points;
            const int steps = flatteningSteps(p0, c[0], c[1], c[2]);
            for (int i = 1; i <= steps; ++i) {
                const double t = double(i) / steps;
                const double u = 1 - t;
                lineTo({u * u * u * p0.x + 3 * u * u * t * c[0].x + 3 * u * t * t * c[1].x + t * t * t * c[2].x,
                        u * u * u * p0.y + 3 * u * u * t * c[0].y + 3 * u * t * t * c[1].y + t * t * t * c[2].y});
            }
            break;
        }
        case PathElement::Verb::close: closeSubpath(); break;
        }
    }
    closeSubpath();
    // The winding can be negative, and -1 % 2 is -1 in C++, so the remainder is compared with 0
    // and not with 1.
    return fillRule == FillRule::evenOdd ? (winding % 2) != 0 : winding != 0;
}

} // namespace vorn

std::size_t std::hash<vorn::Path>::operator()(const vorn::Path& path) const noexcept
{
    if (!path.elements_)
        return walk(path);
    // Copies may share elements and still differ in fill rule, so each rule has its own slot.
    std::atomic<std::size_t>& kept = path.elements_->hashes[path.fillRule == vorn::FillRule::evenOdd ? 1 : 0];
    std::size_t h = kept.load(std::memory_order_relaxed);
    // A hash that really comes out as 0 looks like one not yet kept and is simply worked out again
    // each time.
    if (h == 0) {
        h = walk(path);
        kept.store(h, std::memory_order_relaxed);
    }
    return h;
}

std::size_t std::hash<vorn::Path>::walk(const vorn::Path& path) noexcept
{
    // The pen is left out, which `==` allows: equal paths still hash alike, and paths that differ
    // only in their pen share a hash.
    std::size_t h = static_cast<std::size_t>(path.fillRule) + 0x9e3779b97f4a7c15ull;
    for (const vorn::PathElement& element : path.elements()) {
        h = h * 1099511628211ull ^ static_cast<std::size_t>(element.verb);
        for (const vorn::Vec2& p : element.points) {
            // `std::hash<double>` gives 0.0 and -0.0 the same number, as it must for paths that
            // compare equal with either zero.
            h = h * 1099511628211ull ^ std::hash<double>()(p.x);
            h = h * 1099511628211ull ^ std::hash<double>()(p.y);
        }
    }
    return h;
}

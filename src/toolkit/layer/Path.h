#pragma once
// An outline made of sub-paths of lines and Bézier curves, in a layer's coordinates. Circles, arcs,
// rounded rectangles and annuli are turned into cubic curves as they are added, so two paths built
// the same way compare equal and the renderer needs only the four basic verbs.
// Angles are radians from the +x axis towards +y: clockwise on screen, −π/2 is straight up.

#include "toolkit/layer/Box.h"
#include "toolkit/layer/Vec2.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace vorn {
class Path;
}

// Declared before the path befriends it: the hash is kept with a path's shared elements.
template <>
struct std::hash<vorn::Path>;

namespace vorn {

enum class FillRule { nonZero, evenOdd };

struct PathElement {
    enum class Verb { move, line, quad, cubic, close };
    Verb verb = Verb::move;
    Vec2 points[3]{}; // move/line: [0]; quad: control [0], end [1]; cubic: [0], [1], end [2]

    friend bool operator==(const PathElement& l, const PathElement& r)
    {
        return l.verb == r.verb && l.points[0] == r.points[0] && l.points[1] == r.points[1] &&
               l.points[2] == r.points[2];
    }
};

// Copies of a path share its elements (a copy costs a count, not an allocation), and two paths that
// share them compare equal without a walk: a ring's kept outlines are copied into every frame's
// layers, and the renderer compares those with the last frame's copies of the same outline. A path
// changed after it was copied takes its own elements first, so every copy stays the value it was.
class Path {
public:
    Path() = default;
    Path(const Path& other);
    Path(Path&&) noexcept = default;
    Path& operator=(const Path& other);
    Path& operator=(Path&&) noexcept = default;

    Path& moveTo(Vec2 point);
    Path& lineTo(Vec2 point);
    Path& quadTo(Vec2 control, Vec2 end);
    Path& cubicTo(Vec2 control1, Vec2 control2, Vec2 end);
    Path& close();

    // A full circle as its own sub-path, clockwise on screen, starting at the right.
    Path& addCircle(Vec2 centre, double radius);
    // The same turning the other way (a hole under the non-zero rule).
    Path& addCircleReversed(Vec2 centre, double radius);
    Path& addEllipse(Box box);
    Path& addRect(Box box);
    Path& addRoundedRect(Box box, double cornerRadius);
    // An arc from angle `start` to `end` (sweeping towards `end` whichever way it lies; a sweep
    // beyond a full turn is cut to one). Joins the current sub-path with a line when one is open.
    Path& addArc(Vec2 centre, double radius, double start, double end);
    // A ring between two radii: the outer circle clockwise, the inner one back, so the hole stays
    // open under either fill rule. An inner radius of 0 or less gives a disc.
    Path& addAnnulus(Vec2 centre, double innerRadius, double outerRadius);
    // A ring sector (wedge of an annulus) between two angles.
    Path& addAnnularSector(Vec2 centre, double innerRadius, double outerRadius, double start, double end);

    static Path circle(Vec2 centre, double radius) { return Path().addCircle(centre, radius); }
    static Path rect(Box box) { return Path().addRect(box); }
    static Path roundedRect(Box box, double radius) { return Path().addRoundedRect(box, radius); }
    static Path annulus(Vec2 centre, double inner, double outer) { return Path().addAnnulus(centre, inner, outer); }

    FillRule fillRule = FillRule::nonZero;

    const std::vector<PathElement>& elements() const { return elements_ ? elements_->list : noElements(); }
    bool isEmpty() const { return !elements_ || elements_->list.empty(); }
    // The box of every point and control point: it contains the outline.
    Box controlBounds() const;
    // The part of the outline between two shares of its length (0 … 1), measured along every
    // sub-path in turn (a closed sub-path includes its closing line), as an open path: a line that
    // draws itself as `to` grows. Empty when `from` ≥ `to`.
    Path trimmed(double from, double to) const;
    // Length of the outline (curves followed to within a small fraction of a point).
    double length() const;

    // Whether `point` lies inside under the fill rule (open sub-paths count as closed), so that
    // a view can take clicks only inside its outline. Curves are followed to within 0.05 points.
    bool contains(Vec2 point) const;

    // Equal by value: the same fill rule, elements and pen. Shared elements are equal unless a
    // coordinate is NaN, which differs from itself as it does in a walk.
    friend bool operator==(const Path& l, const Path& r);

private:
    friend struct std::hash<Path>;

    struct Elements {
        std::vector<PathElement> list;
        // Some coordinate is NaN: the list then differs even from itself.
        bool unordered = false;
        // Set when a path holding these elements is copied: they are never changed after that, so
        // copies handed to other threads may read them while the path that made them goes on (which
        // then adds to a copy of its own). Counting holders instead would not tell a holder that let
        // go on another thread from one still reading.
        mutable std::atomic<bool> shared{false};
        // The path's hash under each fill rule once asked for (0: not yet): a kept outline is hashed
        // again by every frame that looks it up. Racing threads store the same number.
        mutable std::atomic<std::size_t> hashes[2]{};

        Elements() = default;
        Elements(const Elements& other) : list(other.list), unordered(other.unordered) {}
    };

    static const std::vector<PathElement>& noElements();
    // The elements to add to: this path's own, copied first when another path holds them too.
    Elements& own();
    void append(const PathElement& element);
    void arcSegments(Vec2 centre, double radius, double start, double sweep);

    std::shared_ptr<Elements> elements_{};
    bool open_ = false;
    Vec2 current_{};
};

} // namespace vorn

template <>
struct std::hash<vorn::Path> {
    std::size_t operator()(const vorn::Path& path) const noexcept;

private:
    static std::size_t walk(const vorn::Path& path) noexcept;
};

#include "toolkit/render/FrameDamage.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace vorn {

namespace {

// A unit that left its place is looked for this many units further on: a unit added, removed or
// moved in the draw order costs a few comparisons, not a walk of the whole frame.
constexpr std::size_t kLookAhead = 8;

// Past the look-ahead, a unit is looked for in the rest of the last frame within this many walks of
// it per frame.
constexpr std::size_t kWalks = 4;

// Damage over this share of the image is redrawn whole: clearing and walking the units per rectangle
// then costs more than the few pixels spared.
constexpr double kMostlyDamaged = 0.6;

// At most this many rectangles are redrawn; each is one more walk of the frame's units, but a unit is
// handed only the rectangles it meets. A hovered ring damages a dozen glyphs and a few seats apart from
// each other: merged into eight, their rectangles grew to take in seats that had not changed, each then
// composited again under them. Sixteen keep them apart (more gained nothing further); eight had measured
// better than four over the designs' warm frames.
constexpr std::size_t kMostRects = 16;

qint64 area(const QRect& r) { return r.isEmpty() ? 0 : qint64(r.width()) * r.height(); }

} // namespace

bool operator==(const FrameDamage::Unit& a, const FrameDamage::Unit& b)
{
    // Cheap fields first: most units that differ differ in place or opacity.
    return a.opacity == b.opacity && a.device == b.device && a.layer && b.layer && (a.layer == b.layer || *a.layer == *b.layer);
}

namespace {

// How a group is composited, all but its transform.
bool samePlacedLook(const GroupLayer& x, const GroupLayer& y)
{
    return x.opacity == y.opacity && x.blendMode == y.blendMode && x.multiply == y.multiply && x.contrast == y.contrast &&
           x.saturation == y.saturation && x.rasterScale == y.rasterScale;
}

// The same kept picture composited alike, all but where it is placed: a keyed group, or a plain group
// around one keyed group (which only finishes its picture), with the transforms of both left out.
bool samePictureButPlace(const GroupLayer& x, const GroupLayer& y)
{
    if (&x == &y)
        return true;
    if (!samePlacedLook(x, y))
        return false;
    if (!x.key.empty() || !y.key.empty())
        return x.sameContent(y);
    const GroupLayer* inner = x.children.size() == 1 ? x.children.front().group() : nullptr;
    const GroupLayer* other = y.children.size() == 1 ? y.children.front().group() : nullptr;
    return inner && other && !inner->key.empty() && x.clip == y.clip && sameSubtree(x.mask, y.mask) &&
           x.shadow == y.shadow && x.blurRadius == y.blurRadius && x.brightness == y.brightness &&
           x.compositingGroup == y.compositingGroup && samePictureButPlace(*inner, *other);
}

} // namespace

bool landsAlike(const FrameDamage::Unit& a, const FrameDamage::Unit& b)
{
    if (!a.landing || !b.landing || !(*a.landing == *b.landing) || a.opacity != b.opacity || !a.layer || !b.layer)
        return false;
    const GroupLayer* x = a.layer->group();
    const GroupLayer* y = b.layer->group();
    return x && y && samePictureButPlace(*x, *y);
}

void FrameDamage::reset()
{
    valid_ = false;
    units_.clear();
    tree_ = LayerTree{};
}

FrameDamage::Change FrameDamage::update(LayerTree tree, std::vector<Unit> units, QSize size, double scale,
                                        const std::function<QRect(const Unit&)>& measure,
                                        const std::function<bool(const Unit&)>& pictured,
                                        const std::function<bool(const Unit&, const Unit&, std::vector<QRect>&)>& differing)
{
    Change change;
    const auto measured = [&](Unit& unit) -> const QRect& {
        if (measure)
            unit.pixels = measure(unit);
        return unit.pixels;
    };
    // A tree of another size draws its offscreen groups within other bounds: all of it, too.
    if (!valid_ || size != size_ || scale != scale_ || !(tree.size == tree_.size)) {
        change.whole = true;
        for (Unit& unit : units)
            measured(unit);
    } else {
        // Walk both frames in order; a unit equal to the next kept one (or one a little further on)
        // keeps its pixels, everything skipped over or unmatched is damage.
        std::vector<QRect> damage;
        std::size_t from = 0;
        // New units since the last match: a unit after a run of changed ones is looked for where it
        // stands with them skipped too, so a long run of changes (every seat's icon fading at once)
        // does not make the units after it look new.
        std::size_t run = 0;
        std::size_t walked = 0; // units of the last frame looked through past the look-ahead
        for (Unit& unit : units) {
            // Whether the unit is drawn from its kept picture, asked once and only when it lands as a kept
            // unit did (the answer costs a comparison with the kept picture's content).
            enum class Pictured { unasked, yes, no } isPictured = Pictured::unasked;
            const auto same = [&](const Unit& kept) {
                if (unit == kept)
                    return true;
                if (!pictured || !landsAlike(unit, kept))
                    return false;
                if (isPictured == Pictured::unasked)
                    isPictured = pictured(unit) ? Pictured::yes : Pictured::no;
                return isPictured == Pictured::yes;
            };
            const auto find = [&](std::size_t first, std::size_t reach) {
                const std::size_t end = std::min(units_.size(), first + reach);
                for (std::size_t i = first; i < end; ++i)
                    if (same(units_[i]))
                        return i;
                return units_.size();
            };
            // The unit in the kept one's place, drawn alike, that changed in part or not at all: only what
            // differs is damage. Its pixels are the kept unit's and those of the parts that changed, so it is
            // measured again only when a changed part reaches past the kept unit's pixels.
            if (differing && from < units_.size() && units_[from].layer && unit.layer &&
                units_[from].opacity == unit.opacity && units_[from].device == unit.device) {
                const std::size_t first = damage.size();
                if (differing(unit, units_[from], damage)) {
                    const QRect& kept = units_[from].pixels;
                    const bool inside = std::all_of(damage.begin() + static_cast<std::ptrdiff_t>(first), damage.end(),
                                                    [&](const QRect& r) { return r.isEmpty() || kept.contains(r); });
                    if (inside)
                        unit.pixels = kept;
                    else
                        measured(unit);
                    from += 1;
                    run = 0;
                    continue;
                }
            }
            std::size_t found = find(from, kLookAhead);
            if (found == units_.size() && run >= kLookAhead)
                found = find(from + run - kLookAhead / 2, kLookAhead);
            // A long run of units gone from the last frame (a line's pieces become one stroke) leaves
            // the units after it further on than the look-ahead reaches: after a changed unit, the rest
            // of the last frame is looked through, within a budget of a few walks of it per frame, so a
            // frame in which everything changed costs a few walks, not one per unit.
            if (found == units_.size() && run > 0 && from + kLookAhead < units_.size() && walked < kWalks * units_.size()) {
                walked += units_.size() - from;
                found = find(from, units_.size());
            }
            if (found == units_.size()) {
                damage.push_back(measured(unit));
                ++run;
                continue;
            }
            run = 0;
            unit.pixels = units_[found].pixels;
            for (std::size_t i = from; i < found; ++i)
                damage.push_back(units_[i].pixels);
            from = found + 1;
        }
        for (std::size_t i = from; i < units_.size(); ++i)
            damage.push_back(units_[i].pixels);
        change = settled(std::move(damage));
    }
    // The units point into the tree; moving the tree keeps its layers where they are.
    tree_ = std::move(tree);
    units_ = std::move(units);
    size_ = size;
    scale_ = scale;
    valid_ = true;
    return change;
}

FrameDamage::Change FrameDamage::settled(std::vector<QRect> damage) const
{
    Change change;
    const QRect image(QPoint(0, 0), size_);
    for (QRect& r : damage)
        r = r.intersected(image);
    std::erase_if(damage, [](const QRect& r) { return r.isEmpty(); });
    change.rects = merged(std::move(damage), kMostRects);
    qint64 total = 0;
    for (const QRect& r : change.rects)
        total += area(r);
    if (total > kMostlyDamaged * area(image)) {
        change.whole = true;
        change.rects.clear();
    }
    return change;
}

std::optional<std::size_t> FrameDamage::unitOf(const Layer* layer) const
{
    for (std::size_t i = 0; i < units_.size(); ++i)
        if (units_[i].layer == layer)
            return i;
    return std::nullopt;
}

void FrameDamage::widen(std::size_t unit, const QRect& pixels)
{
    if (unit < units_.size())
        units_[unit].pixels |= pixels;
}

std::vector<QRect> FrameDamage::merged(std::vector<QRect> rects, std::size_t most)
{
    std::erase_if(rects, [](const QRect& r) { return r.isEmpty(); });
    // Overlapping or touching rectangles become their bounding rectangle when that adds little; then
    // the pair whose bounding rectangle adds least is joined until few enough remain.
    // Joins go pair by pair in order, the first pair that joins first. Only the rectangle a join grew
    // can join anew with one before it (every other pair before it was found apart already), so the
    // search after a join looks at those pairs and then walks on from that rectangle.
    // A frame of an opening damages a hundred rectangles or more, and the search asks of the same pairs
    // again after each join: it works on plain edges (every rectangle here is non-empty, and so is any
    // bounding one), as QRect's own answers would, without a call into Qt per question.
    struct Edges {
        int left, top, right, bottom; // inclusive, as QRect's
        qint64 area() const { return qint64(right - left + 1) * (bottom - top + 1); }
    };
    const auto bounding = [](const Edges& a, const Edges& b) {
        return Edges{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
    };
    // The area two rectangles share, none when they are apart.
    const auto shared = [](const Edges& a, const Edges& b) {
        const int w = std::min(a.right, b.right) - std::max(a.left, b.left) + 1;
        const int h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top) + 1;
        return w > 0 && h > 0 ? qint64(w) * h : qint64(0);
    };
    std::vector<Edges> edges;
    edges.reserve(rects.size());
    for (const QRect& r : rects)
        edges.push_back({r.left(), r.top(), r.right(), r.bottom()});
    const auto join = [&](std::size_t i, std::size_t j) {
        const Edges& a = edges[i];
        const Edges& b = edges[j];
        // Overlapping or touching: b meets a grown by a pixel all round.
        const bool near = a.left - 1 <= b.right && b.left <= a.right + 1 && a.top - 1 <= b.bottom && b.top <= a.bottom + 1;
        if (near) {
            const Edges both = bounding(a, b);
            if (both.area() <= a.area() + b.area() + shared(a, b) / 2 + 64) {
                edges[i] = both;
                edges.erase(edges.begin() + static_cast<std::ptrdiff_t>(j));
                return true;
            }
        }
        if (a.left <= b.left && b.right <= a.right && a.top <= b.top && b.bottom <= a.bottom) {
            edges.erase(edges.begin() + static_cast<std::ptrdiff_t>(j));
            return true;
        }
        return false;
    };
    std::size_t grown = 0;
    for (bool joined = true; joined;) {
        joined = false;
        for (std::size_t i = 0; i < grown && !joined; ++i)
            if (join(i, grown)) {
                joined = true;
                grown = i;
            }
        for (std::size_t i = grown; i < edges.size() && !joined; ++i)
            for (std::size_t j = i + 1; j < edges.size() && !joined; ++j)
                if (join(i, j)) {
                    joined = true;
                    grown = i;
                }
    }
    while (edges.size() > std::max<std::size_t>(most, 1)) {
        std::size_t bestI = 0, bestJ = 1;
        qint64 bestGrowth = std::numeric_limits<qint64>::max();
        for (std::size_t i = 0; i < edges.size(); ++i)
            for (std::size_t j = i + 1; j < edges.size(); ++j) {
                const qint64 growth = bounding(edges[i], edges[j]).area() - edges[i].area() - edges[j].area();
                if (growth < bestGrowth) {
                    bestGrowth = growth;
                    bestI = i;
                    bestJ = j;
                }
            }
        edges[bestI] = bounding(edges[bestI], edges[bestJ]);
        edges.erase(edges.begin() + static_cast<std::ptrdiff_t>(bestJ));
    }
    // Joined rectangles may now overlap others; overlapping rectangles would each be cleared and drawn
    // again, which is correct but wasteful, and a later join above catches the common cases.
    rects.clear();
    for (const Edges& e : edges)
        rects.push_back(QRect(QPoint(e.left, e.top), QPoint(e.right, e.bottom)));
    return rects;
}

} // namespace vorn

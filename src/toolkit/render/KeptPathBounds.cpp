/*
 * Looks each answer up in a hash map, one for curves and one for strokes, and on a miss measures,
 * stores and returns it.
 */
#include "toolkit/render/KeptPathBounds.h"

#include "toolkit/render/QtPaint.h"
#include "toolkit/render/StrokeReach.h"

#include <QPainterPath>

#include <functional>

namespace vorn {

// Strokes differing only in cap, join, miter limit or dash collide here; StrokeKey's equality
// separates them.
std::size_t KeptPathBounds::StrokeKeyHash::operator()(const StrokeKey& key) const noexcept
{
    // The path's hash is kept with its shared elements; the width tells most strokes of one path apart.
    return std::hash<Path>()(key.path) * 31 + std::hash<double>()(key.width);
}

QRectF KeptPathBounds::curveBounds(const Path& path)
{
    if (const auto found = curves_.find(path); found != curves_.end())
        return found->second;
    // Reached only on a miss: with 512 paths kept, the 513th empties the map and is stored alone.
    if (curves_.size() >= kKept)
        curves_.clear();
    const QRectF bounds = toQPainterPath(path).boundingRect();
    curves_.emplace(path, bounds);
    return bounds;
}

Box KeptPathBounds::strokeBounds(const Path& path, const Stroke& stroke)
{
    StrokeKey key{path, stroke.width, stroke.cap, stroke.join, stroke.miterLimit, stroke.dash};
    if (const auto found = strokes_.find(key); found != strokes_.end())
        return found->second;
    if (strokes_.size() >= kKept)
        strokes_.clear();
    // Unqualified, the name would find this method and recurse.
    const Box bounds = vorn::strokeBounds(path, stroke);
    strokes_.emplace(std::move(key), bounds);
    return bounds;
}

} // namespace vorn

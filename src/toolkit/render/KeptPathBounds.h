#pragma once
// The bounds a renderer asks of the same paths frame after frame: Qt's bounds of a clip's curves and
// the reach of a stroke round a path. A seat fading in is measured as a whole on every frame of its
// fade, its kept picture's clipped sheens and rims included, and each clip made a Qt path again only
// to be measured. The answers are kept under everything they are worked out from (the path by value,
// the stroke's width, caps, joins and dashes), so a kept answer is always the one working it out gives.
// Bounded: past a few hundred paths the whole store is let go and filled again.

#include "toolkit/layer/Path.h"
#include "toolkit/layer/Stroke.h"

#include <QRectF>

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace vorn {

class KeptPathBounds {
public:
    // toQPainterPath(path).boundingRect().
    QRectF curveBounds(const Path& path);
    // strokeBounds(path, stroke).
    Box strokeBounds(const Path& path, const Stroke& stroke);

    static constexpr std::size_t kKept = 512;

private:
    struct StrokeKey {
        Path path;
        double width = 0;
        LineCap cap = LineCap::butt;
        LineJoin join = LineJoin::miter;
        double miterLimit = 0;
        std::vector<double> dash;
        bool operator==(const StrokeKey&) const = default;
    };
    struct StrokeKeyHash {
        std::size_t operator()(const StrokeKey& key) const noexcept;
    };
    std::unordered_map<Path, QRectF> curves_;
    std::unordered_map<StrokeKey, Box, StrokeKeyHash> strokes_;
};

} // namespace vorn

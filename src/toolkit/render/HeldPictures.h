#pragma once
// Kept pictures drawn scaled or turned at the same placement frame after frame, kept already filtered to
// it. A seat held at a steady scale while the frame round it moves, a glow fading in in place, or a
// turned wake fading out, is filtered anew from its kept raster on every frame; its filtered pixels are the same each time, so the third frame
// in a row keeps them and from then on each frame copies them at its opacity (moved by whole pixels, the
// pixels of the scaled or turned draw exactly: see RasterCompositor::resample).
//
// A held picture goes with the draw it stands for, named by the source image's content (its cache key),
// the part drawn and the whole placement, subpixel offset included: any change draws afresh. Pictures not
// drawn in the frame before are dropped, and the whole is bounded by bytes.

#include "toolkit/render/RasterCompositor.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QTransform>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vorn {

class HeldPictures {
public:
    struct Held {
        QImage image;
        QPoint origin; // the target pixel of its pixel (0, 0)
        RasterCompositor::Rows rows;
    };

    explicit HeldPictures(std::size_t byteLimit) : byteLimit_(byteLimit) {}

    // A new frame begins: what the frame before did not draw is let go.
    void nextFrame();
    // The held picture of `part` of `source` drawn by `placement` (the target's pixels). Made now when the
    // two frames before drew the same; null when they did not (the draw is noted for the next frames),
    // when the placement is not one RasterCompositor::resample takes, or when it would not fit the limit.
    // `rows` are the source's non-zero stretches, or null.
    const Held* find(const QImage& source, const QRect& part, const QTransform& placement, const RasterCompositor::Rows* rows);
    void clear();

    std::size_t bytes() const { return bytes_; }
    std::size_t count() const { return held_.size(); }
    std::uint64_t made() const { return made_; }

private:
    struct Key {
        qint64 source = 0;
        QRect part;
        std::array<double, 6> placement{};
        bool operator==(const Key&) const = default;
    };
    struct Entry {
        Key key;
        Held held;
        std::size_t bytes = 0;
        std::uint64_t frame = 0; // the last frame that drew it
    };
    struct Seen {
        Key key;
        std::uint64_t frame = 0; // the last frame that drew it
        int frames = 0;          // in a row up to that one
    };

    void drop(std::size_t index);

    std::size_t byteLimit_;
    std::size_t bytes_ = 0;
    std::uint64_t frame_ = 1;
    std::uint64_t made_ = 0;
    std::vector<Entry> held_;
    std::vector<Seen> seen_; // draws of this frame and the one before that hold no picture yet
};

} // namespace vorn

#pragma once
// Brightened and tinted copies of kept rasters, so that a group whose brightness or colour effects
// hold still (or come back to a level seen before) is not re-tinted pixel by pixel every frame.
// Brightness is applied in whole 8-bit steps, so one copy per step serves every value that rounds to it.
// Bounded by bytes; the least recently used copy goes first.

#include <QImage>

#include <array>
#include <cstddef>
#include <cstdint>
#include <list>
#include <unordered_map>

namespace vorn {

// What a copy was made with: the kept raster it came from (its pixels' identity, which changes
// whenever they do) and the effects, as the exact values that pick its pixels.
struct TintRecipe {
    qint64 source = 0;      // QImage::cacheKey of the kept raster
    int brightnessStep = 0; // added brightness in 255ths
    // Colour effects of the keyed group and of the group around it that only finishes it: multiply
    // red, green, blue, alpha, then contrast and saturation, each (1, 1, 1, 1, 1, 1) when absent.
    std::array<double, 6> own{1, 1, 1, 1, 1, 1};
    std::array<double, 6> finish{1, 1, 1, 1, 1, 1};
    bool operator==(const TintRecipe&) const = default;
};

class TintedRasters {
public:
    explicit TintedRasters(std::size_t byteLimit) : byteLimit_(byteLimit) {}

    // The copy made by `recipe`, marked as just used; null when there is none.
    const QImage* find(const TintRecipe& recipe);
    // Keeps `image` under `recipe`, then drops the least recently used copies beyond the limit. An
    // image larger than the whole limit is not kept. Returns the kept copy (or `image` itself).
    const QImage& store(const TintRecipe& recipe, QImage image);
    // Whether a recipe with no copy has now been asked for often enough to be worth one: a tint that
    // holds still is then drawn from its copy at no cost, while one that changes from frame to frame is
    // applied as it is composited, without a copy per value. Counts this ask.
    bool worthCopying(const TintRecipe& recipe);
    // Asked for a second time, a tint is taken to hold: a multiply and brightness step the compositor
    // can apply is copied in one pass from the kept raster (about what one tinted draw costs), and an
    // opening's light, in steps of four levels, holds each step for several frames (awaken's ring
    // seats about eight), each of which then composites the copy untinted.
    static constexpr int kAsksBeforeACopy = 2;
    // Copies made in one frame at most: the seats of an arriving ring reach a new step together, and
    // sixteen copies at once made that frame the slowest of the arrival. The rest are tinted as they
    // are composited and asked for again on the next frame, when the step usually still holds.
    static constexpr int kCopiesPerFrame = 4;
    // An image of `size` that a dropped copy no longer needs, to be drawn over; null when none.
    QImage reusable(QSize size);
    void clear();

    std::size_t bytes() const { return bytes_; }
    std::size_t count() const { return order_.size(); }
    // Asks `find` answered with a copy.
    std::uint64_t hits() const { return hits_; }

private:
    struct RecipeHash {
        std::size_t operator()(const TintRecipe& r) const noexcept;
    };
    struct Entry {
        TintRecipe recipe;
        QImage image;
    };

    std::size_t byteLimit_;
    std::size_t bytes_ = 0;
    std::uint64_t hits_ = 0;
    std::list<Entry> order_; // most recently used first
    std::unordered_map<TintRecipe, std::list<Entry>::iterator, RecipeHash> entries_;
    QImage spare_;  // the last dropped copy, whose memory the next one of its size reuses
    QImage single_; // a copy too large to keep, held only until the next one
    std::unordered_map<TintRecipe, int, RecipeHash> asks_; // recipes without a copy: times asked for
};

} // namespace vorn

#pragma once
// Rasters the renderer keeps between frames: the pixels of keyed groups and of colour functions,
// each under its key and the scale it was made at, with the identity of the content it shows.
// Bounded by bytes; the least recently used raster goes first.

#include "toolkit/layer/Layer.h"
#include "toolkit/render/RasterCompositor.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRegion>

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

namespace vorn {

// Where a colour function's base covers its raster and by how much (0 … 255): stretches of rows.
struct FunctionCoverage {
    struct Run {
        int y = 0;
        int x = 0;
        int length = 0;
        std::size_t offset = 0; // of its first pixel's coverage in `values`
    };
    std::vector<Run> runs;
    std::vector<std::uint8_t> values;
};

struct CachedRaster {
    std::variant<GroupLayer, ColorFunctionLayer> content;
    QImage image;
    QPoint origin; // pixel position of the image's top-left corner in the content's scaled space
    // Of a group: the part of the image that holds drawn pixels, with a clear pixel round them (none:
    // all of it; empty: nothing). Blurs and glows leave wide clear margins that compositing need not filter.
    std::optional<QRect> drawn{};
    // Of a colour function: where its base covers the raster, so that the next time step evaluates
    // only there, without drawing the base again.
    std::shared_ptr<const FunctionCoverage> covered{};
    // Of a group: each row's non-zero stretch, so compositing reads none of its clear margins.
    RasterCompositor::Rows rows{};
    // Of a group: those stretches as a region of the image (nonZeroRegion), where a copy of the picture
    // into a frame must land. None: not worked out.
    std::optional<QRegion> stretches{};
};

class RasterCache {
public:
    explicit RasterCache(std::size_t byteLimit) : byteLimit_(byteLimit) {}

    // The raster under `key` at `scale`, marked as just used; null when there is none.
    const CachedRaster* find(const std::string& key, double scale);
    // Stores (or replaces) a raster, then evicts the least recently used ones beyond the limit; the
    // stored raster stays where it is until the cache next changes. The rasters replaced or evicted are
    // moved into `dropped` when given, so that their memory can be drawn into again.
    const CachedRaster& store(const std::string& key, double scale, CachedRaster raster,
                              std::vector<CachedRaster>* dropped = nullptr);
    // Removes the raster under `key` at `scale` and hands it over (its image then belongs to the caller
    // alone, to be drawn into again); none when there is none.
    std::optional<CachedRaster> take(const std::string& key, double scale);
    void clear();

    std::size_t bytes() const { return bytes_; }
    std::size_t count() const { return entries_.size(); }
    std::uint64_t evictions() const { return evictions_; }
    std::size_t byteLimit() const { return byteLimit_; }

private:
    struct Key {
        std::string key;
        double scale = 1;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const noexcept
        {
            return std::hash<std::string>()(k.key) * 31 + std::hash<double>()(k.scale);
        }
    };
    struct Entry {
        Key key;
        CachedRaster raster;
        std::size_t bytes = 0;
    };

    void erase(std::list<Entry>::iterator it, std::vector<CachedRaster>* dropped = nullptr);

    std::size_t byteLimit_;
    std::size_t bytes_ = 0;
    std::uint64_t evictions_ = 0;
    std::list<Entry> order_; // most recently used first
    std::unordered_map<Key, std::list<Entry>::iterator, KeyHash> entries_;
};

} // namespace vorn

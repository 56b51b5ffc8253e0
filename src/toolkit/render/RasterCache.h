#pragma once
// Rasters the renderer keeps between frames: the pixels of keyed groups and of colour functions,
// each under its key and the scale it was made at, with the identity of the content it shows.
// Bounded by bytes; the least recently used raster goes first.

#include "toolkit/layer/Layer.h"

#include <QImage>
#include <QPoint>

#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>
#include <variant>

namespace vorn {

struct CachedRaster {
    std::size_t contentHash = 0;
    std::variant<GroupLayer, ColorFunctionLayer> content;
    QImage image;
    QPoint origin; // pixel position of the image's top-left corner in the content's scaled space
};

class RasterCache {
public:
    explicit RasterCache(std::size_t byteLimit) : byteLimit_(byteLimit) {}

    // The raster under `key` at `scale`, marked as just used; null when there is none.
    const CachedRaster* find(const std::string& key, double scale);
    // Stores (or replaces) a raster, then evicts the least recently used ones beyond the limit.
    void store(const std::string& key, double scale, CachedRaster raster);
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

    void erase(std::list<Entry>::iterator it);

    std::size_t byteLimit_;
    std::size_t bytes_ = 0;
    std::uint64_t evictions_ = 0;
    std::list<Entry> order_; // most recently used first
    std::unordered_map<Key, std::list<Entry>::iterator, KeyHash> entries_;
};

} // namespace vorn

// The rasters a store lets go of, replaced under their key or evicted beyond the bound, come back to the
// caller with their pixels, so that the renderer draws the next picture into their memory.
#include "toolkit/render/RasterCache.h"

#include <QImage>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vorn;

namespace {

CachedRaster rasterOfWidth(int width)
{
    CachedRaster raster{GroupLayer{}, QImage(width, 10, QImage::Format_ARGB32_Premultiplied)};
    raster.image.fill(0);
    return raster;
}

TEST(RasterCache, StoringHandsBackTheRastersItLetsGo)
{
    struct Case {
        const char* name;
        std::vector<std::string> keys; // stored in turn, each raster as wide as its place in the list + 10
        std::size_t limit;
        std::vector<int> dropped; // widths handed back, in turn
    };
    const std::size_t kb = 1024;
    for (const Case& c : {Case{"within the bound", {"a", "b", "c"}, 64 * kb, {}},
                          Case{"replaced under its key", {"a", "b", "a"}, 64 * kb, {10}},
                          Case{"evicted beyond the bound, oldest first", {"a", "b", "c"}, 100, {10, 11}},
                          Case{"the newest is kept even alone beyond the bound", {"a"}, 100, {}}}) {
        RasterCache cache(c.limit);
        std::vector<CachedRaster> dropped;
        for (std::size_t i = 0; i < c.keys.size(); ++i)
            cache.store(c.keys[i], 2, rasterOfWidth(10 + static_cast<int>(i)), &dropped);
        std::vector<int> widths;
        for (const CachedRaster& raster : dropped)
            widths.push_back(raster.image.width());
        EXPECT_EQ(widths, c.dropped) << c.name;
        const std::string last = c.keys.back();
        ASSERT_NE(cache.find(last, 2), nullptr) << c.name;
        EXPECT_EQ(cache.find(last, 2)->image.width(), 10 + static_cast<int>(c.keys.size()) - 1) << c.name;
    }
}

} // namespace

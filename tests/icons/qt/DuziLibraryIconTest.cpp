#include "icons/qt/DuziLibraryIcon.h"

#include "base/FakeScheduler.h"
#include "icons/DuziIconLibrary.h"
#include "icons/qt/DuziSymbolFeatures.h"
#include "toolkit/layer/CacheRegistry.h"
#include "toolkit/render/LayerRenderer.h"
#include "toolkit/render/QtPaint.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace vorn {
namespace {

QRectF bounds(const Path& path) { return toQPainterPath(path).boundingRect(); }

QImage render(const Layer& layer, Vec2 size)
{
    LayerTree tree;
    tree.size = size;
    tree.layers.push_back(layer);
    LayerRenderer renderer;
    return renderer.renderImage(tree, 1);
}

int alphaAt(const QImage& image, int x, int y) { return qAlpha(image.pixel(x, y)); }

TEST(DuziLibraryIcon, LineIconsAreCentredAndStrokedAtTheirWeight)
{
    // "minus" is M5 12h14: in a 48 × 30 frame the 24-unit square is 30 wide at x 9, so the line runs
    // 9 + 1.25·5 … 9 + 1.25·19 with round caps of half the 2.5-point stroke.
    const QRectF minus = bounds(libraryShape("lc.minus", 2).path(48, 30));
    EXPECT_NEAR(minus.left(), 15.25 - 1.25, 0.02);
    EXPECT_NEAR(minus.right(), 32.75 + 1.25, 0.02);
    EXPECT_NEAR(minus.top(), 15 - 1.25, 0.02);
    EXPECT_NEAR(minus.bottom(), 15 + 1.25, 0.02);

    // Without the prefix it is the same icon; an unknown name draws nothing.
    EXPECT_EQ(libraryShape("zap", 2).path(48, 30), libraryShape("lc.zap", 2).path(48, 30));
    EXPECT_TRUE(libraryShape("lc.no-such-icon", 2).path(48, 30).isEmpty());
    EXPECT_TRUE(libraryIconLayer("lc.no-such-icon", 2, {0, 0, 48, 30}, {1, 1, 1, 1}) == Layer{});

    // Pixels: lc.zap in 48 × 30 stays inside its centred square, in the ink.
    const QImage zap = render(libraryIconLayer("lc.zap", 2, {0, 0, 48, 30}, {1, 0, 0, 1}), {48, 30});
    for (int y = 0; y < 30; ++y) {
        EXPECT_EQ(alphaAt(zap, 7, y), 0);
        EXPECT_EQ(alphaAt(zap, 40, y), 0);
    }
    int inked = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 9; x < 39; ++x) inked += alphaAt(zap, x, y) > 200 && qRed(zap.pixel(x, y)) > 200;
    EXPECT_GT(inked, 60);
}

TEST(DuziLibraryIcon, DesignGlyphsKeepTheirDimensions)
{
    // Laid out on the 22-unit disc from 1 to 23; the dial's ticks reach beyond it, the obsidian's
    // pebbles and the solaris orbits and planets stay inside.
    const struct {
        const char* name;
        double left, top, right, bottom;
    } cases[] = {
        {"duzi-chrome", 1, 1, 23, 23},           {"duzi-ceramic", 1, 1, 23, 23},
        {"duzi-console", 1, 1, 23, 23},          {"duzi-halo", 1, 1, 23, 23},
        {"duzi-dial", 0.65, 0.65, 23.35, 23.35}, {"duzi-obsidian", 2, 2, 22, 22},
        {"duzi-solaris", 1.8, 1.8, 22.2, 12 - 9.6 * std::cos(205 * std::numbers::pi / 180) + 1.8},
    };
    for (const auto& c : cases) {
        const auto glyph = libraryGlyph(std::string("lc.") + c.name);
        ASSERT_TRUE(glyph) << c.name;
        const QRectF box = bounds(*glyph);
        EXPECT_NEAR(box.left(), c.left, 0.03) << c.name;
        EXPECT_NEAR(box.top(), c.top, 0.03) << c.name;
        EXPECT_NEAR(box.right(), c.right, 0.03) << c.name;
        EXPECT_NEAR(box.bottom(), c.bottom, 0.03) << c.name;
        EXPECT_EQ(libraryGlyph(c.name), glyph) << c.name; // cached, with or without the prefix
    }
    EXPECT_FALSE(libraryGlyph("lc.zap"));
    EXPECT_FALSE(drawDesignGlyph("duzi-original"));
    // The gem swings between its two radii, starting straight up.
    const Path gem = gemOutline(5.4, 4.3, 0.8);
    ASSERT_EQ(gem.elements().size(), 161u);
    EXPECT_NEAR(gem.elements()[0].points[0].y, 12 - 5.4, 1e-9);
    EXPECT_NEAR(gem.elements()[20].points[0].x, 12 + 4.3 * std::sin(std::numbers::pi / 4), 1e-9);
}

TEST(DuziLibraryIcon, DesignGlyphsPaintTheirShapes)
{
    // Probes at 10 pixels a unit: ceramic's groove (radius 4) is empty, its pad solid; the dial's
    // top tick shows beyond its ring; chrome's seams cut the disc; a design glyph is filled, not stroked.
    const auto draw = [](const char* name) {
        return render(libraryIconLayer(name, 2, {0, 0, 240, 240}, {1, 1, 1, 1}), {240, 240});
    };
    const QImage ceramic = draw("lc.duzi-ceramic");
    EXPECT_EQ(alphaAt(ceramic, 120, 80), 0);      // groove at radius 4
    EXPECT_EQ(alphaAt(ceramic, 120, 120), 255);   // centre of the pad
    EXPECT_EQ(alphaAt(ceramic, 120, 50), 255);    // radius 7
    const QImage dial = draw("lc.duzi-dial");
    EXPECT_EQ(alphaAt(dial, 120, 10), 255);       // the tick at radius 11
    EXPECT_EQ(alphaAt(dial, 120, 20), 0);         // between tick and ring
    EXPECT_EQ(alphaAt(dial, 120, 120), 255);      // centre disc
    const QImage chrome = draw("lc.duzi-chrome");
    const double a = 22.5 * std::numbers::pi / 180;
    EXPECT_EQ(alphaAt(chrome, int(120 + 90 * std::sin(a)), int(120 - 90 * std::cos(a))), 0); // on a seam
    EXPECT_EQ(alphaAt(chrome, 120, 30), 255);     // inside a wedge
    EXPECT_EQ(alphaAt(chrome, 120, 120), 255);    // the gem

    const QString folder = QString::fromUtf8(VORN_BINARY_DIR) + "/test-artifacts/icons";
    QDir().mkpath(folder);
    ceramic.save(folder + "/icons-duzi-ceramic.png");
    chrome.save(folder + "/icons-duzi-chrome.png");
}

} // namespace

// The library's stores (joined paths, design glyphs, shape features): what they keep is counted, a
// second ask is a copy, a minute after the last ring every one holds nothing, and while the registry
// keeps nothing each ask makes afresh.
TEST(DuziLibraryIcon, TheLibraryStoresAreCountedLetGoAfterTheIdleMinuteAndKeepNothingWhenAsked)
{
    const auto countsOf = [](const std::string& name) {
        for (const CacheCounts& c : CacheRegistry::counts())
            if (c.name == name) return c;
        return CacheCounts{name};
    };
    const struct {
        const char* name;
        std::function<bool()> ask;
    } stores[] = {
        {"library icon paths", [] { return DuziIconLibrary::path("lc.zap").has_value(); }},
        {"design glyph paths", [] { return libraryGlyph("lc.duzi-halo").has_value(); }},
        {"library icon features", [] { return libraryIconFeatures("zap").has_value(); }},
    };
    for (const auto& store : stores) {
        SCOPED_TRACE(store.name);
        ASSERT_TRUE(store.ask());
        const CacheCounts first = countsOf(store.name);
        EXPECT_GT(first.bytes, 0u);
        ASSERT_TRUE(store.ask());
        EXPECT_EQ(countsOf(store.name).hits, first.hits + 1);

        FakeScheduler clock;
        CacheIdleRelease rule(CacheIdleRelease::kAfterSeconds, {});
        rule.shown();
        rule.hidden(clock);
        clock.advance(CacheIdleRelease::kAfterSeconds);
        EXPECT_EQ(countsOf(store.name).bytes, 0u);

        CacheRegistry::KeepNothing keepNothing;
        const std::uint64_t misses = countsOf(store.name).misses;
        ASSERT_TRUE(store.ask());
        ASSERT_TRUE(store.ask());
        EXPECT_EQ(countsOf(store.name).misses, misses + 2);
        EXPECT_EQ(countsOf(store.name).bytes, 0u);
    }
}

} // namespace vorn

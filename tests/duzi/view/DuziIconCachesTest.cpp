#include "IconFakes.h"

#include "base/FakeScheduler.h"
#include "duzi/view/DuziSlotGlyph.h"
#include "toolkit/layer/CacheRegistry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>

using namespace vorn;
using namespace vorn::test;

namespace {

std::size_t filesIn(const std::string& folder)
{
    std::error_code error;
    if (!std::filesystem::exists(folder, error)) return 0;
    std::size_t n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) n += entry.is_regular_file() ? 1 : 0;
    return n;
}

CacheCounts countsOf(const std::string& name)
{
    for (const CacheCounts& c : CacheRegistry::counts())
        if (c.name == name) return c;
    return {name};
}

// Each store of the caches, asked for its `n`th entry through the call that fills it.
struct IconStore {
    const char* name;
    std::function<void(IconWorld&, int n)> ask;
};

// Small bounds, so a store is filled past its bound in a few asks.
constexpr DuziIconCacheBounds smallBounds{4, 4, 4};

const IconStore iconStores[] = {
    {"app icons", [](IconWorld& w, int n) { w.caches.smallAppIcon(w.folder.file("app" + std::to_string(n) + ".desktop")); }},
    {"icon marks", [](IconWorld& w, int n) { w.caches.cachedPathIcon(w.folder.file("mark" + std::to_string(n) + ".desktop")); }},
    {"glyph grey icons",
     [](IconWorld& w, int n) {
         const auto icon = DuziIconImage::make(PixelBuffer{64, 64, std::vector<std::uint8_t>(64 * 64 * 4, 200)});
         greyedIcon(icon, "grey" + std::to_string(n), w.caches);
     }},
    {"glyph picture thumbnails",
     [](IconWorld& w, int n) {
         const std::string data = "PIC" + std::to_string(n);
         pictureThumbnail(std::vector<std::uint8_t>(data.begin(), data.end()), w.caches);
     }},
    {"glyph optical scales",
     [](IconWorld& w, int n) {
         const auto icon = DuziIconImage::make(PixelBuffer{8, 8, std::vector<std::uint8_t>(8 * 8 * 4, 255)});
         cachedOpticalScale(icon, "app:" + std::to_string(n), w.caches);
     }},
    {"glyph symbol scales", [](IconWorld& w, int n) { symbolOpticalScale("symbol" + std::to_string(n), w.caches); }},
    {"system symbols", [](IconWorld& w, int n) { w.caches.systemSymbol("gearshape", 10 + n, {-10, -10, 20, 20}, {1, 1, 1, 1}); }},
};

} // namespace

// Every store, filled past its bound: the least recently asked for is made again and the most recent is
// kept; the registry counts its bytes, and a minute after the last ring was hidden it holds none and
// makes its entries afresh.
TEST(DuziIconCaches, EveryStoreIsBoundedCountedAndLetsGoAMinuteAfterTheLastRing)
{
    for (const IconStore& store : iconStores) {
        SCOPED_TRACE(store.name);
        IconWorld world(smallBounds);
        world.caches.setMarkFolder(std::nullopt); // marks from the tracer alone, none written
        const std::size_t heldBefore = countsOf(store.name).bytes;
        const int past = static_cast<int>(smallBounds.icons) + 2;
        for (int n = 0; n < past; ++n) store.ask(world, n);
        const std::size_t held = countsOf(store.name).bytes - heldBefore;
        EXPECT_GT(held, 0u);

        const auto missesFor = [&](int n) {
            const std::uint64_t before = countsOf(store.name).misses;
            store.ask(world, n);
            return countsOf(store.name).misses - before;
        };
        EXPECT_EQ(missesFor(past - 1), 0u) << "the most recent is kept";
        EXPECT_GE(missesFor(0), 1u) << "the first was let go to keep the bound";
        // One in, one out: the bytes move only by the difference in the two keys' lengths.
        EXPECT_NEAR(double(countsOf(store.name).bytes - heldBefore), double(held), 8);

        FakeScheduler clock;
        CacheIdleRelease rule(CacheIdleRelease::kAfterSeconds, {});
        rule.shown();
        rule.hidden(clock);
        clock.advance(CacheIdleRelease::kAfterSeconds - 1);
        EXPECT_EQ(missesFor(past - 1), 0u) << "kept until the minute is over";
        clock.advance(1);
        EXPECT_EQ(countsOf(store.name).bytes, heldBefore) << "let go after it";
        EXPECT_GE(missesFor(past - 1), 1u);
    }
}

// While the registry keeps nothing, every store makes each entry afresh and holds nothing.
TEST(DuziIconCaches, KeepingNothingMakesEveryEntryAfreshAndHoldsNothing)
{
    for (const IconStore& store : iconStores) {
        SCOPED_TRACE(store.name);
        IconWorld world;
        const std::size_t heldBefore = countsOf(store.name).bytes;
        CacheRegistry::KeepNothing keepNothing;
        const std::uint64_t missesBefore = countsOf(store.name).misses;
        for (int twice = 0; twice < 2; ++twice) store.ask(world, 0);
        EXPECT_EQ(countsOf(store.name).misses - missesBefore, 2u);
        EXPECT_EQ(countsOf(store.name).bytes, heldBefore);
        EXPECT_EQ(world.caches.entries(), 0u);
    }
    IconWorld world;
    const std::string app = world.folder.file("kept-nothing.desktop");
    CacheRegistry::KeepNothing keepNothing;
    ASSERT_TRUE(world.caches.cachedPathIcon(app));
    ASSERT_TRUE(world.caches.smallAppIcon(app));
    const int traces = world.tracer->traces, reads = world.caches.counts().markFilesRead, icons = world.source->iconCalls;
    EXPECT_TRUE(world.caches.cachedPathIcon(app));
    EXPECT_TRUE(world.caches.smallAppIcon(app));
    EXPECT_EQ(world.tracer->traces, traces) << "the mark file still spares a trace";
    EXPECT_EQ(world.caches.counts().markFilesRead, reads + 1);
    EXPECT_EQ(world.source->iconCalls, icons + 1);
}

TEST(DuziIconCaches, APathWhereNothingIsCachesNothingAndHasKindThree)
{
    IconWorld world;
    const std::string missing = (world.folder.path / "Gone.desktop").string();
    EXPECT_FALSE(world.caches.cachedPathIcon(missing));
    EXPECT_FALSE(world.caches.cachedPathIconMark(missing));
    EXPECT_FALSE(world.caches.smallAppIcon(missing));
    EXPECT_EQ(world.caches.cachedPathIconKind(missing), 3);
    EXPECT_EQ(world.caches.entries(), 0u);
    EXPECT_EQ(world.tracer->traces, 0);
    EXPECT_EQ(world.source->iconCalls, 0);
}

TEST(DuziIconCaches, AMarkIsTracedOnceThenReadFromDiskAfterAPurge)
{
    IconWorld world;
    const std::string app = world.folder.file("editor.desktop");
    ASSERT_TRUE(world.caches.cachedPathIcon(app));
    EXPECT_EQ(world.tracer->traces, 1);
    EXPECT_EQ(world.caches.cachedPathIconKind(app), 2);
    EXPECT_EQ(filesIn(*world.caches.markFolder()), 1u);
    // From memory: no new trace, no file read.
    const int reads = world.caches.counts().markFilesRead;
    world.caches.cachedPathIcon(app);
    EXPECT_EQ(world.caches.counts().markFilesRead, reads);

    world.caches.opticalScales.keep("app:" + app, 0.5);
    world.caches.purgeIconCaches();
    EXPECT_EQ(world.caches.entries(), 0u);
    ASSERT_TRUE(world.caches.cachedPathIconMark(app));
    EXPECT_EQ(world.tracer->traces, 1) << "read back from the mark file";
    ASSERT_TRUE(world.caches.opticalScales.find("app:" + app));
    EXPECT_EQ(*world.caches.opticalScales.find("app:" + app), 0.5) << "optical scales outlive the purge";
}

TEST(DuziIconCaches, ARefusedMarkFileIsTracedAgainAndWrittenAnew)
{
    IconWorld world;
    const std::string app = world.folder.file("viewer.desktop");
    const auto file = world.caches.iconMarkCachePath(app);
    ASSERT_TRUE(file);
    std::filesystem::create_directories(std::filesystem::path(*file).parent_path());
    std::ofstream(*file, std::ios::binary) << "not a deflate stream at all";
    ASSERT_TRUE(world.caches.cachedPathIcon(app));
    EXPECT_EQ(world.tracer->traces, 1);
    EXPECT_TRUE(DuziIconCaches::loadIconMark(*file)) << "the file was rewritten with the fresh trace";
}

TEST(DuziIconCaches, PathsAndVersionsNeverShareAFile)
{
    IconWorld world;
    const std::string a = world.folder.file("a.desktop");
    const std::string b = world.folder.file("b.desktop");
    const auto fileA = world.caches.iconMarkCachePath(a);
    EXPECT_NE(fileA, world.caches.iconMarkCachePath(b));
    std::filesystem::last_write_time(a, std::filesystem::last_write_time(a) + std::chrono::seconds(5));
    EXPECT_NE(fileA, world.caches.iconMarkCachePath(a)) << "an updated app gets a new file";
}

TEST(DuziIconCaches, WithoutAFolderTheMarkStaysInMemoryOnly)
{
    IconWorld world;
    world.caches.setMarkFolder(std::nullopt);
    const std::string app = world.folder.file("c.desktop");
    EXPECT_TRUE(world.caches.cachedPathIcon(app));
    EXPECT_EQ(world.caches.counts().markFilesWritten, 0);
}

TEST(DuziIconCaches, AFailedTraceIsNotRememberedAndTheGlyphFallsBackToTheAppIcon)
{
    IconWorld world;
    world.tracer->refuses = true;
    const std::string app = world.folder.file("d.desktop");
    EXPECT_FALSE(world.caches.cachedPathIcon(app));
    EXPECT_FALSE(world.caches.cachedPathIcon(app));
    EXPECT_EQ(world.tracer->traces, 2);
    EXPECT_EQ(filesIn(*world.caches.markFolder()), 0u);
}

TEST(DuziIconCaches, APurgeEmptiesEveryPictureAndQuitEmptiesIconsGreyCopiesAndMarks)
{
    IconWorld world;
    const std::string app = world.folder.file("e.desktop");
    world.caches.cachedPathIcon(app);
    ASSERT_TRUE(world.caches.smallAppIcon(app));
    greyedIcon(*world.caches.smallAppIcon(app), app, world.caches);
    pictureThumbnail({'P', 'I', 'C'}, world.caches);
    pictureThumbnail({'n', 'o'}, world.caches);
    const int decoded = world.source->pictureCalls;
    EXPECT_FALSE(pictureThumbnail({'n', 'o'}, world.caches));
    EXPECT_EQ(world.source->pictureCalls, decoded) << "undecodable data is remembered as such";

    world.caches.emptyAtQuit();
    EXPECT_EQ(world.caches.greyIcons.size(), 0u);
    EXPECT_EQ(world.caches.pictureThumbnails.size(), 2u) << "thumbnails are kept at quit";
    EXPECT_EQ(world.caches.entries(), 2u);
    world.caches.purgeIconCaches();
    EXPECT_EQ(world.caches.entries(), 0u);
}

TEST(DuziIconCaches, TheDefaultFolderFollowsTheCacheHome)
{
    const char* saved = std::getenv("XDG_CACHE_HOME");
    const std::string keep = saved ? saved : "";
    ::setenv("XDG_CACHE_HOME", "/tmp/cache-home", 1);
    EXPECT_EQ(DuziIconCaches::defaultMarkFolder(), "/tmp/cache-home/vorn/IconMarks");
    ::setenv("XDG_CACHE_HOME", "relative/path", 1);
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') EXPECT_EQ(DuziIconCaches::defaultMarkFolder(), std::string(home) + "/.cache/vorn/IconMarks");
    if (saved) ::setenv("XDG_CACHE_HOME", keep.c_str(), 1);
    else ::unsetenv("XDG_CACHE_HOME");
}

// A symbol asked for again is the kept one, drawn once; any change of name, size, frame or ink is drawn
// afresh and is what the pieces draw; new pieces forget the kept symbols; an unknown symbol stays none;
// a request with a number that is not finite is drawn every time and never kept.
TEST(DuziIconCaches, SystemSymbolsAreDrawnOncePerRequestAndForgottenWithThePieces)
{
    IconWorld world;
    const Box frame{-10, -10, 20, 20};
    const Rgba ink{1, 1, 1, 1};
    const auto direct = [&](const std::string& name, double size, Box f, Rgba i) { return world.tracer->plain.systemSymbol(name, size, f, i); };
    const struct {
        const char* name;
        double size;
        Box frame;
        Rgba ink;
    } requests[] = {
        {"gearshape", 16, frame, ink},
        {"gearshape.fill", 16, frame, ink},
        {"gearshape", 17, frame, ink},
        {"gearshape", 16, {-10, -10, 20, 21}, ink},
        {"gearshape", 16, frame, {1, 1, 1, 0.5}},
    };
    for (const auto& r : requests) {
        SCOPED_TRACE(std::string(r.name) + " at " + std::to_string(r.size));
        const int before = world.tracer->symbolsDrawn;
        const auto first = world.caches.systemSymbol(r.name, r.size, r.frame, r.ink);
        EXPECT_EQ(world.tracer->symbolsDrawn, before + 1);
        EXPECT_EQ(first, direct(r.name, r.size, r.frame, r.ink));
        EXPECT_EQ(world.caches.systemSymbol(r.name, r.size, r.frame, r.ink), first);
        EXPECT_EQ(world.tracer->symbolsDrawn, before + 1) << "asked again, the kept symbol";
    }
    EXPECT_FALSE(world.caches.systemSymbol("unknown.symbol", 16, frame, ink));
    EXPECT_FALSE(world.caches.systemSymbol("unknown.symbol", 16, frame, ink));

    const int drawn = world.tracer->symbolsDrawn;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    world.caches.systemSymbol("gearshape", nan, frame, ink);
    world.caches.systemSymbol("gearshape", nan, frame, ink);
    world.caches.systemSymbol("gearshape", 16, {nan, 0, 1, 1}, ink);
    EXPECT_EQ(world.tracer->symbolsDrawn, drawn + 3) << "not finite: drawn each time";

    auto other = std::make_shared<FakeTracer>();
    world.caches.setPieces(other);
    world.caches.systemSymbol("gearshape", 16, frame, ink);
    EXPECT_EQ(other->symbolsDrawn, 1) << "new pieces draw their own symbol";
}

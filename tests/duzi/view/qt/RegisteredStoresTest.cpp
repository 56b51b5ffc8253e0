// The stores beside the renderer's that keep what the ring and its settings page made (the page's app
// icons, the captions' faces, the sound bank's sounds): each counts its bytes and hits in the cache
// registry, lets go of everything when the registry releases the thread's stores (the idle minute),
// and keeps nothing while the registry keeps nothing.
#include "GlyphSceneSupport.h"

#include "base/FakeScheduler.h"
#include "duzi/view/qt/DuziCaptionFaces.h"
#include "platform/fake/RecordingAudioOutput.h"
#include "settings/apprings/qt/DuziAppIcons.h"
#include "sound/DuziSoundBank.h"
#include "toolkit/layer/CacheRegistry.h"

#include <gtest/gtest.h>

#include <functional>

using namespace vorn;
using namespace vorn::test;

namespace {

CacheCounts countsOf(const std::string& name)
{
    for (const CacheCounts& c : CacheRegistry::counts())
        if (c.name == name) return c;
    return {name};
}

} // namespace

TEST(RegisteredStores, CountTheirBytesLetGoOnReleaseAndKeepNothingWhenAsked)
{
    useFixtureTheme();
    FakeScheduler clock{100};
    RecordingAudioOutput output;
    DuziSoundBank bank{{clock, output, DuziUserSounds({}), [] { return 1; }}};
    const std::string desktopFile = iconFixtures() + "/applications/vorn-test-editor.desktop";
    struct Case {
        const char* store;
        std::function<void()> use;
    };
    const Case cases[] = {
        {"app-ring page icons", [&] { appIconForFile(desktopFile).pixmap(QSize(64, 64)); }},
        {"caption faces", [] { duziCaptionFace(13.5, 600); }},
        {"sound bank", [&] { bank.sound(DuziSoundEvent::select, DuziThemeKind::halo, 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.store);
        c.use();
        const CacheCounts first = countsOf(c.store);
        EXPECT_GT(first.bytes, 0u);
        c.use();
        EXPECT_EQ(countsOf(c.store).hits, first.hits + 1); // the second ask is answered from the store

        CacheRegistry::releaseThisThread();
        EXPECT_EQ(countsOf(c.store).bytes, 0u);
        c.use();
        EXPECT_GT(countsOf(c.store).bytes, 0u); // made again after the release

        {
            const CacheRegistry::KeepNothing keepNothing;
            const std::uint64_t misses = countsOf(c.store).misses;
            c.use();
            c.use();
            EXPECT_EQ(countsOf(c.store).bytes, 0u);
            EXPECT_EQ(countsOf(c.store).misses, misses + 2);
        }
    }
}

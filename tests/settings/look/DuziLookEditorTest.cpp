#include "FakeSettingsController.h"

#include "base/FakeScheduler.h"
#include "settings/look/DuziLookEditor.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

using test::FakeSettingsController;
using test::ringNamed;

struct LookBench {
    FakeSettingsController controller;
    FakeScheduler scheduler;
    Uuid selected;
    int undoSteps = 0;
    int slotClears = 0;
    int resets = 0;
    std::vector<std::pair<DuziThemeKind, double>> sounds;
    std::vector<DuziReplay> replays;
    std::unique_ptr<DuziLookEditor> editor;

    LookBench()
    {
        DuziConfiguration c;
        c.groups = {ringNamed("Main"), ringNamed("Second")};
        DuziGroup& main = c.groups.front();
        main.layers.push_back(DuziLayer::empty(4));
        main.layers.push_back(DuziLayer::empty(5)); // three layers
        selected = main.id;
        controller.live.set(c);
        editor = std::make_unique<DuziLookEditor>(DuziLookServices{
            controller, scheduler,
            [this] {
                for (const DuziGroup& g : controller.live.value().groups)
                    if (g.id == selected) return g;
                DuziGroup fallback = ringNamed("Fallback");
                fallback.id = selected;
                return fallback;
            },
            [this] { ++slotClears; },
            [this](const DuziSettingsController::Edit& edit) {
                ++undoSteps;
                controller.editConfiguration(edit);
            },
            [this] {
                ++resets;
                controller.editConfiguration([](DuziConfiguration& c) { c.appearance = DuziAppearance::standard(); });
            },
            [this](DuziThemeKind voice, double volume) { sounds.emplace_back(voice, volume); },
            [this](const DuziReplay& r) { replays.push_back(r); }});
    }
    const DuziConfiguration& config() { return controller.live.value(); }
    const DuziGroup& ring(std::size_t i = 0) { return config().groups[i]; }
};

TEST(LookEditor, FirstEditCopiesTheGlobalLookAndLaterGlobalChangesLeaveTheRing)
{
    LookBench bench;
    bench.controller.editConfiguration([](DuziConfiguration& c) { c.appearance.glass = 0.9; });
    bench.editor->writer(&DuziAppearance::opacity)(0.4);
    ASSERT_TRUE(bench.ring().appearanceOverride);
    DuziAppearance expected = bench.config().appearance;
    expected.opacity = 0.4;
    EXPECT_EQ(*bench.ring().appearanceOverride, expected);
    EXPECT_EQ(bench.config().appearance.opacity, 1.0); // the global look is unchanged
    EXPECT_FALSE(bench.ring(1).appearanceOverride);
    EXPECT_EQ(bench.editor->reader(&DuziAppearance::opacity)(), 0.4);

    bench.editor->resetAppearance();
    EXPECT_EQ(bench.resets, 1);
    EXPECT_EQ(bench.config().appearance.glass, DuziAppearance::standard().glass);
    EXPECT_EQ(bench.ring().appearanceOverride->glass, 0.9); // the ring keeps its own look
    EXPECT_EQ(bench.undoSteps, 0);

    // An edit that changes nothing still gives the other ring a look of its own.
    bench.selected = bench.ring(1).id;
    bench.editor->editDuziAppearance([](DuziAppearance&) {});
    EXPECT_TRUE(bench.ring(1).appearanceOverride);
}

TEST(LookEditor, AMissingRingChangesNothing)
{
    LookBench bench;
    bench.selected = Uuid::random();
    const DuziConfiguration before = bench.config();
    bench.editor->writer(&DuziAppearance::opacity)(0.4);
    bench.editor->chooseTheme(DuziThemeKind::solaris);
    EXPECT_EQ(bench.config(), before);
    EXPECT_EQ(bench.undoSteps, 0);
    EXPECT_EQ(bench.sounds.size(), 1u); // the sound still plays
}

TEST(LookEditor, ChooseThemeTable)
{
    struct Case {
        DuziThemeKind design;
        std::size_t layersAfter;
        int undoSteps;
    };
    for (const Case c : {Case{DuziThemeKind::solaris, 1, 1}, Case{DuziThemeKind::chrome, 3, 0},
                         Case{DuziThemeKind::original, 3, 0}}) {
        LookBench bench;
        bench.editor->chooseTheme(c.design);
        EXPECT_EQ(bench.ring().layers.size(), c.layersAfter);
        EXPECT_EQ(bench.undoSteps, c.undoSteps);
        EXPECT_EQ(bench.slotClears, c.undoSteps);
        ASSERT_TRUE(bench.ring().appearanceOverride);
        EXPECT_EQ(bench.ring().appearanceOverride->theme, c.design);
        EXPECT_EQ(bench.config().appearance.theme, DuziThemeKind::original);
    }
    // The same design chosen again rebuilds the look from the design once more.
    LookBench again;
    again.editor->chooseTheme(DuziThemeKind::halo);
    again.editor->writer(&DuziAppearance::opacity)(0.3);
    const DuziAppearance edited = *again.ring().appearanceOverride;
    again.editor->chooseTheme(DuziThemeKind::halo);
    EXPECT_EQ(*again.ring().appearanceOverride, edited.switchingDesign(DuziThemeKind::halo));
    EXPECT_EQ(again.sounds.size(), 2u);
}

TEST(LookEditor, ChooseThemeSoundsAndVoices)
{
    {
        LookBench bench;
        bench.controller.editConfiguration([](DuziConfiguration& c) {
            c.soundVoice = DuziThemeKind::dial;
            c.soundVolume = 0.7;
        });
        bench.editor->chooseTheme(DuziThemeKind::ceramic);
        EXPECT_FALSE(bench.config().soundVoice);
        ASSERT_EQ(bench.sounds.size(), 1u);
        EXPECT_EQ(bench.sounds[0], std::make_pair(DuziThemeKind::ceramic, 0.7));
    }
    {
        LookBench bench;
        bench.controller.editConfiguration([](DuziConfiguration& c) { c.soundEventVoices["select"] = DuziThemeKind::console; });
        bench.editor->chooseTheme(DuziThemeKind::ceramic);
        ASSERT_EQ(bench.sounds.size(), 1u);
        EXPECT_EQ(bench.sounds[0].first, DuziThemeKind::console);
    }
    {
        LookBench bench;
        bench.controller.editConfiguration([](DuziConfiguration& c) { c.playsSounds = false; });
        bench.editor->chooseTheme(DuziThemeKind::ceramic);
        EXPECT_TRUE(bench.sounds.empty());
    }
}

TEST(LookEditor, ANewerReplayReplacesThePendingOneAndChoosingADesignCancelsIt)
{
    LookBench bench;
    bench.editor->replayPreview(DuziReplayKind::open, 0.35);
    bench.scheduler.advance(0.2);
    bench.editor->replayPreview(DuziReplayKind::fan, 0.35);
    bench.scheduler.advance(0.2);
    EXPECT_TRUE(bench.replays.empty());
    bench.scheduler.advance(0.2);
    ASSERT_EQ(bench.replays.size(), 1u);
    EXPECT_EQ(bench.replays[0].kind, DuziReplayKind::fan);

    bench.editor->replayPreview(DuziReplayKind::open, 0.25);
    EXPECT_TRUE(bench.editor->replayPending());
    bench.editor->chooseTheme(DuziThemeKind::dial);
    bench.scheduler.advance(1);
    EXPECT_EQ(bench.replays.size(), 1u);

    // Each request is a new identity, so the preview plays the same kind twice.
    bench.editor->replayPreview(DuziReplayKind::close, 0);
    bench.scheduler.advance(0.01);
    bench.editor->replayPreview(DuziReplayKind::close, 0);
    bench.scheduler.advance(0.01);
    ASSERT_EQ(bench.replays.size(), 3u);
    EXPECT_NE(bench.replays[1].id, bench.replays[2].id);
}

} // namespace
} // namespace vorn

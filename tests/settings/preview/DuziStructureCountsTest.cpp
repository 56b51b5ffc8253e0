// The counters along the preview for the edited ring: their titles, readings, ranges and looks, the
// bindings reading and writing the ring afresh, the spread at three layers and the fit into the card.

#include <gtest/gtest.h>

#include "SettingsTestServices.h"
#include "kit/DuziPromptCenter.h"
#include "settings/preview/DuziRingOperations.h"
#include "settings/preview/DuziStructureCounts.h"

#include <cmath>

namespace vorn {
namespace {

// The smallest host the ring operations accept: edits go straight to the controller with no undo
// step, no app is being edited, and no tools or new rings are offered.
struct PlainHost final : DuziRingEditingHost {
    explicit PlainHost(test::FakeSettingsController& controller) : controller(controller) {}
    void editRingsWithUndo(const DuziSettingsController::Edit& edit) override { controller.editConfiguration(edit); }
    std::optional<DuziEditedApp> editedApp() const override { return std::nullopt; }
    std::vector<DuziAction> appTools(const std::string&, const DuziGroup&) override { return {}; }
    std::optional<DuziGroup> addIndependentDuzi(DuziConfiguration&) override { return std::nullopt; }
    test::FakeSettingsController& controller;
};

// The counters are built from ring operations over a real view, so a counter that is set changes
// the ring in the fake controller, and reading it back goes the same way.
class DuziStructureCountsTest : public ::testing::Test {
protected:
    // Replaces all rings by one that has a layer for each number, with that many empty seats. An
    // empty list makes a ring without layers, and a design becomes the ring's own look, not the
    // configuration's.
    void setLayers(std::vector<std::size_t> seats, std::optional<DuziThemeKind> ownDesign = {})
    {
        DuziGroup ring = test::ringNamed("Main");
        // Drops the layers the helper put in, so that the ring has exactly the ones asked for.
        ring.layers.clear();
        for (std::size_t count : seats) ring.layers.push_back(DuziLayer::empty(count));
        if (ownDesign) ring.appearanceOverride = DuziAppearance::standard(*ownDesign);
        DuziConfiguration configuration = services.controller.live.value();
        configuration.groups = {ring};
        services.controller.live.set(configuration);
        // The counters follow the selected ring, so the ring is selected once it is in the live
        // configuration.
        view->selectGroup(ring.id);
    }

    test::SettingsTestServices services;
    std::unique_ptr<DuziSettingsView> view = services.makeView();
    PlainHost host{services.controller};
    DuziPromptCenter prompts;
    DuziRingOperations operations{*view, host, prompts};
};

// With a single layer the seat counter needs no number, so the title and the reading are plain
// words, and the row is not spread over the 305 it is given.
TEST_F(DuziStructureCountsTest, OneLayerReadsInWords)
{
    setLayers({8});
    const auto counts = DuziStructureCounts::forSelectedRing(operations, 305);
    const auto layers = counts.layerStepper();
    EXPECT_EQ(layers.title, "Layers");
    EXPECT_EQ(layers.valueText, "1 layer");
    // Lower and upper bound are compared as a pair, so a failure shows the whole range.
    EXPECT_EQ(std::pair(layers.lower, layers.upper), std::pair(1, 3));
    EXPECT_FALSE(layers.locked);
    EXPECT_EQ(layers.readingWidth, 54.0);
    EXPECT_TRUE(layers.compact && layers.glassPill);
    ASSERT_EQ(counts.slotCounts.size(), 1u);
    const auto seats = counts.slotStepper(0, false);
    EXPECT_EQ(seats.title, "Slots");
    EXPECT_EQ(seats.valueText, "8 slots");
    EXPECT_EQ(std::pair(seats.lower, seats.upper), std::pair(2, 12));
    EXPECT_EQ(counts.part, DuziStructureCounts::Part::row);
    EXPECT_FALSE(counts.spreadTo);
}

// From more than one layer on, the layer's number goes in front of the seats: "2: 10" is the
// second layer with ten. At three layers the row also spreads over the full 305.
TEST_F(DuziStructureCountsTest, ThreeLayersReadByNumberAndSpread)
{
    setLayers({8, 10, 12});
    const auto counts = DuziStructureCounts::forSelectedRing(operations, 305);
    ASSERT_EQ(counts.slotCounts.size(), 3u);
    const std::vector<std::pair<std::string, std::string>> expected = {{"Slots 1", "1: 8"}, {"Slots 2", "2: 10"}, {"Slots 3", "3: 12"}};
    for (std::size_t i = 0; i < 3; ++i) {
        const auto spec = counts.slotStepper(i, true);
        EXPECT_EQ(std::pair(spec.title, spec.valueText), expected[i]);
        EXPECT_TRUE(spec.fillsWidth);
    }
    EXPECT_EQ(counts.layerStepper().valueText, "3 layers");
    EXPECT_EQ(counts.spreadTo, 305.0);

    // The bindings read and write the ring as it is now.
    counts.slotCounts[1].set(11);
    EXPECT_EQ(counts.slotCounts[1].get(), 11);
    // Taking a layer away leaves this counts object with its three seat bindings, so the two that
    // remain are read from a freshly built one.
    counts.layerCount.set(2);
    EXPECT_EQ(counts.layerCount.get(), 2);
    EXPECT_EQ(DuziStructureCounts::forSelectedRing(operations, 305).slotCounts.size(), 2u);

    // A glass-less stepper is given no reading width.
    auto plain = counts;
    plain.glassPills = false;
    EXPECT_FALSE(plain.layerStepper().readingWidth);
}

// This design allows one layer, so the range is 1 to 1 and the counter is locked. A ring without
// layers is another case: it reads 0 but stays unlocked.
TEST_F(DuziStructureCountsTest, SolarisLocksTheLayerCounterAndAnEmptyRingHasNoSeatCounters)
{
    setLayers({8}, DuziThemeKind::solaris);
    auto counts = DuziStructureCounts::forSelectedRing(operations, 305);
    EXPECT_EQ(counts.maxLayers, 1);
    EXPECT_TRUE(counts.layerStepper().locked);
    EXPECT_EQ(counts.layerStepper().upper, 1);

    // The new ring has no look of its own, so the lock of the first half must be gone as well.
    setLayers({});
    counts = DuziStructureCounts::forSelectedRing(operations, 305);
    EXPECT_TRUE(counts.slotCounts.empty());
    EXPECT_EQ(counts.layerStepper().valueText, "0 layers");
    EXPECT_FALSE(counts.layerStepper().locked);
}

// The scale is the room divided by the width: 305 / 350 is about 0.871. A narrower row is not
// enlarged (305 / 250 would be 1.22), and a width of 0 gives 1 instead of a division by zero.
TEST_F(DuziStructureCountsTest, FitScale)
{
    EXPECT_NEAR(DuziStructureCounts::fitScale(350, 305), 0.871, 0.001);
    EXPECT_EQ(DuziStructureCounts::fitScale(250, 305), 1.0);
    EXPECT_EQ(DuziStructureCounts::fitScale(0, 305), 1.0); // before the first measurement
}

} // namespace
} // namespace vorn

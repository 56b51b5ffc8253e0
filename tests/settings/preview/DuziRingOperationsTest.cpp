// Adding, removing, renaming and resizing rings from around the preview, on the fake controller and
// a real prompt center: the limits and their dialogs, the removal confirmation's words, undo steps
// where filled seats go, and app tools filling new places.

#include <gtest/gtest.h>

#include "SettingsTestServices.h"
#include "model/DuziBrand.h"
#include "kit/DuziPromptCenter.h"
#include "settings/preview/DuziRingOperations.h"

namespace vorn {
namespace {

using test::ringNamed;

// The tests run ring operations on a view, a recording host and a prompt center, then read the
// rings back from the fake controller. An edit that should be undoable passes through the host,
// which saves the rings before applying it; other edits leave the host's list alone, so its length
// shows which way an edit went. An operation that needs an answer or is refused opens a dialog,
// and the test has to answer it before the next one can be told apart. The small builders make
// filled seats, fans and the slots that open them.
DuziAction filled(const std::string& title)
{
    DuziAction slot;
    slot.id = Uuid::random();
    slot.kind = DuziActionKind::link;
    slot.title = title;
    slot.target = "https://example.invalid/" + title;
    return slot;
}

// A ring without a trigger of its own, so a ring that opens it owns it as a fan.
DuziGroup fanNamed(const std::string& name)
{
    DuziGroup ring = ringNamed(name);
    ring.hasShortcut = false;
    return ring;
}

// The slot holds only the ring's id, not the ring. The ring may still be changed after this, but
// it has to be put into the configuration under the same id to be found.
DuziAction opening(const DuziGroup& ring)
{
    DuziAction slot;
    slot.id = Uuid::random();
    slot.kind = DuziActionKind::group;
    slot.groupID = ring.id;
    return slot;
}

// Stands in for the window around the preview. It records what the operations ask of it and passes
// edits on to the controller, which has to outlive it.
class Host final : public DuziRingEditingHost {
public:
    explicit Host(test::FakeSettingsController& controller) : controller_(controller) {}
    void editRingsWithUndo(const DuziSettingsController::Edit& edit) override
    {
        // Saved before the edit is applied, so an entry shows the rings that an undo would bring
        // back.
        undo.push_back(controller_.live.value().groups);
        controller_.editConfiguration(edit);
    }
    // Empty while the main rings are edited; with an app set, new seats and layers are filled from
    // its tools.
    std::optional<DuziEditedApp> editedApp() const override { return app; }
    std::vector<DuziAction> appTools(const std::string& bundleID, const DuziGroup&) override
    {
        // Kept so that a test can prove the tools were not even asked for.
        asked.push_back(bundleID);
        return tools;
    }
    std::optional<DuziGroup> addIndependentDuzi(DuziConfiguration& configuration) override
    {
        if (refuseAdding) return std::nullopt;
        // The ring goes into the configuration passed in, and the caller gets a copy of it.
        configuration.groups.push_back(ringNamed("New"));
        return configuration.groups.back();
    }

    std::vector<std::vector<DuziGroup>> undo; // the rings before each undoable edit
    std::optional<DuziEditedApp> app;
    std::vector<DuziAction> tools;
    std::vector<std::string> asked;
    bool refuseAdding = false;

private:
    test::FakeSettingsController& controller_;
};

class DuziRingOperationsTest : public ::testing::Test {
protected:
    // The dialogs build their sentences with this shared name, so the expected texts depend on it.
    void SetUp() override { DuziBrand::name = "Vorn"; }
    void setRings(std::vector<DuziGroup> rings)
    {
        DuziConfiguration configuration = services.controller.live.value();
        configuration.groups = std::move(rings);
        services.controller.live.set(configuration);
        // Selects the first ring, or nothing when the list is empty, since front may not be called
        // on an empty list.
        view->selectGroup(services.controller.live.value().groups.empty()
                              ? std::nullopt
                              : std::optional<Uuid>(services.controller.live.value().groups.front().id));
    }
    const std::vector<DuziGroup>& rings() { return services.controller.live.value().groups; }
    // Null while no dialog is open, which is why the tests check it before reading a title.
    std::shared_ptr<const DuziGlassDialog> dialog() { return prompts.dialog().value(); }

    test::SettingsTestServices services;
    std::unique_ptr<DuziSettingsView> view = services.makeView();
    Host host{services.controller};
    DuziPromptCenter prompts;
    // Declared last because it is built from the view, the host and the prompt center above it.
    DuziRingOperations operations{*view, host, prompts};
};

TEST_F(DuziRingOperationsTest, AddingStopsAtEitherLimitWithItsOwnTitle)
{
    // Seven rings of their own plus a fan: one more fits and is selected.
    std::vector<DuziGroup> seven;
    for (int i = 0; i < 7; ++i) seven.push_back(ringNamed("R" + std::to_string(i)));
    DuziGroup fan = fanNamed("Fan");
    // Opened from here and without a trigger, Fan is not counted: the list holds eight rings but
    // only seven of their own. The add makes nine and eight.
    seven[0].layers[0].slots[0] = opening(fan);
    seven.push_back(fan);
    setRings(seven);
    // Something has to be selected first, or the check that adding clears the slot would prove
    // nothing.
    view->selectSlot(DuziSlotIndex{0, 1});
    operations.addDuzi();
    ASSERT_EQ(rings().size(), 9u);
    EXPECT_EQ(view->selectedGroupID(), rings().back().id);
    EXPECT_FALSE(view->selectedSlot());
    EXPECT_FALSE(dialog());

    operations.addDuzi(); // now eight of their own
    ASSERT_TRUE(dialog());
    EXPECT_EQ(dialog()->title, "You have 8 rings");
    EXPECT_EQ(dialog()->message,
              "That is the most Vorn allows. Remove one to add another. The group fans on your rings do not count.");
    EXPECT_EQ(rings().size(), 9u);
    // Closes the dialog, so the one seen after the next add must be new.
    prompts.confirm("");

    // 1024 rings in all, all but the first reached as fans: the other limit, named as it is.
    std::vector<DuziGroup> chain;
    for (int i = 0; i < 1024; ++i) chain.push_back(i == 0 ? ringNamed("C0") : fanNamed("C" + std::to_string(i)));
    // Each ring opens the next, so only C0 counts as a ring of its own and the limit of eight is
    // far off. The loop stops one short because the last ring has no successor.
    for (int i = 0; i + 1 < 1024; ++i) chain[i].layers[0].slots[0] = opening(chain[i + 1]);
    setRings(chain);
    operations.addDuzi();
    ASSERT_TRUE(dialog());
    EXPECT_EQ(dialog()->title, "You have 1024 rings");
    EXPECT_EQ(rings().size(), 1024u);
}

TEST_F(DuziRingOperationsTest, TheRemovalConfirmationNamesWhatGoes)
{
    const std::string shortcut = ", with its shortcut, mouse button and look. Slots on other rings that open it become empty.";
    const std::string undo = "\n\nYou can undo this with Ctrl+Z.";
    DuziGroup main = ringNamed("Main"), plain = ringNamed("Plain"), fan1 = fanNamed("Fan 1"), fan2 = fanNamed("Fan 2");
    DuziGroup one = ringNamed("One"), many = ringNamed("Many", 8);
    // A group slot is a filled slot too.
    one.layers[0].slots = {opening(fan1), DuziAction{}, DuziAction{}};
    many.layers[0].slots = {filled("a"), filled("b"), filled("c"), filled("d"), opening(fan2), DuziAction{}, DuziAction{}, DuziAction{}};
    DuziGroup fan3 = fanNamed("Fan 3");
    // Fan 3 hangs on Fan 2, so Many loses two fans although only one of its slots opens one. That
    // slot also counts as filled: four links and one group slot make five.
    fan2.layers[0].slots[0] = opening(fan3);
    DuziConfiguration configuration;
    // The rings are copied here, so this has to come after their slots are set.
    configuration.groups = {main, plain, one, many, fan1, fan2, fan3};
    struct Case {
        const char* name;
        DuziConfiguration configuration;
        DuziGroup ring;
        std::string expected;
    };
    DuziConfiguration alone;
    alone.groups = {plain};
    DuziConfiguration three;
    // With Main first, removing it makes Plain the main ring, and the message has to name it.
    three.groups = {main, plain, ringNamed("Third")};
    const std::vector<Case> cases = {
        {"an empty ring that is not the first", configuration, plain, "This removes the ring" + shortcut + undo},
        {"one filled slot and one fan", configuration, one, "This removes the ring and its 1 filled slot and 1 group fan" + shortcut + undo},
        {"five filled slots and two fans", configuration, many,
         "This removes the ring and its 5 filled slots and 2 group fans" + shortcut + undo},
        {"the main ring of three", three, main,
         "This removes the ring" + shortcut + "\n\n\u201CPlain\u201D becomes your main ring." + undo},
        {"the only ring", alone, plain,
         "This removes the ring" + shortcut + "\n\nVorn will have no rings. Press + to bring back the original." + undo},
    };
    for (const Case& c : cases) EXPECT_EQ(DuziRingOperations::removalMessage(c.configuration, c.ring), c.expected) << c.name;
}

TEST_F(DuziRingOperationsTest, ConfirmingRemovesAsOneUndoStepAndSelectsTheFirstRing)
{
    setRings({ringNamed("Main"), ringNamed("Work")});
    // A copy, since the ring in the live list is about to be removed.
    const DuziGroup work = rings()[1];
    operations.confirmRemoveDuzi(work);
    ASSERT_TRUE(dialog());
    EXPECT_EQ(dialog()->title, "Remove \u201CWork\u201D?");
    EXPECT_EQ(dialog()->confirmTitle, "Remove ring");
    EXPECT_EQ(dialog()->cancelTitle, "Cancel");
    EXPECT_TRUE(dialog()->destructive);
    EXPECT_TRUE(rings().size() == 2 && host.undo.empty()); // nothing before the answer
    prompts.confirm("");
    ASSERT_EQ(rings().size(), 1u);
    EXPECT_EQ(rings()[0].name, "Main");
    ASSERT_EQ(host.undo.size(), 1u);
    EXPECT_EQ(host.undo[0].size(), 2u);
    // Work was removed and Main takes the selection by its id.
    EXPECT_EQ(view->selectedGroupID(), rings()[0].id);

    // The only ring: nothing is selected afterwards.
    operations.confirmRemoveDuzi(rings()[0]);
    prompts.confirm("");
    EXPECT_TRUE(rings().empty());
    EXPECT_FALSE(view->selectedGroupID());

    // A confirmation for a ring that went meanwhile changes nothing.
    setRings({ringNamed("Main"), ringNamed("Gone")});
    operations.confirmRemoveDuzi(rings()[1]);
    // The ring goes while its dialog is still open, so the answer has to look it up again. The
    // undo list stays at the 2 entries of the earlier removals.
    setRings({rings()[0]});
    prompts.confirm("");
    EXPECT_EQ(rings().size(), 1u);
    EXPECT_EQ(host.undo.size(), 2u);
}

TEST_F(DuziRingOperationsTest, LayerAndSeatCounts)
{
    setRings({ringNamed("Main", 8)});
    EXPECT_EQ(operations.layerCount(), 1u);
    // Answers with 2, the fewest seats a layer may have, instead of reading past the layers.
    EXPECT_EQ(operations.slotCount(4), 2u); // a layer the ring does not have

    // One layer a request, 8 empty seats each, at most 3.
    operations.setLayerCount(3);
    ASSERT_EQ(rings()[0].layers.size(), 2u);
    EXPECT_EQ(rings()[0].layers[1].slots.size(), 8u);
    EXPECT_FALSE(rings()[0].layers[1].slots[0].isConfigured());
    // The first request for 3 only went from one layer to two. This one reaches 3, and the request
    // for 9 then changes nothing.
    operations.setLayerCount(3);
    operations.setLayerCount(9);
    EXPECT_EQ(rings()[0].layers.size(), 3u);
    EXPECT_TRUE(host.undo.empty());

    // Removing a layer that holds a filled seat can be undone; an empty one is a plain edit.
    services.controller.editConfiguration([](DuziConfiguration& c) { c.groups[0].layers[2].slots[3] = filled("x"); });
    // Drops the third layer with its filled seat, hence the undo step. The second layer is still
    // empty, so going down to 1 adds none.
    operations.setLayerCount(2);
    EXPECT_EQ(rings()[0].layers.size(), 2u);
    EXPECT_EQ(host.undo.size(), 1u);
    operations.setLayerCount(1);
    EXPECT_EQ(rings()[0].layers.size(), 1u);
    EXPECT_EQ(host.undo.size(), 1u);

    // Seats: resized within 2 to 12; dropping filled seats is an undo step.
    services.controller.editConfiguration([](DuziConfiguration& c) { c.groups[0].layers[0].slots[6] = filled("y"); });
    operations.setSlotCount(12, 0);
    EXPECT_EQ(operations.slotCount(0), 12u);
    // Growing to 12 lost nothing and recorded nothing. Shrinking to 5 cuts off seat 6, which is
    // filled, and that makes the second undo step.
    operations.setSlotCount(5, 0);
    EXPECT_EQ(operations.slotCount(0), 5u);
    EXPECT_EQ(host.undo.size(), 2u);
    // Raised to the least count of 2. The seats that go are empty, so the undo list does not grow.
    operations.setSlotCount(1, 0);
    EXPECT_EQ(operations.slotCount(0), 2u);
    EXPECT_EQ(host.undo.size(), 2u);

    // Solaris rings keep one layer: a request never adds one, and removes a surplus one.
    DuziConfiguration solaris = services.controller.live.value();
    solaris.appearance.theme = DuziThemeKind::solaris;
    // Put in directly, because a request would not add a second layer under this theme. Asking for
    // 3 then removes it.
    solaris.groups[0].layers.push_back(DuziLayer::empty(8));
    services.controller.live.set(solaris);
    operations.setLayerCount(3);
    EXPECT_EQ(rings()[0].layers.size(), 1u);
    operations.setLayerCount(3);
    EXPECT_EQ(rings()[0].layers.size(), 1u);
}

TEST_F(DuziRingOperationsTest, AnEditedAppsToolsFillNewPlaces)
{
    setRings({ringNamed("Main", 10)});
    host.app = DuziEditedApp{"org.example.Paint", "Paint"};
    struct Case {
        const char* name;
        std::size_t tools;
        std::function<void()> act;
        std::size_t layers, seatsOfLast;
        bool dialog;
    };
    // The rows build on each other: the second adds the layer of 8, the third takes the inner
    // layer from 10 to 11 seats, and the last finds both as they were left.
    const std::vector<Case> cases = {
        {"one tool left: no layer, the dialog", 1, [&] { operations.setLayerCount(2); }, 1, 10, true},
        {"ten tools: a layer of the first eight", 10, [&] { operations.setLayerCount(2); }, 2, 8, false},
        {"a layer of 10 grows by one tool", 5, [&] { operations.setSlotCount(11, 0); }, 2, 8, false},
        {"no tools for one more seat: the dialog", 0, [&] { operations.setSlotCount(12, 0); }, 2, 8, true},
    };
    for (const Case& c : cases) {
        host.tools.clear();
        for (std::size_t i = 0; i < c.tools; ++i) host.tools.push_back(filled("tool" + std::to_string(i)));
        c.act();
        EXPECT_EQ(rings()[0].layers.size(), c.layers) << c.name;
        EXPECT_EQ(rings()[0].layers.back().slots.size(), c.seatsOfLast) << c.name;
        EXPECT_EQ(static_cast<bool>(dialog()), c.dialog) << c.name;
        if (dialog()) {
            EXPECT_EQ(dialog()->title, "No more tools for Paint") << c.name;
            // Closed here, or the next row would still see this dialog.
            prompts.confirm("");
        }
    }
    EXPECT_EQ(rings()[0].layers[0].slots.size(), 11u);
    // The tool list starts anew in each row, so the eleventh seat gets that row's first tool.
    EXPECT_EQ(rings()[0].layers[0].slots[10].title, "tool0");
    EXPECT_EQ(rings()[0].layers[1].slots[7].title, "tool7");

    // A full layer of 12: asking for more changes nothing and asks nothing.
    services.controller.editConfiguration([](DuziConfiguration& c) { c.groups[0].layers[0] = DuziLayer::empty(12); });
    // Forgets the requests of the rows above, so the list shows whether a full layer asks for
    // tools before noticing its limit.
    host.asked.clear();
    operations.setSlotCount(13, 0);
    EXPECT_EQ(operations.slotCount(0), 12u);
    EXPECT_FALSE(dialog());
    EXPECT_TRUE(host.asked.empty());
}

TEST_F(DuziRingOperationsTest, RenamingTrimsAndBoundsTheName)
{
    setRings({ringNamed("Main"), ringNamed("Work")});
    const Uuid work = rings()[1].id;
    operations.renameDuzi("  Studio \n", work);
    EXPECT_EQ(rings()[1].name, "Studio");
    // Nothing is left after trimming, so the old name stays.
    operations.renameDuzi(" \n\t ", work);
    EXPECT_EQ(rings()[1].name, "Studio");
    operations.renameDuzi(std::string(40, 'x'), work);
    // 40 characters are cut to the first 28.
    EXPECT_EQ(rings()[1].name, std::string(28, 'x'));
    // An id that no ring has is ignored, and the first ring is not renamed in its place.
    operations.renameDuzi("Nobody", Uuid::random());
    EXPECT_EQ(rings()[0].name, "Main");
}

} // namespace
} // namespace vorn

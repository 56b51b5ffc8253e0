// The strip's ring chips on the fake controller, in main mode and while an app ring is edited: which
// rings a removal asks about and removes, what choosing a chip and changing a symbol do to the
// editing and the selection.

#include <gtest/gtest.h>

#include "PreviewTestHosts.h"
#include "SettingsTestServices.h"
#include "kit/DuziPromptCenter.h"
#include "settings/preview/DuziRingOperations.h"
#include "settings/preview/DuziStripRingActions.h"

namespace vorn {
namespace {

using test::ringNamed;

// The chip actions work on a real view and real ring operations, with the history as the editing
// host. Edits therefore land in the fake controller and questions in the prompt center, where the
// tests read them. The members are declared in the order in which they refer to one another.
class DuziStripRingActionsTest : public ::testing::Test {
protected:
    // Sets up three rings of the user and an app ring with two. A test may call it again to start
    // over with a full set of rings.
    void SetUp() override
    {
        DuziConfiguration own;
        own.groups = {ringNamed("Main"), ringNamed("Work"), ringNamed("Play")};
        services.controller.live.set(own);
        // The app ring has copies of the first two rings under other identities and names.
        DuziConfiguration appRing;
        // Their places match the user's rings: "Editor work" is second, as "Work" is. "Play" has
        // no counterpart in the app ring.
        appRing.groups = {ringNamed("Editor main"), ringNamed("Editor work")};
        services.controller.appRings[profile] = appRing;
        view->selectGroup(own.groups[0].id);
    }
    // Once the app ring is edited, the live configuration holds its rings, so the selection has to
    // move to an id from there.
    void editAppRing()
    {
        services.controller.editAppDuzi(profile);
        view->selectGroup(services.controller.live.value().groups[0].id);
    }
    // Reads the main configuration instead of the live one, so it finds the user's ring while an
    // app ring is edited as well.
    const DuziGroup& own(std::size_t i) const { return services.controller.mainConfiguration().groups.at(i); }
    std::vector<std::string> names(const DuziConfiguration& configuration) const
    {
        std::vector<std::string> out;
        for (const auto& ring : configuration.groups) out.push_back(ring.name);
        return out;
    }

    test::SettingsTestServices services;
    std::unique_ptr<DuziSettingsView> view = services.makeView();
    test::RecordingHistory history{services.controller};
    DuziPromptCenter prompts;
    DuziRingOperations operations{*view, history, prompts};
    std::vector<Uuid> symbolAsked;
    // The last argument is what opens the symbol choice; here it notes the ring it was asked for.
    DuziStripRingActions actions{*view, operations, [this](const Uuid& id) { symbolAsked.push_back(id); }};
    Uuid profile = Uuid::random();
};

// Removes the user's Work ring once from main mode and once with the app ring open. The editing
// must end first, or the removal would be aimed at the app ring's configuration.
TEST_F(DuziStripRingActionsTest, RemovingAsksAboutAndRemovesTheUsersOwnRingEvenWhileAnAppRingIsEdited)
{
    for (const bool editing : {false, true}) {
        SCOPED_TRACE(editing ? "an app ring edited" : "main mode");
        // The first pass has removed Work, so the second needs the rings built anew.
        SetUp();
        if (editing) editAppRing();
        // Taken after the editing began, but from the main configuration, so it is the id a chip
        // carries and not that of the app's copy.
        const Uuid work = own(1).id;
        const DuziConfiguration appRingBefore = services.controller.appRings[profile];

        actions.remove(work);
        EXPECT_FALSE(services.controller.editingProfileID()) << "the editing ended before asking";
        EXPECT_EQ(view->selectedGroupID(), work);
        // Stops the test here, since the next line reads the title through this value.
        ASSERT_TRUE(prompts.dialog().value());
        EXPECT_EQ(prompts.dialog().value()->title, "Remove \u201CWork\u201D?");
        prompts.confirm("");

        EXPECT_EQ(names(services.controller.live.value()), (std::vector<std::string>{"Main", "Play"}));
        EXPECT_EQ(services.controller.appRings[profile], appRingBefore) << "the app ring's copies are untouched";
    }
}

// Random ids stand for a chip whose ring has just vanished: no question, no symbol choice and no
// change to the rings may follow.
TEST_F(DuziStripRingActionsTest, ARingThatIsGoneAsksNothing)
{
    actions.remove(Uuid::random());
    EXPECT_FALSE(prompts.dialog().value());
    actions.changeIcon(Uuid::random());
    EXPECT_TRUE(symbolAsked.empty());
    EXPECT_EQ(services.controller.live.value().groups.size(), 3u);
}

TEST_F(DuziStripRingActionsTest, ChoosingAChipWhileAnAppRingIsEditedOnlyChoosesWhichRingThePreviewShows)
{
    editAppRing();
    const auto selected = view->selectedGroupID();
    // A slot is selected first so that the check below can show that choosing a chip clears it.
    view->selectSlot(DuziSlotIndex{0, 1});
    actions.select(own(1).id);
    EXPECT_EQ(services.controller.editingProfileID(), profile);
    EXPECT_EQ(services.controller.appViewDuziID(), own(1).id);
    EXPECT_TRUE(services.controller.chosenByHand);
    // The selected ring remains the app's own; what changed is the user's ring that the app ring
    // is viewed for.
    EXPECT_EQ(view->selectedGroupID(), selected);
    EXPECT_FALSE(view->selectedSlot());
    EXPECT_EQ(view->selectedDuzi().name, "Editor work") << "the preview shows the app's copy of Work";

    // In main mode the chip selects the ring itself.
    services.controller.endAppDuziEditing();
    actions.select(own(2).id);
    EXPECT_EQ(view->selectedGroupID(), own(2).id);
    EXPECT_EQ(services.controller.appViewDuziID(), std::nullopt);
}

// A symbol belongs to the user's ring, so the editing of the app ring ends before the choice
// opens, and the id handed on is that of Work itself.
TEST_F(DuziStripRingActionsTest, ChangingTheSymbolEndsTheEditingAndOpensTheChoiceForTheUsersRing)
{
    editAppRing();
    const Uuid work = own(1).id;
    actions.changeIcon(work);
    EXPECT_FALSE(services.controller.editingProfileID());
    EXPECT_EQ(symbolAsked, (std::vector<Uuid>{work}));
}

} // namespace
} // namespace vorn

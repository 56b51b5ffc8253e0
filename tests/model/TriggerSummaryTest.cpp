// The line that says what opens a ring, and the census of run slots.

#include "RingFixtures.h"
#include "model/DuziApprovalHash.h"
#include "model/DuziMouseButtonName.h"
#include "model/DuziRunCensus.h"
#include "model/DuziTriggerSummary.h"
#include "platform/fake/FakeFileChecks.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

// The ring is built up in stages, so each expected sentence shows what one more trigger adds.
// Button names are lower-cased here because they stand inside a sentence: button 2 reads "middle
// button", after the keystroke and an "or".
TEST(TriggerSummary, PartsInRoleOrderJoinedWithOr)
{
    DuziGroup ring = testing::plainRing("A");
    EXPECT_EQ(triggerSummary(ring), "Nothing opens it yet");
    // The flag alone, with no keystroke behind it, gives the generic wording; once a keystroke is
    // set below, its own text takes that place.
    ring.hasShortcut = true;
    EXPECT_EQ(triggerSummary(ring), "Opens with a shortcut");
    const DuziKeystroke keys{49, 0xC0000};
    ring.keystroke = keys;
    ring.mouseButton = 2;
    EXPECT_EQ(triggerSummary(ring), "Opens with " + keys.displayString() + " or middle button");

    // Seven triggers are assigned in a scrambled order, so the expected text can only come from
    // the summary's own order: global keystroke, app keystroke, the ring's own HID button, app
    // mouse button, app HID button, global mouse button, global HID button. Changing that order
    // changes what users read.
    DuziGroup all = testing::plainRing("B");
    all.globalHidButton = DuziHIDSignature{9, 5, "Mouse"};
    all.appMouseButton = 3;
    all.appKeystroke = keys;
    all.globalKeystroke = keys;
    all.hidButton = DuziHIDSignature{9, 4, "Mouse"};
    all.globalMouseButton = 7;
    all.appHidButton = DuziHIDSignature{9, 6, "Mouse"};
    const auto lower = [](std::int64_t page, std::int64_t usage) {
        std::string name = hidButtonName(page, usage);
        // The cast to unsigned char matters: std::tolower is undefined for a negative value other
        // than EOF, which a plain char above 0x7F can be.
        for (auto& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return name;
    };
    EXPECT_EQ(triggerSummary(all), "Opens with " + keys.displayString() + " (always this ring) or " +
                                       keys.displayString() + " (the app's ring) or " + lower(9, 4) +
                                       " or back button (the app's ring) or " + lower(9, 6) +
                                       " (the app's ring) or button 8 (always this ring) or " + lower(9, 5) +
                                       " (always this ring)");
}

// Buttons are numbered from 0 in the code and from 1 on screen, so an unnamed button shows its
// number plus one: 5 reads "Button 6" and -3 reads "Button -2".
TEST(MouseButtonName, NamedButtonsThenNumbers)
{
    EXPECT_EQ(duziMouseButtonName(0), "Left button");
    EXPECT_EQ(duziMouseButtonName(4), "Forward button");
    EXPECT_EQ(duziMouseButtonName(5), "Button 6");
    EXPECT_EQ(duziMouseButtonName(-3), "Button -2");
    // One more than the largest 64-bit signed value is 2^63, so the sum behind this name must not
    // be made in std::int64_t, where it would overflow.
    EXPECT_EQ(duziMouseButtonName(std::numeric_limits<std::int64_t>::max()), "Button 9223372036854775808");
}

// Approvals held in two public sets that a test fills directly. Both lookups are exact string
// matches: approved holds spec digests, harmless holds full workflow paths.
class CensusApprovals final : public DuziRunApprovals {
public:
    bool isApproved(const std::string& digest) const override { return approved.count(digest) != 0; }
    void approve(const std::string& digest) override { approved.insert(digest); }
    bool isHarmlessWorkflow(const std::string& path) const override { return harmless.count(path) != 0; }
    std::set<std::string> approved;
    std::set<std::string> harmless;
};

// Builds a run slot in which only engine, text and context vary; the show mode and the last field
// are the same for every slot, so they cannot account for a difference in the counts.
DuziAction runSlot(DuziRunSpec::Engine engine, std::string text, DuziRunSpec::Context context)
{
    DuziAction slot = DuziAction::empty();
    slot.kind = DuziActionKind::run;
    slot.run = DuziRunSpec{engine, std::move(text), context, DuziRunSpec::Show::background, true};
    return slot;
}

TEST(RunCensus, CountsEnginesApprovalsAndFinderInput)
{
    testing::RingFixture f{"A", "B"};
    // A reference into the fixture's configuration: the assignments below change what the census
    // later reads.
    auto& a = f.ring("A").layers[0].slots;
    a[0] = runSlot(DuziRunSpec::Engine::command, "ls", DuziRunSpec::Context::none);
    a[1] = runSlot(DuziRunSpec::Engine::shortcut, "Make GIF", DuziRunSpec::Context::finder);
    // The spaces around the name are deliberate. The slot counts as harmless only if they are
    // trimmed before ".workflow" is appended and the path looked up.
    a[2] = runSlot(DuziRunSpec::Engine::quickAction, " Harmless ", DuziRunSpec::Context::finder);
    a[3] = DuziAction::empty();
    a[3].kind = DuziActionKind::run; // no spec: counted as a run slot, not in the census
    auto& b = f.ring("B").layers[0].slots;
    b[0] = runSlot(DuziRunSpec::Engine::quickAction, "Risky", DuziRunSpec::Context::none);
    b[1] = runSlot(DuziRunSpec::Engine::quickAction, "sub/Harmless", DuziRunSpec::Context::none);

    CensusApprovals approvals;
    approvals.approved.insert(runApprovalHash(*a[1].run)); // the finder shortcut is approved
    FakeFileChecks files({"/home/me/Library/Services/Harmless.workflow", "/Library/Services/Risky.workflow",
                          "/home/me/Library/Services/sub/Harmless.workflow"});
    approvals.harmless = {"/home/me/Library/Services/Harmless.workflow",
                          "/home/me/Library/Services/sub/Harmless.workflow"};

    EXPECT_EQ(runSlotCount(f.configuration), 6u);
    // By hand: one command, one shortcut, three quick actions, three unapproved slots and two that
    // take Finder input (the shortcut and " Harmless ").
    const DuziRunCensus census = runSlotCensus(f.configuration, approvals, files, "/home/me");
    // unapproved: the command, "Risky" (found but not harmless) and "sub/Harmless" (a "/" is never looked up)
    EXPECT_EQ(census, (DuziRunCensus{1, 1, 3, 3, 2}));

    // Adding a census to its own copy must double every field, so a field left out of the addition
    // would show.
    DuziRunCensus total = census;
    total += census;
    EXPECT_EQ(total, (DuziRunCensus{2, 2, 6, 6, 4}));
}

// The same workflow name exists in both folders, but only the system copy is harmless. While the
// user's copy exists it decides the answer, so the slot is unapproved; judging the system copy
// instead would approve a workflow other than the one found first.
TEST(RunCensus, UserServicesFolderIsAskedBeforeTheSystemOne)
{
    testing::RingFixture f{"A"};
    f.ring("A").layers[0].slots[0] = runSlot(DuziRunSpec::Engine::quickAction, "Both", DuziRunSpec::Context::none);
    CensusApprovals approvals;
    approvals.harmless = {"/Library/Services/Both.workflow"};
    FakeFileChecks files({"/home/me/Library/Services/Both.workflow", "/Library/Services/Both.workflow"});
    EXPECT_EQ(runSlotCensus(f.configuration, approvals, files, "/home/me").unapproved, 1u);
    // With the user's copy gone the lookup falls through to the system folder, whose copy is
    // harmless, and the count drops from 1 to 0.
    files.paths.erase("/home/me/Library/Services/Both.workflow");
    EXPECT_EQ(runSlotCensus(f.configuration, approvals, files, "/home/me").unapproved, 0u);
}

// The command sits in the fourth slot of the second ring, so a search that stopped at the first
// ring or the first slot would miss it. A default-made command is enough to count.
TEST(MenuCommands, FoundInAnySlot)
{
    testing::RingFixture f{"A", "B"};
    EXPECT_FALSE(hasMenuCommands(f.configuration));
    f.ring("B").layers[0].slots[3].smart = DuziSmartCommand{};
    EXPECT_TRUE(hasMenuCommands(f.configuration));
}

} // namespace
} // namespace vorn

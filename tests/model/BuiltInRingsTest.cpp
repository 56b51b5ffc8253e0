// The starter configuration, the Quick Actions ring, the old-shortcut move, the review reset and the
// approval digest.

#include "RingFixtures.h"
#include "model/DuziApprovalHash.h"
#include "model/DuziBuiltInRings.h"
#include "model/DuziFanOwnership.h"
#include "platform/LocalFileChecks.h"
#include "platform/fake/FakeFileChecks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>

namespace vorn {
namespace {

// Checks the ring builders, the functions that upgrade or reset a stored configuration, and the
// digest that run approvals are kept under. Tests build rings from a faked or real file check, or
// take them from a RingFixture, then call a model function and compare slots by index, so the
// order of seats is part of the expected result. Approvals pass through RecordingApprovals, whose
// digests tie the hash tests to the Quick Actions ring. The paths in kMacApps are what the fake
// file check reports as present when every Mac app should be found.
const std::set<std::string> kMacApps{
    "/Applications/Safari.app",          "/System/Library/CoreServices/Finder.app",
    "/System/Applications/System Settings.app", "/System/Applications/Mail.app",
    "/System/Applications/Messages.app", "/System/Applications/Calendar.app",
    "/System/Applications/Notes.app",    "/System/Applications/Photos.app"};

// Keeps approvals in memory. The sets are public so that a test can count what was approved; being
// sets, they hold a digest once however often it is approved.
class RecordingApprovals final : public DuziRunApprovals {
public:
    bool isApproved(const std::string& digest) const override { return approved.count(digest) != 0; }
    void approve(const std::string& digest) override { approved.insert(digest); }
    bool isHarmlessWorkflow(const std::string& path) const override { return harmless.count(path) != 0; }
    std::set<std::string> approved;
    std::set<std::string> harmless;
};

// The digests are written out in full, so any change to how parts are encoded fails here. Such a
// change would matter because approvals are looked up by digest: those recorded under the old
// encoding would no longer match.
TEST(ApprovalHash, LengthPrefixedPartsJoinedAndHashed)
{
    EXPECT_EQ(approvalHash({"a", "bc"}), "45778481209eb86c56bc5ba73f759cb47676169a133bb8dc6bc7517de1c9ffc2");
    EXPECT_EQ(approvalHash(std::vector<std::string>{}), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    // A list holding one empty part must not hash like a list with no parts.
    EXPECT_EQ(approvalHash({""}), "ba768b331fd86cec803be04e56ab2b3d4c0e98ef4ee4fcd4e72ad7cce61a1d1f");
    EXPECT_EQ(approvalHash({"é"}), "2f23c71856587c2a6ffdb64f0e11e9940b35da318947308f6a02ee01898e6107"); // bytes, not characters
    // The single part contains the text that a join of "a" and "b" could leave behind. Its own
    // length, 5, keeps the two lists apart; without length prefixes, a part could imitate a
    // separator.
    EXPECT_NE(approvalHash({"a|1:b"}), approvalHash({"a", "b"}));
    // The leading space and trailing newline belong to the input, so the fixed digest also pins
    // how surrounding whitespace is treated.
    const DuziRunSpec run{DuziRunSpec::Engine::quickAction, " Resize\n", DuziRunSpec::Context::finder,
                          DuziRunSpec::Show::background, false};
    EXPECT_EQ(runApprovalHash(run), "89dfb4b558307a356329fd1ebd6bb8efd767cab76ea787160f1b6c53acd15a9c");
}

// The second argument is a default desktop, so the app seats can only be filled from the Mac paths
// that the fake reports.
TEST(Essentials, SlotsWithEveryAppPresent)
{
    FakeFileChecks files(kMacApps);
    const DuziGroup ring = DuziBuiltInRings::essentials(files, {});
    EXPECT_EQ(ring.name, "Essentials");
    EXPECT_TRUE(ring.hasShortcut);
    EXPECT_FALSE(ring.keystroke);
    ASSERT_EQ(ring.layers.size(), 1u);
    const auto& slots = ring.layers[0].slots;
    ASSERT_EQ(slots.size(), 8u);
    // Seats 1 to 3 depend on an app being found. The others are there whatever is installed.
    const std::vector<std::pair<DuziActionKind, std::string>> expected{
        {DuziActionKind::cleanKeyboard, "Zarar Iruz"}, {DuziActionKind::app, "Safari"},
        {DuziActionKind::app, "Finder"},             {DuziActionKind::app, "System Settings"},
        {DuziActionKind::group, "Apps"},             {DuziActionKind::keystroke, "Screenshot"},
        {DuziActionKind::keystroke, "Overview"}, {DuziActionKind::lockScreen, "Lock Screen"}};
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(slots[i].kind, expected[i].first) << i;
        EXPECT_EQ(slots[i].title, expected[i].second) << i;
        EXPECT_EQ(slots[i].tintCustom, "#7AA2FF") << i;
    }
    EXPECT_EQ(slots[1].target, "/Applications/Safari.app");
    EXPECT_EQ(slots[1].icon, DuziIcon::file("/Applications/Safari.app"));
    EXPECT_EQ(slots[1].iconColour, DuziIconColour::monochrome);
    EXPECT_EQ(slots[1].tint, DuziTint::blue);
    // A default desktop names no keys of its own, so both keystroke seats use the built-in ones.
    EXPECT_EQ(slots[5].keystroke, DuziStarterDesktop::printKey);
    EXPECT_EQ(slots[6].keystroke, DuziStarterDesktop::superKey);
    EXPECT_FALSE(slots[7].keystroke) << "the seat locks the session itself; no desktop binds a key for it";
    EXPECT_EQ(slots[7].icon, DuziIcon::symbol("lc.lock"));
    // Built alone, this ring cannot know the identity of an Apps ring, so its group seat stays
    // unlinked. starter() builds both rings and makes the link.
    EXPECT_FALSE(slots[4].groupID);
}

// Safari has more than one candidate path, and the fake knows only the later one, so the search
// must go on after the first miss. The second half reads the real disk and therefore assumes a
// machine without these apps.
TEST(Essentials, SafariFallsBackToTheSystemCopyThenToAPlaceholder)
{
    FakeFileChecks systemCopy({"/System/Cryptexes/App/System/Applications/Safari.app"});
    EXPECT_EQ(DuziBuiltInRings::essentials(systemCopy, {}).layers[0].slots[1].target,
              "/System/Cryptexes/App/System/Applications/Safari.app");

    // On this system none of those apps exists: placeholders, the counts unchanged.
    LocalFileChecks local;
    const DuziGroup ring = DuziBuiltInRings::essentials(local, {});
    ASSERT_EQ(ring.layers[0].slots.size(), 8u);
    // A missing app leaves an empty slot instead of being dropped. Dropping it would shift the
    // seats behind it, and code that finds the Apps or lock seat by index would hit the wrong one.
    for (std::size_t i : {1, 2, 3}) EXPECT_EQ(ring.layers[0].slots[i].kind, DuziActionKind::empty) << i;
    const DuziGroup apps = DuziBuiltInRings::apps(local, {});
    EXPECT_EQ(apps.layers[0].slots.size(), 5u);
    EXPECT_EQ(apps.layers[0].slots[0].icon, DuziIcon::symbol("circle.dashed"));
}

TEST(Essentials, DesktopAppsFillTheirSeatsAndMissingOnesStayPlaceholders)
{
    DuziStarterDesktop desktop;
    desktop.browser = DuziDesktopApp{"/usr/share/applications/firefox-esr.desktop", "Firefox ESR"};
    desktop.settings = DuziDesktopApp{"/usr/share/applications/org.gnome.Settings.desktop", "Settings"};
    desktop.mail = DuziDesktopApp{"/usr/share/applications/mail.desktop", ""}; // nameless: the seat's own title
    desktop.photos = DuziDesktopApp{"/usr/share/applications/photos.desktop", std::string(200, 'p')};
    // The path is 1 + 2000 + 8 = 2009 characters long. An overlong title can be shortened and
    // still be useful, but a shortened path would no longer lead to the app, so the whole seat
    // stays a placeholder.
    desktop.calendar = DuziDesktopApp{"/" + std::string(2000, 'c') + ".desktop", "Calendar"}; // too long to store
    desktop.overview = DuziKeystroke{13, DuziKeystroke::commandFlag};
    // This fake reports no file at all, yet the desktop's apps still fill their seats: an entry
    // from the desktop does not depend on the file check.
    FakeFileChecks none;
    const DuziConfiguration starter = DuziBuiltInRings::starter(none, desktop);
    ASSERT_EQ(starter.groups.size(), 2u);
    const auto& main = starter.groups[0].layers[0].slots;
    const auto& apps = starter.groups[1].layers[0].slots;
    ASSERT_EQ(main.size(), 8u);
    ASSERT_EQ(apps.size(), 5u);

    // One expected seat. `slot` is a reference into `starter`, which has to stay alive and
    // unchanged while the table is in use.
    struct Seat {
        const DuziAction& slot;
        DuziActionKind kind;
        std::string title;
        std::string target;
        DuziTint tint;
    };
    // Browser, settings, mail and photos were supplied and become apps. The overlong calendar path
    // and the seats with no entry become placeholders. The 200-letter photos title is cut to 39
    // letters plus an ellipsis, 40 characters in all.
    const Seat seats[] = {
        {main[1], DuziActionKind::app, "Firefox ESR", "/usr/share/applications/firefox-esr.desktop", DuziTint::blue},
        {main[2], DuziActionKind::empty, "", "", DuziAction::empty().tint},
        {main[3], DuziActionKind::app, "Settings", "/usr/share/applications/org.gnome.Settings.desktop", DuziTint::white},
        {apps[0], DuziActionKind::app, "Mail", "/usr/share/applications/mail.desktop", DuziTint::blue},
        {apps[1], DuziActionKind::empty, "", "", DuziAction::empty().tint},
        {apps[2], DuziActionKind::empty, "", "", DuziAction::empty().tint},
        {apps[3], DuziActionKind::empty, "", "", DuziAction::empty().tint},
        {apps[4], DuziActionKind::app, std::string(39, 'p') + "\u2026", "/usr/share/applications/photos.desktop", DuziTint::orange},
    };
    for (const auto& seat : seats) {
        EXPECT_EQ(seat.slot.kind, seat.kind) << seat.title;
        EXPECT_EQ(seat.slot.target, seat.target) << seat.title;
        EXPECT_EQ(seat.slot.tint, seat.tint) << seat.title;
        // Title, icon and icon colour are compared for app seats only. For a placeholder, the
        // empty title in the table merely labels a failure.
        if (seat.kind == DuziActionKind::app) {
            EXPECT_EQ(seat.slot.title, seat.title);
            EXPECT_EQ(seat.slot.icon, DuziIcon::file(seat.target));
            EXPECT_EQ(seat.slot.iconColour, DuziIconColour::monochrome);
        }
    }
    EXPECT_EQ(main[5].keystroke, DuziStarterDesktop::printKey);
    // A key supplied by the desktop replaces the built-in one, while the screenshot seat above,
    // with none supplied, keeps its default.
    EXPECT_EQ(main[6].keystroke, (DuziKeystroke{13, DuziKeystroke::commandFlag}));
    EXPECT_EQ(main[7].kind, DuziActionKind::lockScreen);
    EXPECT_EQ(main[4].groupID, starter.groups[1].id);
}

// Runs the path search against real directories: the first candidate that exists wins, whatever
// its place in the list.
TEST(AppAction, FirstExistingPathOnARealFileSystem)
{
    // The random part of the name keeps test runs that overlap from sharing or deleting each
    // other's folder.
    const auto folder = std::filesystem::temp_directory_path() / ("vorn-model2-" + Uuid::random().toString());
    // Creates the parent and Second.app in one call. Second.app is a directory, as Mac app bundles
    // are, so a directory has to count as existing. First.app is never created.
    std::filesystem::create_directories(folder / "Second.app");
    LocalFileChecks files;
    const std::string missing = (folder / "First.app").string();
    const std::string present = (folder / "Second.app").string();
    const DuziAction slot = appAction("Tool", DuziTint::teal, {missing, present}, files);
    EXPECT_EQ(slot.kind, DuziActionKind::app);
    EXPECT_EQ(slot.target, present);
    EXPECT_EQ(slot.tint, DuziTint::teal);
    EXPECT_EQ(appAction("Tool", DuziTint::teal, {missing}, files).kind, DuziActionKind::empty);
    // An empty candidate list ends like a list of missing paths: a placeholder, not an app slot
    // without a target.
    EXPECT_EQ(appAction("Tool", DuziTint::teal, {}, files).kind, DuziActionKind::empty);
    // The checks above are EXPECTs, which do not leave the test on failure, so this removal is
    // still reached when one of them fails.
    std::filesystem::remove_all(folder);
}

// Two starters built from the same input must share no ring identity, and each must link to its
// own Apps ring. A link to the other starter's ring would point outside its configuration.
TEST(Starter, LinksItsOwnAppsRingWithFreshIdentities)
{
    FakeFileChecks files(kMacApps);
    const DuziConfiguration first = DuziBuiltInRings::starter(files, {});
    const DuziConfiguration second = DuziBuiltInRings::starter(files, {});
    ASSERT_EQ(first.groups.size(), 2u);
    EXPECT_EQ(first.groups[0].layers[0].slots[4].groupID, first.groups[1].id);
    EXPECT_EQ(second.groups[0].layers[0].slots[4].groupID, second.groups[1].id);
    EXPECT_NE(first.groups[0].id, second.groups[0].id);
    EXPECT_NE(first.groups[1].id, second.groups[1].id);
    EXPECT_NE(first.groups[0].layers[0].slots[0].id, second.groups[0].layers[0].slots[0].id);
    EXPECT_EQ(first.iconColour, DuziIconColour::original);
    EXPECT_EQ(first.soundVolume, 0.5);
    // The Apps ring has no trigger, so the group seat in the main ring is the way to open it. That
    // is also why it counts as fan-owned.
    EXPECT_FALSE(hasOwnTrigger(first.groups[1]));
    EXPECT_EQ(fanOwnedIDs(first), (DuziRingIDSet{first.groups[1].id}));
    std::unordered_set<Uuid> slotIDs;
    for (const auto& ring : first.groups)
        for (const auto& slot : ring.layers[0].slots) slotIDs.insert(slot.id);
    // 8 main seats and 5 app seats give 13. The set drops repeats, so two slots sharing an
    // identity would lower the count.
    EXPECT_EQ(slotIDs.size(), 13u);
}

TEST(QuickActionsRing, FirstTwelveReviewedApprovedWithDistinctSymbols)
{
    RecordingApprovals approvals;
    // Suggests "lc." plus the first character of the title, or "lc.zap" if that symbol is in
    // `used`. The result shows whether the ring builder passes on the symbols it has already given
    // out.
    const DuziSymbolSuggester suggest = [](std::string_view title, const std::set<std::string>& used) {
        const std::string wanted = "lc." + std::string(title.substr(0, 1));
        return used.count(wanted) ? std::string("lc.zap") : wanted;
    };
    std::vector<DuziQuickActionInfo> list;
    // The first text differs in all 15 entries, while the second repeats after ten: entries 0 and
    // 10 both carry "0x" and compete for "lc.0".
    for (int i = 0; i < 15; ++i) list.push_back({"Action " + std::to_string(i), std::to_string(i % 10) + "x", "files"});
    // A blank file still gets its slot and is marked reviewed, but its digest must not be
    // approved.
    list[3].file = "  ";

    testing::RingFixture f{"Main"};
    const auto opener = addQuickActionsDuzi(f.configuration, list, "Quick Actions", approvals, suggest);
    ASSERT_TRUE(opener);
    ASSERT_EQ(f.configuration.groups.size(), 2u);
    // Refers into the groups vector, so no ring may be added while it is in use.
    const DuziGroup& ring = f.configuration.groups[1];
    EXPECT_EQ(opener->kind, DuziActionKind::group);
    EXPECT_EQ(opener->groupID, ring.id);
    EXPECT_EQ(opener->title, "Quick Actions");
    EXPECT_EQ(ring.symbol, "lc.zap");
    EXPECT_FALSE(hasOwnTrigger(ring));
    // Fifteen actions were offered; twelve is the most slots a layer may hold, so the last three
    // are left out.
    ASSERT_EQ(ring.layers[0].slots.size(), 12u);
    for (std::size_t i = 0; i < 12; ++i) {
        const DuziAction& slot = ring.layers[0].slots[i];
        ASSERT_TRUE(slot.run);
        EXPECT_EQ(slot.run->text, list[i].file);
        EXPECT_EQ(slot.run->engine, DuziRunSpec::Engine::quickAction);
        EXPECT_EQ(slot.run->context, DuziRunSpec::Context::finder);
        EXPECT_TRUE(slot.run->reviewed);
        EXPECT_EQ(approvals.isApproved(runApprovalHash(*slot.run)), i != 3) << i;
    }
    EXPECT_EQ(ring.layers[0].slots[0].icon, DuziIcon::symbol("lc.0"));
    EXPECT_EQ(ring.layers[0].slots[10].icon, DuziIcon::symbol("lc.zap")); // "0x" again: its symbol is used
    // Twelve slots less the blank one leave 11. Because the approvals form a set, this also shows
    // that the eleven runs have different digests, even though some titles repeat.
    EXPECT_EQ(approvals.approved.size(), 11u);
}

// A layer needs at least two slots, so a single action is padded with a placeholder. A refused
// call must leave the configuration as it was.
TEST(QuickActionsRing, OneActionGetsAPlaceholderAndNoneOrAFullConfigurationIsRefused)
{
    RecordingApprovals approvals;
    testing::RingFixture f{"Main"};
    ASSERT_TRUE(addQuickActionsDuzi(f.configuration, {{"Only", "Only", ""}}, "QA", approvals, {}));
    const auto& slots = f.configuration.groups[1].layers[0].slots;
    ASSERT_EQ(slots.size(), 2u);
    // No suggester was passed, so the slot gets the fixed symbol.
    EXPECT_EQ(slots[0].icon, DuziIcon::symbol("lc.zap"));
    EXPECT_EQ(slots[1].kind, DuziActionKind::empty);

    const DuziConfiguration before = f.configuration;
    EXPECT_FALSE(addQuickActionsDuzi(f.configuration, {}, "QA", approvals, {}));
    EXPECT_EQ(f.configuration, before);
    DuziConfiguration full;
    // 1024 is the most rings a configuration may hold. Adding one would make 1025, which the
    // configuration check rejects, so the call has to refuse first.
    full.groups.assign(1024, testing::plainRing("r"));
    EXPECT_FALSE(addQuickActionsDuzi(full, {{"a", "a", ""}}, "QA", approvals, {}));
    EXPECT_EQ(full.groups.size(), 1024u);
}

// The result holds a changed configuration, or nothing when no shortcut moves.
TEST(OldDefaultShortcut, MovesOnlyWhenTheNewOneIsFree)
{
    testing::RingFixture f{"A", "B+", "C+"};
    f.ring("A").keystroke = DuziBuiltInRings::oldDefaultShortcut;
    // B already uses the new shortcut. Moving A as well would put two rings on one key, so nothing
    // moves.
    f.ring("B").keystroke = DuziBuiltInRings::defaultShortcut;
    EXPECT_FALSE(movingOldDefaultShortcut(f.configuration));

    f.ring("B").keystroke = DuziBuiltInRings::oldDefaultShortcut;
    f.ring("C").globalKeystroke = DuziBuiltInRings::oldDefaultShortcut; // only `keystroke` moves
    const auto moved = movingOldDefaultShortcut(f.configuration);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->groups[0].keystroke, DuziBuiltInRings::defaultShortcut);
    // A and B shared the old key, and both move. "Free" concerns the state before the move, so the
    // first ring moved does not block the second.
    EXPECT_EQ(moved->groups[1].keystroke, DuziBuiltInRings::defaultShortcut);
    EXPECT_EQ(moved->groups[2].globalKeystroke, DuziBuiltInRings::oldDefaultShortcut);

    testing::RingFixture none{"A"};
    none.ring("A").keystroke = DuziKeystroke{15, 0xC0001}; // other device bits: not exactly the old one
    EXPECT_FALSE(movingOldDefaultShortcut(none.configuration));
}

TEST(LockScreenSeats, OnlyTheUntouchedOldStarterSeatBecomesTheScreenLock)
{
    // An older starter ring as it was stored: the seat sent ⌃⌘Q, which no Linux desktop binds.
    FakeFileChecks none;
    // Starts from the current starter and turns seat 7 back into its old form. Only kind and
    // keystroke are changed, so title and icon remain the starter's own.
    DuziConfiguration stored = DuziBuiltInRings::starter(none, {});
    DuziAction& seat = stored.groups[0].layers[0].slots[7];
    seat.kind = DuziActionKind::keystroke;
    seat.keystroke = DuziAction::lockScreenKeystroke;
    const DuziAction before = seat;

    // `change` edits a copy of the stored configuration, and `moves` says whether the seat should
    // still be recognised afterwards.
    struct Case {
        const char* what;
        std::function<void(DuziAction&)> change;
        bool moves;
    };
    // After the first case, each one alters a single field: title, key or kind. One difference is
    // enough for the seat to count as the user's own and be left alone.
    const Case cases[] = {
        {"untouched", [](DuziAction&) {}, true},
        {"renamed", [](DuziAction& a) { a.title = "Lock"; }, false},
        {"another key", [](DuziAction& a) { a.keystroke = DuziKeystroke{12, 0x100000}; }, false},
        {"another kind", [](DuziAction& a) { a.kind = DuziActionKind::link; }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DuziConfiguration configuration = stored;
        c.change(configuration.groups[0].layers[0].slots[7]);
        // Taken after the change, because a refusal must preserve the user's edit, not restore the
        // stored seat.
        const DuziConfiguration untouched = configuration;
        EXPECT_EQ(moveLockScreenSeats(configuration), c.moves);
        const DuziAction& after = configuration.groups[0].layers[0].slots[7];
        if (!c.moves) {
            EXPECT_EQ(configuration, untouched);
            continue;
        }
        EXPECT_EQ(after.kind, DuziActionKind::lockScreen);
        EXPECT_FALSE(after.keystroke);
        EXPECT_EQ(after.id, before.id);
        EXPECT_EQ(after.title, before.title);
        EXPECT_EQ(after.icon, before.icon);
        // The rest of the configuration is as it was.
        DuziConfiguration withoutSeat = configuration;
        // Putting the old seat back cancels the one permitted difference, so comparing whole
        // configurations exposes a change anywhere else.
        withoutSeat.groups[0].layers[0].slots[7] = before;
        EXPECT_EQ(withoutSeat, stored);
        EXPECT_FALSE(moveLockScreenSeats(configuration)) << "a second run finds nothing to move";
    }
}

// The count covers run slots that have a spec, not flags that were actually switched off.
TEST(ClearRunReviews, CountsRunSlotsWithASpec)
{
    testing::RingFixture f{"A"};
    EXPECT_EQ(clearRunReviews(f.configuration), 0u);
    auto& slots = f.ring("A").layers[0].slots;
    slots[0].kind = DuziActionKind::run;
    slots[0].run = DuziRunSpec{DuziRunSpec::Engine::command, "ls", {}, {}, true};
    slots[1].kind = DuziActionKind::run; // no spec: skipped
    slots[2].kind = DuziActionKind::run;
    slots[2].run = DuziRunSpec{}; // already not reviewed: counted
    // Slots 0 and 2 count, although only slot 0 was reviewed before; slot 1 has no spec to reset.
    EXPECT_EQ(clearRunReviews(f.configuration), 2u);
    EXPECT_FALSE(slots[0].run->reviewed);
    // Only the review is withdrawn; the command itself must survive.
    EXPECT_EQ(slots[0].run->text, "ls");
}

} // namespace
} // namespace vorn

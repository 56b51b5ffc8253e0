#include "actions/DuziApprovals.h"
#include "ActionsTestSupport.h"
#include "actions/DuziOpenConcern.h"
#include "actions/DuziRunPlan.h"
#include "base/Json.h"
#include "base/Sha256.h"
#include "model/DuziApprovalHash.h"
#include "platform/fake/MemoryDefaults.h"

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::testing;
namespace engine = vorn::DuziActionEngine;
using Engine = DuziRunSpec::Engine;
using Context = DuziRunSpec::Context;
using Show = DuziRunSpec::Show;

namespace {

std::string digestNumber(int n)
{
    return sha256Hex("digest " + std::to_string(n));
}

DuziAction runSlot(Engine e, std::string text, Context c, Show s, bool reviewed = false)
{
    DuziAction slot = DuziAction::empty();
    slot.kind = DuziActionKind::run;
    slot.run = DuziRunSpec{e, std::move(text), c, s, reviewed};
    return slot;
}

DuziConfiguration configurationWith(std::vector<DuziAction> slots)
{
    DuziConfiguration configuration;
    DuziGroup group;
    DuziLayer layer;
    layer.slots = std::move(slots);
    group.layers.push_back(layer);
    configuration.groups.push_back(group);
    return configuration;
}

TEST(ApprovalDigest, KeyStringsAndTheirDigests)
{
    // The joined key text is hashed as it is: the example key and the byte count of a two-byte letter.
    EXPECT_EQ(approvalHash({"vorn.run.v1", "command", "ls", "none", "background"}),
              sha256Hex("11:vorn.run.v1|7:command|2:ls|4:none|10:background"));
    EXPECT_EQ(approvalHash({"\u00e9"}), sha256Hex("2:\u00e9"));
    EXPECT_EQ(approvalHash(std::vector<std::string>{}), sha256Hex(""));
    EXPECT_EQ(approvalHash(std::vector<std::string>{}), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    // The byte counts keep differently cut parts apart.
    EXPECT_NE(approvalHash({"a|b", "c"}), approvalHash({"a", "b|c"}));
}

TEST(ApprovalDigest, RunKeyTrimsButKeepsCaseAndInnerSpaces)
{
    const std::string base = engine::runApprovalKey(Engine::command, "ls -l", Context::none, Show::background);
    EXPECT_EQ(engine::runApprovalKey(Engine::command, " \t\nls -l\n ", Context::none, Show::background), base);
    EXPECT_NE(engine::runApprovalKey(Engine::command, "LS -l", Context::none, Show::background), base);
    EXPECT_NE(engine::runApprovalKey(Engine::command, "ls  -l", Context::none, Show::background), base);
    EXPECT_NE(engine::runApprovalKey(Engine::shortcut, "ls -l", Context::none, Show::background), base);
    EXPECT_NE(engine::runApprovalKey(Engine::command, "ls -l", Context::finder, Show::background), base);
    EXPECT_NE(engine::runApprovalKey(Engine::command, "ls -l", Context::none, Show::terminal), base);
    // The model's digest of a run agrees, whatever its reviewed flag.
    EXPECT_EQ(runApprovalHash(DuziRunSpec{Engine::command, "ls -l", Context::none, Show::background, true}), base);
}

TEST(Approvals, ApproveKeepsOrderWritesOnlyChangesAndCapsAtFourThousand)
{
    auto store = std::make_shared<DuziMemoryApprovalStore>();
    for (int i = 0; i < 4000; ++i) store->hashes.push_back(digestNumber(i));
    DuziApprovals approvals(store);

    approvals.approve(digestNumber(10)); // already there: not moved, not written
    EXPECT_EQ(store->saves, 0);
    EXPECT_EQ(approvals.digests()[10], digestNumber(10));

    approvals.approve(digestNumber(5000));
    EXPECT_EQ(store->saves, 1);
    ASSERT_EQ(store->hashes.size(), 4000u);
    EXPECT_EQ(store->hashes.front(), digestNumber(1)); // the oldest went
    EXPECT_EQ(store->hashes.back(), digestNumber(5000));
    EXPECT_FALSE(approvals.isApproved(digestNumber(0)));
    EXPECT_TRUE(approvals.isApproved(digestNumber(5000)));

    approvals.approve("not a digest");
    EXPECT_EQ(store->saves, 1);
}

TEST(Approvals, StoredDocumentIsCheckedBeforeUse)
{
    MemoryDefaults defaults;
    Json stored = Json::array();
    stored.push_back(digestNumber(1));
    stored.push_back(42);                    // not a string
    stored.push_back(digestNumber(1));       // a repeat
    stored.push_back("ABCDEF");              // not a digest
    stored.push_back(std::string(64, 'A'));  // upper case is not how digests are written
    stored.push_back(digestNumber(2));
    ASSERT_TRUE(defaults.setDocument("vorn.approvedActions.v1", stored));
    DuziApprovals approvals(std::make_shared<DuziDefaultsApprovalStore>(defaults));
    EXPECT_EQ(approvals.digests(), (std::vector<std::string>{digestNumber(1), digestNumber(2)}));

    MemoryDefaults wrongShape;
    ASSERT_TRUE(wrongShape.setString("vorn.approvedActions.v1", "oops"));
    DuziApprovals empty(std::make_shared<DuziDefaultsApprovalStore>(wrongShape));
    EXPECT_TRUE(empty.digests().empty());
    empty.approve(digestNumber(3));
    EXPECT_EQ(wrongShape.document("vorn.approvedActions.v1"), Json::array({digestNumber(3)}));

    // More than the cap in storage: the newest 4,000 are kept.
    std::vector<std::string> many;
    for (int i = 0; i < 4100; ++i) many.push_back(digestNumber(i));
    const auto kept = DuziApprovals::sanitised(many);
    ASSERT_EQ(kept.size(), 4000u);
    EXPECT_EQ(kept.front(), digestNumber(100));
}

TEST(Approvals, PruningWritesOnlyWhenSomethingGoes)
{
    auto store = std::make_shared<DuziMemoryApprovalStore>();
    store->hashes = {digestNumber(1), digestNumber(2), digestNumber(3)};
    DuziApprovals approvals(store);
    approvals.prune({digestNumber(1), digestNumber(2), digestNumber(3), digestNumber(9)});
    EXPECT_EQ(store->saves, 0);
    approvals.prune({digestNumber(3), digestNumber(1)});
    EXPECT_EQ(store->hashes, (std::vector<std::string>{digestNumber(1), digestNumber(3)}));
    approvals.prune({});
    EXPECT_EQ(store->saves, 2);
    EXPECT_TRUE(store->hashes.empty());
}

TEST(Approvals, DigestsThatSlotsNeed)
{
    DuziAction noSpec = DuziAction::empty();
    noSpec.kind = DuziActionKind::run;
    DuziAction trustedApp = DuziAction::empty();
    trustedApp.kind = DuziActionKind::app;
    trustedApp.target = "/usr/share/applications/some.desktop";
    DuziAction script = DuziAction::empty();
    script.kind = DuziActionKind::file;
    script.target = " /tmp/run.sh ";
    DuziAction webLink = DuziAction::empty();
    webLink.kind = DuziActionKind::link;
    webLink.target = "https://example.com";

    const auto configuration = configurationWith(
        {runSlot(Engine::shortcut, "Hello", Context::none, Show::background), noSpec, trustedApp, script, webLink});
    const auto digests = engine::approvalDigests({&configuration}, engine::trustedAppFolders("/home/someone"), {});
    EXPECT_EQ(digests, (std::set<std::string>{
                           engine::runApprovalKey(Engine::shortcut, "Hello", Context::none, Show::background),
                           approvalHash({"vorn.open.v1", "file", "/tmp/run.sh"})}));
}

TEST(ReadyMadeCommands, MatchTable)
{
    struct Case {
        Engine engine;
        const char* text;
        Context context;
        Show show;
        bool matches;
    };
    const Case cases[] = {
        {Engine::command, " : ", Context::none, Show::terminal, true},
        {Engine::command, ":", Context::none, Show::background, false},
        {Engine::command, ":", Context::none, Show::warp, true},
        {Engine::command, "claude", Context::none, Show::terminal, true},
        {Engine::command, "cursor {folder}", Context::finder, Show::background, true},
        {Engine::command, "cursor {folder}", Context::none, Show::background, false},
        {Engine::command, "printf %s \"${VORN_FILES:-$VORN_FOLDER}\"", Context::finder, Show::background, true},
        // As an older version wrote it: not what the ready-made command is now.
        {Engine::command, "printf %s \"${VORN_FILES:-$VORN_FOLDER}\" | pbcopy", Context::finder, Show::background, false},
        {Engine::shortcut, ":", Context::none, Show::terminal, false},
        {Engine::quickAction, "claude", Context::none, Show::terminal, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DuziRunPlan::matchesPreset(c.engine, c.text, c.context, c.show), c.matches) << c.text;
}

TEST(ApprovalsMigration, ApprovesReadyMadeCommandsOnceAndClearsReviewedInAppRings)
{
    MemoryDefaults defaults;
    auto store = std::make_shared<DuziMemoryApprovalStore>();
    DuziApprovals approvals(store);

    const auto terminalHere = runSlot(Engine::command, ":", Context::none, Show::terminal, true);
    const auto cursorWithoutFinder = runSlot(Engine::command, "cursor {folder}", Context::none, Show::background, true);
    const auto reviewedShortcut = runSlot(Engine::shortcut, "Hello", Context::none, Show::background, true);
    const DuziConfiguration configuration = configurationWith({terminalHere, cursorWithoutFinder, reviewedShortcut});

    DuziAppProfileSet appRings;
    DuziAppProfile profile;
    profile.name = "Editor";
    profile.configuration = configurationWith(
        {runSlot(Engine::command, "claude", Context::none, Show::terminal, true), reviewedShortcut,
         runSlot(Engine::command, "make", Context::none, Show::background, true)});
    appRings.profiles.push_back(profile);

    const DuziAppProfileSet migrated = engine::migrateApprovals(configuration, appRings, defaults, approvals);
    EXPECT_TRUE(approvals.isApproved(engine::runApprovalKey(Engine::command, ":", Context::none, Show::terminal)));
    EXPECT_TRUE(approvals.isApproved(engine::runApprovalKey(Engine::command, "claude", Context::none, Show::terminal)));
    EXPECT_FALSE(approvals.isApproved(
        engine::runApprovalKey(Engine::command, "cursor {folder}", Context::none, Show::background)));
    EXPECT_EQ(store->hashes.size(), 2u);

    const auto& slots = migrated.profiles.at(0).configuration.groups.at(0).layers.at(0).slots;
    EXPECT_TRUE(slots[0].run->reviewed);  // a ready-made command keeps its flag
    EXPECT_FALSE(slots[1].run->reviewed); // a shortcut in an app ring must be reviewed again
    EXPECT_FALSE(slots[2].run->reviewed);
    EXPECT_TRUE(defaults.flag("vorn.approvals.migrated.v1"));

    // Once only: a later start changes nothing, even with new ready-made commands around.
    DuziApprovals later(std::make_shared<DuziMemoryApprovalStore>());
    const auto again = engine::migrateApprovals(configurationWith({runSlot(Engine::command, ":", Context::none, Show::iterm)}),
                                                appRings, defaults, later);
    EXPECT_EQ(again, appRings);
    EXPECT_TRUE(later.digests().empty());
}

TEST(ApprovalsAtStart, MigrateThenKeepOnlyWhatSlotsNeed)
{
    MemoryDefaults defaults;
    auto store = std::make_shared<DuziMemoryApprovalStore>();
    const std::string wanted = engine::runApprovalKey(Engine::shortcut, "Hello", Context::none, Show::background);
    const std::string appRingWanted = engine::runApprovalKey(Engine::command, "make", Context::none, Show::background);
    store->hashes = {digestNumber(1), wanted, appRingWanted};
    DuziApprovals approvals(store);

    DuziAppProfileSet appRings;
    DuziAppProfile profile;
    profile.configuration = configurationWith({runSlot(Engine::command, "make", Context::none, Show::background, true)});
    appRings.profiles.push_back(profile);
    const auto kept = engine::settleApprovalsAtStart(
        configurationWith({runSlot(Engine::shortcut, "Hello", Context::none, Show::background),
                           runSlot(Engine::command, ":", Context::none, Show::terminal)}),
        appRings, defaults, approvals, {}, {});
    EXPECT_EQ(approvals.digests(),
              (std::vector<std::string>{wanted, appRingWanted,
                                        engine::runApprovalKey(Engine::command, ":", Context::none, Show::terminal)}));
    EXPECT_FALSE(kept.profiles[0].configuration.groups[0].layers[0].slots[0].run->reviewed);
}

TEST(ApprovalsAtStart, KeepTheDigestTheEngineChecksForQuickActions)
{
    // "Tidy" takes no input, so a Finder slot runs it (and is approved) with context none; "Resize"
    // takes files, so its Finder slot keeps the Finder context.
    TempFolder home;
    const std::string services = home / "Services";
    const auto workflow = [&](const std::string& name, const std::string& sendTypes) {
        writeFile(services + "/" + name + ".workflow/Contents/Info.plist",
                  "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>NSServices</key><array><dict>"
                  + sendTypes + "</dict></array></dict></plist>");
    };
    workflow("Tidy", "");
    workflow("Resize", "<key>NSSendFileTypes</key><array><string>public.image</string></array>");

    const auto key = [](const char* name, Context context) {
        return engine::runApprovalKey(Engine::quickAction, name, context, Show::background);
    };
    struct Case {
        const char* name;
        Context context;
        std::vector<std::string> kept;
    };
    const Case cases[] = {
        {"Tidy", Context::finder, {key("Tidy", Context::finder), key("Tidy", Context::none)}},
        {"Tidy", Context::none, {key("Tidy", Context::none)}},
        {"Resize", Context::finder, {key("Resize", Context::finder)}},
        {"Missing", Context::finder, {key("Missing", Context::finder), key("Missing", Context::none)}},
    };
    for (const Case& c : cases) {
        MemoryDefaults defaults;
        auto store = std::make_shared<DuziMemoryApprovalStore>();
        store->hashes = {key(c.name, Context::finder), key(c.name, Context::none), digestNumber(1)};
        DuziApprovals approvals(store);
        engine::settleApprovalsAtStart(
            configurationWith({runSlot(Engine::quickAction, std::string(" ") + c.name + "\n", c.context, Show::background)}),
            {}, defaults, approvals, {}, {services});
        EXPECT_EQ(approvals.digests(), c.kept) << c.name << " " << duziCaseName(c.context);
    }
}

} // namespace

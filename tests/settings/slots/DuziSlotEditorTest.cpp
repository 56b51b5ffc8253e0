#include "SlotTestHost.h"

#include "actions/DuziOpenConcern.h"
#include "settings/slots/DuziSlotEditor.h"
#include "settings/slots/DuziSlotForm.h"
#include "actions/DuziActionRunEditor.h"
#include "model/DuziSlotTitle.h"

#include <gtest/gtest.h>

#include <optional>

namespace vorn {
namespace {

using test::slotOf;
using test::SlotTestHost;

std::string digestOf(const DuziAction& slot)
{
    return DuziActionEngine::openApprovalKey(DuziActionEngine::openTarget(slot));
}

struct EditorFixture : ::testing::Test {
    SlotTestHost host;
    int done = 0;
    std::optional<DuziSlotEditor> editor;

    void open(std::int64_t index = 0)
    {
        editor.emplace(host.services, host.ringID, DuziSlotIndex{0, index}, host.slot(index), "at 12 o'clock", false,
                       [this] { ++done; });
    }
};

// An app outside the application folders, a link with an unusual scheme: both ask before opening.
const std::string riskyApp = "/opt/tools/tool.desktop";
const std::string riskyLink = "ftp://files.example.org/a/b/c/d/e/f/g/hh";

struct ApprovalCase {
    const char* name;
    DuziAction start;
    std::function<void(DuziSlotEditor&)> edit;
    std::optional<std::string> approvedTarget; // the target whose digest ends up approved
};

TEST(DuziSlotEditorApprovals, ApprovesOnlyTargetsTheUserSetHere)
{
    DuziAction runSlot = slotOf(DuziActionKind::run);
    runSlot.run = DuziRunSpec{};
    const std::vector<ApprovalCase> cases = {
        {"title of an unapproved app", slotOf(DuziActionKind::app, riskyApp),
         [](DuziSlotEditor& e) { e.typeTitle("Tool"); }, std::nullopt},
        {"icon of an unapproved app", slotOf(DuziActionKind::app, riskyApp),
         [](DuziSlotEditor& e) { e.updateSlot([](DuziAction& s) { s.icon = DuziIcon::symbol("lc.star"); }); },
         std::nullopt},
        {"colour of an unapproved app", slotOf(DuziActionKind::app, riskyApp),
         [](DuziSlotEditor& e) { e.updateSlot([](DuziAction& s) { s.tint = DuziTint::blue; }); }, std::nullopt},
        {"chosen app", slotOf(DuziActionKind::app), [](DuziSlotEditor& e) { e.chooseSlotTarget(); }, riskyApp},
        {"kind change turns text into a risky link", slotOf(DuziActionKind::text, riskyLink),
         [](DuziSlotEditor& e) { e.changeKind(DuziActionKind::link); }, riskyLink},
        {"safe link typed", slotOf(DuziActionKind::link),
         [](DuziSlotEditor& e) {
             e.typeTarget("https://example.org");
             e.endTyping();
         },
         std::nullopt},
        {"run slot never", runSlot,
         [](DuziSlotEditor& e) { e.updateSlot([](DuziAction& s) { s.target = riskyLink; }); }, std::nullopt},
    };
    for (const auto& c : cases) {
        SlotTestHost host;
        host.chooser.answers.push_back({riskyApp});
        host.setSlot(0, c.start);
        auto editor = std::make_unique<DuziSlotEditor>(host.services, host.ringID, DuziSlotIndex{0, 0}, host.slot(), "",
                                                       false, [] {});
        c.edit(*editor);
        editor.reset();
        if (c.approvedTarget) {
            DuziAction expected = host.slot();
            ASSERT_EQ(expected.target, *c.approvedTarget) << c.name;
            EXPECT_EQ(host.approvals.digests(), std::vector<std::string>{digestOf(expected)}) << c.name;
        } else {
            EXPECT_TRUE(host.approvals.digests().empty()) << c.name;
        }
    }
}

TEST_F(EditorFixture, TypedRiskyLinkIsApprovedOnceWhenTypingEndsAndEarlierApprovalsStay)
{
    host.store->stored = {std::string(64, 'a'), std::string(64, 'b')};
    const auto before = host.approvals.digests();
    host.setSlot(0, slotOf(DuziActionKind::link));
    open();
    ASSERT_EQ(riskyLink.size(), 40u);
    for (std::size_t n = 1; n <= riskyLink.size(); ++n) editor->typeTarget(riskyLink.substr(0, n));
    EXPECT_EQ(host.slot().target, riskyLink) << "every keystroke writes the target";
    EXPECT_EQ(host.approvals.digests(), before) << "nothing is approved while typing";

    editor->endTyping();
    auto after = host.approvals.digests();
    ASSERT_EQ(after.size(), before.size() + 1);
    EXPECT_EQ(after.back(), digestOf(host.slot()));
    editor->endTyping(); // a second end approves nothing more
    EXPECT_EQ(host.approvals.digests().size(), after.size());

    // Already approved: editing the title keeps it approved and adds nothing.
    editor->typeTitle("Files");
    EXPECT_EQ(host.approvals.digests().size(), after.size());
}

TEST_F(EditorFixture, ClosingTheEditorEndsTyping)
{
    host.setSlot(0, slotOf(DuziActionKind::link));
    open();
    editor->typeTarget(riskyLink);
    editor.reset();
    EXPECT_EQ(host.approvals.digests(), std::vector<std::string>{digestOf(host.slot())});
}

TEST_F(EditorFixture, KindChanges)
{
    DuziAction file = slotOf(DuziActionKind::file, "/home/me/Notes.txt", "Notes");
    file.icon = DuziIcon::file("/home/me/Notes.txt");
    host.setSlot(0, file);
    open();

    const auto unchanged = host.controller.live.value();
    editor->changeKind(DuziActionKind::file);
    EXPECT_EQ(host.controller.live.value(), unchanged) << "the same kind changes nothing";

    editor->changeKind(DuziActionKind::keystroke);
    DuziAction now = host.slot();
    EXPECT_EQ(now.kind, DuziActionKind::keystroke);
    EXPECT_TRUE(now.target.empty());
    EXPECT_TRUE(now.title.empty());
    EXPECT_EQ(now.icon.symbolName(), "lc.command");

    editor->changeKind(DuziActionKind::empty);
    EXPECT_EQ(host.slot().kind, DuziActionKind::empty);
    EXPECT_NE(host.slot().id, file.id) << "an emptied slot is a new slot";
    EXPECT_EQ(done, 0);

    host.setSlot(0, file);
    editor->emptySlot();
    EXPECT_EQ(host.slot().kind, DuziActionKind::empty);
    EXPECT_EQ(done, 1);
}

TEST_F(EditorFixture, ChooserAsksForDesktopEntriesForAppsAndKeepsATitle)
{
    host.setSlot(0, slotOf(DuziActionKind::app, {}, "Mine"));
    open();
    host.chooser.answers.push_back({"/usr/share/applications/firefox-esr.desktop"});
    editor->chooseSlotTarget();
    ASSERT_EQ(host.chooser.asked.size(), 1u);
    const DuziItemChoice app = host.chooser.asked[0];
    EXPECT_EQ(app.prompt, "Choose");
    EXPECT_EQ(app.startFolder, "/usr/share/applications");
    EXPECT_TRUE(app.desktopEntriesOnly);
    EXPECT_FALSE(app.foldersAllowed);
    EXPECT_FALSE(app.multiple);
    EXPECT_EQ(host.slot().target, "/usr/share/applications/firefox-esr.desktop");
    EXPECT_EQ(host.slot().title, "Mine");
    EXPECT_EQ(DuziSlotFormTexts::targetName(host.slot().target), "firefox-esr.desktop");

    // A file slot may take a folder; an untitled slot takes the name, the file's icon comes along.
    host.setSlot(0, slotOf(DuziActionKind::file));
    host.chooser.answers.push_back({"/home/me/Report.pdf"});
    editor->chooseSlotTarget();
    EXPECT_TRUE(host.chooser.asked.back().foldersAllowed);
    EXPECT_FALSE(host.chooser.asked.back().desktopEntriesOnly);
    EXPECT_EQ(host.slot().title, "Report");
    EXPECT_EQ(host.slot().icon, DuziIcon::file("/home/me/Report.pdf"));

    // Cancelled: nothing changes.
    const auto before = host.controller.live.value();
    editor->chooseSlotTarget();
    EXPECT_EQ(host.controller.live.value(), before);
}

TEST_F(EditorFixture, TextSectionKeepsThirtyCharacters)
{
    host.setSlot(0, slotOf(DuziActionKind::text));
    open();
    const std::string flag = "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7"; // one flag, two code points
    const std::string accented = "e\xCC\x81";                          // e and a combining accent
    struct Case {
        std::string typed;
        std::string stored;
        std::string counter;
    };
    const std::vector<Case> cases = {
        {std::string(31, 'x'), std::string(30, 'x'), "30 / 30"},
        {flag + std::string(29, 'x'), flag + std::string(29, 'x'), "30 / 30"},
        {std::string(29, 'x') + accented + "y", std::string(29, 'x') + accented, "30 / 30"},
        {"Hello", "Hello", "5 / 30"},
        {"", "", "0 / 30"},
    };
    for (const auto& c : cases) {
        editor->typeText(c.typed);
        EXPECT_EQ(host.slot().target, c.stored) << c.typed;
        EXPECT_EQ(DuziSlotFormTexts::textCounter(host.slot().target), c.counter) << c.typed;
    }
}

TEST_F(EditorFixture, RecordsKeysIntoTheSlotAndNothingElse)
{
    DuziAction keys = slotOf(DuziActionKind::keystroke, {}, "Save");
    host.setSlot(0, keys);
    open();
    editor->toggleKeyRecording();
    EXPECT_TRUE(editor->isRecordingKeys());
    EXPECT_EQ(DuziSlotFormTexts::keysButtonTitle(host.slot(), editor->isRecordingKeys()), "Press the keys…");
    host.monitors.press(0);            // a bare letter goes on waiting
    host.monitors.press(0, 0x10000);   // so does one typed with Caps Lock on
    EXPECT_TRUE(editor->isRecordingKeys());
    host.monitors.press(12, 0x40000);  // Ctrl+Q
    EXPECT_FALSE(editor->isRecordingKeys());
    EXPECT_EQ(host.slot().keystroke, (DuziKeystroke{12, 0x40000}));
    EXPECT_EQ(host.slot().title, "Save");
    EXPECT_EQ(host.slot().kind, DuziActionKind::keystroke);

    editor->toggleKeyRecording();
    host.monitors.press(96, 0x800000); // F5 alone: the function flag makes it a key to send
    EXPECT_EQ(host.slot().keystroke, (DuziKeystroke{96, 0x800000}));

    editor->toggleKeyRecording();
    editor->toggleKeyRecording(); // the button again cancels
    EXPECT_EQ(host.monitors.installed(), 0u);
    editor->toggleKeyRecording();
    EXPECT_EQ(host.monitors.installed(), 1u);
    editor.reset(); // the editor closing mid-recording takes its monitor with it
    EXPECT_EQ(host.monitors.installed(), 0u);
}

TEST_F(EditorFixture, AGoneRingShowsTheGivenSlotAndIgnoresEdits)
{
    host.setSlot(0, slotOf(DuziActionKind::link, "https://a.example"));
    open();
    host.controller.editConfiguration([](DuziConfiguration& c) { c.groups.clear(); });
    const auto before = host.controller.live.value();
    EXPECT_EQ(editor->liveAction().target, "https://a.example");
    editor->typeTarget(riskyLink);
    editor->changeKind(DuziActionKind::text);
    editor->endTyping();
    EXPECT_EQ(host.controller.live.value(), before);
    EXPECT_TRUE(host.approvals.digests().empty());
}

TEST_F(EditorFixture, ANewActionRunsWhatThisComputerCanRunAndItsCaptionFollowsTheEngine)
{
    using Engine = DuziRunSpec::Engine;
    struct Case {
        const char* what;
        std::function<Engine()> defaultEngine;
        Engine expected;
    };
    const Case cases[] = {
        {"a computer with a shortcuts tool", [] { return Engine::shortcut; }, Engine::shortcut},
        {"a computer without one", [] { return Engine::command; }, Engine::command},
        // This computer has no shortcuts tool (the tests never install one on the PATH).
        {"the computer the tests run on", nullptr, DuziActionEngine::defaultRunEngine()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.services.defaultRunEngine = c.defaultEngine;
        host.setSlot(0, slotOf(DuziActionKind::keystroke));
        open();
        editor->changeKind(DuziActionKind::run);
        ASSERT_TRUE(host.slot().run);
        EXPECT_EQ(host.slot().run->engine, c.expected);
    }
    EXPECT_EQ(DuziActionEngine::defaultRunEngine(DuziEnvironment{{"PATH", "/nonexistent"}}), Engine::command);

    // A stored Action keeps its own engine when its kind is chosen again.
    host.services.defaultRunEngine = [] { return Engine::command; };
    DuziAction stored = slotOf(DuziActionKind::run);
    stored.run = DuziRunSpec{Engine::shortcut, "Tidy", DuziRunSpec::Context::none, DuziRunSpec::Show::background, true};
    host.setSlot(0, stored);
    open();
    editor->changeKind(DuziActionKind::run);
    EXPECT_EQ(host.slot().run->engine, Engine::shortcut);

    // The caption of an Action with nothing chosen yet names what its engine wants.
    const std::pair<Engine, std::string> captions[] = {
        {Engine::shortcut, "Choose a shortcut"}, {Engine::quickAction, "Choose a file manager action"}, {Engine::command, "Add a command"}};
    for (const auto& [engine, caption] : captions) {
        editor->updateSlot([engine = engine](DuziAction& slot) {
            slot.run->engine = engine;
            slot.run->text.clear();
        });
        EXPECT_EQ(displayTitle(host.slot(), host.controller.live.value()), caption);
    }
}

TEST(DuziSlotEditorApprovals, AChosenFileIsJudgedByItsTypeToo)
{
    // No extension rule knows ".thing"; the type database says it is a program.
    const DuziAction chosen = slotOf(DuziActionKind::file, "/home/me/setup.thing");
    const DuziFileTypes types = [](std::string_view name) {
        return name.ends_with(".thing") ? std::vector<std::string>{"application/x-executable"} : std::vector<std::string>{};
    };
    SlotTestHost host;
    EXPECT_FALSE(openApprovalToAdd(chosen, chosen, true, host.approvals, {}, {}));
    EXPECT_TRUE(openApprovalToAdd(chosen, chosen, true, host.approvals, {}, types));
}

} // namespace
} // namespace vorn

#include "SlotTestHost.h"

#include "base/FakeScheduler.h"
#include "base/SerialQueue.h"
#include "model/DuziBrand.h"
#include "settings/slots/DuziSlotEditor.h"
#include "settings/slots/DuziSlotForm.h"
#include "settings/slots/DuziSuggestionLoader.h"

#include <gtest/gtest.h>

#include <atomic>

namespace vorn {
namespace {

using test::slotOf;
using test::SlotTestHost;
using FormRow = DuziSlotFormRow;

TEST(DuziSlotForm, RowsByKindAndFanItem)
{
    DuziAction menuKeys = slotOf(DuziActionKind::keystroke);
    menuKeys.smart = DuziSmartCommand{};
    DuziAction fileIcon = slotOf(DuziActionKind::file, "/home/me/a.txt");
    fileIcon.icon = DuziIcon::file("/home/me/a.txt");
    const std::vector<FormRow> iconBlock{FormRow::label, FormRow::icon, FormRow::iconColour, FormRow::symbolColour, FormRow::emptySlot};
    auto with = [&](std::vector<FormRow> head, std::vector<FormRow> tail) {
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    };
    struct Case {
        const char* name;
        DuziAction slot;
        bool fan;
        bool suggestions;
        std::vector<FormRow> rows;
    };
    const std::vector<Case> cases = {
        {"empty", slotOf(DuziActionKind::empty), false, false, {FormRow::type}},
        {"empty with suggestions", slotOf(DuziActionKind::empty), false, true, {FormRow::type, FormRow::suggestions}},
        {"app", slotOf(DuziActionKind::app), false, false, with({FormRow::type, FormRow::target}, iconBlock)},
        {"file with its own icon", fileIcon, false, false,
         {FormRow::type, FormRow::target, FormRow::label, FormRow::icon, FormRow::iconColour, FormRow::emptySlot}},
        {"link", slotOf(DuziActionKind::link), false, true, with({FormRow::type, FormRow::suggestions, FormRow::link}, iconBlock)},
        {"keys", slotOf(DuziActionKind::keystroke), false, false, with({FormRow::type, FormRow::keys}, iconBlock)},
        {"menu command", menuKeys, false, false, with({FormRow::type, FormRow::menuCommand, FormRow::keys}, iconBlock)},
        {"run", slotOf(DuziActionKind::run), false, false, with({FormRow::type, FormRow::runEditor}, iconBlock)},
        {"group", slotOf(DuziActionKind::group), false, false, with({FormRow::type, FormRow::groupSection}, iconBlock)},
        {"text", slotOf(DuziActionKind::text), false, false, with({FormRow::type, FormRow::textSection}, iconBlock)},
        {"keyboard lock", slotOf(DuziActionKind::cleanKeyboard), false, false,
         with({FormRow::type, FormRow::cleanKeyboardNote}, iconBlock)},
        {"screen lock", slotOf(DuziActionKind::lockScreen), false, false, with({FormRow::type, FormRow::lockScreenNote}, iconBlock)},
        {"fan item: no suggestions, no icon block", slotOf(DuziActionKind::link), true, true,
         {FormRow::type, FormRow::link, FormRow::label}},
        {"fan item menu command", menuKeys, true, false, {FormRow::type, FormRow::menuCommand, FormRow::keys, FormRow::label}},
        {"fan item empty", slotOf(DuziActionKind::empty), true, true, {FormRow::type}},
    };
    for (const auto& c : cases) EXPECT_EQ(slotFormRows(c.slot, c.fan, c.suggestions), c.rows) << c.name;
}

TEST(DuziSlotForm, MenuCommandCaptionNamesWhoMadeIt)
{
    DuziAction slot = slotOf(DuziActionKind::keystroke, {}, "Export");
    slot.smart = DuziSmartCommand{};
    slot.smart->descriptor.bundleID = "org.example.editor";
    slot.smart->descriptor.path = {"File", "Export"};
    slot.smart->origin = DuziSmartOrigin::generated;
    slot.smart->baseline = slot.smartFingerprint(slot.smart->descriptor.availabilityKey());
    ASSERT_EQ(slot.smartState(), 0u);
    const std::string brand = DuziBrand::name;
    EXPECT_EQ(DuziSlotFormTexts::menuCommandCaption(slot), "File ▸ Export. Made by " + brand + ".");
    slot.title = "Export as…";
    ASSERT_EQ(slot.smartState(), 1u);
    EXPECT_EQ(DuziSlotFormTexts::menuCommandCaption(slot), "File ▸ Export. Made by " + brand + ", changed by you.");
    slot.smart->origin = DuziSmartOrigin::manual;
    ASSERT_EQ(slot.smartState(), 2u);
    EXPECT_EQ(DuziSlotFormTexts::menuCommandCaption(slot), "File ▸ Export. Made by you.");
    EXPECT_EQ(DuziSlotFormTexts::keysRowTitle(slot), "Shortcut if the menu cannot be used");
    slot.smart.reset();
    EXPECT_EQ(DuziSlotFormTexts::keysRowTitle(slot), "Keys to send");
}

TEST(DuziSlotForm, KindMenuChecksTheLiveKindAndTargetNamesKeepTheirExtension)
{
    std::vector<DuziActionKind> chosen;
    const auto items = kindMenuItems(DuziActionKind::link, [&](DuziActionKind k) { chosen.push_back(k); });
    std::vector<std::string> titles;
    int checked = 0;
    for (const auto& item : items) {
        titles.push_back(item.title);
        checked += item.checked;
        EXPECT_TRUE(item.enabled);
        EXPECT_FALSE(item.symbol);
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"Empty", "App", "File/Folder", "Link", "Shortcut", "Action", "Text",
                                                "Group", "Zarar Iruz", "Lock Screen"}));
    EXPECT_EQ(checked, 1);
    EXPECT_TRUE(items[3].checked);
    items[4].run();
    EXPECT_EQ(chosen, std::vector<DuziActionKind>{DuziActionKind::keystroke});

    EXPECT_EQ(DuziSlotFormTexts::targetName(""), "Nothing chosen");
    EXPECT_EQ(DuziSlotFormTexts::targetName("/usr/share/applications/firefox-esr.desktop"), "firefox-esr.desktop");
    EXPECT_EQ(DuziSlotFormTexts::targetName("/home/me/Projects/"), "Projects");
    EXPECT_EQ(DuziSlotFormTexts::keysButtonTitle(slotOf(DuziActionKind::keystroke), false), "Record");
}

struct SuggestionFixture : ::testing::Test {
    SlotTestHost host;
    FakeScheduler main;
    SerialQueue queue{"suggestions-test"};
    std::optional<DuziSuggestionsApp> app;
    std::atomic<int> computed{0};

    SuggestionFixture()
    {
        host.controller.editing = Uuid::random();
        host.services.suggestionsApp = [this] { return app; };
        host.services.loadSuggestions = duziSuggestionLoader(queue, main, [this](const std::string& bundleID) {
            ++computed;
            return std::vector<DuziPresetCommand>{{"Reload " + bundleID, "lc.refresh-cw", 15, 0x100000}};
        });
    }
    void settle()
    {
        queue.waitUntilIdle();
        main.runPending();
    }
};

TEST_F(SuggestionFixture, AResultForAnEarlierAppOrAGoneEditorIsDropped)
{
    app = DuziSuggestionsApp{"org.example.a", "Alpha"};
    auto editor = std::make_unique<DuziSlotEditor>(host.services, host.ringID, DuziSlotIndex{0, 0}, host.slot(), "",
                                                   false, [] {});
    editor->loadSuggestions();
    app = DuziSuggestionsApp{"org.example.b", "Beta"};
    editor->loadSuggestions(); // the app changed before the first answer came
    settle();
    ASSERT_EQ(editor->appSuggestions().size(), 1u);
    EXPECT_EQ(editor->appSuggestions()[0].title, "Reload org.example.b");
    EXPECT_EQ(computed.load(), 2);

    editor->loadSuggestions(); // same app: no new work
    settle();
    EXPECT_EQ(computed.load(), 2);

    app = DuziSuggestionsApp{"org.example.c", "Gamma"};
    editor->loadSuggestions();
    editor.reset(); // closed before the answer
    settle();       // must not touch the gone editor

    // No app ring edited: no suggestions.
    host.controller.editing.reset();
    DuziSlotEditor plain(host.services, host.ringID, DuziSlotIndex{0, 0}, host.slot(), "", false, [] {});
    plain.loadSuggestions();
    settle();
    EXPECT_TRUE(plain.appSuggestions().empty());
}

TEST_F(SuggestionFixture, ASuggestedCommandKeepsTheMenuCommandAndTheTarget)
{
    DuziAction slot = slotOf(DuziActionKind::keystroke, "kept", "Old");
    slot.smart = DuziSmartCommand{};
    slot.smart->descriptor.path = {"View", "Reload"};
    host.setSlot(0, slot);
    DuziSlotEditor editor(host.services, host.ringID, DuziSlotIndex{0, 0}, host.slot(), "", false, [] {});
    editor.applySuggestion({"Reload", "lc.refresh-cw", 15, 0x100000});
    const DuziAction now = host.slot();
    EXPECT_EQ(now.kind, DuziActionKind::keystroke);
    EXPECT_EQ(now.keystroke, (DuziKeystroke{15, 0x100000}));
    EXPECT_EQ(now.title, "Reload");
    EXPECT_EQ(now.icon, DuziIcon::symbol("lc.refresh-cw"));
    EXPECT_EQ(now.target, "kept");
    EXPECT_EQ(now.smart, slot.smart);
    EXPECT_EQ(DuziSlotFormTexts::suggestionTitle({"Reload", "x", 96, 0x140000}), "Reload  Ctrl+Super+F5");
}

} // namespace
} // namespace vorn

// The run slot editor as the slot editor hosts it: every control clicked or typed into through the
// widget reaches the slot and the approvals as its model says, and a gallery of its three sections in
// dark and light is kept under test-artifacts/actions.

#include "actions/qt/DuziActionRunEditorView.h"

#include "ImageDifference.h"
#include "SettingsComponentStage.h"
#include "actions/DuziApprovals.h"
#include "kit/qt/DuziGlassMenu.h"
#include "kit/qt/DuziKitDivider.h"
#include "kit/qt/DuziSegmentedPicker.h"
#include "kit/qt/VDButton.h"
#include "kit/qt/VDToggle.h"

#include <QPlainTextEdit>

#include <gtest/gtest.h>

namespace vorn {
namespace {

using test::SettingsComponentStage;
using Engine = DuziRunSpec::Engine;

// The approval key is built from the engine, text, context and show, so an approval is looked up
// for that combination. The reviewed flag is not part of it.
std::string keyOf(const DuziRunSpec& spec)
{
    return DuziActionEngine::runApprovalKey(spec.engine, spec.text, spec.context, spec.show);
}

// Plays the slot editor around the view: it owns the slot, applies the view's changes to it and
// hands the result back. The callbacks capture this, so a stage must stay where it was built and
// not be copied or moved.
struct EditorStage {
    SettingsComponentStage stage;
    DuziApprovals approvals{std::make_shared<DuziMemoryApprovalStore>()};
    DuziAction stored;
    DuziActionRunEditorView* view = nullptr;
    std::vector<DuziQuickActionInfo> installed{{"Shrink", "Shrink Images", "image files"}, {"Notes", "New Note", ""}};

    explicit EditorStage(DuziAction slot, bool dark = true) : stage(dark, 620, 560), stored(std::move(slot))
    {
        DuziRunEditorServices services;
        services.approvals = &approvals;
        services.quickActions = [this] { return installed; };
        services.quickActionInfo = [this](std::string_view name) {
            // An installed action is found by its file. An unknown name gets an info that uses the
            // name itself as file and title.
            for (const auto& info : installed)
                if (info.file == name) return info;
            return DuziQuickActionInfo{std::string(name), std::string(name), {}};
        };
        // The list is answered at once and empty, which is why the shortcut menu opens with "No
        // shortcuts found".
        services.listShortcuts = [](std::function<void(std::vector<std::string>)> done) { done({}); };
        services.symbolSearch = [](std::string_view q) { return std::vector<std::string>{"lc." + std::string(q)}; };
        // A change arrives as a function that edits the slot. It runs on the stored copy first,
        // and setSlot then shows the view the new state, so both agree after each edit. The member
        // view is still null while the constructor runs, so no change may be reported before it
        // returns.
        view = new DuziActionRunEditorView(stored, [this](const DuziActionRunEditor::Change& change) {
            change(stored);
            view->setSlot(stored);
        }, services, stage.prompts, stage.root.get(), stage.root.get());
        view->setGeometry(static_cast<int>(toPixels(24)), static_cast<int>(toPixels(16)), static_cast<int>(toPixels(572)),
                          static_cast<int>(toPixels(520)));
        stage.addPromptLayer();
        stage.root->show();
        SettingsComponentStage::settle();
    }
    void openMenu(std::size_t pill)
    {
        auto pills = view->menuPills();
        // A failed ASSERT returns from this helper alone. The calling test goes on and may record
        // more failures after the first one.
        ASSERT_LT(pill, pills.size());
        test::click(pills[pill]);
        SettingsComponentStage::settle();
        ASSERT_TRUE(stage.prompts.menu().value());
    }
    // Pills are counted within the section on screen: in the command section 0 is "Start from" and
    // 1 is "Show", while in the other two 0 is the shortcut or action.
    void choose(std::size_t pill, const std::string& title)
    {
        openMenu(pill);
        ASSERT_TRUE(test::chooseMenuEntry(stage.prompts, title)) << title;
        SettingsComponentStage::settle();
    }
    void pickEngine(int index)
    {
        DuziSegmentedPicker* picker = view->enginePicker();
        // Clicks the middle of one of three equal segments. In a picker 300 wide, index 1 gives
        // 100 * 1 + 50 = 150.
        const int segment = picker->width() / 3;
        test::click(picker, QPoint(segment * index + segment / 2, picker->height() / 2));
        SettingsComponentStage::settle();
    }
};

// No run spec is set here. The editor shows such a slot in its shortcut section, and picking
// another engine fills in the spec.
DuziAction runSlot()
{
    DuziAction slot;
    slot.id = Uuid::random();
    slot.kind = DuziActionKind::run;
    slot.title = "Run";
    slot.icon = DuziIcon::symbol("lc.zap");
    return slot;
}

TEST(DuziActionRunEditorView, EnginePickerSwitchesTheSection)
{
    EditorStage s(runSlot());
    EXPECT_EQ(s.view->rowTitles(), (std::vector<QString>{"Runs", "Shortcut", "Use the file manager selection"}));
    s.pickEngine(1);
    // The checks below dereference run, so the test has to stop here if the pick did not create
    // it.
    ASSERT_TRUE(s.stored.run);
    EXPECT_EQ(s.stored.run->engine, Engine::quickAction);
    EXPECT_EQ(s.view->rowTitles(), (std::vector<QString>{"Runs", "Action", "Use the file manager selection"}));
    s.pickEngine(2);
    EXPECT_EQ(s.stored.run->engine, Engine::command);
    EXPECT_EQ(s.view->rowTitles(), (std::vector<QString>{"Runs", "Start from", "Show", "Use the file manager selection"}));
    ASSERT_NE(s.view->commandBox(), nullptr);
    EXPECT_EQ(s.view->placeholderButtons().size(), 4u);
}

TEST(DuziActionRunEditorView, MenusChooseShortcutsQuickActionsReadyMadeAndShow)
{
    EditorStage s(runSlot());
    s.openMenu(0);
    const auto menu = s.stage.prompts.menu().value();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->items.front().title, "No shortcuts found");
    EXPECT_EQ(menu->items.back().title, "Open Shortcuts");
    s.stage.prompts.closeMenu(menu->id);

    s.pickEngine(1);
    // The entry joins the action's title and its input kind with a middle dot. The slot keeps the
    // file "Shrink" as its text and takes "Shrink Images" as its title.
    s.choose(0, "Shrink Images  \u00B7  image files");
    EXPECT_EQ(s.stored.run->text, "Shrink");
    EXPECT_EQ(s.stored.title, "Shrink Images");
    EXPECT_EQ(s.view->menuPills()[0]->text(), "Shrink Images");
    // A choice from the menu is approved at once, unlike typed text, which waits until the person
    // leaves the box.
    EXPECT_TRUE(s.approvals.isApproved(keyOf(*s.stored.run)));

    s.pickEngine(2);
    s.choose(0, "Copy path");
    EXPECT_EQ(s.stored.title, "Copy path");
    // Choosing this ready-made command also turns on the file manager switch; a knob past the
    // middle counts as on.
    EXPECT_TRUE(s.view->finderSwitch()->knobPosition() > 0.5);
    s.choose(1, "In Terminal");
    EXPECT_EQ(s.stored.run->show, DuziRunSpec::Show::terminal);
    EXPECT_EQ(s.view->menuPills()[1]->text(), "In Terminal");
    // Show is part of the key, so the approval given for "Copy path" does not cover the new key
    // and the editor has to approve again.
    EXPECT_TRUE(s.approvals.isApproved(keyOf(*s.stored.run))) << "the approval follows the show";
}

TEST(DuziActionRunEditorView, TypingIsApprovedWhenTheBoxLosesTheFocusOrOnEscape)
{
    for (bool escape : {false, true}) {
        SCOPED_TRACE(escape);
        EditorStage s(runSlot());
        s.pickEngine(2);
        QPlainTextEdit* box = s.view->commandBox();
        ASSERT_NE(box, nullptr);
        box->setFocus();
        SettingsComponentStage::settle(20);
        // Qt delivers focus events only in an active window, which an offscreen test cannot count
        // on, so the event is also sent by hand.
        QFocusEvent in(QEvent::FocusIn);
        QApplication::sendEvent(box, &in);
        for (const QString letter : {"l", "s", " ", "-", "a"}) test::key(box, letter.at(0).unicode(), letter);
        SettingsComponentStage::settle(20);
        // Each letter has reached the slot already, but neither the reviewed flag nor the approval
        // follows while the person is still typing.
        EXPECT_EQ(s.stored.run->text, "ls -a");
        EXPECT_FALSE(s.stored.run->reviewed);
        EXPECT_FALSE(s.approvals.isApproved(keyOf(*s.stored.run)));
        if (escape) {
            test::key(box, Qt::Key_Escape);
        } else {
            QFocusEvent out(QEvent::FocusOut);
            QApplication::sendEvent(box, &out);
        }
        EXPECT_TRUE(s.approvals.isApproved(keyOf(*s.stored.run)));
        // The text one letter earlier must not be approved, which shows that approval is given for
        // the finished text and not at each key.
        EXPECT_FALSE(s.approvals.isApproved(keyOf(DuziRunSpec{Engine::command, "ls -", {}, {}, false})));
    }
}

TEST(DuziActionRunEditorView, PlaceholderButtonsAndTheSwitchEditTheSlot)
{
    EditorStage s(runSlot());
    s.pickEngine(2);
    test::click(s.view->placeholderButtons()[0]);
    SettingsComponentStage::settle();
    // The click has to reach both the slot and the text box, since the box is what the person goes
    // on editing.
    EXPECT_EQ(s.stored.run->text, "{folder}");
    EXPECT_EQ(s.view->commandBox()->toPlainText(), "{folder}");
    EXPECT_EQ(s.view->placeholderButtons()[3]->toolTip(), "{clipboard}: the text on the clipboard");
    test::click(s.view->finderSwitch());
    SettingsComponentStage::settle();
    EXPECT_EQ(s.stored.run->context, DuziRunSpec::Context::finder);
}

TEST(DuziActionRunEditorView, Gallery)
{
    for (bool dark : {true, false}) {
        SettingsComponentStage empty(dark, 620, 560);
        // An empty stage of the same size and theme is the reference, so a difference from it can
        // come only from the editor.
        const QImage background = empty.root->grab().toImage();
        std::vector<QImage> engines;
        for (int engine : {0, 1, 2}) {
            EditorStage s(runSlot(), dark);
            // Engine 0 needs no click because a new slot already shows the shortcut section.
            if (engine > 0) s.pickEngine(engine);
            if (engine == 2) {
                s.choose(0, "VS Code here");
            }
            const std::string name = std::string("run-editor-") + (engine == 0 ? "shortcut" : engine == 1 ? "quick-action" : "command") +
                (dark ? "-dark" : "-light");
            engines.push_back(s.stage.shoot("actions", name));
            // The pictures are compared pixel by pixel, so their sizes must match first.
            ASSERT_EQ(engines.back().size(), background.size()) << name;
            EXPECT_GT(test::largestChannelDifference(engines.back(), background), 100) << name << ": the editor is drawn";
        }
        // Each engine shows its own rows.
        EXPECT_GT(test::largestChannelDifference(engines[0], engines[1]), 64);
        EXPECT_GT(test::largestChannelDifference(engines[1], engines[2]), 64);
        EXPECT_GT(test::largestChannelDifference(engines[0], engines[2]), 64);
    }
}

} // namespace
} // namespace vorn

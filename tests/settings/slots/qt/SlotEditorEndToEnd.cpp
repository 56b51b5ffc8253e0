// The slot card in the real program, in this test process, on a private X server: the real
// controller on a defaults file in a temporary folder. A second X client clicks the card's controls,
// found by their accessible names, and types as a user would; the glass menus are chosen through the
// window's prompt center, as their entries are drawn and have no widgets of their own. Screenshots are
// kept under test-artifacts/slots.

#include "EndToEndRequirement.h"
#include "TempFolder.h"
#include "XvfbServer.h"

#include "app/DuziController.h"
#include "base/Json.h"
#include "model/DuziBrand.h"
#include "model/DuziConfigurationStructure.h"
#include "model/DuziGroupSlots.h"
#include "program/ProgramPlatform.h"
#include "program/VornProgram.h"
#include "kit/DuziPromptCenter.h"
#include "kit/qt/DuziEditField.h"
#include "kit/qt/DuziKitDivider.h"
#include "kit/qt/DuziKitLabel.h"
#include "settings/qt/DuziSettingsWindow.h"
#include "settings/qt/DuziSettingsWindowController.h"
#include "settings/slots/qt/DuziSlotCardView.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

// Xlib last: its macros break the headers above.
#include "X11TestSupport.h"
#include "TestArtifacts.h"
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace vorn {
// A namespace of its own: the end-to-end files of several folders compile together.
namespace slot_editor_end_to_end {
namespace {

using vorn::test::artifactFolder;

class SlotEditorEndToEnd : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        server_ = new test::XvfbServer();
        if (!server_->running()) return;
        folder_ = new test::TempFolder();
        for (const char* name : {"config", "state", "data", "runtime", "bin"})
            std::filesystem::create_directories(folder_->path() / name);
        setenv("DISPLAY", server_->displayName().c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        setenv("XDG_CONFIG_HOME", (folder_->path() / "config").c_str(), 1);
        setenv("XDG_STATE_HOME", (folder_->path() / "state").c_str(), 1);
        setenv("XDG_DATA_HOME", (folder_->path() / "data").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (folder_->path() / "runtime").c_str(), 1);
        // No tour over the window.
        const auto defaults = folder_->path() / "config" / "vorn";
        std::filesystem::create_directories(defaults);
        std::ofstream(defaults / "defaults.json") << R"({"vorn.hasSeenIntroduction": true})";
        static int argc = 1;
        static char name[] = "slots-e2e";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
    }

    void SetUp() override
    {
        VORN_E2E_REQUIRE(server_->running(), "no X server: " << server_->failure());
    }

    static std::filesystem::path defaultsFile() { return folder_->path() / "config" / "vorn" / "defaults.json"; }
    static Json defaults()
    {
        auto parsed = parseJson(test::readWhole(defaultsFile()));
        return parsed ? *parsed : Json::object();
    }

    static test::XvfbServer* server_;
    static test::TempFolder* folder_;
};

test::XvfbServer* SlotEditorEndToEnd::server_ = nullptr;
test::TempFolder* SlotEditorEndToEnd::folder_ = nullptr;

struct Running {
    Running()
    {
        DuziBrand::name = "Vorn";
        platform = choosePlatform(PlatformKind::desktop);
        program = std::make_unique<VornProgram>(*platform, logFile, DuziCrashBookkeeping{{}, false}, [] {});
        program->launch(DuziLaunchKind::standard);
    }
    ~Running()
    {
        program->delegate().applicationWillTerminate();
        program.reset();
    }
    DuziSettingsWindow* window() { return program->services().settingsWindow.window(); }
    DuziSettingsWindowController* current() { return window() ? window()->current() : nullptr; }
    QWidget* top() { return current() ? current()->window() : nullptr; }
    bool shown() { return top() && top()->isVisible(); }

    std::unique_ptr<ProgramPlatform> platform;
    test::TempFolder logFolder;
    DuziLogFile logFile{logFolder.path(), "/home/test"};
    std::unique_ptr<VornProgram> program;
};

// A control of the slot card (the preview beside it names its seats after their slots too).
QWidget* named(QWidget* root, const QString& name)
{
    QWidget* card = nullptr;
    for (QWidget* child : root->findChildren<QWidget*>())
        if (child->objectName() == QStringLiteral("DuziSlotCard") && child->isVisible()) card = child;
    if (!card) return nullptr;
    // Labels and menu pills read out their text; a text field of that name comes first, then a button.
    QWidget* found = nullptr;
    for (QWidget* child : card->findChildren<QWidget*>()) {
        if (child->accessibleName() != name || !child->isVisible()) continue;
        if (dynamic_cast<DuziEditField*>(child)) return child;
        if (!found && !dynamic_cast<DuziKitLabel*>(child) && !dynamic_cast<DuziMenuPill*>(child)) found = child;
    }
    return found;
}

void clickNamed(test::TestClient& client, QWidget* top, const QString& name)
{
    QWidget* widget = named(top, name);
    ASSERT_NE(widget, nullptr) << name.toStdString();
    const QPoint global = widget->mapToGlobal(QPoint(widget->width() / 2, widget->height() / 2));
    XTestFakeMotionEvent(client.display(), 0, global.x(), global.y(), CurrentTime);
    XTestFakeButtonEvent(client.display(), 1, True, CurrentTime);
    XTestFakeButtonEvent(client.display(), 1, False, CurrentTime);
    client.sync();
    test::pumpFor(200);
}

void typeText(test::TestClient& client, const std::string& text)
{
    for (char c : text) {
        KeySym key = XStringToKeysym(std::string(1, c).c_str());
        if (c == '.') key = XK_period;
        if (c == '/') key = XK_slash;
        if (c == ':') {
            client.type({XK_Shift_L}, XK_semicolon);
            continue;
        }
        if (c >= 'A' && c <= 'Z') {
            client.type({XK_Shift_L}, XStringToKeysym(std::string(1, static_cast<char>(c - 'A' + 'a')).c_str()));
            continue;
        }
        client.type({}, key);
    }
    client.sync();
    test::pumpFor(200);
}

bool chooseMenuEntry(DuziPromptCenter& prompts, const std::string& title)
{
    test::pumpUntil([&] { return prompts.menu().value() != nullptr; }, 2000);
    const auto menu = prompts.menu().value();
    if (!menu) return false;
    for (std::size_t i = 0; i < menu->items.size(); ++i)
        if (menu->items[i].title == title) {
            prompts.choose(menu->id, i);
            // The menu fades out over the window before the form under it takes clicks again.
            test::pumpFor(600);
            return true;
        }
    return false;
}

void save(QWidget* top, const std::string& name)
{
    top->grab().toImage().save(QString::fromStdString((artifactFolder("slots") / (name + ".png")).string()));
}

// The slot at a seat of the first layer of the first ring, as the defaults file holds it.
std::optional<Json> storedSlot(const Json& stored, std::size_t seat)
{
    const Json::json_pointer at("/configuration/groups/0/layers/0/slots/" + std::to_string(seat));
    if (!stored.contains(at) || !stored[at].is_object()) return std::nullopt;
    return stored[at];
}

TEST_F(SlotEditorEndToEnd, ALinkTypedInTheCardReachesTheDefaultsFileAndTheRing)
{
    Running run;
    ASSERT_TRUE(test::pumpUntil([&] { return run.shown(); }, 8000)) << "the settings window did not open at launch";
    test::pumpFor(300);
    QWidget* top = run.top();
    DuziSettingsView& view = run.current()->view();
    DuziPromptCenter& prompts = run.current()->prompts();
    test::TestClient client(server_->displayName());

    // The rings page, its first ring, a slot of it: the card opens.
    view.setPage(DuziSettingsPage::rings);
    view.selectSubTab(0, DuziSettingsPage::rings);
    DuziController& controller = *run.program->controller();
    ASSERT_FALSE(controller.configuration.value().groups.empty());
    const Uuid ringID = controller.configuration.value().groups.front().id;
    view.selectGroup(ringID);
    view.selectSlot(DuziSlotIndex{0, 1});
    ASSERT_TRUE(test::pumpUntil([&] { return named(top, "Done editing this slot") != nullptr; }, 10000))
        << "no slot card";
    test::pumpFor(400);

    // Type → Link, a link and the label "Docs", then Done.
    clickNamed(client, top, "Type");
    ASSERT_TRUE(chooseMenuEntry(prompts, "Link"));
    // The form of the new kind is in place once its fields have their width.
    ASSERT_TRUE(test::pumpUntil([&] {
        QWidget* field = named(top, "Link");
        return field && field->width() > 100;
    }, 2000));
    clickNamed(client, top, "Link");
    typeText(client, "docs.example.org");
    clickNamed(client, top, "Label");
    typeText(client, "Docs");
    save(top, "e2e-slot-card-link");
    clickNamed(client, top, "Done editing this slot");
    EXPECT_FALSE(view.selectedSlot()) << "Done closes the card";

    ASSERT_TRUE(test::pumpUntil([&] {
        const auto slot = storedSlot(defaults(), 1);
        return slot && slot->value("kind", "") == "link" && slot->value("target", "") == "docs.example.org" &&
               slot->value("title", "") == "Docs";
    }, 1000)) << test::readWhole(defaultsFile());
    const DuziAction* live = action(*group(controller.configuration.value(), ringID), DuziSlotIndex{0, 1});
    ASSERT_NE(live, nullptr);
    EXPECT_EQ(live->title, "Docs");

    // A shortcut slot records Ctrl+Q instead of quitting.
    view.selectSlot(DuziSlotIndex{0, 2});
    ASSERT_TRUE(test::pumpUntil([&] { return named(top, "Type") != nullptr; }, 10000));
    test::pumpFor(300);
    clickNamed(client, top, "Type");
    ASSERT_TRUE(chooseMenuEntry(prompts, "Shortcut"));
    clickNamed(client, top, "Keys");
    client.type({XK_Control_L}, XK_q);
    client.sync();
    test::pumpFor(300);
    ASSERT_TRUE(run.shown()) << "Ctrl+Q reached the window";
    const DuziAction* keys = action(*group(controller.configuration.value(), ringID), DuziSlotIndex{0, 2});
    ASSERT_NE(keys, nullptr);
    ASSERT_TRUE(keys->keystroke);
    EXPECT_EQ(keys->keystroke->keyCode, 12);
    EXPECT_EQ(keys->keystroke->modifiers & 0x1E0000, 0x40000u);
    save(top, "e2e-slot-card-keys");

    // A group slot: "New ring" adds a ring the slot opens.
    view.selectSlot(DuziSlotIndex{0, 3});
    ASSERT_TRUE(test::pumpUntil([&] { return named(top, "Type") != nullptr; }, 10000));
    test::pumpFor(300);
    const std::size_t rings = controller.configuration.value().groups.size();
    clickNamed(client, top, "Type");
    ASSERT_TRUE(chooseMenuEntry(prompts, "Group"));
    clickNamed(client, top, "New ring");
    ASSERT_EQ(controller.configuration.value().groups.size(), rings + 1);
    const DuziAction* fan = action(*group(controller.configuration.value(), ringID), DuziSlotIndex{0, 3});
    ASSERT_TRUE(fan && fan->groupID);
    EXPECT_EQ(*fan->groupID, controller.configuration.value().groups.back().id);
    ASSERT_TRUE(test::pumpUntil([&] {
        const Json stored = defaults();
        return stored.contains("configuration") && stored["configuration"]["groups"].size() == rings + 1;
    }, 1000));
    save(top, "e2e-slot-card-group");
}

} // namespace
} // namespace slot_editor_end_to_end
} // namespace vorn

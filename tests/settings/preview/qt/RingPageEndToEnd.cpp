// The rings page in the whole program on its own X server, driven by a second client through XTest:
// the card shows the desktop's own picture, a click on a seat selects it and brings the slot card's
// column, the layer counter's + adds a layer of eight empty seats, the + chip adds a ring that
// reaches defaults.json, a ring removed through its chip's badge after the confirmation names it
// comes back with Ctrl+Z, and "Show the ring" opens it on screen. The settings components the page
// and its slot card host are driven the same way: a command typed in the run editor, a symbol picked
// through the icon chooser, the fill sheet, the app-ring note's Fill…. Screenshots are kept under
// test-artifacts/settings.

#include "EndToEndRequirement.h"
#include "TempFolder.h"
#include "XvfbServer.h"

#include "app/DuziController.h"
#include "base/Json.h"
#include "duzi/view/qt/DuziViewWidget.h"
#include "model/DuziBrand.h"
#include "program/ProgramPlatform.h"
#include "program/VornProgram.h"
#include "kit/DuziPromptCenter.h"
#include "actions/DuziApprovals.h"
#include "actions/qt/DuziActionRunEditorView.h"
#include "apprings/qt/DuziFillAppRingsSheetView.h"
#include "icons/qt/DuziIconChip.h"
#include "icons/qt/DuziIconChooserView.h"
#include "model/json/DuziActionJson.h"
#include "kit/qt/DuziSegmentedPicker.h"
#include "settings/slots/qt/DuziSymbolSheetView.h"
#include "kit/qt/DuziCountStepper.h"
#include "kit/qt/VDButton.h"
#include "settings/preview/qt/DuziPreviewPill.h"
#include "kit/qt/DuziPillChip.h"
#include "settings/preview/qt/DuziStructureCountsView.h"
#include "settings/root/qt/DuziShowRingButton.h"
#include "settings/preview/qt/DuziRingPageView.h"
#include "settings/preview/qt/DuziSwitcherStripView.h"
#include "settings/qt/DuziSettingsWindow.h"
#include "settings/qt/DuziSettingsWindowController.h"

#include <algorithm>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>

// X11 last: its macros clash with Qt's headers.
#include "X11TestSupport.h"
#include "TestArtifacts.h"
#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace vorn {
// A namespace of its own: the end-to-end files of several folders compile together.
namespace ring_page_end_to_end {
namespace {

using vorn::test::artifactFolder;

class RingPageEndToEnd : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (server_) return; // one server and one application for every suite of this program
        server_ = new test::XvfbServer();
        if (!server_->running()) return;
        folder_ = new test::TempFolder();
        for (const char* name : {"config", "state", "data", "runtime"}) std::filesystem::create_directories(folder_->path() / name);
        setenv("DISPLAY", server_->displayName().c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        setenv("XDG_CONFIG_HOME", (folder_->path() / "config").c_str(), 1);
        setenv("XDG_STATE_HOME", (folder_->path() / "state").c_str(), 1);
        setenv("XDG_DATA_HOME", (folder_->path() / "data").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (folder_->path() / "runtime").c_str(), 1);
        // These cases click the page's own controls: the welcome tour (tested on its own) stays away.
        std::filesystem::create_directories(folder_->path() / "config" / "vorn");
        test::writeWhole(folder_->path() / "config" / "vorn" / "defaults.json", R"({"vorn.hasSeenIntroduction": true})");
        static int argc = 1;
        static char name[] = "ring-page-e2e";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
        publishWallpaper();
    }
    // A wallpaper setter's plain picture of one known colour on the root window.
    static void publishWallpaper()
    {
        Display* display = XOpenDisplay(server_->displayName().c_str());
        if (!display) return;
        const Window root = DefaultRootWindow(display);
        const Pixmap pixmap = XCreatePixmap(display, root, 640, 400, static_cast<unsigned>(DefaultDepth(display, DefaultScreen(display))));
        GC gc = XCreateGC(display, pixmap, 0, nullptr);
        XSetForeground(display, gc, kWallpaper);
        XFillRectangle(display, pixmap, gc, 0, 0, 640, 400);
        XFreeGC(display, gc);
        const unsigned long id = pixmap;
        XChangeProperty(display, root, XInternAtom(display, "_XROOTPMAP_ID", False), XA_PIXMAP, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&id), 1);
        // The pixmap outlives this client, as a wallpaper setter leaves it.
        XSetCloseDownMode(display, RetainPermanent);
        XCloseDisplay(display);
    }
    static constexpr unsigned long kWallpaper = 0x3C8C5A;
    void SetUp() override
    {
        VORN_E2E_REQUIRE(server_->running(), "no X server: " << server_->failure());
    }
    static std::size_t storedRings()
    {
        auto parsed = parseJson(test::readWhole(folder_->path() / "config" / "vorn" / "defaults.json"));
        if (!parsed || !parsed->contains("configuration")) return 0;
        return (*parsed)["configuration"].value("groups", Json::array()).size();
    }

    static test::XvfbServer* server_;
    static test::TempFolder* folder_;
};

test::XvfbServer* RingPageEndToEnd::server_ = nullptr;
test::TempFolder* RingPageEndToEnd::folder_ = nullptr;

// The page on screen (a page the window replaced may still wait for its deletion).
DuziRingPageView* shownPage(QWidget* top)
{
    // The page has no meta-object of its own, so it is told apart by its C++ type.
    for (QWidget* widget : top->findChildren<QWidget*>())
        if (auto* page = dynamic_cast<DuziRingPageView*>(widget); page && page->isVisible() && page->card()) return page;
    return nullptr;
}

void clickAt(test::TestClient& client, QWidget* widget, QPointF local)
{
    const QPoint global = widget->mapToGlobal(local.toPoint());
    XTestFakeMotionEvent(client.display(), 0, global.x(), global.y(), CurrentTime);
    XTestFakeButtonEvent(client.display(), 1, True, CurrentTime);
    XTestFakeButtonEvent(client.display(), 1, False, CurrentTime);
    client.sync();
    test::pumpFor(200);
}

TEST_F(RingPageEndToEnd, SeatsRingsAndUndoWorkFromThePageAndReachTheDefaultsFile)
{
    DuziBrand::name = "Vorn";
    auto platform = choosePlatform(PlatformKind::desktop);
    test::TempFolder logFolder;
    DuziLogFile logFile{logFolder.path(), "/home/test"};
    auto program = std::make_unique<VornProgram>(*platform, logFile, DuziCrashBookkeeping{{}, false}, [] {});
    program->launch(DuziLaunchKind::standard);
    auto current = [&] {
        DuziSettingsWindow* window = program->services().settingsWindow.window();
        return window ? window->current() : nullptr;
    };
    ASSERT_TRUE(test::pumpUntil([&] {
        return current() && current()->window()->isVisible() && shownPage(current()->window());
    }, 8000)) << "the rings page did not show";
    test::pumpFor(600);
    QWidget* top = current()->window();
    DuziRingPageView* page = shownPage(top);
    ASSERT_NE(page, nullptr);
    test::TestClient client(server_->displayName());
    top->grab().toImage().save(QString::fromStdString((artifactFolder("settings") / "e2e-ring-page.png").string()));

    // The card shows the desktop's own picture: a corner outside the ring, under no shade.
    DuziPreviewCard* card = page->card();
    ASSERT_TRUE(test::pumpUntil([&] { return card->revealed(); }, 10000));
    test::pumpFor(300);
    const QImage cardImage = card->grab().toImage();
    const QColor corner = cardImage.pixelColor(cardImage.width() / 12, cardImage.height() * 78 / 100);
    // The picture lies under the card's dark veil of 0.28.
    const QColor wallpaper = QColor::fromRgb(static_cast<QRgb>(kWallpaper));
    EXPECT_NEAR(corner.red(), wallpaper.red() * 0.72, 12) << corner.name().toStdString();
    EXPECT_NEAR(corner.green(), wallpaper.green() * 0.72, 12) << corner.name().toStdString();
    EXPECT_NEAR(corner.blue(), wallpaper.blue() * 0.72, 12) << corner.name().toStdString();

    // A seat: selected, and the slot card's column comes.
    DuziViewWidget* ring = page->card()->ringView();
    ASSERT_NE(ring, nullptr);
    const DuziViewFrame& frame = ring->buildFrame();
    const DuziAccessibleElement* seat = nullptr;
    for (const auto& element : frame.elements)
        if (element.role == DuziAccessibleElement::Role::button && element.label != "Close the ring" && element.action)
            seat = seat ? seat : &element;
    ASSERT_NE(seat, nullptr);
    clickAt(client, ring, QPointF(seat->frame.x + seat->frame.width / 2, seat->frame.y + seat->frame.height / 2));
    ASSERT_TRUE(test::pumpUntil([&] { return current()->view().selectedSlot().has_value(); }, 10000));
    test::pumpFor(300);
    page = shownPage(top);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->layoutShown().cardLeft || page->layoutShown().cardRight);
    top->grab().toImage().save(QString::fromStdString((artifactFolder("settings") / "e2e-ring-page-slot.png").string()));

    // The layer counter's +: the ring gets a further layer of eight empty seats.
    DuziController& controller = *program->controller();
    const Uuid edited = current()->view().selectedDuzi().id;
    const std::size_t layers = current()->view().selectedDuzi().layers.size();
    ASSERT_LT(layers, 3u);
    DuziCountStepper* layerCounter = page->card()->counts()->steppers().front();
    // The plus button is the stepper's right end.
    clickAt(client, layerCounter, QPointF(layerCounter->width() - layerCounter->height() / 2.0, layerCounter->height() / 2.0));
    ASSERT_TRUE(test::pumpUntil([&] {
        for (const DuziGroup& ring : controller.configuration.value().groups)
            if (ring.id == edited) return ring.layers.size() == layers + 1;
        return false;
    }, 2000)) << "the layer counter's + added no layer";
    for (const DuziGroup& ring : controller.configuration.value().groups) {
        if (ring.id != edited) continue;
        EXPECT_EQ(ring.layers.back().slots.size(), 8u);
        EXPECT_TRUE(std::none_of(ring.layers.back().slots.begin(), ring.layers.back().slots.end(),
                                 [](const DuziAction& slot) { return slot.isConfigured(); }));
    }
    test::pumpFor(300);
    page = shownPage(top);
    ASSERT_NE(page, nullptr);
    top->grab().toImage().save(QString::fromStdString((artifactFolder("settings") / "e2e-ring-page-layer.png").string()));
    EXPECT_EQ(page->card()->counts()->steppers().size(), layers + 2) << "a seat counter for the new layer";
    EXPECT_GT(page->card()->counts()->width(), 0) << "the counters stay on the card";

    // The + chip: one ring more, selected, in the defaults file.
    const std::size_t before = controller.configuration.value().groups.size();
    DuziPillChip* add = page->card()->strip()->addChip();
    clickAt(client, add, QRectF(add->rect()).center());
    ASSERT_TRUE(test::pumpUntil([&] { return controller.configuration.value().groups.size() == before + 1; }, 10000));
    EXPECT_EQ(current()->view().selectedGroupID(), controller.configuration.value().groups.back().id);
    controller.saveNow();
    EXPECT_EQ(storedRings(), before + 1);

    // Its badge: the confirmation names it, Remove takes it away, Ctrl+Z brings it back.
    test::pumpFor(300);
    page = shownPage(top);
    ASSERT_NE(page, nullptr);
    const DuziGroup added = controller.configuration.value().groups.back();
    QWidget* badge = page->card()->strip()->removeBadge(added.id);
    ASSERT_NE(badge, nullptr);
    clickAt(client, badge, QRectF(badge->rect()).center());
    DuziPromptCenter& prompts = current()->prompts();
    ASSERT_TRUE(test::pumpUntil([&] { return prompts.dialog().value() != nullptr; }, 10000));
    EXPECT_NE(prompts.dialog().value()->title.find(added.name), std::string::npos) << prompts.dialog().value()->title;
    top->grab().toImage().save(QString::fromStdString((artifactFolder("settings") / "e2e-ring-page-remove.png").string()));
    prompts.confirm("");
    ASSERT_TRUE(test::pumpUntil([&] { return controller.configuration.value().groups.size() == before; }, 10000));
    test::pumpFor(200);
    for (KeySym held : {XK_Control_L, XK_z}) client.key(held, true);
    for (KeySym held : {XK_z, XK_Control_L}) client.key(held, false);
    client.sync();
    EXPECT_TRUE(test::pumpUntil([&] { return controller.configuration.value().groups.size() == before + 1; }, 10000))
        << "Ctrl+Z brought the ring back";

    // "Show the ring" opens the edited ring on screen.
    test::pumpFor(300);
    DuziShowRingButton* show = nullptr;
    for (QWidget* widget : top->findChildren<QWidget*>())
        if (auto* button = dynamic_cast<DuziShowRingButton*>(widget); button && button->isVisible()) show = button;
    ASSERT_NE(show, nullptr);
    clickAt(client, show, QRectF(show->rect()).center());
    const auto log = [&] { return test::readWhole(logFolder.path() / "Vorn.log"); };
    EXPECT_TRUE(test::pumpUntil([&] { return log().find("DUZI SHOWN") != std::string::npos; }, 15000)) << log();

    program->delegate().applicationWillTerminate();
    program.reset();
}

// The settings components the rings page and its slot card host, in the running program.
class SettingsComponentsEndToEnd : public RingPageEndToEnd {};

template <class Widget>
Widget* shownWidget(QWidget* top)
{
    for (QWidget* widget : top->findChildren<QWidget*>())
        if (auto* found = dynamic_cast<Widget*>(widget); found && found->isVisible()) return found;
    return nullptr;
}

// The program launched on this suite's defaults folder, ended when it goes out of scope.
struct RunningProgram {
    RunningProgram()
    {
        DuziBrand::name = "Vorn";
        platform = choosePlatform(PlatformKind::desktop);
        program = std::make_unique<VornProgram>(*platform, logFile, DuziCrashBookkeeping{{}, false}, [] {});
        program->launch(DuziLaunchKind::standard);
    }
    ~RunningProgram()
    {
        program->delegate().applicationWillTerminate();
        program.reset();
    }
    DuziSettingsWindowController* current()
    {
        DuziSettingsWindow* window = program->services().settingsWindow.window();
        return window ? window->current() : nullptr;
    }
    bool pageShown() { return current() && current()->window()->isVisible() && shownPage(current()->window()); }

    std::unique_ptr<ProgramPlatform> platform;
    test::TempFolder logFolder;
    DuziLogFile logFile{logFolder.path(), "/home/test"};
    std::unique_ptr<VornProgram> program;
};

// A visible widget of the window by its accessible name (the glass menus and fields carry theirs).
QWidget* namedWidget(QWidget* top, const QString& name)
{
    for (QWidget* widget : top->findChildren<QWidget*>())
        if (widget->accessibleName() == name && widget->isVisible()) return widget;
    return nullptr;
}

// Scrolls the page column so that a control below the fold can be clicked, as a user would.
void scrollIntoView(QWidget* widget)
{
    for (QWidget* above = widget->parentWidget(); above; above = above->parentWidget())
        if (auto* scroll = qobject_cast<QScrollArea*>(above)) scroll->ensureWidgetVisible(widget, 0, 40);
    test::pumpFor(400);
}

bool chooseMenuEntry(DuziPromptCenter& prompts, const std::string& title)
{
    test::pumpUntil([&] { return prompts.menu().value() != nullptr; }, 2000);
    const auto menu = prompts.menu().value();
    if (!menu) return false;
    for (std::size_t i = 0; i < menu->items.size(); ++i)
        if (menu->items[i].title == title) {
            prompts.choose(menu->id, i);
            test::pumpFor(600); // the menu fades out before the card under it takes clicks again
            return true;
        }
    return false;
}

void typeText(test::TestClient& client, const std::string& text)
{
    for (char c : text) {
        if (c == ' ') client.type({}, XK_space);
        else if (c == '-') client.type({}, XK_minus);
        else client.type({}, XStringToKeysym(std::string(1, c).c_str()));
    }
    client.sync();
    test::pumpFor(200);
}

// The slot at a seat of the first layer of the first ring, as the defaults file holds it.
std::optional<DuziAction> storedSlot(const std::filesystem::path& file, std::int64_t seat)
{
    const auto parsed = parseJson(test::readWhole(file));
    const Json::json_pointer at("/configuration/groups/0/layers/0/slots/" + std::to_string(seat));
    if (!parsed || !parsed->contains(at)) return std::nullopt;
    auto slot = fromJson<DuziAction>((*parsed)[at]);
    if (!slot) return std::nullopt;
    return *slot;
}

bool storedApproval(const std::filesystem::path& file, const std::string& digest)
{
    const auto parsed = parseJson(test::readWhole(file));
    if (!parsed || !parsed->contains(DuziDefaultsApprovalStore::standardKey)) return false;
    const Json& list = (*parsed)[std::string(DuziDefaultsApprovalStore::standardKey)];
    return list.is_array() && std::find(list.begin(), list.end(), Json(digest)) != list.end();
}

// The seat the component cases edit, on the first ring's first layer.
constexpr DuziSlotIndex kEditedSeat{0, 5};

// Opens the rings page on the first ring of the main configuration with the edited seat's card.
void openEditedSeat(RunningProgram& run)
{
    ASSERT_TRUE(test::pumpUntil([&] { return run.pageShown(); }, 8000)) << "the rings page did not show";
    DuziController& controller = *run.program->controller();
    ASSERT_FALSE(controller.editingProfileID.value()) << "the cases edit the main rings";
    DuziSettingsView& view = run.current()->view();
    view.selectGroup(controller.configuration.value().groups.front().id);
    view.selectSlot(kEditedSeat);
    ASSERT_TRUE(test::pumpUntil([&] { return namedWidget(run.current()->window(), "Type") != nullptr; }, 3000))
        << "no slot card";
    test::pumpFor(400);
}

TEST_F(SettingsComponentsEndToEnd, ACommandTypedInTheRunEditorIsStoredAndApprovedWhenAnotherSlotIsSelected)
{
    RunningProgram run;
    openEditedSeat(run);
    if (HasFatalFailure()) return;
    QWidget* top = run.current()->window();
    DuziPromptCenter& prompts = run.current()->prompts();
    test::TestClient client(server_->displayName());
    const auto file = folder_->path() / "config" / "vorn" / "defaults.json";

    // The card's Type menu makes the slot a run slot: the run editor comes in its place.
    clickAt(client, namedWidget(top, "Type"), QRectF(namedWidget(top, "Type")->rect()).center());
    ASSERT_TRUE(chooseMenuEntry(prompts, std::string(title(DuziActionKind::run))));
    DuziActionRunEditorView* editor = nullptr;
    ASSERT_TRUE(test::pumpUntil([&] { return (editor = shownWidget<DuziActionRunEditorView>(top)) != nullptr; }, 2000))
        << "no run editor in the card";
    test::pumpFor(300);

    // Its engine picker's Command segment brings the command box; a click there and typing.
    DuziSegmentedPicker* engines = editor->enginePicker();
    ASSERT_NE(engines, nullptr);
    // The picker offers only the engines this computer runs, so Command's segment is looked up.
    const auto offered = editor->model().engines();
    const auto commandAt = std::find(offered.begin(), offered.end(), DuziRunSpec::Engine::command);
    ASSERT_NE(commandAt, offered.end()) << "Command is not offered";
    const int commandSegment = static_cast<int>(commandAt - offered.begin());
    clickAt(client, engines, engines->segmentCentre(commandSegment));
    ASSERT_TRUE(test::pumpUntil([&] {
        editor = shownWidget<DuziActionRunEditorView>(top);
        return editor && editor->commandBox() && editor->commandBox()->isVisible() && editor->commandBox()->width() > 50;
    }, 2000)) << "no command box after choosing Command";
    // The editor is made anew for the chosen engine, and its picker may offer other segments.
    const auto shown = editor->model().engines();
    const int selected = editor->enginePicker()->selectedSegment();
    ASSERT_TRUE(selected >= 0 && selected < static_cast<int>(shown.size()));
    EXPECT_EQ(shown[static_cast<std::size_t>(selected)], DuziRunSpec::Engine::command);
    QPlainTextEdit* box = editor->commandBox();
    clickAt(client, box, QRectF(box->rect()).center());
    const std::string command = "echo vorn-run-check";
    typeText(client, command);
    EXPECT_EQ(box->toPlainText().toStdString(), command);
    test::pumpFor(300);
    top->grab().toImage().save(QString::fromStdString((artifactFolder("settings") / "e2e-components-run-typed.png").string()));

    // Stored while typing, but approved only once the typing ends.
    const std::string digest =
        DuziActionEngine::runApprovalKey(DuziRunSpec::Engine::command, command, DuziRunSpec::Context::none, DuziRunSpec::Show::background);
    ASSERT_TRUE(test::pumpUntil([&] {
        const auto slot = storedSlot(file, kEditedSeat.slot);
        return slot && slot->kind == DuziActionKind::run && slot->run && slot->run->text == command;
    }, 2000)) << test::readWhole(file);
    const auto typed = storedSlot(file, kEditedSeat.slot);
    EXPECT_EQ(typed->run->engine, DuziRunSpec::Engine::command);
    EXPECT_FALSE(typed->run->reviewed) << "typing reviews nothing";
    EXPECT_FALSE(storedApproval(file, digest)) << "approved while still typing";

    // Another slot selected: the typing ends and the command is approved.
    run.current()->view().selectSlot(DuziSlotIndex{kEditedSeat.layer, kEditedSeat.slot + 1});
    EXPECT_TRUE(test::pumpUntil([&] { return storedApproval(file, digest); }, 2000))
        << "the typed command was not approved when another slot was selected";
    const auto kept = storedSlot(file, kEditedSeat.slot);
    ASSERT_TRUE(kept && kept->run);
    EXPECT_EQ(kept->run->text, command) << "the command survives the card going";
    test::pumpFor(300);
    top->grab().toImage().save(QString::fromStdString((artifactFolder("settings") / "e2e-components-run-other-slot.png").string()));
}

TEST_F(SettingsComponentsEndToEnd, ASymbolPickedThroughTheIconChooserBecomesTheSlotsStoredIcon)
{
    RunningProgram run;
    openEditedSeat(run);
    if (HasFatalFailure()) return;
    QWidget* top = run.current()->window();
    test::TestClient client(server_->displayName());
    const auto file = folder_->path() / "config" / "vorn" / "defaults.json";

    // A slot with a symbol of its own: the chooser's chip reopens the symbol picker.
    DuziIconChooserView* chooser = nullptr;
    ASSERT_TRUE(test::pumpUntil([&] { return (chooser = shownWidget<DuziIconChooserView>(top)) != nullptr; }, 2000))
        << "no icon chooser in the card";
    const DuziAction before = chooser->model().live();
    if (!before.icon.symbolName()) {
        // A slot showing a file's icon: make it a plain link first, whose icon is a symbol.
        clickAt(client, namedWidget(top, "Type"), QRectF(namedWidget(top, "Type")->rect()).center());
        ASSERT_TRUE(chooseMenuEntry(run.current()->prompts(), std::string(title(DuziActionKind::link))));
        ASSERT_TRUE(test::pumpUntil([&] { return (chooser = shownWidget<DuziIconChooserView>(top)) != nullptr; }, 2000));
    }
    test::pumpFor(300);
    ASSERT_EQ(chooser->model().currentSource(), DuziIconSourceKind::symbol);
    scrollIntoView(chooser);
    top->grab().toImage().save(QString::fromStdString((artifactFolder("settings") / "e2e-components-icon-chooser.png").string()));
    clickAt(client, chooser->chip(), QRectF(chooser->chip()->rect()).center());
    DuziSymbolSheetView* sheet = nullptr;
    ASSERT_TRUE(test::pumpUntil([&] { return (sheet = shownWidget<DuziSymbolSheetView>(top)) != nullptr; }, 2000))
        << "the chip opened no symbol picker";
    test::pumpFor(400);

    // A search narrows the grid; the first tile is picked with a click.
    clickAt(client, sheet->searchField(), QRectF(sheet->searchField()->rect()).center());
    typeText(client, "star");
    ASSERT_TRUE(test::pumpUntil([&] { return !sheet->picker().results().empty() && sheet->picker().query() == "star"; }, 2000))
        << sheet->picker().query();
    const std::string picked = sheet->picker().results().front();
    const std::string old = chooser->model().live().icon.symbolName().value_or("");
    ASSERT_NE(picked, old) << "the search must offer a symbol other than the slot's own";
    test::pumpFor(300);
    top->grab().toImage().save(QString::fromStdString((artifactFolder("settings") / "e2e-components-symbol-sheet.png").string()));
    clickAt(client, sheet->grid(), sheet->tileCentre(0));

    // The sheet goes, the chip shows the symbol and the defaults file holds it.
    EXPECT_TRUE(test::pumpUntil([&] { return shownWidget<DuziSymbolSheetView>(top) == nullptr; }, 2000))
        << "the symbol picker stayed after a pick";
    ASSERT_TRUE(test::pumpUntil([&] {
        const auto slot = storedSlot(file, kEditedSeat.slot);
        return slot && slot->icon.symbolName() == picked;
    }, 2000)) << picked << " not stored: " << test::readWhole(file);
    ASSERT_TRUE(test::pumpUntil([&] {
        chooser = shownWidget<DuziIconChooserView>(top);
        return chooser && chooser->model().live().icon.symbolName() == picked;
    }, 2000)) << "the chooser did not take the new symbol";
    test::pumpFor(400);
    top->grab().toImage().save(QString::fromStdString((artifactFolder("settings") / "e2e-components-icon-picked.png").string()));
}

TEST_F(SettingsComponentsEndToEnd, TheAppRingNotesFillAsksTheAppRingsPageAndFillsThatAppsCopy)
{
    RunningProgram run;
    ASSERT_TRUE(test::pumpUntil([&] { return run.pageShown(); }, 8000)) << "the rings page did not show";
    DuziController& controller = *run.program->controller();

    // A second ring, and a browser's app ring whose copy lacks it, shown for that ring.
    DuziGroup second;
    second.id = Uuid::random();
    second.name = "Reading";
    second.layers.push_back(DuziLayer::empty(8));
    controller.editConfiguration([&](DuziConfiguration& configuration) { configuration.groups.push_back(second); });
    DuziAppProfile chrome;
    chrome.id = Uuid::random();
    chrome.name = "Chrome";
    chrome.configuration.groups = {controller.configuration.value().groups.front()};
    controller.editAppProfiles([&](DuziAppProfileSet& set) {
        set.isEnabled = true;
        set.profiles.push_back(chrome);
        DuziAppAssignment assignment;
        assignment.bundleID = "com.google.Chrome";
        assignment.name = "Chrome";
        assignment.profileID = chrome.id;
        set.assignments.push_back(assignment);
    });
    controller.chooseAppDuziForPreview(chrome.id, second.id);
    test::pumpFor(600);
    QWidget* top = run.current()->window();
    test::TestClient client(server_->displayName());

    // The note over the preview says what the copy lacks, and offers Fill….
    DuziPreviewPill* note = nullptr;
    ASSERT_TRUE(test::pumpUntil([&] {
        DuziRingPageView* page = shownPage(top);
        note = page ? page->card()->notePill() : nullptr;
        return note && note->isVisible();
    }, 3000)) << "no note over the app ring";
    EXPECT_EQ(note->content().text, "Chrome has no Reading yet");
    ASSERT_EQ(note->content().actionTitle, "Fill…") << "the note's button needs the App rings page's fill";
    test::pumpFor(300);
    top->grab().toImage().save(QString::fromStdString((artifactFolder("settings") / "e2e-fill-note.png").string()));
    clickAt(client, note, note->actionRect().center() + QPointF(1, 0.5));

    // The App rings page's own question names the app; Fill gives the copy the ring, with buttons.
    DuziPromptCenter& prompts = run.current()->prompts();
    ASSERT_TRUE(test::pumpUntil([&] { return prompts.dialog().value() != nullptr; }, 2000)) << "Fill… asked nothing";
    EXPECT_NE(prompts.dialog().value()->title.find("Chrome"), std::string::npos) << prompts.dialog().value()->title;
    EXPECT_NE(prompts.dialog().value()->message.find("Reading"), std::string::npos) << prompts.dialog().value()->message;
    test::pumpFor(300);
    top->grab().toImage().save(QString::fromStdString((artifactFolder("settings") / "e2e-fill-note-confirm.png").string()));
    prompts.confirm("");
    const auto copyOfSecond = [&]() -> std::optional<DuziGroup> {
        for (const DuziAppProfile& profile : controller.appProfiles.value().profiles)
            if (profile.id == chrome.id)
                for (const DuziGroup& ring : profile.configuration.groups)
                    if (ring.id == second.id) return ring;
        return std::nullopt;
    };
    ASSERT_TRUE(test::pumpUntil([&] { return copyOfSecond().has_value(); }, 3000)) << "the copy was not filled";
    const DuziGroup filled = *copyOfSecond();
    std::size_t buttons = 0;
    for (const DuziLayer& layer : filled.layers)
        for (const DuziAction& slot : layer.slots) buttons += slot.isConfigured() ? 1 : 0;
    EXPECT_GT(buttons, 0u);
    // Filled, the copy has nothing left to say.
    EXPECT_TRUE(test::pumpUntil([&] {
        DuziRingPageView* page = shownPage(top);
        return page && (!page->card()->notePill() || !page->card()->notePill()->isVisible());
    }, 3000)) << "the note stayed after the fill";

    // The cases share one defaults file: the next starts without this app ring and ring.
    controller.endAppDuziEditing();
    controller.editAppProfiles([&](DuziAppProfileSet& set) {
        std::erase_if(set.profiles, [&](const DuziAppProfile& profile) { return profile.id == chrome.id; });
        std::erase_if(set.assignments, [&](const DuziAppAssignment& assignment) { return assignment.profileID == chrome.id; });
    });
    controller.editConfiguration([&](DuziConfiguration& configuration) {
        std::erase_if(configuration.groups, [&](const DuziGroup& ring) { return ring.id == second.id; });
    });
    controller.saveNow();
}

TEST_F(SettingsComponentsEndToEnd, TheFillSheetFromTheRingPageFillsAnAppsCopyOfASecondRing)
{
    DuziBrand::name = "Vorn";
    auto platform = choosePlatform(PlatformKind::desktop);
    test::TempFolder logFolder;
    DuziLogFile logFile{logFolder.path(), "/home/test"};
    auto program = std::make_unique<VornProgram>(*platform, logFile, DuziCrashBookkeeping{{}, false}, [] {});
    program->launch(DuziLaunchKind::standard);
    auto current = [&] {
        DuziSettingsWindow* window = program->services().settingsWindow.window();
        return window ? window->current() : nullptr;
    };
    ASSERT_TRUE(test::pumpUntil([&] {
        return current() && current()->window()->isVisible() && shownPage(current()->window());
    }, 8000)) << "the rings page did not show";
    DuziController& controller = *program->controller();

    // A second ring of the user's, and a browser whose app ring has only its copy of the first.
    DuziGroup second;
    second.id = Uuid::random();
    second.name = "Browsing";
    second.layers.push_back(DuziLayer::empty(8));
    controller.editConfiguration([&](DuziConfiguration& configuration) { configuration.groups.push_back(second); });
    const DuziGroup first = controller.configuration.value().groups.front();
    DuziAppProfile browser;
    browser.id = Uuid::random();
    browser.name = "Firefox";
    browser.configuration.groups = {first};
    controller.editAppProfiles([&](DuziAppProfileSet& set) {
        set.isEnabled = true;
        set.profiles.push_back(browser);
        DuziAppAssignment assignment;
        assignment.bundleID = "org.mozilla.firefox";
        assignment.name = "Firefox";
        assignment.profileID = browser.id;
        set.assignments.push_back(assignment);
    });
    current()->view().selectGroup(second.id);
    test::pumpFor(600);
    QWidget* top = current()->window();
    DuziRingPageView* page = shownPage(top);
    ASSERT_NE(page, nullptr);
    test::TestClient client(server_->displayName());

    // The offer over the preview, and its button opens the sheet.
    DuziPreviewPill* offer = page->card()->offerPill();
    ASSERT_TRUE(test::pumpUntil([&] { return (offer = shownPage(top)->card()->offerPill()) && offer->isVisible(); }, 2000));
    EXPECT_EQ(offer->content().text, "1 app to fill");
    top->grab().toImage().save(QString::fromStdString((artifactFolder("settings") / "e2e-fill-offer.png").string()));
    clickAt(client, offer, offer->actionRect().center() + QPointF(1, 0.5));
    DuziFillAppRingsSheetView* sheet = nullptr;
    ASSERT_TRUE(test::pumpUntil([&] { return (sheet = shownWidget<DuziFillAppRingsSheetView>(top)) != nullptr; }, 2000));
    test::pumpFor(400);
    top->grab().toImage().save(QString::fromStdString((artifactFolder("settings") / "e2e-fill-sheet.png").string()));

    // The footer's button asks first; the confirmation fills the browser's copy of the second ring.
    ASSERT_NE(sheet->fillAllButton(), nullptr);
    clickAt(client, sheet->fillAllButton(), QRectF(sheet->fillAllButton()->rect()).center());
    DuziPromptCenter& prompts = current()->prompts();
    ASSERT_TRUE(test::pumpUntil([&] { return prompts.dialog().value() != nullptr; }, 2000));
    EXPECT_NE(prompts.dialog().value()->title.find("Firefox"), std::string::npos) << prompts.dialog().value()->title;
    top->grab().toImage().save(QString::fromStdString((artifactFolder("settings") / "e2e-fill-confirm.png").string()));
    prompts.confirm("");
    const auto copyOfSecond = [&]() -> std::optional<DuziGroup> {
        for (const DuziAppProfile& profile : controller.appProfiles.value().profiles)
            if (profile.id == browser.id)
                for (const DuziGroup& ring : profile.configuration.groups)
                    if (ring.id == second.id) return ring;
        return std::nullopt;
    };
    ASSERT_TRUE(test::pumpUntil([&] { return copyOfSecond().has_value(); }, 3000)) << "no copy of the second ring";
    const DuziGroup filled = *copyOfSecond();
    std::size_t buttons = 0;
    for (const DuziLayer& layer : filled.layers)
        for (const DuziAction& slot : layer.slots) buttons += slot.isConfigured() ? 1 : 0;
    EXPECT_GT(buttons, 0u) << "the copy was filled with the browser's commands";
    const auto log = [&] { return test::readWhole(logFolder.path() / "Vorn.log"); };
    EXPECT_TRUE(test::pumpUntil([&] { return log().find("fill: ") != std::string::npos; }, 2000)) << log();
    // The sheet shows the filled app ring: the editor moved to the browser's ring.
    EXPECT_TRUE(test::pumpUntil([&] { return controller.editingProfileID.value() == browser.id; }, 2000));
    test::pumpFor(400);
    top->grab().toImage().save(QString::fromStdString((artifactFolder("settings") / "e2e-fill-done.png").string()));

    program->delegate().applicationWillTerminate();
    program.reset();
}

} // namespace
} // namespace ring_page_end_to_end
} // namespace vorn

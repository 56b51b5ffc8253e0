// The settings window in the real program, in this test process, on a private X server: the real
// controller on a defaults file in a temporary folder, the hot keys, the ring opener and the ring
// panel. A second X client clicks the window's controls, found by their accessible names, and types
// as a user would (into Qt's file dialog too, from a thread of its own while the dialog runs its
// loop). Screenshots are kept under test-artifacts/settings.

#include "EndToEndRequirement.h"
#include "TempFolder.h"
#include "XvfbServer.h"

#include "app/DuziController.h"
#include "base/Json.h"
#include "duzi/panel/DuziPanelController.h"
#include "model/DuziBrand.h"
#include "model/json/DuziSetupFile.h"
#include "program/ProgramPlatform.h"
#include "program/VornProgram.h"
#include "settings/general/qt/VDTabBarView.h"
#include "kit/DuziSearchGlowState.h"
#include "kit/qt/DuziSegmentedPicker.h"
#include "settings/qt/DuziSettingsWindow.h"
#include "settings/qt/DuziSettingsWindowController.h"
#include "settings/root/qt/DuziSettingsRootView.h"
#include "updates/qt/DuziUpdateSection.h"

#include <QApplication>
#include <QFileDialog>
#include <QTimer>
#include <QGuiApplication>
#include <QWindow>
#include <QImage>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

// Xlib last: its macros break the headers above.
#include "X11TestSupport.h"
#include "TestArtifacts.h"
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace vorn {
namespace {

using vorn::test::artifactFolder;

class SettingsWindowEndToEnd : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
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
        // These cases click the window's own controls: the welcome tour (tested on its own) stays away.
        std::filesystem::create_directories(defaultsFile().parent_path());
        test::writeWhole(defaultsFile(), R"({"vorn.hasSeenIntroduction": true})");
        static int argc = 1;
        static char name[] = "settings-e2e";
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

test::XvfbServer* SettingsWindowEndToEnd::server_ = nullptr;
test::TempFolder* SettingsWindowEndToEnd::folder_ = nullptr;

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
    std::string logText()
    {
        logFile.flush();
        return test::readWhole(logFile.currentPath());
    }
    DuziSettingsWindowController* current() { return window() ? window()->current() : nullptr; }
    QWidget* top() { return current() ? current()->window() : nullptr; }
    bool shown() { return top() && top()->isVisible() && top()->windowHandle() && top()->windowHandle()->isExposed(); }

    std::unique_ptr<ProgramPlatform> platform;
    test::TempFolder logFolder;
    DuziLogFile logFile{logFolder.path(), "/home/test"};
    std::unique_ptr<VornProgram> program;
};

QWidget* named(QWidget* root, const QString& name)
{
    for (QWidget* child : root->findChildren<QWidget*>())
        if (child->accessibleName() == name && child->isVisible()) return child;
    return nullptr;
}

// The second client clicks a point of a widget, in screen pixels.
void clickAt(test::TestClient& client, QWidget* widget, QPointF local)
{
    const QPoint global = widget->mapToGlobal(local.toPoint());
    XTestFakeMotionEvent(client.display(), 0, global.x(), global.y(), CurrentTime);
    XTestFakeButtonEvent(client.display(), 1, True, CurrentTime);
    XTestFakeButtonEvent(client.display(), 1, False, CurrentTime);
    client.sync();
    test::pumpFor(150);
}

void clickNamed(test::TestClient& client, QWidget* top, const QString& name)
{
    QWidget* widget = named(top, name);
    ASSERT_NE(widget, nullptr) << name.toStdString();
    clickAt(client, widget, QPointF(widget->width() / 2.0, widget->height() / 2.0));
}

void clickSegment(test::TestClient& client, QWidget* top, const QString& picker, int segment, int segments)
{
    QWidget* widget = named(top, picker);
    ASSERT_NE(widget, nullptr) << picker.toStdString();
    clickAt(client, widget, QPointF(widget->width() * (segment + 0.5) / segments, widget->height() / 2.0));
}

void clickTab(test::TestClient& client, QWidget* top, int tab)
{
    // A page that just arrived is still easing into place (and the one it replaced still fading out),
    // so its sub-tab bar is found and clicked once the entrance is over.
    test::pumpFor(400);
    auto* bar = dynamic_cast<VDTabBarView*>(named(top, "Sub-tabs"));
    ASSERT_NE(bar, nullptr);
    clickAt(client, bar, bar->tabRect(tab).center() * 1.12);
}

void save(QWidget* top, const std::string& name)
{
    top->grab().toImage().save(QString::fromStdString((artifactFolder("settings") / (name + ".png")).string()));
}

// The person at the file dialog: once the dialog is up, focuses it, replaces the proposed name with
// `name` (lower-case letters, digits and '.') and presses Return. A thread of its own, since the
// dialog holds the main thread in its loop; it gives up after 20 seconds.
class FileDialogTypist {
public:
    FileDialogTypist(const std::string& display, std::string name)
    {
        // The dialog is looked for from the main thread, inside the dialog's own loop.
        auto* timer = new QTimer;
        timer->setInterval(50);
        QObject::connect(timer, &QTimer::timeout, [this, timer, ticks = 0]() mutable {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (++ticks > 400 || (dialog && dialog->isVisible())) {
                if (dialog) window_ = dialog->winId();
                timer->stop();
                timer->deleteLater();
            }
        });
        timer->start();
        thread_ = std::thread([this, display, name = std::move(name)] {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (!window_.load() && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if (!window_.load()) return;
            test::TestClient client(display);
            client.focus(static_cast<Window>(window_.load()));
            client.sync();
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            client.type({XK_Control_L}, XK_a);
            for (char c : name) client.type({}, c == '.' ? XK_period : XStringToKeysym(std::string(1, c).c_str()));
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            client.type({}, XK_Return);
        });
    }
    ~FileDialogTypist() { thread_.join(); }

private:
    std::atomic<unsigned long> window_{0};
    std::thread thread_;
};

TEST_F(SettingsWindowEndToEnd, TheWindowChangesReachTheDefaultsFileAndTheRing)
{
    Running run;
    ASSERT_TRUE(test::pumpUntil([&] { return run.shown(); }, 8000)) << "the settings window did not open at launch";
    test::pumpFor(300);
    QWidget* top = run.top();
    EXPECT_EQ(top->windowTitle(), "Vorn");
    EXPECT_EQ(top->size(), QSize(986, 730));
    test::TestClient client(server_->displayName());

    // General, Behaviour, "Click".
    clickNamed(client, top, "General");
    ASSERT_EQ(run.current()->view().page(), DuziSettingsPage::general);
    clickTab(client, top, 1);
    ASSERT_EQ(run.current()->view().selectedSubTab(), 1);
    clickSegment(client, top, "Choosing a slot", 1, 2);
    save(top, "e2e-general-behaviour-click");
    ASSERT_TRUE(test::pumpUntil([&] {
        const Json stored = defaults();
        return stored.contains("configuration") && stored["configuration"].value("activation", "") == "clickToRun";
    }, 3000)) << test::readWhole(defaultsFile());

    // The starter ring opens from its shortcut over the edited configuration. (Whether a held ring
    // stays up after the release in the click mode is the ring panel's to decide; it does not read
    // the choice yet.)
    XTestFakeMotionEvent(client.display(), 0, 512, 384, CurrentTime);
    for (KeySym held : {XK_Control_L, XK_Alt_L, XK_q}) client.key(held, true);
    client.sync();
    auto* panel = dynamic_cast<DuziPanelController*>(&run.program->services().ringPanel());
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(test::pumpUntil([&] { return panel->isShowingRing(); }, 15000)) << run.logText();
    EXPECT_EQ(run.program->controller()->configuration.value().activation, DuziActivation::clickToRun);
    test::pumpFor(300);
    QGuiApplication::primaryScreen()->grabWindow(0).save(
        QString::fromStdString((artifactFolder("settings") / "e2e-ring-from-shortcut.png").string()));
    for (KeySym held : {XK_q, XK_Alt_L, XK_Control_L}) client.key(held, false);
    client.sync();
    test::pumpFor(300);
    if (panel->isShowingRing()) panel->closeDuzi("test", false, false);
    ASSERT_TRUE(test::pumpUntil([&] { return !panel->isShowingRing(); }));
    test::pumpFor(300);

    // General, Appearance, "Light": the window look is stored and the background turns grey 245.
    clickNamed(client, top, "General");
    clickTab(client, top, 2);
    clickSegment(client, top, "Appearance", 2, 3);
    test::pumpFor(300);
    const Json stored = defaults();
    ASSERT_TRUE(stored.contains("vorn.interface.v1"));
    EXPECT_NE(stored["vorn.interface.v1"].dump().find("light"), std::string::npos);
    const QImage light = top->grab().toImage();
    EXPECT_EQ(qGray(light.pixel(6, light.height() - 6)), 245);
    save(top, "e2e-general-appearance-light");

    // The search button, "app icons", Return: the Behaviour tab shows and the App icons row glows.
    clickNamed(client, top, "Search settings");
    ASSERT_TRUE(test::pumpUntil([&] { return run.current()->rootView()->searchOverlay() != nullptr; }));
    test::pumpFor(200);
    for (KeySym letter : {XK_a, XK_p, XK_p, XK_space, XK_i, XK_c, XK_o, XK_n, XK_s}) client.type({}, letter);
    test::pumpFor(200);
    save(top, "e2e-search-app-icons");
    client.type({}, XK_Return);
    ASSERT_TRUE(test::pumpUntil([&] {
        return run.current()->view().glow().pulse().value() == std::optional<std::string>("row:App icons");
    }, 4000));
    EXPECT_EQ(run.current()->view().page(), DuziSettingsPage::general);
    EXPECT_EQ(run.current()->view().selectedSubTab(), 1);
    save(top, "e2e-search-app-icons-glow");

    // Close and reopen: the default size and a fresh state.
    top->resize(1100, 800);
    test::pumpFor(200);
    run.window()->close();
    test::pumpFor(300);
    EXPECT_FALSE(run.window()->isOpen());
    run.program->delegate().openSettings();
    ASSERT_TRUE(test::pumpUntil([&] { return run.shown(); }, 10000));
    EXPECT_EQ(run.top()->size(), QSize(986, 730));
    EXPECT_EQ(run.current()->view().page(), DuziSettingsPage::rings);
    save(run.top(), "e2e-reopened");
}

TEST_F(SettingsWindowEndToEnd, GeneralPageExportWritesASetupThatImportReadsBack)
{
    // The file dialog opens in the home folder: the test's own.
    const std::filesystem::path home = folder_->path() / "home";
    std::filesystem::create_directories(home);
    const char* oldHome = std::getenv("HOME");
    const std::string savedHome = oldHome ? oldHome : "";
    setenv("HOME", home.c_str(), 1);
    struct RestoreHome {
        std::string home;
        ~RestoreHome() { setenv("HOME", home.c_str(), 1); }
    } restore{savedHome};

    Running run;
    ASSERT_TRUE(test::pumpUntil([&] { return run.shown(); }, 8000));
    test::pumpFor(300);
    QWidget* top = run.top();
    test::TestClient client(server_->displayName());
    DuziController& controller = *run.program->controller();
    clickNamed(client, top, "General");
    clickTab(client, top, 3);
    ASSERT_EQ(run.current()->view().selectedSubTab(), 3);
    save(top, "e2e-general-your-setup");

    // Export: the file holds the program's own setup.
    {
        FileDialogTypist typist(server_->displayName(), "exported.json");
        clickNamed(client, top, "Export");
        ASSERT_TRUE(test::pumpUntil([&] { return std::filesystem::exists(home / "exported.json"); }, 25000))
            << "the export dialog did not save where the typist asked";
    }
    // An export that worked says where the file went; the user closes that and goes on.
    ASSERT_TRUE(run.current()->prompts().dialog().value()) << "an export that worked says nothing";
    EXPECT_EQ(run.current()->prompts().dialog().value()->title, "Setup exported");
    EXPECT_NE(run.current()->prompts().dialog().value()->message.find("exported.json"), std::string::npos)
        << run.current()->prompts().dialog().value()->message;
    run.current()->prompts().closeDialog(run.current()->prompts().dialog().value()->id);
    const std::string text = test::readWhole(home / "exported.json");
    const auto exported = DuziSetupFile::parse(text);
    ASSERT_TRUE(exported) << text.substr(0, 300);
    EXPECT_EQ(exported->configuration, controller.configuration.value());
    ASSERT_TRUE(exported->appRings);
    EXPECT_EQ(*exported->appRings, controller.appProfiles.value());
    const std::string ownFirstRing = controller.configuration.value().groups.at(0).name;

    // Import of an edited copy: asked first, then the rings are the file's and the first is selected.
    Json edited = parseJson(text).value();
    edited["configuration"]["groups"][0]["name"] = "Imported";
    test::writeWhole(home / "edited.json", dumpJson(edited, 2).value());
    {
        FileDialogTypist typist(server_->displayName(), "edited.json");
        clickNamed(client, top, "Import");
        ASSERT_TRUE(test::pumpUntil([&] { return run.current()->prompts().dialog().value() != nullptr; }, 25000))
            << "no question after the import dialog";
    }
    EXPECT_EQ(run.current()->prompts().dialog().value()->title, "Replace your setup?");
    test::pumpFor(400);
    save(top, "e2e-general-import-replace");
    EXPECT_NE(controller.configuration.value().groups.at(0).name, "Imported") << "replaced before the answer";

    client.focus(top->winId());
    client.type({}, XK_Return);
    client.sync();
    ASSERT_TRUE(test::pumpUntil([&] { return controller.configuration.value().groups.at(0).name == "Imported"; }, 5000));
    EXPECT_EQ(run.current()->view().page(), DuziSettingsPage::general);
    EXPECT_EQ(run.current()->view().selectedDuzi().name, "Imported");
    ASSERT_TRUE(run.current()->prompts().dialog().value()) << "no summary after the import";
    const std::string summary = run.current()->prompts().dialog().value()->message;
    EXPECT_NE(summary.find("was kept in"), std::string::npos) << summary;
    test::pumpFor(400);
    save(top, "e2e-general-import-summary");

    // The stored configuration is the imported one, and the replaced setup was kept as a file.
    ASSERT_TRUE(test::pumpUntil([&] {
        const Json stored = defaults();
        return stored.contains("configuration") && stored["configuration"]["groups"][0].value("name", "") == "Imported";
    }, 3000)) << test::readWhole(defaultsFile());
    const auto keptFolder = folder_->path() / "data" / "vorn" / "Replaced setups";
    ASSERT_TRUE(std::filesystem::is_directory(keptFolder));
    const auto kept = DuziSetupFile::parse(test::readWhole(std::filesystem::directory_iterator(keptFolder)->path()));
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->configuration.groups.at(0).name, ownFirstRing);
}

// The About page's update row in the real program, which has no update feed here: a click on the
// version tells why updates are off for five seconds. After an update (the launch bookkeeping's key
// written while the program is away) the next start shows what's new, and "Continue" takes both keys.
TEST_F(SettingsWindowEndToEnd, TheUpdateRowSaysWhyUpdatesAreOffAndTheNextStartShowsWhatsNew)
{
    {
        Json stored = defaults();
        stored["vorn.hasSeenIntroduction"] = true;
        std::filesystem::create_directories(defaultsFile().parent_path());
        test::writeWhole(defaultsFile(), stored.dump());
    }
    std::string version;
    {
        Running run;
        ASSERT_TRUE(test::pumpUntil([&] { return run.shown(); }, 8000));
        test::pumpFor(300);
        QWidget* top = run.top();
        test::TestClient client(server_->displayName());
        clickNamed(client, top, "About");
        ASSERT_EQ(run.current()->view().page(), DuziSettingsPage::about);
        test::pumpFor(600);
        auto* section = dynamic_cast<DuziUpdateSection*>(named(top, "Software Update"));
        ASSERT_NE(section, nullptr);
        ASSERT_EQ(section->shownRow().kind, DuziUpdateRowModel::Kind::reason);
        version = section->shownRow().appVersion;
        const std::string reason = run.program->services().updates.updater().state.value().text;
        EXPECT_FALSE(reason.empty());
        clickNamed(client, top, QString::fromStdString("Why updates are off. Vorn " + version));
        ASSERT_TRUE(test::pumpUntil([&] { return section->shownRow().explanation == reason; }, 10000));
        const auto appeared = std::chrono::steady_clock::now();
        test::pumpFor(400);
        save(top, "e2e-about-update-reason");
        test::pumpFor(3500);
        // Looked at before its five seconds are up. A main thread held up past them (a loaded
        // machine) cannot tell, and only the going is checked then.
        if (std::chrono::steady_clock::now() - appeared < std::chrono::milliseconds(4600))
            EXPECT_EQ(section->shownRow().explanation, reason) << "still there after four seconds";
        EXPECT_TRUE(test::pumpUntil([&] { return !section->shownRow().explanation; }, 3000)) << "gone after five";
    }
    {
        Json stored = defaults();
        stored["Vorn.pendingWhatsNewVersion"] = version;
        test::writeWhole(defaultsFile(), stored.dump());
    }
    {
        Running run;
        ASSERT_TRUE(test::pumpUntil([&] { return run.shown(); }, 8000));
        QWidget* top = run.top();
        ASSERT_TRUE(test::pumpUntil([&] { return named(top, "Continue") != nullptr; }, 10000)) << "no what's-new sheet";
        test::pumpFor(600);
        save(top, "e2e-whats-new-after-update");
        test::TestClient client(server_->displayName());
        clickNamed(client, top, "Continue");
        EXPECT_TRUE(test::pumpUntil([&] { return named(top, "Continue") == nullptr; }, 10000));
        EXPECT_TRUE(test::pumpUntil([&] {
            const Json now = defaults();
            return !now.contains("Vorn.pendingWhatsNewVersion") && !now.contains("Vorn.pendingWhatsNewFrom");
        }, 3000)) << test::readWhole(defaultsFile());
    }
}

} // namespace
} // namespace vorn

// The setup exchange as a person uses it, on a private X server: the real controller over a
// defaults.json in a temporary configuration folder, a window with the prompt layer over it, and a
// second X client that types into Qt's file dialog and answers the glass dialog with the keyboard.
// Export writes a file that reads back as the same setup; an edited copy imported asks "Replace your
// setup?" and, confirmed, leaves the imported rings and app rings in defaults.json.
#include <QApplication>
#include <QFileDialog>
#include <QTimer>

#include "EndToEndRequirement.h"
#include "AppCoreFakes.h"
#include "SetupScreens.h"
#include "XvfbServer.h"
#include "app/DuziControllerSetupHost.h"
#include "apprings/DuziStoredAppRingSet.h"
#include "model/json/DuziAppProfileSetJson.h"
#include "model/json/DuziConfigurationJson.h"
#include "model/json/DuziSetupFile.h"
#include "platform/fake/FakeFileChecks.h"
#include "platform/linux/JsonFileDefaults.h"
#include "settings/general/DuziSetupExchange.h"
#include "settings/general/qt/DuziQtFileChooser.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

// Xlib last: its macros (None, Bool, Status) break the headers above.
#include "X11TestSupport.h"
#include <X11/keysym.h>

namespace vorn::test {
namespace {

namespace fs = std::filesystem;

// The person at the keyboard: waits for a window to be named, focuses it and types.
class Typist {
public:
    explicit Typist(const std::string& display) : display_(display) {}
    ~Typist()
    {
        if (thread_.joinable()) thread_.join();
    }

    // Once `window` is set, types `text` (lower-case letters, digits, '.', '-', '_') after selecting
    // what the focused field holds, then presses Return.
    void typeInto(std::atomic<unsigned long>& window, std::string text)
    {
        thread_ = std::thread([this, &window, text = std::move(text)] {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (!window.load() && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if (!window.load()) return;
            TestClient client(display_);
            client.focus(static_cast<Window>(window.load()));
            client.sync();
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            client.type({XK_Control_L}, XK_a);
            for (char c : text) {
                KeySym symbol = NoSymbol;
                if (c == '.') symbol = XK_period;
                else if (c == '-') symbol = XK_minus;
                else if (c == '_') symbol = XK_underscore;
                else symbol = XStringToKeysym(std::string(1, c).c_str());
                client.type({}, symbol);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            client.type({}, XK_Return);
        });
    }
    void pressReturn(unsigned long window)
    {
        if (thread_.joinable()) thread_.join();
        TestClient client(display_);
        client.focus(static_cast<Window>(window));
        client.sync();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        client.type({}, XK_Return);
    }
    void finish()
    {
        if (thread_.joinable()) thread_.join();
    }

private:
    std::string display_;
    std::thread thread_;
};

// Watches for the file dialog: keeps its picture and hands its window to the typist. Gives up after
// 20 seconds, so it never outlives the test that waits for it.
void watchForPanel(std::atomic<unsigned long>& window, const std::string& picture)
{
    auto* timer = new QTimer;
    timer->setInterval(50);
    auto ticks = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, &window, picture, ticks] {
        if (++*ticks > 400) {
            timer->stop();
            timer->deleteLater();
            return;
        }
        auto* panel = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!panel || !panel->isVisible()) return;
        timer->stop();
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
        const auto folder = fs::path(VORN_BINARY_DIR) / "test-artifacts" / "setup";
        fs::create_directories(folder);
        panel->grab().toImage().save(QString::fromStdString((folder / (picture + ".png")).string()));
        window = panel->winId();
        timer->deleteLater();
    });
    timer->start();
}

DuziGroup ringOf(std::string name)
{
    DuziGroup group;
    group.id = Uuid::random();
    group.name = std::move(name);
    group.layers = {DuziLayer::empty(6)};
    group.layers[0].slots[0].kind = DuziActionKind::app;
    group.layers[0].slots[0].title = "Files";
    group.layers[0].slots[0].target = "/usr/bin/true";
    return group;
}

class SetupExchangeEndToEnd : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        server_ = new XvfbServer();
        if (!server_->running()) return;
        setenv("DISPLAY", server_->displayName().c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        ensureSetupApplication();
    }

    void SetUp() override
    {
        VORN_E2E_REQUIRE(server_->running(), "no X server: " << server_->failure());
        // The panels open in the home folder: the test's own.
        setenv("HOME", folder.path().c_str(), 1);
        unsetenv("XDG_DATA_HOME");
        fs::create_directories(folder.path() / "config" / "vorn");
        DuziBrand::name = "Vorn";
    }

    static XvfbServer* server_;
    TempFolder folder;
};

XvfbServer* SetupExchangeEndToEnd::server_ = nullptr;

TEST_F(SetupExchangeEndToEnd, ExportThenImportAnEditedCopy)
{
    const fs::path defaultsFile = folder.path() / "config" / "vorn" / "defaults.json";
    JsonFileDefaults defaults(defaultsFile);
    {
        DuziConfiguration mine;
        mine.groups = {ringOf("Mine"), ringOf("Mine two")};
        DuziAppProfileSet appRings;
        DuziAppProfile editor;
        editor.id = Uuid::random();
        editor.name = "Editor";
        editor.configuration.groups = {ringOf("Editor ring")};
        appRings.profiles = {editor};
        appRings.assignments = {{"org.editor", "Editor", std::nullopt, editor.id, std::nullopt, std::nullopt}};
        ASSERT_TRUE(defaults.setDocument("configuration", toJson(mine)));
        ASSERT_TRUE(defaults.setDocument("appProfiles", toJson(appRings)));
        ASSERT_TRUE(defaults.setBool(DuziStoredAppRingSet::decidedKey, true));
    }
    FakeScheduler scheduler{100.0};
    CoreRecordingSystemLog systemLog;
    DuziLogFile logFile{folder.path(), folder.path().string()};
    ProgramLog log{systemLog, logFile};
    NoFiles files;
    CallJournal journal;
    RecordingTriggerClaims claims{journal};
    RecordingPanel panel{journal};
    RecordingRunner runner{journal};
    RecordingSounds sounds{journal};
    RecordingInputDevices inputDevices{journal};
    RecordingKeyboardLock keyboardLock{journal};
    RecordingAppRings appRings{journal, defaults};
    SettablePermissions permissions;
    DuziController controller({defaults, scheduler, log, logFile, files, claims, panel, runner, sounds, inputDevices,
                               keyboardLock, appRings, permissions, {}, {}});
    DuziControllerSetupHost host(controller);
    DuziPromptCenter prompts;
    PromptWindow window(prompts);
    DuziQtFileChooser chooser(&window.widget());
    FakeFileChecks present({"/usr/bin/true"});
    std::optional<Uuid> selected;
    DuziSetupExchange exchange({.controller = host,
                                .prompts = prompts,
                                .chooser = chooser,
                                .files = present,
                                .isInstalled = {},
                                .shortVersion = "0.1.0",
                                .build = {},
                                .ownAppID = "vorn",
                                .resetEverything = {},
                                .importedSelection = [&](std::optional<Uuid> ring) { selected = ring; },
                                .keptSetupsFolder = standardKeptSetupsFolder()});
    window.shoot("host-window");
    // The user edits an app ring, then exports: the file holds the user's own rings.
    controller.editAppDuzi(controller.appProfiles.value().profiles[0].id);

    Typist typist(server_->displayName());
    std::atomic<unsigned long> panelWindow{0};
    watchForPanel(panelWindow, "export-panel");
    typist.typeInto(panelWindow, "export.json");
    exchange.chooseExportFile();
    typist.finish();
    const fs::path exported = folder.path() / "export.json";
    ASSERT_TRUE(fs::exists(exported)) << "the panel did not save where the typist asked";
    // An export that worked says where the file went; the user closes that and goes on.
    ASSERT_TRUE(prompts.dialog().value()) << "an export that worked says nothing";
    EXPECT_EQ(prompts.dialog().value()->title, "Setup exported");
    EXPECT_NE(prompts.dialog().value()->message.find("export.json"), std::string::npos) << prompts.dialog().value()->message;
    prompts.closeDialog(prompts.dialog().value()->id);
    const std::string text = readWhole(exported);
    auto parsed = DuziSetupFile::parse(text);
    ASSERT_TRUE(parsed) << text.substr(0, 200);
    EXPECT_EQ(parsed->configuration, controller.configuration.value());
    ASSERT_TRUE(parsed->appRings);
    EXPECT_EQ(*parsed->appRings, controller.appProfiles.value());

    // An edited copy: other ring names and another app ring name.
    Json edited = parseJson(text).value();
    edited["configuration"]["groups"][0]["name"] = "Imported";
    edited["appRings"]["profiles"][0]["name"] = "Imported app ring";
    writeWhole(folder.path() / "edited.json", dumpJson(edited, 2).value());

    std::atomic<unsigned long> importWindow{0};
    watchForPanel(importWindow, "import-panel");
    typist.typeInto(importWindow, "edited.json");
    exchange.chooseImportFile();
    typist.finish();
    ASSERT_TRUE(prompts.dialog().value()) << "no question after the import panel";
    EXPECT_EQ(prompts.dialog().value()->title, "Replace your setup?");
    window.shoot("import-replace");

    typist.pressReturn(window.widget().winId());
    ASSERT_TRUE(pumpUntil([&] { return controller.configuration.value().groups[0].name == "Imported"; }, 5000));
    EXPECT_EQ(selected, controller.configuration.value().groups[0].id);
    ASSERT_TRUE(prompts.dialog().value());
    EXPECT_NE(prompts.dialog().value()->message.find("was kept in ~/.local/share/vorn/Replaced setups/"), std::string::npos)
        << prompts.dialog().value()->message;
    window.shoot("import-summary-e2e");

    // What the file on disk holds now.
    const Json stored = parseJson(readWhole(defaultsFile)).value();
    const auto storedConfiguration = fromJson<DuziConfiguration>(stored.at("configuration")).value();
    EXPECT_EQ(storedConfiguration.groups[0].name, "Imported");
    const auto storedSet = fromJson<DuziAppProfileSet>(stored.at("appProfiles")).value();
    ASSERT_EQ(storedSet.profiles.size(), 1u);
    EXPECT_EQ(storedSet.profiles[0].name, "Imported app ring");
    // The setup it replaced was kept where the user's data lives.
    const fs::path kept = folder.path() / ".local" / "share" / "vorn" / "Replaced setups";
    ASSERT_TRUE(fs::is_directory(kept));
    const auto copy = fs::directory_iterator(kept)->path();
    auto previous = DuziSetupFile::parse(readWhole(copy));
    ASSERT_TRUE(previous);
    EXPECT_EQ(previous->configuration.groups[0].name, "Mine");
}

} // namespace
} // namespace vorn::test

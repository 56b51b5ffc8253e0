// The App rings page in the real program, in this test process, on a private X server: the real
// controller on a defaults file in a temporary folder, two test apps as desktop entries in a private
// XDG data folder. A second X client clicks the page's controls, found by their accessible names,
// and types the search; each change is read back from defaults.json. The export and the import go
// through Qt's own file panels to real files. Screenshots are kept under test-artifacts/appringspage.

#include "EndToEndRequirement.h"
#include "TempFolder.h"
#include "XvfbServer.h"

#include "AppRingTestSupport.h"
#include "app/DuziController.h"
#include "apprings/DuziAppRingFile.h"
#include "base/Json.h"
#include "model/DuziBrand.h"
#include "program/ProgramPlatform.h"
#include "program/VornProgram.h"
#include "settings/apprings/qt/DuziAppRingsTab.h"
#include "settings/apprings/qt/DuziAppTileView.h"
#include "settings/general/qt/VDTabBarView.h"
#include "kit/DuziPromptCenter.h"
#include "settings/qt/DuziSettingsWindow.h"
#include "settings/qt/DuziSettingsWindowController.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>
#include <QWindow>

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
namespace app_rings_page_end_to_end {
namespace {

using vorn::test::artifactFolder;

class AppRingsPageEndToEnd : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        server_ = new test::XvfbServer();
        if (!server_->running()) return;
        folder_ = new test::TempFolder();
        for (const char* name : {"config/vorn", "state", "data", "runtime", "share/applications"})
            std::filesystem::create_directories(folder_->path() / name);
        const auto apps = folder_->path() / "share" / "applications";
        std::ofstream(apps / "org.example.Writer.desktop")
            << "[Desktop Entry]\nType=Application\nName=Writer\nExec=/bin/true\nCategories=Office;\n";
        std::ofstream(apps / "org.example.Sketch.desktop")
            << "[Desktop Entry]\nType=Application\nName=Sketch\nExec=/bin/true\nCategories=Graphics;\n";
        // No welcome tour over the window.
        std::ofstream(folder_->path() / "config" / "vorn" / "defaults.json") << R"({"vorn.hasSeenIntroduction": true})";
        setenv("DISPLAY", server_->displayName().c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        setenv("XDG_CONFIG_HOME", (folder_->path() / "config").c_str(), 1);
        setenv("XDG_STATE_HOME", (folder_->path() / "state").c_str(), 1);
        setenv("XDG_DATA_HOME", (folder_->path() / "data").c_str(), 1);
        setenv("XDG_DATA_DIRS", (folder_->path() / "share").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (folder_->path() / "runtime").c_str(), 1);
        static int argc = 1;
        static char name[] = "appringspage-e2e";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
    }

    void SetUp() override
    {
        VORN_E2E_REQUIRE(server_->running(), "no X server: " << server_->failure());
    }

    static Json defaults()
    {
        auto parsed = parseJson(test::readWhole(folder_->path() / "config" / "vorn" / "defaults.json"));
        return parsed ? *parsed : Json::object();
    }
    // The stored app-ring set, whether kept as a document or as its text.
    static Json appProfiles()
    {
        const Json stored = defaults();
        if (!stored.contains("appProfiles")) return Json::object();
        const Json& value = stored["appProfiles"];
        if (value.is_string()) {
            auto parsed = parseJson(value.get<std::string>());
            return parsed ? *parsed : Json::object();
        }
        return value;
    }

    static test::XvfbServer* server_;
    static test::TempFolder* folder_;
};

test::XvfbServer* AppRingsPageEndToEnd::server_ = nullptr;
test::TempFolder* AppRingsPageEndToEnd::folder_ = nullptr;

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
    DuziSettingsWindowController* current()
    {
        DuziSettingsWindow* window = program->services().settingsWindow.window();
        return window ? window->current() : nullptr;
    }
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

void clickAt(test::TestClient& client, QWidget* widget, QPointF local)
{
    const QPoint global = widget->mapToGlobal(local.toPoint());
    XTestFakeMotionEvent(client.display(), 0, global.x(), global.y(), CurrentTime);
    XTestFakeButtonEvent(client.display(), 1, True, CurrentTime);
    XTestFakeButtonEvent(client.display(), 1, False, CurrentTime);
    client.sync();
    test::pumpFor(200);
}

void clickNamed(test::TestClient& client, QWidget* root, const QString& name)
{
    QWidget* widget = named(root, name);
    ASSERT_NE(widget, nullptr) << name.toStdString();
    clickAt(client, widget, QPointF(widget->width() / 2.0, widget->height() / 2.0));
}

void save(QWidget* top, const std::string& name)
{
    top->grab().toImage().save(QString::fromStdString((artifactFolder("appringspage") / (name + ".png")).string()));
}

// Answers the next file panel by typing `path` into its name field and pressing its button, after
// keeping its picture. A panel that does not take the answer is cancelled, and the watch gives up
// after 15 seconds, so it never outlives the test waiting for it.
void answerNextPanel(const std::filesystem::path& path, const std::string& picture)
{
    auto* timer = new QTimer;
    timer->setInterval(50);
    auto ticks = std::make_shared<int>(0);
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, path, picture, ticks, tries] {
        auto* panel = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (++*ticks > 300 || (!panel && *tries > 0)) {
            timer->stop();
            timer->deleteLater();
            return;
        }
        if (!panel || !panel->isVisible()) return;
        if (*tries == 0) panel->grab().toImage().save(QString::fromStdString((artifactFolder("appringspage") / (picture + ".png")).string()));
        if (++*tries > 10) {
            panel->reject();
            return;
        }
        auto* name = panel->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!name) return;
        name->setText(QString::fromStdString(path.string()));
        QMetaObject::invokeMethod(panel, "accept"); // a slot, as its Open or Save button runs it
    });
    timer->start();
}

bool chooseMenuEntry(DuziPromptCenter& prompts, const std::string& title)
{
    const auto menu = prompts.menu().value();
    if (!menu) return false;
    for (std::size_t i = 0; i < menu->items.size(); ++i)
        if (menu->items[i].title == title) {
            prompts.choose(menu->id, i);
            return true;
        }
    return false;
}

TEST_F(AppRingsPageEndToEnd, AnAppGetsItsRingFromItsTileAndTheMenuRenamesAndDeletesIt)
{
    Running run;
    ASSERT_TRUE(test::pumpUntil([&] { return run.shown(); }, 8000)) << "the settings window did not open at launch";
    test::pumpFor(300);
    QWidget* top = run.top();
    test::TestClient client(server_->displayName());

    // The rings page's "Apps" sub-tab.
    const auto titles = run.current()->view().subTabTitles();
    const auto apps = std::find(titles.begin(), titles.end(), "Apps");
    ASSERT_NE(apps, titles.end());
    test::pumpFor(400);
    auto* bar = dynamic_cast<VDTabBarView*>(named(top, "Sub-tabs"));
    ASSERT_NE(bar, nullptr);
    clickAt(client, bar, bar->tabRect(static_cast<int>(apps - titles.begin())).center() * 1.12);
    // The page the window shows now (the column builds its page again as the sub-tab arrives).
    auto shownTab = [&]() -> DuziAppRingsTab* {
        // The page's widgets carry no meta-object of their own: found by their C++ type.
        for (QWidget* widget : top->findChildren<QWidget*>())
            if (auto* candidate = dynamic_cast<DuziAppRingsTab*>(widget); candidate && candidate->isVisible()) return candidate;
        return nullptr;
    };
    ASSERT_TRUE(test::pumpUntil([&] { return shownTab() != nullptr; }, 10000));
    test::pumpFor(600);
    // The catalogue scan of the private applications folder: both test apps are offered.
    ASSERT_TRUE(test::pumpUntil([&] { return shownTab() && shownTab()->page().sections().size() > 0; }, 5000));
    DuziAppRingsTab* tab = shownTab();
    test::pumpFor(300);
    save(top, "e2e-apprings-page");

    // Search "wri": only Writer is listed.
    clickNamed(client, tab, "Search your apps");
    for (KeySym letter : {XK_w, XK_r, XK_i}) client.type({}, letter);
    ASSERT_TRUE(test::pumpUntil([&] { return tab->page().query() == "wri"; }, 10000));
    test::pumpFor(200);
    ASSERT_TRUE(named(tab, "Writer"));
    EXPECT_FALSE(named(tab, "Sketch"));

    // Set up on its tile: the badge reads "In use" and the stored set ties Writer to its new ring.
    clickNamed(client, tab, "Set up Writer");
    ASSERT_TRUE(test::pumpUntil([&] {
        const Json set = appProfiles();
        return set.contains("assignments") && !set["assignments"].empty() &&
               set["assignments"][0].value("bundleID", "") == "org.example.Writer";
    }, 4000)) << test::readWhole(folder_->path() / "config" / "vorn" / "defaults.json");
    ASSERT_TRUE(test::pumpUntil([&] {
        auto* tile = dynamic_cast<DuziAppTileView*>(named(tab, "Writer"));
        return tile && tile->model().badge == "In use";
    }, 2000));
    save(top, "e2e-apprings-writer-in-use");

    // More, "Rename ring…": the new name is stored.
    DuziPromptCenter& prompts = run.current()->prompts();
    clickNamed(client, named(tab, "Writer"), "More");
    ASSERT_TRUE(test::pumpUntil([&] { return prompts.menu().value() != nullptr; }, 10000));
    test::pumpFor(300);
    save(top, "e2e-apprings-tile-menu");
    ASSERT_TRUE(chooseMenuEntry(prompts, "Rename ring…"));
    ASSERT_TRUE(test::pumpUntil([&] { return prompts.dialog().value() != nullptr; }, 10000));
    test::pumpFor(300);
    save(top, "e2e-apprings-rename");
    prompts.confirm("Prose");
    ASSERT_TRUE(test::pumpUntil([&] {
        const Json set = appProfiles();
        return set.contains("profiles") && !set["profiles"].empty() && set["profiles"][0].value("name", "") == "Prose";
    }, 4000));

    // More, "Export ring…": the save panel proposes the ring's name; kept, in the test's folder.
    const auto exported = folder_->path() / "Prose app ring.json";
    clickNamed(client, named(tab, "Writer"), "More");
    ASSERT_TRUE(test::pumpUntil([&] { return prompts.menu().value() != nullptr; }, 10000));
    answerNextPanel(exported, "e2e-apprings-export-panel");
    ASSERT_TRUE(chooseMenuEntry(prompts, "Export ring…"));
    ASSERT_TRUE(test::pumpUntil([&] { return std::filesystem::exists(exported); }, 8000))
        << "no file was written; the page says: " << tab->page().notice().value_or("nothing");
    {
        const auto written = parseJson(test::readWhole(exported));
        ASSERT_TRUE(written) << test::readWhole(exported);
        EXPECT_NE(test::readWhole(exported).find("\"Prose\""), std::string::npos);
        EXPECT_NE(test::readWhole(exported).find("org.example.Writer"), std::string::npos);
    }

    // More, "Delete ring…": it asks, and the ring and Writer's tie go.
    clickNamed(client, named(tab, "Writer"), "More");
    ASSERT_TRUE(test::pumpUntil([&] { return prompts.menu().value() != nullptr; }, 10000));
    ASSERT_TRUE(chooseMenuEntry(prompts, "Delete ring…"));
    ASSERT_TRUE(test::pumpUntil([&] { return prompts.dialog().value() != nullptr; }, 10000));
    EXPECT_EQ(prompts.dialog().value()->title, "Delete “Prose”?");
    test::pumpFor(300);
    save(top, "e2e-apprings-delete");
    prompts.confirm("");
    ASSERT_TRUE(test::pumpUntil([&] {
        const Json set = appProfiles();
        return set.contains("profiles") && set["profiles"].empty() && set["assignments"].empty();
    }, 4000));
    test::pumpFor(300);
    save(top, "e2e-apprings-after-delete");

    // Import of the exported file: the ring comes back beside the others, used by no app, and is
    // offered to Writer; "Use it for these apps" gives it.
    answerNextPanel(exported, "e2e-apprings-import-panel");
    clickNamed(client, tab, "Import");
    ASSERT_TRUE(test::pumpUntil([&] { return prompts.dialog().value() != nullptr; }, 8000)) << "no offer after the import";
    EXPECT_EQ(prompts.dialog().value()->title, "Use this ring for Writer?");
    ASSERT_TRUE(tab->page().notice());
    EXPECT_EQ(tab->page().notice()->rfind("Added. It is not used by any app yet.", 0), 0u) << *tab->page().notice();
    // Saved as added: the ring, used by no app yet.
    ASSERT_TRUE(test::pumpUntil([&] {
        const Json set = appProfiles();
        return set.contains("profiles") && set["profiles"].size() == 1 && set["profiles"][0].value("name", "") == "Prose" &&
               set["assignments"].empty();
    }, 4000)) << test::readWhole(folder_->path() / "config" / "vorn" / "defaults.json");
    test::pumpFor(300);
    save(top, "e2e-apprings-import-offer");
    prompts.confirm("");
    ASSERT_TRUE(test::pumpUntil([&] {
        const Json set = appProfiles();
        return set.contains("assignments") && set["assignments"].size() == 1 &&
               set["assignments"][0].value("bundleID", "") == "org.example.Writer" &&
               set["assignments"][0].value("profileID", "") == set["profiles"][0].value("id", "");
    }, 4000)) << test::readWhole(folder_->path() / "config" / "vorn" / "defaults.json");
    ASSERT_TRUE(test::pumpUntil([&] {
        auto* tile = dynamic_cast<DuziAppTileView*>(named(tab, "Writer"));
        return tile && tile->model().badge == "In use";
    }, 2000));
    test::pumpFor(300);
    save(top, "e2e-apprings-imported");
}

TEST_F(AppRingsPageEndToEnd, AnAppRingFileImportedOnTheGeneralPageIsOfferedToItsApps)
{
    // A file of one app ring made for Sketch, which has no ring.
    DuziAppProfileSet source;
    const DuziAppProfile drawing = testing::simpleAppRing("Drawing");
    source.profiles = {drawing};
    source.assignments = {testing::linkTo(drawing, "org.example.Sketch", "Sketch")};
    const auto file = folder_->path() / "Drawing app ring.json";
    std::ofstream(file) << exportData(source, drawing.id).value();

    Running run;
    ASSERT_TRUE(test::pumpUntil([&] { return run.shown(); }, 8000)) << "the settings window did not open at launch";
    run.program->controller()->editAppProfiles([](DuziAppProfileSet& set) {
        std::erase_if(set.assignments, [](const DuziAppAssignment& a) { return a.bundleID == "org.example.Sketch"; });
    });
    run.current()->view().setPage(DuziSettingsPage::general);
    QWidget* top = run.top();
    ASSERT_TRUE(test::pumpUntil([&] { return named(top, "General page") != nullptr; }, 10000));
    test::pumpFor(400);
    test::TestClient client(server_->displayName());
    // Its "Your setup" sub-tab.
    const auto titles = run.current()->view().subTabTitles();
    const auto setup = std::find(titles.begin(), titles.end(), "Your setup");
    ASSERT_NE(setup, titles.end());
    auto* bar = dynamic_cast<VDTabBarView*>(named(top, "Sub-tabs"));
    ASSERT_NE(bar, nullptr);
    clickAt(client, bar, bar->tabRect(static_cast<int>(setup - titles.begin())).center() * 1.12);
    ASSERT_TRUE(test::pumpUntil([&] { return named(top, "Import") != nullptr; }, 10000));
    test::pumpFor(400);
    DuziPromptCenter& prompts = run.current()->prompts();

    // Import: the panel, then "This is an app ring", then the App rings page's offer for Sketch.
    answerNextPanel(file, "e2e-general-import-panel");
    clickNamed(client, top, "Import");
    ASSERT_TRUE(test::pumpUntil([&] { return prompts.dialog().value() != nullptr; }, 8000));
    EXPECT_EQ(prompts.dialog().value()->title, "This is an app ring");
    prompts.confirm("");
    ASSERT_TRUE(test::pumpUntil([&] {
        return prompts.dialog().value() && prompts.dialog().value()->title == "Use this ring for Sketch?";
    }, 4000));
    EXPECT_EQ(prompts.dialog().value()->confirmTitle, "Use it for these apps");
    test::pumpFor(300);
    save(top, "e2e-general-import-offer");
    prompts.confirm("");
    ASSERT_TRUE(test::pumpUntil([&] {
        const Json set = appProfiles();
        if (!set.contains("assignments") || !set.contains("profiles")) return false;
        for (const Json& assignment : set["assignments"]) {
            if (assignment.value("bundleID", "") != "org.example.Sketch") continue;
            for (const Json& profile : set["profiles"])
                if (profile.value("id", "") == assignment.value("profileID", "") && profile.value("name", "") == "Drawing")
                    return true;
        }
        return false;
    }, 4000)) << test::readWhole(folder_->path() / "config" / "vorn" / "defaults.json");
}

} // namespace
} // namespace app_rings_page_end_to_end
} // namespace vorn

// An app gets a ring of its own in the running program: under a private X server, a window whose
// WM_CLASS matches a desktop entry of the test's own data folder is made active, Ctrl+Alt+Q opens a
// ring over it, and the program makes, plans, assigns and saves the app's ring and opens it in place
// of the main ring (its screenshot is kept under test-artifacts). The next opening finds the ring
// ready; after a restart it is still there and is not planned again.

#include "../../support/EndToEndRequirement.h"
#include "XvfbServer.h"
#include "base/Json.h"

#include "../../support/RunningVorn.h"
#include "../../support/TempFolder.h"
#include "SavedAppRingSet.h"

#include <QImage>

#include <gtest/gtest.h>

#include <chrono>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

// Xlib last: its macros (None, Bool, Status ...) break the headers above.
#include "X11TestSupport.h"
#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace vorn::test {
namespace {

using namespace std::chrono_literals;

class Person {
public:
    explicit Person(const std::string& display) : client_(display) {}
    TestClient& client() { return client_; }

    // The app's window in front, as a window manager would put it there.
    void showApp()
    {
        const Window window = client_.createWindow(80, 80, 480, 320, "vornwriter", "VornWriter");
        client_.setCardinal(window, "_NET_WM_PID", static_cast<unsigned long>(::getpid()));
        XMapWindow(client_.display(), window);
        client_.setActiveWindow(window);
        client_.warpPointer(512, 384);
        client_.sync();
    }
    void pressRingShortcut()
    {
        client_.type({XK_Control_L, XK_Alt_L}, XK_q);
        client_.sync();
    }

    QImage screen()
    {
        Display* display = client_.display();
        XWindowAttributes attributes{};
        XGetWindowAttributes(display, client_.root(), &attributes);
        QImage picture(attributes.width, attributes.height, QImage::Format_RGB32);
        XImage* image = XGetImage(display, client_.root(), 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
        if (!image) return picture;
        for (int y = 0; y < attributes.height; ++y)
            for (int x = 0; x < attributes.width; ++x)
                picture.setPixel(x, y, static_cast<QRgb>(XGetPixel(image, x, y)) | 0xFF000000u);
        XDestroyImage(image);
        return picture;
    }

private:
    TestClient client_;
};

class User {
public:
    User()
    {
        for (const char* folder : {"config/vorn", "state", "runtime", "data/applications", "system"})
            std::filesystem::create_directories(root_.path() / folder);
        ::chmod((root_.path() / "runtime").c_str(), 0700);
        writeWhole(root_.path() / "data" / "applications" / "org.vorn.Writer.desktop",
                   "[Desktop Entry]\nType=Application\nName=Writer\nName[de]=Schreiber\nStartupWMClass=VornWriter\n"
                   "Exec=true\nCategories=Office;WordProcessor;\n");
    }
    ~User() { stop(); }

    std::filesystem::path logFile() const { return root_.path() / "state" / "vorn" / "Vorn.log"; }
    std::string log() const { return readWhole(logFile()); }
    std::size_t count(const std::string& text) const
    {
        const std::string all = log();
        std::size_t n = 0;
        for (auto at = all.find(text); at != std::string::npos; at = all.find(text, at + 1)) ++n;
        return n;
    }
    std::optional<Json> appRings() const { return savedAppRingSet(root_.path() / "config" / "vorn" / "defaults.json"); }

    void start(const std::string& display)
    {
        std::vector<std::string> environment{
            "XDG_CONFIG_HOME=" + (root_.path() / "config").string(),
            "XDG_STATE_HOME=" + (root_.path() / "state").string(),
            "XDG_RUNTIME_DIR=" + (root_.path() / "runtime").string(),
            "XDG_DATA_HOME=" + (root_.path() / "data").string(),
            "XDG_DATA_DIRS=" + (root_.path() / "system").string(),
            "HOME=" + root_.path().string(),
            "LANG=C.UTF-8",
            "QT_QPA_PLATFORM=xcb",
            "PATH=/usr/bin:/bin",
            "DISPLAY=" + display,
            vornLeakSuppressions(),
        };
        if (const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS"))
            environment.push_back(std::string("DBUS_SESSION_BUS_ADDRESS=") + bus);
        program_.emplace(RunningVorn::Start{environment, {"--login"}, root_.path() / "output.txt", logFile()});
        // This run's own lines: after a restart the log still holds the first run's.
        ASSERT_TRUE(program_->waitUntilStarted()) << log();
        ASSERT_TRUE(program_->waitUntilWarm()) << log();
    }
    void stop()
    {
        if (program_) program_->stop(5s);
        program_.reset();
    }

private:
    TempFolder root_;
    std::optional<RunningVorn> program_;
};

// Presses the shortcut until the program logged one more ring request than before. The shortcut
// toggles the ring, so a press is repeated only long after the last one: a slow request answered
// after a second press would close the ring the first one opened.
bool requestRing(Person& person, User& user)
{
    const std::size_t before = user.count("DUZI-OPEN requested");
    for (int attempt = 0; attempt < 3; ++attempt) {
        person.pressRingShortcut();
        if (waitFor([&] { return user.count("DUZI-OPEN requested") > before; }, 10s)) return true;
    }
    return false;
}

TEST(AppRingsEndToEnd, AnAppGetsItsRingAtTheFirstOpeningAndKeepsIt)
{
    VORN_E2E_REQUIRE(std::filesystem::exists(vornProgram()), "the program is not built");
    XvfbServer server;
    VORN_E2E_REQUIRE(server.running(), "Xvfb: " << server.failure());
    Person person(server.displayName());
    person.showApp();
    User user;
    user.start(server.displayName());

    ASSERT_TRUE(requestRing(person, user)) << user.log();
    ASSERT_TRUE(waitFor([&] { return user.log().find("DUZI SHOWN") != std::string::npos; }, 20s)) << user.log();
    EXPECT_NE(user.log().find("appDuzi=none"), std::string::npos) << "the app had no ring when the request came";

    std::optional<Json> saved;
    ASSERT_TRUE(waitFor([&] {
        saved = user.appRings();
        return saved && (*saved)["profiles"].size() == 1;
    }, 20s)) << user.log();
    const Json profile = (*saved)["profiles"][0];
    EXPECT_EQ(profile["name"], "Writer");
    EXPECT_EQ(profile["isAutomatic"], true);
    const Json& first = profile["configuration"]["groups"][0];
    EXPECT_EQ(first["name"], "Writer");
    std::size_t planned = 0;
    for (const auto& layer : first["layers"])
        for (const auto& slot : layer["slots"]) {
            if (slot["kind"] == "empty") continue;
            EXPECT_EQ(slot["kind"], "keystroke") << slot.dump();
            ++planned;
        }
    EXPECT_GE(planned, 4u);
    ASSERT_EQ((*saved)["assignments"].size(), 1u);
    EXPECT_EQ((*saved)["assignments"][0]["bundleID"], "org.vorn.Writer");
    EXPECT_EQ((*saved)["assignments"][0]["profileID"], profile["id"]);

    std::this_thread::sleep_for(1200ms); // the ring's arrival has settled
    const auto folder = std::filesystem::path(VORN_BINARY_DIR) / "test-artifacts";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(person.screen().save(QString::fromStdString((folder / "apprings-writer-ring.png").string())));

    ASSERT_TRUE(requestRing(person, user)) << user.log();
    EXPECT_EQ(user.count("appDuzi=ready"), 1u) << user.log();
    user.stop();

    user.start(server.displayName());
    person.showApp();
    ASSERT_TRUE(requestRing(person, user)) << user.log();
    EXPECT_EQ(user.count("appDuzi=ready"), 2u) << user.log();
    std::this_thread::sleep_for(1500ms); // a save would have been scheduled by now
    user.stop();
    const auto after = user.appRings();
    ASSERT_TRUE(after);
    ASSERT_EQ((*after)["profiles"].size(), 1u);
    EXPECT_EQ((*after)["profiles"][0], profile) << "the ring was planned again";
}

} // namespace
} // namespace vorn::test

#include "TestDesktop.h"

#include "DesktopPicture.h"
#include "DesktopWait.h"
#include "QtOnXvfb.h"
#include "RunningVorn.h"
#include "SessionBus.h"
#include "TestArtifacts.h"
#include "XvfbServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

// Xlib last: its macros break Qt's headers.
#include "DesktopConnection.h"

namespace vorn::test {

namespace {

constexpr std::size_t kMaxMenuItems = 200;
constexpr std::size_t kMaxEnviron = 256 * 1024;

std::string tail(const std::filesystem::path& path, std::size_t length = 600)
{
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return text.size() > length ? "…" + text.substr(text.size() - length) : text;
}

void setVariable(std::vector<std::string>& environment, const std::string& name, const std::string& value)
{
    const std::string prefix = name + "=";
    std::erase_if(environment, [&](const std::string& entry) { return entry.starts_with(prefix); });
    environment.push_back(prefix + value);
}

void addVariables(std::vector<std::string>& environment, const std::vector<std::string>& entries)
{
    for (const auto& entry : entries) {
        const auto equals = entry.find('=');
        if (equals != std::string::npos) setVariable(environment, entry.substr(0, equals), entry.substr(equals + 1));
    }
}

// A home with the XDG folders in it, and the variables that point there.
void useHome(std::vector<std::string>& environment, const std::filesystem::path& home)
{
    const std::pair<const char*, const char*> folders[] = {
        {"XDG_CONFIG_HOME", ".config"}, {"XDG_DATA_HOME", ".local/share"},
        {"XDG_CACHE_HOME", ".cache"},   {"XDG_STATE_HOME", ".local/state"}};
    std::filesystem::create_directories(home);
    setVariable(environment, "HOME", home.string());
    for (const auto& [variable, folder] : folders) {
        std::filesystem::create_directories(home / folder);
        setVariable(environment, variable, (home / folder).string());
    }
}

std::string nextId()
{
    static std::atomic<int> count{0};
    return std::to_string(::getpid()) + "-" + std::to_string(++count);
}

} // namespace

TestDesktop::TestDesktop(TestDesktopOptions options) : options_(std::move(options))
{
    ready_ = start();
}

TestDesktop::~TestDesktop()
{
    apps_.clear();
    compositor_.reset();
    tray_.reset();
    windowManager_.reset();
    bus_.reset();
    endLeftovers();
    x_.reset();
    server_.reset();
    std::error_code ignored;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
}

bool TestDesktop::fail(const std::string& reason)
{
    lastFailure_ = "test desktop: " + reason;
    if (options_.reportFailure) options_.reportFailure(lastFailure_);
    else ADD_FAILURE() << lastFailure_;
    return false;
}

bool TestDesktop::start()
{
    id_ = nextId();
    std::string pattern = (std::filesystem::temp_directory_path() / "vorn-desktop-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return fail("cannot make a temporary folder");
    folder_ = pattern;
    std::filesystem::create_directories(folder_ / "runtime");
    std::filesystem::permissions(folder_ / "runtime", std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);

    const std::string size = std::to_string(options_.width) + "x" + std::to_string(options_.height) + "x24";
    // A black root unless the picture is asked for; Composite is on by default, named to be sure.
    server_ = std::make_unique<XvfbServer>(std::vector<std::string>{"-screen", "0", size, "+extension", "Composite", "-br"});
    if (!server_->running()) return fail("Xvfb: " + server_->failure());
    display_ = server_->displayName();
    try {
        x_ = std::make_unique<DesktopConnection>(display_);
    } catch (const std::exception& error) {
        return fail(std::string("X: ") + error.what());
    }

    picture_ = QImage(options_.width, options_.height, QImage::Format_RGB32);
    picture_.fill(Qt::black);
    if (options_.picture) {
        picture_ = makeDesktopPicture(picture_.size());
        if (const auto failure = setRootPicture(display_, picture_); !failure.empty()) return fail(failure);
    }

    bus_ = std::make_unique<SessionBus>(folder_ / "bus", ownEnvironment());
    if (!bus_->running()) return fail(bus_->failure());

    if (options_.windowManager == WindowManager::Openbox && !startWindowManager()) return false;
    if (options_.tray && !startTray()) return false;
    if (options_.compositor && !startCompositor()) return false;
    return true;
}

const std::string& TestDesktop::sessionBusAddress() const
{
    static const std::string none;
    return bus_ ? bus_->address() : none;
}

const std::string& TestDesktop::accessibilityBusAddress() const
{
    static const std::string none;
    return bus_ ? bus_->accessibilityAddress() : none;
}

std::string environmentValue(const std::vector<std::string>& environment, const std::string& name)
{
    for (const std::string& entry : environment)
        if (entry.starts_with(name + "=")) return entry.substr(name.size() + 1);
    return {};
}

std::vector<std::string> TestDesktop::environment() const
{
    const char* path = std::getenv("PATH");
    std::vector<std::string> environment{
        std::string("PATH=") + (path ? path : "/usr/local/bin:/usr/bin:/bin"),
        "LANG=C.UTF-8",
        "DISPLAY=" + display_,
        "XDG_RUNTIME_DIR=" + (folder_ / "runtime").string(),
        // Settings stay in memory: no settings service runs on this bus, and none of a user's is read.
        "GSETTINGS_BACKEND=memory",
    };
    if (bus_ && !bus_->address().empty()) environment.push_back("DBUS_SESSION_BUS_ADDRESS=" + bus_->address());
    useHome(environment, folder_ / "home");
    return environment;
}

std::vector<std::string> TestDesktop::ownEnvironment() const
{
    auto environment = this->environment();
    environment.push_back(std::string(kDesktopIdVariable) + "=" + id_);
    return environment;
}

bool TestDesktop::startWindowManager()
{
    const auto config = std::filesystem::path(VORN_DESKTOP_SUPPORT_DIR) / "openbox-rc.xml";
    windowManager_ = std::make_unique<DesktopProcess>(DesktopProcess::Start{
        {"openbox", "--sm-disable", "--config-file", config.string()}, ownEnvironment(), folder_ / "openbox.log"});
    if (!windowManager_->started()) return fail("cannot start openbox");
    if (!waitFor([&] { return windowManagerRunning() || !windowManager_->running(); }, kServiceStart)
        || !windowManagerRunning())
        return fail("openbox did not manage the screen within " + describe(kServiceStart) + ": "
                    + tail(windowManager_->output()));
    return true;
}

bool TestDesktop::windowManagerRunning()
{
    // A window manager names a window of its own on the root, and that window names itself.
    const auto check = x_->windowProperty(x_->root(), "_NET_SUPPORTING_WM_CHECK");
    return check && *check && x_->windowProperty(*check, "_NET_SUPPORTING_WM_CHECK") == check;
}

bool TestDesktop::compositorRunning()
{
    return x_ && x_->selectionOwner("_NET_WM_CM_S0") != None;
}

bool TestDesktop::trayRunning()
{
    return x_ && x_->selectionOwner("_NET_SYSTEM_TRAY_S0") != None;
}

bool TestDesktop::startCompositor()
{
    if (compositorRunning()) return fail("a compositor already runs");
    const auto config = std::filesystem::path(VORN_DESKTOP_SUPPORT_DIR) / "picom.conf";
    compositor_ = std::make_unique<DesktopProcess>(DesktopProcess::Start{
        {"picom", "--config", config.string()}, ownEnvironment(), folder_ / "picom.log"});
    if (!compositor_->started()) return fail("cannot start picom");
    if (!waitFor([&] { return compositorRunning() || !compositor_->running(); }, kServiceStart) || !compositorRunning())
        return fail("picom did not take the compositing selection within " + describe(kServiceStart) + ": "
                    + tail(compositor_->output()));
    return true;
}

bool TestDesktop::stopCompositor()
{
    if (!compositor_) return fail("no compositor of this desktop runs");
    compositor_.reset();
    if (!waitFor([&] { return !compositorRunning(); }, kServiceStart))
        return fail("the compositing selection still has an owner after picom ended");
    return true;
}

bool TestDesktop::startTray()
{
    if (trayRunning()) return fail("a system tray already runs");
    // It owns the selection before its window is shown, and shows it small elsewhere before it moves
    // to the top right corner: a screenshot is only worth taking once it is there.
    const auto docked = [&] {
        const auto window = x_->findWindow({"panel", ""}); // trayer names its shown window so
        const QRect area = window ? x_->area(*window) : QRect();
        return area.top() == 0 && area.right() == options_.width - 1 && area.height() > 10;
    };
    // With a dozen desktops starting at once, about one trayer in five owned the selection but never
    // had its panel mapped (unmapped, unmanaged, at 0,0, for as long as it was watched), though one
    // started a moment later docks within a second. So a panel that has not docked in a while is
    // given a new trayer.
    constexpr int kAttempts = 3;
    constexpr std::chrono::milliseconds kDockWait{8000};
    for (int attempt = 1;; ++attempt) {
        tray_ = std::make_unique<DesktopProcess>(DesktopProcess::Start{
            {"trayer", "--edge", "top", "--align", "right", "--widthtype", "pixel", "--width", "160",
             "--heighttype", "pixel", "--height", "32", "--SetDockType", "true", "--SetPartialStrut", "true",
             "--transparent", "false", "--expand", "false"},
            ownEnvironment(), folder_ / "trayer.log"});
        if (!tray_->started()) return fail("cannot start trayer");
        if (!waitFor([&] { return trayRunning() || !tray_->running(); }, kServiceStart) || !trayRunning())
            return fail("trayer did not take the system-tray selection within " + describe(kServiceStart) + ": "
                        + tail(tray_->output()));
        if (waitFor(docked, kDockWait)) return true;
        if (attempt == kAttempts)
            return fail("trayer's window did not show at the top right corner in " + std::to_string(kAttempts)
                        + " tries of " + describe(kDockWait) + ": " + tail(tray_->output()));
        tray_.reset();
        if (!waitFor([&] { return !trayRunning(); }, kServiceStart))
            return fail("the system-tray selection still has an owner after trayer ended");
    }
}

std::filesystem::path TestDesktop::makeHome(const std::string& name)
{
    return folder_ / "apps" / (name + "-" + std::to_string(++homes_));
}

DesktopApp* TestDesktop::startApp(const DesktopAppSpec& spec, std::chrono::milliseconds timeout)
{
    if (!ready_) {
        fail("cannot start " + spec.name + " on a desktop that did not start");
        return nullptr;
    }
    auto app = std::make_unique<DesktopApp>();
    app->name = spec.name;
    app->home = makeHome(spec.name);
    auto environment = ownEnvironment();
    useHome(environment, app->home);
    addVariables(environment, spec.environment);
    app->process = std::make_unique<DesktopProcess>(
        DesktopProcess::Start{spec.command, environment, app->home.string() + ".log"});
    if (!app->process->started()) {
        fail("cannot start " + spec.name);
        return nullptr;
    }
    std::optional<XWindowId> window;
    waitFor([&] { return (window = x_->findWindow(spec.window)).has_value() || !app->process->running(); }, timeout,
            std::chrono::milliseconds(100));
    if (!window) {
        const auto ended = app->process->running() ? std::string(" (it still runs)") : std::string(" (it ended)");
        fail(spec.name + " showed no " + spec.window.describe() + " within " + describe(timeout) + ended + ": "
             + tail(app->process->output()));
        return nullptr;
    }
    app->window = *window;
    app->frame = x_->topLevelOf(*window);
    apps_.push_back(std::move(app));
    return apps_.back().get();
}

std::optional<XWindowId> TestDesktop::waitForWindow(const WindowQuery& query, std::chrono::milliseconds timeout)
{
    std::optional<XWindowId> window;
    if (!waitFor([&] { return (window = x_->findWindow(query)).has_value(); }, timeout, std::chrono::milliseconds(50)))
        fail("no " + query.describe() + " was shown within " + describe(timeout));
    return window;
}

std::vector<std::string> TestDesktop::accessibleMenuBar(const DesktopApp& app, std::chrono::milliseconds timeout)
{
    const std::vector<std::string> command{VORN_DESKTOP_MENU_READER, "--pid", std::to_string(app.pid()), "--timeout",
                                           std::to_string(timeout.count())};
    // Without a display, so it cannot take the accessibility bus from the root window's property:
    // it asks the session bus, as the test means to show that apps and clients meet there.
    auto environment = ownEnvironment();
    std::erase_if(environment, [](const std::string& entry) { return entry.starts_with("DISPLAY="); });
    // The reader keeps its own time; this one only catches a reader that hangs all the same.
    const auto result = runCommand(command, environment, timeout + std::chrono::seconds(10));
    std::vector<std::string> items;
    std::istringstream lines(result.output);
    std::string line;
    while (std::getline(lines, line) && items.size() < kMaxMenuItems)
        if (line.starts_with("item ")) items.push_back(line.substr(5));
    if (!result.succeeded() || items.empty()) {
        fail("the menu bar of " + app.name + " could not be read over the accessibility bus: "
             + result.output.substr(0, 600));
        items.clear();
    }
    return items;
}

bool TestDesktop::waitForKeys(const DesktopApp& reader, const std::vector<std::string>& keys,
                              std::chrono::milliseconds timeout)
{
    std::vector<std::string> received;
    const bool arrived = waitFor([&] {
        received = receivedKeys(reader);
        return received.size() >= keys.size() && std::equal(keys.rbegin(), keys.rend(), received.rbegin());
    }, timeout);
    if (!arrived) {
        std::string got;
        for (const auto& key : received) got += " " + key;
        return fail(reader.name + " did not receive the keys within " + describe(timeout) + "; it received:" + got);
    }
    return true;
}

QImage TestDesktop::screenshot()
{
    return screenshot(QRect(0, 0, options_.width, options_.height));
}

QImage TestDesktop::screenshot(const QRect& area)
{
    return x_->screenshot(area);
}

std::filesystem::path TestDesktop::keep(const QImage& picture, const std::string& name)
{
    const auto path = artifactFolder("desktop/" + options_.name) / (name + ".png");
    if (!picture.save(QString::fromStdString(path.string()))) fail("cannot save " + path.string());
    return path;
}

int TestDesktop::differencesFromPicture(const QImage& shot, int tolerance)
{
    if (shot.size() != picture_.size()) return shot.width() * shot.height() + 1;
    const auto windows = x_->shownAreas();
    int differences = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QPoint point(x, y);
            if (std::any_of(windows.begin(), windows.end(), [&](const QRect& area) { return area.contains(point); }))
                continue;
            if (distance(shot.pixel(point), picture_.pixel(point)) > tolerance) ++differences;
        }
    return differences;
}

QRect TestDesktop::areaOf(XWindowId window)
{
    return x_->area(window);
}

void TestDesktop::clickAt(QPoint point, unsigned button)
{
    x_->clickAt(point.x(), point.y(), button);
}

bool TestDesktop::waitForFocus(XWindowId window, std::chrono::milliseconds timeout)
{
    const Window wanted = x_->topLevelOf(window);
    if (waitFor([&] { return x_->topLevelOf(x_->inputFocus()) == wanted; }, timeout)) return true;
    return fail("the focus did not come to window " + std::to_string(window) + " within " + describe(timeout));
}

void TestDesktop::typeKeys(const std::vector<XKeySym>& keys)
{
    x_->typeKeys(std::vector<KeySym>(keys.begin(), keys.end()));
}

bool TestDesktop::typeText(const std::string& text)
{
    return x_->typeText(text) || fail("cannot type \"" + text + "\": printable ASCII only");
}

void TestDesktop::endLeftovers()
{
    if (id_.empty()) return;
    for (const pid_t pid : processesOfDesktop(id_)) ::kill(pid, SIGKILL);
}

std::vector<pid_t> processesOfDesktop(const std::string& id)
{
    const std::string mark = std::string(kDesktopIdVariable) + "=" + id;
    std::vector<pid_t> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream in(entry.path() / "environ", std::ios::binary);
        std::string variable;
        std::size_t read = 0;
        while (read < kMaxEnviron && std::getline(in, variable, '\0')) {
            read += variable.size() + 1;
            if (variable == mark) {
                found.push_back(static_cast<pid_t>(std::stol(name)));
                break;
            }
        }
    }
    return found;
}

} // namespace vorn::test

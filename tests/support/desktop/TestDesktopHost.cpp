// Keeps a test desktop for a shell test, which cannot hold one itself: started by the
// `test-desktop` script, it starts the desktop asked for, writes the shell lines that point a
// test at it to the file it is given, and tears everything down on SIGTERM or SIGINT.
//
//   desktop-host <exports file> [--wm openbox|none] [--compositor on|off] [--tray present|absent]
//                [--picture on|off] [--app mousepad|featherpad]...

#include "TestDesktop.h"

#include <QCoreApplication>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t stopAsked = 0;

void askStop(int)
{
    stopAsked = 1;
}

// Single quotes for the shell: only a single quote itself needs more.
std::string quoted(const std::string& text)
{
    std::string result = "'";
    for (const char c : text) result += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return result + "'";
}

bool choose(const std::string& value, const char* yes, const char* no, bool& choice)
{
    if (value == yes) choice = true;
    else if (value == no) choice = false;
    else return false;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    using namespace vorn::test;
    if (argc < 2) {
        std::cerr << "usage: desktop-host <exports file> [options]\n";
        return 2;
    }
    // Caught, not blocked, while the desktop starts: a blocked signal would stay blocked in the
    // servers it starts, and they would not hear their own stop. A stop asked for early waits for the
    // desktop to be whole, then ends it.
    struct sigaction action {};
    action.sa_handler = askStop;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);

    const std::string exportsFile = argv[1];
    TestDesktopOptions options;
    options.name = "shell";
    std::vector<DesktopAppSpec> apps;
    bool openbox = true;
    for (int i = 2; i < argc; i += 2) {
        const std::string option = argv[i];
        const std::string value = i + 1 < argc ? argv[i + 1] : "";
        bool understood = false;
        if (option == "--wm") understood = choose(value, "openbox", "none", openbox);
        else if (option == "--compositor") understood = choose(value, "on", "off", options.compositor);
        else if (option == "--tray") understood = choose(value, "present", "absent", options.tray);
        else if (option == "--picture") understood = choose(value, "on", "off", options.picture);
        else if (option == "--app") {
            if (auto spec = knownApp(value)) {
                apps.push_back(*spec);
                understood = true;
            }
        }
        if (!understood) {
            std::cerr << "desktop-host: " << option << " " << value << " is not understood\n";
            return 2;
        }
    }
    options.windowManager = openbox ? WindowManager::Openbox : WindowManager::Absent;
    bool failed = false;
    options.reportFailure = [&](const std::string& reason) {
        std::cerr << reason << "\n";
        failed = true;
    };
    // The picture is drawn with Qt's painter, which wants an application object.
    int qtArgc = 1;
    QCoreApplication application(qtArgc, argv);

    TestDesktop desktop(options);
    std::ofstream exports(exportsFile, std::ios::trunc);
    if (desktop.ready()) {
        for (const auto& entry : desktop.environment()) {
            const auto equals = entry.find('=');
            const std::string name = entry.substr(0, equals);
            if (name == "PATH" || name == "LANG") continue;
            exports << "export " << name << "=" << quoted(entry.substr(equals + 1)) << "\n";
        }
        // Not the mark itself: the programs the test starts from this shell would carry it.
        exports << "export VORN_TEST_DESKTOP_PROCESS_MARK=" << quoted(std::string(kDesktopIdVariable) + "=" + desktop.id())
                << "\n";
        exports << "export VORN_TEST_DESKTOP_FOLDER=" << quoted(desktop.folder().string()) << "\n";
        const auto picture = desktop.folder() / "picture.png";
        desktop.picture().save(QString::fromStdString(picture.string()));
        exports << "export VORN_TEST_DESKTOP_PICTURE=" << quoted(picture.string()) << "\n";
        for (const auto& spec : apps) {
            const DesktopApp* app = desktop.startApp(spec);
            if (!app) break;
            std::string upper;
            for (const char c : spec.name) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            exports << "export VORN_TEST_DESKTOP_" << upper << "_PID=" << app->pid() << "\n";
            exports << "export VORN_TEST_DESKTOP_" << upper << "_WINDOW=" << app->window << "\n";
        }
    }
    exports << "export VORN_TEST_DESKTOP_HOST_PID=" << ::getpid() << "\n";
    exports << (failed ? "# failed\n" : "# ready\n");
    exports.close();
    if (failed) return 1;

    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    sigset_t before;
    sigprocmask(SIG_BLOCK, &stopSignals, &before);
    while (!stopAsked) sigsuspend(&before);
    return 0;
}

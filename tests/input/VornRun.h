#pragma once
// The real program for the input end-to-end tests: started as a user would start it, under a
// private X server, with its own configuration, state and runtime folders; a second X client plays
// the person at the mouse and owns a window that records every button event it receives.
#include "RunningVorn.h"
#include "TempFolder.h"
#include "base/Json.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <optional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

namespace vorn::test {

using namespace std::chrono_literals;

inline const std::filesystem::path kProgram = vornProgram();

// One user's folders, with a desktop whose browser, file manager and settings app are small scripts
// that leave a marker file when they run (the user's own entries, which open without asking).
struct UserFolders {
    TempFolder root;
    std::filesystem::path config() const { return root.path() / "config"; }
    std::filesystem::path state() const { return root.path() / "state"; }
    std::filesystem::path runtime() const { return root.path() / "runtime"; }
    std::filesystem::path data() const { return root.path() / ".local" / "share"; }
    std::filesystem::path defaults() const { return config() / "vorn" / "defaults.json"; }
    std::filesystem::path log() const { return state() / "vorn" / "Vorn.log"; }
    std::filesystem::path marker(const std::string& app) const { return root.path() / (app + ".ran"); }

    UserFolders()
    {
        for (const auto& folder : {config(), state(), runtime(), data() / "applications", root.path() / "usr-share",
                                   root.path() / "etc-xdg"})
            std::filesystem::create_directories(folder);
        ::chmod(runtime().c_str(), 0700);
        for (const char* name : {"browser", "files", "settings"}) {
            const auto script = root.path() / (std::string(name) + ".sh");
            writeWhole(script, "#!/bin/sh\necho \"$@\" > \"" + marker(name).string() + "\"\n");
            ::chmod(script.c_str(), 0755);
        }
        const auto entry = [&](const std::string& id, const std::string& name, const std::string& extra) {
            writeWhole(data() / "applications" / (id + ".desktop"),
                       "[Desktop Entry]\nType=Application\nName=" + name + "\nExec="
                           + (root.path() / (id + ".sh")).string() + " %u\n" + extra);
        };
        entry("browser", "Test Browser", "MimeType=text/html;\n");
        entry("files", "Test Files", "");
        entry("settings", "Test Settings", "Categories=GTK;Settings;DesktopSettings;\n");
        writeWhole(config() / "mimeapps.list",
                   "[Default Applications]\nx-scheme-handler/https=browser.desktop\ninode/directory=files.desktop\n");
    }
    std::string logText() const { return readWhole(log()); }
    std::optional<Json> readDefaults() const
    {
        auto parsed = parseJson(readWhole(defaults()));
        if (!parsed) return std::nullopt;
        return *parsed;
    }
    void writeDefaults(const Json& json) const { writeWhole(defaults(), json.dump(2)); }
    std::vector<std::string> environment() const
    {
        return {"XDG_CONFIG_HOME=" + config().string(),
                "XDG_STATE_HOME=" + state().string(),
                "XDG_RUNTIME_DIR=" + runtime().string(),
                "XDG_DATA_HOME=" + data().string(),
                "XDG_DATA_DIRS=" + (root.path() / "usr-share").string(),
                "XDG_CONFIG_DIRS=" + (root.path() / "etc-xdg").string(),
                "XDG_CURRENT_DESKTOP=GNOME",
                "HOME=" + root.path().string(),
                "QT_QPA_PLATFORM=xcb",
                "PATH=/usr/bin:/bin",
                "ASAN_OPTIONS=verify_asan_link_order=0",
                vornLeakSuppressions()};
    }
};

class Program : public RunningVorn {
public:
    Program(const UserFolders& folders, const std::string& display, const std::vector<std::string>& extra = {})
        : RunningVorn(startOver(folders, display, extra))
    {
    }

private:
    static Start startOver(const UserFolders& folders, const std::string& display, const std::vector<std::string>& extra)
    {
        std::vector<std::string> environment = folders.environment();
        environment.push_back("DISPLAY=" + display);
        environment.insert(environment.end(), extra.begin(), extra.end());
        // Started as at login: a person's own start opens the settings window, which would stand
        // between the pointer and the windows these cases click.
        return {environment, {"--login"}, folders.root.path() / "output.txt", folders.log()};
    }
};

inline std::size_t countOf(const std::string& text, const std::string& what)
{
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// Starts the program once so that it writes its first configuration, then quits it, so a test can
// change the stored rings before the run it watches.
inline std::optional<Json> firstConfiguration(const UserFolders& folders, const std::string& display)
{
    Program first(folders, display);
    if (!waitFor([&] {
            auto json = folders.readDefaults();
            return json && json->contains("configuration");
        }, kProgramStart))
        return std::nullopt;
    if (!first.waitUntilStarted()) return std::nullopt;
    if (!first.quitCleanly(30s)) {
        ADD_FAILURE() << "the first run did not quit cleanly: " << first.ending();
        return std::nullopt;
    }
    return folders.readDefaults();
}

} // namespace vorn::test

#pragma once
// What the end-to-end cases of slots in the real program share: the desktop's environment values,
// executable files written for a case, the first start that writes the starter rings, and choosing a
// seat of the first ring by its number as a person does. Include after Qt's headers and Xlib
// (X11TestSupport.h), as the cases do.

#include "RunningVorn.h"
#include "TestDesktop.h"
#include "base/Json.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace vorn::test {

inline void writeExecutable(const std::filesystem::path& path, const std::string& text)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
    ::chmod(path.c_str(), 0755);
}

// Starts the program once so that it writes its starter rings, and gives the defaults it wrote.
inline std::optional<Json> starterDefaults(const RunningVorn::Start& start, const std::filesystem::path& defaultsFile)
{
    using namespace std::chrono_literals;
    RunningVorn first(start);
    if (!first.waitUntilStarted()) return std::nullopt;
    const bool written = waitFor([&] {
        auto json = parseJson(readWhole(defaultsFile));
        return json && json->contains("configuration");
    });
    // Quit once the first ring is warm: the warm-up holds the main thread for seconds in the sanitizer
    // build, and a quit signal not taken up within its grace ends the program the hard way.
    if (!written || !first.waitUntilWarm()) return std::nullopt;
    if (!first.quitCleanly(30s)) {
        ADD_FAILURE() << "the first run did not quit cleanly: " << first.ending();
        return std::nullopt;
    }
    auto json = parseJson(readWhole(defaultsFile));
    if (!json) return std::nullopt;
    return *json;
}

// Opens the first ring over the window in front with its shortcut (Ctrl+Alt+Q) and chooses a seat by
// its number; with `shot`, the open ring is kept as a picture of that name first.
inline bool chooseSeat(RunningVorn& program, TestDesktop& desktop, TestClient& person, KeySym digit,
                       const std::string& shot = {})
{
    using namespace std::chrono_literals;
    for (int attempt = 0; attempt < 3; ++attempt) {
        const std::size_t before = program.logSinceStart().size();
        person.type({XK_Control_L, XK_Alt_L}, XK_q);
        person.sync();
        if (waitFor([&] { return program.logSinceStart().find("DUZI SHOWN", before) != std::string::npos; }, 8s)) {
            std::this_thread::sleep_for(300ms); // the ring's opening motion, for the picture and the keys
            if (!shot.empty()) desktop.keep(desktop.screenshot(), shot);
            desktop.typeKeys({digit});
            return true;
        }
    }
    return false;
}

} // namespace vorn::test

#include "program/ProgramTestHooks.h"

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace vorn {

#ifdef VORN_TEST_HOOKS

namespace {

double hangSeconds()
{
    const char* text = std::getenv("VORN_TEST_HANG_MAIN_SECONDS");
    if (!text || !*text) return 0;
    const double seconds = std::strtod(text, nullptr);
    return seconds > 0 && seconds <= 120 ? seconds : 0;
}

bool readsMenusOnOpen()
{
    const char* text = std::getenv("VORN_TEST_READ_MENUS_ON_OPEN");
    return text && std::string(text) == "1";
}

} // namespace

std::function<void(bool held)> programTestHooks(ProgramPlatform& platform, ProgramServices& services, DuziLogFile& logFile)
{
    const double hang = hangSeconds();
    const bool readMenus = readsMenusOnOpen();
    if (hang <= 0 && !readMenus) return {};
    Scheduler& scheduler = platform.scheduler();
    return [&platform, &services, &logFile, &scheduler, hang, readMenus, hung = false](bool held) mutable {
        if (!held) return;
        if (hang > 0 && !hung) {
            hung = true;
            scheduler.postAfter(0.3, [&logFile, hang] {
                logFile.logLine("notice", "test: the main thread stops answering for " + std::to_string(hang) + " s");
                const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(hang);
                while (std::chrono::steady_clock::now() < until) std::this_thread::sleep_until(until);
            });
        }
        if (readMenus) {
            for (const RunningApp& app : platform.runningApps().runningApps()) {
                if (!app.active || app.terminated) continue;
                services.appRingsPage.captureMenus(app, 4.0, [&logFile, name = app.name](DuziMenuSnapshot snapshot) {
                    logFile.logLine("notice", "test: read " + std::to_string(snapshot.items.size()) + " menu item(s) of "
                                                  + name + (snapshot.complete ? " (complete)" : " (incomplete)") + " in "
                                                  + std::to_string(snapshot.elapsedMilliseconds) + " ms");
                });
                break;
            }
        }
    };
}

#else

std::function<void(bool held)> programTestHooks(ProgramPlatform&, ProgramServices&, DuziLogFile&)
{
    return {};
}

#endif

} // namespace vorn

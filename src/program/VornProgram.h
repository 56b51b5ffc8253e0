#pragma once
// The program put together, in stages: the platform (chosen once, outside), then the services over
// it, then the controller stage with the application delegate, then (for the real program) the
// desktop's events. Each stage receives only what the stages before it made.

#include "program/LiveController.h"
#include "program/ProgramController.h"
#include "program/ProgramPlatform.h"
#include "program/ProgramServices.h"
#include "updates/DuziUpdateInstaller.h"

#include <filesystem>
#include <functional>
#include <optional>

namespace vorn {

class VornProgram {
public:
    // `terminate` ends the event loop when the program decides to quit. Everything given by
    // reference must outlive the program. Nothing runs until launch().
    VornProgram(ProgramPlatform& platform, DuziLogFile& logFile, DuziCrashBookkeeping crashBookkeeping,
                std::function<void()> terminate);
    ~VornProgram();
    VornProgram(const VornProgram&) = delete;
    VornProgram& operator=(const VornProgram&) = delete;

    void launch(DuziLaunchKind kind) { delegate().applicationDidFinishLaunching(kind); }
    DuziAppDelegate& delegate() { return controller_.delegate(); }
    // None before launch().
    DuziController* controller() { return delegate().controller(); }
    ProgramServices& services() { return services_; }

    // The real program: the Qt application, a second start handed over to the running one, the
    // desktop platform, the desktop's events and the event loop. A start from the autostart entry
    // carries "--login" and stays in the tray; any other start opens the settings window.
    static int run(int argc, char** argv);

private:
    // The program's life up to the end of the event loop; names the file to start after it when an
    // update asked for a relaunch.
    static int runUntilQuit(int argc, char** argv, std::optional<std::filesystem::path>& relaunch,
                            std::optional<DuziReplacedTree>& replacedTree);

    LiveController live_;
    ProgramServices services_;
    ProgramController controller_;
};

} // namespace vorn

#pragma once
// The last stage of the program: the desktop's events reach the application delegate. SIGTERM,
// SIGINT, SIGHUP and the end of the session quit for real; a later start of the program reopens
// this one; screens, sleep, wake and activation are forwarded once the program has launched.

#include "app/DuziAppDelegate.h"
#include "app/qt/DuziQuitSignals.h"
#include "app/qt/DuziSingleInstance.h"
#include "app/qt/DuziSystemObservers.h"
#include "diagnostics/DuziLogFile.h"

#include <memory>

namespace vorn {

class ProgramWindows {
public:
    // Needs a QGuiApplication. Everything given must outlive this stage.
    ProgramWindows(DuziAppDelegate& delegate, DuziSingleInstance& instance, DuziLogFile& logFile);
    ~ProgramWindows();

    // Forwards the desktop's screen, sleep and activation events from now on.
    void observeDesktop();

private:
    void quitFromSystem();

    DuziAppDelegate& delegate_;
    DuziQuitSignals quitSignals_;
    std::unique_ptr<DuziSystemObservers> observers_;
};

} // namespace vorn

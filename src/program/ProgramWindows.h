#pragma once
// The last stage of the program: the desktop's events reach the application delegate. SIGTERM,
// SIGINT, SIGHUP and the end of the session quit for real; a later start of the program reopens
// this one; screens, sleep, wake and activation are forwarded once the program has launched.

#include "app/DuziAppDelegate.h"
#include "app/qt/DuziQuitSignals.h"
#include "app/qt/DuziSingleInstance.h"
#include "app/qt/DuziSystemObservers.h"
#include "diagnostics/DuziLogFile.h"

#include <functional>
#include <memory>

namespace vorn {

class ProgramWindows {
public:
    // Needs a QGuiApplication. Everything given must outlive this stage. `firstOnSignal` runs on a
    // termination signal before the quit begins.
    ProgramWindows(DuziAppDelegate& delegate, DuziSingleInstance& instance, DuziLogFile& logFile,
                   std::function<void()> firstOnSignal = nullptr);
    ~ProgramWindows();

    // Forwards the desktop's screen, sleep and activation events from now on.
    void observeDesktop();
    // What ends the process when a quit signal is not answered in time (DuziQuitSignals).
    void setOnUnansweredSignal(std::function<void(int, bool)> end) { quitSignals_.setOnUnanswered(std::move(end)); }

private:
    void quitFromSystem();

    DuziAppDelegate& delegate_;
    std::function<void()> firstOnSignal_;
    DuziQuitSignals quitSignals_;
    std::unique_ptr<DuziSystemObservers> observers_;
};

} // namespace vorn

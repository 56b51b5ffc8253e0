#include "program/ProgramWindows.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QSessionManager>

namespace vorn {

ProgramWindows::ProgramWindows(DuziAppDelegate& delegate, DuziSingleInstance& instance, DuziLogFile& logFile,
                               std::function<void()> firstOnSignal)
    : delegate_(delegate), firstOnSignal_(std::move(firstOnSignal)), quitSignals_([this](int) {
          if (firstOnSignal_) firstOnSignal_();
          quitFromSystem();
      })
{
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (application)
        QObject::connect(application, &QGuiApplication::commitDataRequest, application,
                         [this](QSessionManager&) { quitFromSystem(); }, Qt::DirectConnection);

    instance.setLog([&logFile](const std::string& line) { logFile.logLine("info", line); });
    if (!instance.listen([this] { delegate_.handleReopen(); }))
        logFile.logLine("error", "single instance: " + instance.failure()
                                     + "; a second start will run beside this one");
}

ProgramWindows::~ProgramWindows() = default;

void ProgramWindows::observeDesktop()
{
    observers_ = std::make_unique<DuziSystemObservers>(DuziSystemEvents{
        .screensChanged = [this] { delegate_.screensChanged(); },
        .willSleep = [this] { delegate_.systemWillSleep(); },
        .didWake = [this] { delegate_.systemDidWake(); },
        .becameActive = [this] { delegate_.applicationBecameActive(); },
    });
}

void ProgramWindows::quitFromSystem()
{
    if (!delegate_.shouldTerminate(DuziQuitRequest{.fromSystem = true})) return;
    // Saved here, not once the event loop has unwound: whatever else the loop has due in this turn
    // (the first ring's warm-up, seconds long) must not stand between a quit signal and the save.
    // After it nothing the user made is at stake, so the quit watch may cut the rest short.
    delegate_.applicationWillTerminate();
    quitSignals_.quitSaved();
    QCoreApplication::quit();
}

} // namespace vorn

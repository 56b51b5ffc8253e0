#include "program/ProgramServices.h"

#include "app/DuziFeedback.h"

#include <unistd.h>

namespace vorn {

ProgramServices::ProgramServices(ProgramPlatform& platform, DuziLogFile& logFile,
                                 DuziCrashBookkeeping crashBookkeeping, LiveController& live)
    : platform(platform), logFile(logFile), crashBookkeeping(std::move(crashBookkeeping)), log(platform.systemLog(), logFile), memoryRelief(platform.scheduler()),
      bundle(DuziBundleInfo::main()), sounds(logFile), inputDevices(logFile), keyboardLock(logFile), appRings(logFile),
      settingsWindow(logFile), updates(platform, logFile, bundle), wallpaper(logFile), statusItem(logFile),
      // The chosen slot's action: keys go out through the display (none without one), and the text
      // slot and the program's own app slot reach the settings through the controller.
      actions({
          .main = platform.scheduler(),
          .workspace = platform.workspace(),
          .defaults = platform.defaults(),
          .log = log,
          .keys = platform.keySender(),
          .frontApps = platform.frontApps(),
          .playsFeedback = [] { return DuziFeedback::playsFeedback; },
          .playErrorSound = {},
          .toggleKeyboardLock = [this] { return keyboardLock.toggle(); },
          .showSlotInSettings = [&live](const DuziAction& slot) { live.showSlotInSettings(slot); },
          .openSettings = [&live] { live.openSettings(); },
          .ownDesktopID = "vorn",
          .ownExecutable = bundle.path,
      }),
      runner(actions.runner()), recentApps(platform.defaults()), live_(live), loggingPanel_(logFile),
      panelHost_(memoryRelief, platform.screens(), [&live]() -> const DuziConfiguration& { return live.configuration(); })
{
    if (FrontAppSource* front = platform.frontApps(); front && platform.hasDisplay()) {
        frontApps = std::make_unique<DuziForegroundTracker>(
            *front, recentApps, DuziForegroundTracker::Identity{"vorn", static_cast<std::int32_t>(::getpid())});
        frontApps->start();
        appRingOpening = std::make_unique<DuziAppRingOpening>(DuziAppRingOpeningSources{
            [this]() -> const DuziAppProfileSet& { return appRingSet; }, *frontApps, recentApps, {}, {}, {}});
    }
}

ProgramServices::~ProgramServices() = default;

DuziPanel& ProgramServices::ringPanel()
{
    if (!platform.hasDisplay()) return loggingPanel_;
    if (!panelAssembly_)
        panelAssembly_ = std::make_unique<DuziPanelAssembly>(
            panelHost_, log, platform.scheduler(), platform.screens(), *platform.pointer(), *platform.keyboard(),
            platform.inputOnlyCatcher(), [this](const DuziAction& action) { live_.activate(action); });
    return panelAssembly_->panel();
}

} // namespace vorn

#pragma once
// The help sheets the settings window shows over itself, registered with its hosted views: the
// troubleshooting sheet over the controller, the login item, the clipboard, the log file and the
// support page, and the changelog over the release notes kept on this computer.

#include "updates/DuziAppVersion.h"

#include <functional>
#include <optional>
#include <string>

namespace vorn {

class DuziLogFile;
class DuziRunApprovals;
class LiveController;
class ProgramPlatform;
class SettingsWindowWiring;
class UpdaterWiring;

class HelpSheetsWiring {
public:
    // `approvals` is asked when a sheet is made (the actions are built after this wiring).
    HelpSheetsWiring(ProgramPlatform& platform, DuziLogFile& logFile, UpdaterWiring& updates,
                     SettingsWindowWiring& settingsWindow, LiveController& live, const DuziBundleInfo& bundle,
                     std::function<DuziRunApprovals&()> approvals);
    HelpSheetsWiring(const HelpSheetsWiring&) = delete;
    HelpSheetsWiring& operator=(const HelpSheetsWiring&) = delete;

    // The support page of this build and system; none when the build has no support address.
    std::optional<std::string> supportPage() const;

private:
    ProgramPlatform& platform_;
    DuziLogFile& logFile_;
    UpdaterWiring& updates_;
    LiveController& live_;
    DuziBundleInfo bundle_;
    std::function<DuziRunApprovals&()> approvals_;
};

} // namespace vorn

#pragma once
// Everything the ring controller works with, handed in by the program (src/program) or by a test.
// All references must outlive the controller.

#include "model/DuziStarterDesktop.h"

#include "app/DuziStorageNotice.h"

#include <functional>

namespace vorn {

class Defaults;
class DuziActionRunnerService;
class DuziAppRingSetService;
class DuziInputDevicesService;
class DuziKeyboardLockService;
class DuziLog;
class DuziLogFile;
class DuziMouseButtonsService;
class DuziPanelService;
class DuziPermissionChecks;
class DuziSoundBankService;
class DuziTriggerClaimsService;
class FileChecks;
class Scheduler;

struct DuziControllerServices {
    Defaults& defaults;
    Scheduler& scheduler;       // the main thread's loop: the save timer, deferred steps
    DuziLog& log;               // system log and log file
    DuziLogFile& logFile;       // lines that go to the log file only
    const FileChecks& files;    // for the built-in rings of a first run
    DuziTriggerClaimsService& triggerClaims;
    DuziPanelService& panel;
    DuziActionRunnerService& runner;
    DuziSoundBankService& sounds;
    DuziInputDevicesService& inputDevices;
    DuziKeyboardLockService& keyboardLock;
    DuziAppRingSetService& appRings;
    DuziPermissionChecks& permissions;
    // Shows the settings window (the delegate's openSettings); may be empty.
    std::function<void()> openSettings;
    // The desktop's apps and keys for the rings the program makes by itself, asked each time such
    // rings are made; when empty, those rings get placeholders.
    std::function<DuziStarterDesktop()> starterDesktop;
    // What to tell the user when the whole settings file could not be read at start (it was kept
    // aside and the store started empty); none or empty when it was read.
    std::function<std::optional<DuziStorageNotice>()> settingsFileNotice;
    // The input devices' side of the button operations; none leaves every button recording and
    // stand-in inert.
    DuziMouseButtonsService* mouseButtons = nullptr;
};

} // namespace vorn

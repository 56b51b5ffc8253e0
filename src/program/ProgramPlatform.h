#pragma once
// The platform the program runs on, chosen once by choosePlatform: the Linux desktop over the X11
// display, or the in-memory fakes. Everything built after it sees only these interfaces.

#include "app/DuziStorageNotice.h"
#include "app/ports/DuziPermissionChecks.h"
#include "base/Scheduler.h"
#include "duzi/panel/qt/DuziQtPanelWindows.h"
#include "platform/DesktopChangeEvents.h"
#include "platform/DesktopPicture.h"
#include "platform/DesktopWallpaperSettings.h"
#include "platform/AudioOutput.h"
#include "platform/Defaults.h"
#include "platform/DesktopDefaultApps.h"
#include "base/FileChecks.h"
#include "platform/FrontAppSource.h"
#include "platform/HttpClient.h"
#include "platform/HotKeyGrabber.h"
#include "platform/KeySender.h"
#include "platform/KeyboardGrab.h"
#include "platform/LoginItem.h"
#include "platform/MenuAccessibility.h"
#include "platform/NotificationCentre.h"
#include "platform/PointerQuery.h"
#include "platform/PointerWarp.h"
#include "platform/RunningApps.h"
#include "platform/ScreenInfo.h"
#include "platform/SystemAppearance.h"
#include "platform/SystemLog.h"
#include "platform/Workspace.h"
#include "platform/WorkspaceChangeListeners.h"

#include <filesystem>
#include <memory>
#include <optional>

namespace vorn {

class DuziLogFile;
class HidAttachWatch;
class HidDeviceAccess;
class HidDeviceList;
class HidReportWriter;
class MouseButtonSender;
class MouseButtonTap;

class ProgramPlatform {
public:
    virtual ~ProgramPlatform() = default;

    virtual Defaults& defaults() = 0;
    virtual Scheduler& scheduler() = 0;
    virtual const ScreenInfo& screens() = 0;
    virtual SystemLog& systemLog() = 0;
    virtual FileChecks& files() = 0;
    virtual const DesktopDefaultApps& defaultApps() = 0;
    virtual LoginItem& loginItem() = 0;
    virtual Workspace& workspace() = 0;
    virtual DuziPermissionChecks& permissions() = 0;
    // Other apps' menus on the accessibility bus (used from the menu service's queue only).
    virtual MenuAccessibility& menuAccessibility() = 0;
    // The ring sounds' output, and the folder of the user's own sound files (empty: none).
    virtual AudioOutput& audioOutput() = 0;
    virtual std::filesystem::path soundsFolder() const = 0;
    virtual NotificationCentre& notifications() = 0;
    virtual HttpClient& http() = 0;

    // The display's services, all or none: without a display no shortcut is claimed, no ring is
    // shown (the log stands in for the panel) and no keys are sent.
    virtual bool hasDisplay() const = 0;
    virtual HotKeyGrabber* hotKeys() = 0;
    virtual KeySender* keySender() = 0;
    virtual FrontAppSource* frontApps() = 0;
    virtual PointerQuery* pointer() = 0;
    virtual PointerWarp* pointerWarp() = 0;
    virtual KeyboardGrab* keyboard() = 0;
    virtual RunningApps& runningApps() = 0; // none listed without a display
    // The catcher behind the ring where no compositor runs; empty where Qt's catcher serves.
    virtual DuziQtPanelWindows::InputOnlyCatcherMaker inputOnlyCatcher() = 0;
    // The mouse-button tap (it makes nothing until a button is bound) and the attached HID devices.
    virtual MouseButtonTap& mouseTap() = 0;
    virtual HidDeviceList& hidDevices() = 0;
    // The devices read for their buttons, word of devices attached, output reports to them, and
    // synthetic mouse buttons; none where the platform has them not (nothing is read or sent).
    virtual HidDeviceAccess* hidDeviceAccess() { return nullptr; }
    virtual HidAttachWatch* hidAttachWatch() { return nullptr; }
    virtual HidReportWriter* hidReportWriter() { return nullptr; }
    virtual MouseButtonSender* buttonSender() { return nullptr; }
    // The picture behind the screen, for the ring over a light wallpaper; none where it cannot be read.
    virtual DesktopPicture* desktopPicture() { return nullptr; }
    // Word that the desktop picture or the workspace changed; none where nobody tells.
    virtual DesktopChangeEvents* desktopChanges() { return nullptr; }
    // Everyone who hears of a workspace change; a platform whose display server tells one passes it on.
    WorkspaceChangeListeners& workspaceChanges() { return workspaceChanges_; }
    // What the screen shows behind a ring with glass; none where it cannot be read.
    virtual ScreenBackdrop* screenBackdrop() { return nullptr; }
    // The desktop's dark setting and accent colour; none where no desktop can be asked.
    virtual SystemAppearance* systemAppearance() { return nullptr; }
    // The wallpaper the desktop's own settings name; none where no desktop can be asked.
    virtual DesktopWallpaperSettings* desktopWallpaper() { return nullptr; }

    // Says in the log file what loading the settings had to do; the log session must have started.
    virtual void reportSettingsLoad(DuziLogFile&) {}
    // What to tell the user when the settings file could not be read at start; none when it could.
    virtual std::optional<DuziStorageNotice> settingsFileNotice() const { return std::nullopt; }

private:
    WorkspaceChangeListeners workspaceChanges_;
};

enum class PlatformKind {
    desktop,  // X11 and the Linux desktop; needs a QApplication on this thread
    inMemory, // the fakes: no display server, no files of the user, a virtual clock
};

std::unique_ptr<ProgramPlatform> choosePlatform(PlatformKind kind);

} // namespace vorn

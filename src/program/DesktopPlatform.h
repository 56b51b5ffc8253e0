/*
 * Owns the concrete Linux services and hands them to the program through the ProgramPlatform
 * interface. The constructor opens the X11 display and builds the helpers that need its connection
 * only when that worked, so a run without a display still has settings, scheduler, sound and HTTP.
 * Members are built from top to bottom and destroyed in reverse, and several are given pointers or
 * references to earlier ones, so the declaration order matters. What the getters return stays
 * owned here and must not be used once this object is gone.
 */
#pragma once
// The program's platform on a Linux desktop: the settings file, Qt's event loop and screens, the
// system log, the autostart entry, the desktop's way of opening things, and the X11 display (hot
// keys, key sender, pointer, front app, keyboard grab, input-only catcher) when it can be reached.
// Needs a QApplication on the calling thread; lives on it.

#include "platform/LocalFileChecks.h"
#include "platform/fake/FakeRunningApps.h"
#include "platform/linux/LinuxDesktopAccess.h"
#include "platform/linux/AtspiMenuAccessibility.h"
#include "platform/linux/CurlHttpClient.h"
#include "platform/linux/DbusNotificationCentre.h"
#include "platform/linux/DesktopWallpaperSettings.h"
#include "platform/linux/GioDesktopSettings.h"
#include "platform/linux/JsonFileDefaults.h"
#include "platform/linux/LinuxWorkspace.h"
#include "platform/linux/PortalSystemAppearance.h"
#include "platform/linux/PulseAudioOutput.h"
#include "platform/linux/QtScheduler.h"
#include "platform/linux/QtScreens.h"
#include "platform/linux/SyslogSystemLog.h"
#include "platform/linux/XdgDefaultApps.h"
#include "platform/linux/XdgAutostartLoginItem.h"
#include "platform/linux/HidrawDevices.h"
#include "platform/linux/HidrawReportWriter.h"
#include "platform/linux/UdevHidAttachWatch.h"
#include "platform/linux/UdevHidDeviceList.h"
#include "platform/x11/X11ButtonSender.h"
#include "platform/x11/X11KeyboardGrab.h"
#include "platform/x11/X11MouseButtonTap.h"
#include "platform/x11/X11RunningApps.h"
#include "platform/x11/X11DesktopChangeWatch.h"
#include "platform/x11/X11RootBackground.h"
#include "platform/x11/X11ScreenBackdrop.h"
#include "platform/x11/X11Services.h"
#include "program/DuziDevicePermissions.h"
#include "program/ProgramPlatform.h"

namespace vorn {

class DesktopPlatform final : public ProgramPlatform {
public:
    // The display is opened in the initialiser list, so the body can test it before each step that
    // needs it. The root background has to be made before the screen backdrop, which is given its
    // raw pointer.
    DesktopPlatform();
    ~DesktopPlatform() override;

    Defaults& defaults() override { return defaults_; }
    Scheduler& scheduler() override { return scheduler_; }
    const ScreenInfo& screens() override { return screens_; }
    SystemLog& systemLog() override { return systemLog_; }
    FileChecks& files() override { return files_; }
    const DesktopDefaultApps& defaultApps() override { return defaultApps_; }
    LoginItem& loginItem() override { return loginItem_; }
    Workspace& workspace() override { return workspace_; }
    DuziPermissionChecks& permissions() override { return permissions_; }
    MenuAccessibility& menuAccessibility() override { return menus_; }
    AudioOutput& audioOutput() override { return audio_; }
    std::filesystem::path soundsFolder() const override;
    NotificationCentre& notifications() override { return notifications_; }
    HttpClient& http() override { return http_; }

    // The display is opened once, in the constructor, so this answer holds for the object's life.
    // Without a display the hot key, sender, pointer and grab getters below return null, while the
    // HID getters still return an object.
    bool hasDisplay() const override { return display_ != nullptr; }
    HotKeyGrabber* hotKeys() override { return display_ ? &display_->hotKeys() : nullptr; }
    KeySender* keySender() override { return display_ ? &display_->keySender() : nullptr; }
    FrontAppSource* frontApps() override { return display_ ? &display_->frontApp() : nullptr; }
    PointerQuery* pointer() override { return display_ ? &display_->pointer() : nullptr; }
    PointerWarp* pointerWarp() override { return display_ ? &display_->pointerWarp() : nullptr; }
    KeyboardGrab* keyboard() override { return keyboard_.get(); }
    RunningApps& runningApps() override
    {
        if (runningApps_) return *runningApps_;
        return noRunningApps_;
    }
    // The maker is empty without a display, so test it before calling it. It keeps a reference to
    // the display's connection and must not be called after this object is gone.
    DuziQtPanelWindows::InputOnlyCatcherMaker inputOnlyCatcher() override;
    MouseButtonTap& mouseTap() override { return mouseTap_; }
    HidDeviceList& hidDevices() override { return hidDevices_; }
    HidDeviceAccess* hidDeviceAccess() override { return &hidraw_; }
    HidAttachWatch* hidAttachWatch() override { return &attachWatch_; }
    HidReportWriter* hidReportWriter() override { return &reportWriter_; }
    MouseButtonSender* buttonSender() override { return buttonSender_.get(); }
    DesktopPicture* desktopPicture() override { return rootBackground_.get(); }
    DesktopChangeEvents* desktopChanges() override { return desktopChanges_.get(); }
    ScreenBackdrop* screenBackdrop() override { return screenBackdrop_.get(); }
    SystemAppearance* systemAppearance() override { return appearance_.get(); }
    // Null without a display, and also when HOME is unset or not absolute: "/home/me" passes the
    // test in the constructor, "home/me" does not.
    DesktopWallpaperSettings* desktopWallpaper() override { return wallpaper_.get(); }

    void reportSettingsLoad(DuziLogFile& logFile) override;
    std::optional<DuziStorageNotice> settingsFileNotice() const override;

private:
    // Where a rewrite of a mouse button in force is noted, for the next start to undo after a kill.
    static std::filesystem::path buttonMapNote();

    JsonFileDefaults defaults_;
    // Has to stay above the workspace and the mouse tap, which are constructed with it.
    QtScheduler scheduler_;
    QtScreens screens_;
    SyslogSystemLog systemLog_;
    LocalFileChecks files_;
    XdgDefaultApps defaultApps_{XdgFolders::fromEnvironment()};
    XdgAutostartLoginItem loginItem_;
    LinuxWorkspace workspace_;
    DuziDevicePermissions permissions_;
    UdevHidDeviceList hidDevices_;
    HidrawDevices hidraw_;
    UdevHidAttachWatch attachWatch_;
    HidrawReportWriter reportWriter_;
    // The mouse buttons the program sends itself, for the tap to recognise.
    SentKeyLedger buttonLedger_;
    // Takes the address of the ledger above; the button sender gets the same one, which is how the
    // tap can tell the program's own presses from the user's.
    X11MouseButtonTap mouseTap_;
    AtspiMenuAccessibility menus_;
    FakeRunningApps noRunningApps_;
    PulseAudioOutput audio_;
    DbusNotificationCentre notifications_;
    CurlHttpClient http_;
    // Declared last so that the grab goes before the display it holds.
    std::unique_ptr<X11Services> display_;
    // Built on the display's connection, like most of the members that follow, and therefore
    // declared after it: reverse destruction ends them while the connection is still open.
    std::unique_ptr<X11KeyboardGrab> keyboard_;
    std::unique_ptr<X11RunningApps> runningApps_;
    std::unique_ptr<X11RootBackground> rootBackground_;
    // Its handler captures this object and calls into the base class, which outlives the members.
    std::unique_ptr<X11DesktopChangeWatch> desktopChanges_;
    // Holds the root background's pointer, so it stays below that member.
    std::unique_ptr<X11ScreenBackdrop> screenBackdrop_;
    std::unique_ptr<X11ButtonSender> buttonSender_;
    std::unique_ptr<PortalSystemAppearance> appearance_;
    // The wallpaper settings receive the addresses of this and the next member, so both are
    // declared above them.
    GioGSettings gsettings_;
    GioXfconf xfconf_;
    std::unique_ptr<LinuxDesktopWallpaperSettings> wallpaper_;
};

} // namespace vorn

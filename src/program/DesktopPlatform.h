#pragma once
// The program's platform on a Linux desktop: the settings file, Qt's event loop and screens, the
// system log, the autostart entry, the desktop's way of opening things, and the X11 display (hot
// keys, key sender, pointer, front app, keyboard grab, input-only catcher) when it can be reached.
// Needs a QApplication on the calling thread; lives on it.

#include "platform/LocalFileChecks.h"
#include "platform/linux/CurlHttpClient.h"
#include "platform/linux/DbusNotificationCentre.h"
#include "platform/linux/JsonFileDefaults.h"
#include "platform/linux/LinuxWorkspace.h"
#include "platform/linux/QtScheduler.h"
#include "platform/linux/QtScreens.h"
#include "platform/linux/SyslogSystemLog.h"
#include "platform/linux/XdgAutostartLoginItem.h"
#include "platform/x11/X11KeyboardGrab.h"
#include "platform/x11/X11Services.h"
#include "program/DuziDevicePermissions.h"
#include "program/ProgramPlatform.h"

namespace vorn {

class DesktopPlatform final : public ProgramPlatform {
public:
    DesktopPlatform();
    ~DesktopPlatform() override;

    Defaults& defaults() override { return defaults_; }
    Scheduler& scheduler() override { return scheduler_; }
    const ScreenInfo& screens() override { return screens_; }
    SystemLog& systemLog() override { return systemLog_; }
    FileChecks& files() override { return files_; }
    LoginItem& loginItem() override { return loginItem_; }
    Workspace& workspace() override { return workspace_; }
    DuziPermissionChecks& permissions() override { return permissions_; }
    NotificationCentre& notifications() override { return notifications_; }
    HttpClient& http() override { return http_; }

    bool hasDisplay() const override { return display_ != nullptr; }
    HotKeyGrabber* hotKeys() override { return display_ ? &display_->hotKeys() : nullptr; }
    KeySender* keySender() override { return display_ ? &display_->keySender() : nullptr; }
    FrontAppSource* frontApps() override { return display_ ? &display_->frontApp() : nullptr; }
    PointerQuery* pointer() override { return display_ ? &display_->pointer() : nullptr; }
    KeyboardGrab* keyboard() override { return keyboard_.get(); }
    DuziQtPanelWindows::InputOnlyCatcherMaker inputOnlyCatcher() override;

    void reportSettingsLoad(DuziLogFile& logFile) override;

private:
    JsonFileDefaults defaults_;
    QtScheduler scheduler_;
    QtScreens screens_;
    SyslogSystemLog systemLog_;
    LocalFileChecks files_;
    XdgAutostartLoginItem loginItem_;
    LinuxWorkspace workspace_;
    DuziDevicePermissions permissions_;
    DbusNotificationCentre notifications_;
    CurlHttpClient http_;
    // Declared last so that the grab goes before the display it holds.
    std::unique_ptr<X11Services> display_;
    std::unique_ptr<X11KeyboardGrab> keyboard_;
};

} // namespace vorn

#pragma once
// The program's platform made of the in-memory fakes: settings in memory, a virtual clock that moves
// only when told, one screen, a display whose hot keys, pointer and keyboard are fed by hand, and a
// desktop that records what it was asked to open. Builds the whole program in a test, without a
// display server and without touching the user's files.

#include "base/FakeScheduler.h"
#include "platform/fake/FakeDefaultApps.h"
#include "platform/fake/FakeDesktopWallpaperSettings.h"
#include "platform/fake/FakeFileChecks.h"
#include "platform/fake/FakeFrontAppSource.h"
#include "platform/fake/FakeHidDeviceList.h"
#include "platform/fake/FakeHotKeyGrabber.h"
#include "platform/fake/FakeKeySender.h"
#include "platform/fake/FakeKeyboardGrab.h"
#include "platform/fake/FakeLoginItem.h"
#include "platform/fake/FakeMouseButtonTap.h"
#include "platform/fake/FakePointerQuery.h"
#include "platform/fake/FakePointerWarp.h"
#include "platform/fake/FakeScreens.h"
#include "platform/fake/FakeSystemLog.h"
#include "platform/fake/FakeWorkspace.h"
#include "platform/fake/FakeRunningApps.h"
#include "platform/fake/RecordingAudioOutput.h"
#include "platform/fake/MemoryDefaults.h"
#include "platform/fake/MemoryMenuTree.h"
#include "platform/fake/MemoryNotificationCentre.h"
#include "platform/fake/OfflineHttpClient.h"
#include "program/ProgramPlatform.h"

namespace vorn {

class InMemoryPlatform final : public ProgramPlatform {
public:
    Defaults& defaults() override { return settings; }
    Scheduler& scheduler() override { return clock; }
    const ScreenInfo& screens() override { return screenList; }
    SystemLog& systemLog() override { return system; }
    FileChecks& files() override { return fileChecks; }
    const DesktopDefaultApps& defaultApps() override { return apps; }
    LoginItem& loginItem() override { return login; }
    Workspace& workspace() override { return desktop; }
    NotificationCentre& notifications() override { return notificationCentre; }
    HttpClient& http() override { return network; }
    DuziPermissionChecks& permissions() override { return granted; }
    MenuAccessibility& menuAccessibility() override { return menus; }
    AudioOutput& audioOutput() override { return audio; }
    std::filesystem::path soundsFolder() const override { return {}; } // no files of the user

    bool hasDisplay() const override { return true; }
    HotKeyGrabber* hotKeys() override { return &keys; }
    KeySender* keySender() override { return &sentKeys; }
    FrontAppSource* frontApps() override { return &front; }
    PointerQuery* pointer() override { return &mouse; }
    PointerWarp* pointerWarp() override { return &mouseWarp; }
    KeyboardGrab* keyboard() override { return &keyboardGrab; }
    RunningApps& runningApps() override { return runningAppList; }
    DuziQtPanelWindows::InputOnlyCatcherMaker inputOnlyCatcher() override { return {}; }
    MouseButtonTap& mouseTap() override { return buttonTap; }
    HidDeviceList& hidDevices() override { return hid; }
    DesktopWallpaperSettings* desktopWallpaper() override { return &wallpaper; }

    class GrantedPermissions final : public DuziPermissionChecks {
    public:
        bool isTrustedForInput() const override { return true; }
        bool canReadDevices() const override { return devices; }
        bool devices = false;
    };

    MemoryDefaults settings;
    FakeScheduler clock;
    FakeScreens screenList;
    FakeSystemLog system;
    FakeFileChecks fileChecks;
    FakeDefaultApps apps;
    FakeLoginItem login;
    FakeWorkspace desktop;
    MemoryNotificationCentre notificationCentre;
    OfflineHttpClient network;
    GrantedPermissions granted;
    FakeHotKeyGrabber keys;
    FakeKeySender sentKeys;
    FakeFrontAppSource front;
    FakePointerQuery mouse;
    FakePointerWarp mouseWarp{mouse};
    FakeMouseButtonTap buttonTap;
    FakeHidDeviceList hid;
    FakeKeyboardGrab keyboardGrab;
    MemoryMenuTree menus;
    FakeRunningApps runningAppList;
    RecordingAudioOutput audio;
    FakeDesktopWallpaperSettings wallpaper;
};

} // namespace vorn

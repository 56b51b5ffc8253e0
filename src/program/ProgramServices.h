#pragma once
// The second stage of the program, over the chosen platform: the log, memory relief, the actions
// that run chosen slots, the app rings' view of the app in front, the ring panel (made on first use;
// the log stands in for it without a display), the tray item, and the stand-ins for the services
// whose subsystems are not built yet. The ring's sounds play through the platform's audio output.

#include "actions/qt/DuziProgramActions.h"
#include "app/qt/DuziHUD.h"
#include "apprings/DuziForegroundTracker.h"
#include "apprings/DuziRecentApps.h"
#include "diagnostics/DuziLogFile.h"
#include "diagnostics/DuziMemoryRelief.h"
#include "diagnostics/ProgramLog.h"
#include "duzi/panel/qt/DuziPanelAssembly.h"
#include "model/DuziAppProfileSet.h"
#include "program/ActionRunnerWiring.h"
#include "program/AppRingMakingWiring.h"
#include "program/AppRingsPageWiring.h"
#include "program/AppRingSetWiring.h"
#include "program/DuziAppRingOpening.h"
#include "program/DuziLoggingPanel.h"
#include "program/DuziStandIns.h"
#include "program/KeyboardLockWiring.h"
#include "program/LiveController.h"
#include "program/MouseButtonsWiring.h"
#include "program/MenuAvailabilityWiring.h"
#include "program/PanelHostWiring.h"
#include "program/RingLookWiring.h"
#include "program/UpdaterWiring.h"
#include "program/UpdateSectionWiring.h"
#include "program/WelcomeTourWiring.h"
#include "program/WallpaperWiring.h"
#include "program/ProgramPlatform.h"
#include "program/SettingsWindowWiring.h"
#include "program/SoundBankWiring.h"
#include "program/RingOpeningWiring.h"
#include "program/LookPagesWiring.h"
#include "program/RingPageWiring.h"
#include "program/SlotEditorWiring.h"
#include "program/SoundSettingsWiring.h"
#include "program/TrayCardWiring.h"
#include "program/HelpSheetsWiring.h"
#include "updates/DuziAppVersion.h"

#include <memory>

namespace vorn {

class ProgramServices {
public:
    // Everything given by reference must outlive the services.
    ProgramServices(ProgramPlatform& platform, DuziLogFile& logFile, DuziCrashBookkeeping crashBookkeeping,
                    LiveController& live);
    ~ProgramServices();
    ProgramServices(const ProgramServices&) = delete;
    ProgramServices& operator=(const ProgramServices&) = delete;

    // The ring panel: the real one over the display, made on first use; the log without a display.
    DuziPanel& ringPanel();
    bool ringPanelMade() const { return panelAssembly_ != nullptr; }

    ProgramPlatform& platform;
    DuziLogFile& logFile;
    const DuziCrashBookkeeping crashBookkeeping;
    ProgramLog log;
    DuziMemoryRelief memoryRelief;
    const DuziBundleInfo bundle;

    // The ring's sounds: the bank over the platform's audio output, the controller's and the feedback
    // sounds' view of it.
    DuziSoundBank soundBank;
    SoundBankWiring sounds;
    DuziFeedbackSounds feedbackSounds;
    // The device-button watcher and the vendor button service; the mouse-button tap, behind the
    // trigger claims, the controller's buttons and its input devices, reaches them.
    DeviceButtonsWiring deviceButtons;
    MouseButtonsWiring mouseButtons;
    // The keyboard lock for cleaning, and the keyboard grab it shares with the ring panel.
    KeyboardLockWiring keyboardLock;
    UpdaterWiring updates;
    // The settings window, over the controller once the delegate has made it.
    SettingsWindowWiring settingsWindow;
    // The sounds block the settings window hosts.
    SoundSettingsWiring soundSettings;
    // The look sub-tabs' column and the Effects page.
    LookPagesWiring lookPages;
    // The desktop picture behind the settings preview.
    WallpaperWiring wallpaper;
    // The tray icon and its card; the help sheets the settings window shows.
    TrayCardWiring statusItem;
    HelpSheetsWiring helpSheets;
    // The About page's update row and the what's-new sheet.
    UpdateSectionWiring updateSection;
    WelcomeTourWiring welcomeTour;

    // Other apps' menus over the accessibility bus, for menu-command slots and opening app rings.
    DuziMenuCommandService menuCommands;
    MenuAvailabilityWiring menuAvailability{menuCommands};
    // The one message strip, for failed actions and the storage notice.
    DuziHUD failureStrip;
    DuziProgramActions actions;
    ActionRunnerWiring runner;
    // Making and re-planning app rings: desktop entries, the running app's menus, the installed apps.
    AppRingMakingWiring appRingMaking;
    // The stored app rings and the approvals that depend on them, behind the controller.
    AppRingSetWiring appRings;

    DuziRecentApps recentApps;
    // Both only with a display, whose front app they follow.
    std::unique_ptr<DuziForegroundTracker> frontApps;
    std::unique_ptr<DuziAppRingOpening> appRingOpening;
    // The rings page of the settings window.
    RingPageWiring ringPage;
    // Its Shortcut and Mouse sub-tabs.
    RingOpeningWiring ringOpening;
    // The Apps sub-tab of the settings window.
    AppRingsPageWiring appRingsPage;
    // The rings page's slot card and symbol picker.
    SlotEditorWiring slotEditor;

private:
    LiveController& live_;
    DuziLoggingPanel loggingPanel_;
    PanelHostWiring panelHost_;
    RingLookWiring ringLook_;
    DuziDesktopPictureSource desktopPictureSource();
    std::unique_ptr<DuziPanelAssembly> panelAssembly_;
};

} // namespace vorn

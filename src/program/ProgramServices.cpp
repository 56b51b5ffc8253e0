#include "program/ProgramServices.h"

#include "kit/qt/VornAppearanceFollower.h"

#include "actions/DuziTerminalLaunch.h"
#include "app/DuziFeedback.h"
#include "platform/DesktopEntry.h"
#include "platform/x11/X11ClipboardCopy.h"
#include "platform/x11/X11WindowActivation.h"
#include "settings/apprings/DuziMouseButtonDialog.h"
#include "settings/qt/DuziSettingsWindow.h"
#include "settings/qt/DuziSettingsWindowController.h"

#include <unistd.h>

#include <cstdlib>

namespace vorn {

namespace {

// "$XDG_DATA_HOME/vorn/MenuCache", the data home defaulting to ~/.local/share; none without either.
std::optional<std::filesystem::path> menuCacheFolder()
{
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/')
        return std::filesystem::path(data) / "vorn" / "MenuCache";
    if (const char* home = std::getenv("HOME"); home && *home == '/')
        return std::filesystem::path(home) / ".local" / "share" / "vorn" / "MenuCache";
    return std::nullopt;
}

} // namespace

ProgramServices::ProgramServices(ProgramPlatform& platform, DuziLogFile& logFile,
                                 DuziCrashBookkeeping crashBookkeeping, LiveController& live)
    : platform(platform), logFile(logFile), crashBookkeeping(std::move(crashBookkeeping)), log(platform.systemLog(), logFile), memoryRelief(platform.scheduler()),
      bundle(DuziBundleInfo::main()),
      soundBank({platform.scheduler(), platform.audioOutput(), DuziUserSounds(platform.soundsFolder()), {}}),
      sounds(soundBank), feedbackSounds(sounds),
      deviceButtons({.devices = platform.hidDeviceAccess(),
                     .attachments = platform.hidAttachWatch(),
                     .writer = platform.hidReportWriter(),
                     .sender = platform.buttonSender(),
                     .list = platform.hidDevices(),
                     .scheduler = platform.scheduler(),
                     .defaults = platform.defaults(),
                     .log = [&logFile](const std::string& line) { logFile.logLine("info", line); }}),
      mouseButtons(platform.mouseTap(), platform.scheduler(), platform.permissions(), platform.hidDevices(),
                   platform.defaults(), deviceButtons),
      keyboardLock(platform, log),
      updates(platform, logFile, bundle),
      settingsWindow(platform, log, memoryRelief, updates, keyboardLock, bundle.shortVersion, bundle.version),
      soundSettings(settingsWindow, soundBank),
      lookPages(settingsWindow, platform, soundBank),
      wallpaper(platform,
                [this]() -> QWidget* {
                    DuziSettingsWindow* window = settingsWindow.window();
                    DuziSettingsWindowController* open = window ? window->current() : nullptr;
                    return open ? open->window() : nullptr;
                }),
      statusItem(platform, log, updates, settingsWindow, keyboardLock, live, bundle),
      helpSheets(platform, logFile, updates, settingsWindow, live, bundle,
                 [this]() -> DuziRunApprovals& { return actions.approvals(); }),
      updateSection(platform, updates, settingsWindow, bundle),
      welcomeTour(platform, settingsWindow),
      menuCommands(DuziMenuCommandServiceSetup{
          .main = platform.scheduler(),
          .bus = platform.menuAccessibility(),
          .apps = platform.runningApps(),
          .cacheFolder = menuCacheFolder(),
          .locale = preferredMenuLocale(),
          .now = {},
          .log = &log,
      }),
      // The chosen slot's action: keys go out through the display (none without one), and the text
      // slot and the program's own app slot reach the settings through the controller.
      failureStrip(platform.scheduler()),
      actions({
          .main = platform.scheduler(),
          .workspace = platform.workspace(),
          .defaults = platform.defaults(),
          .log = log,
          .keys = platform.keySender(),
          .frontApps = platform.frontApps(),
          .menuCommands = &menuCommands,
          .playsFeedback = [] { return DuziFeedback::playsFeedback; },
          .playErrorSound = [this] { feedbackSounds.play(DuziSoundEvent::error); },
          .showFailureStrip = [this](double seconds, std::function<QWidget*(QWidget*)> message) {
              failureStrip.show(seconds, false, message);
          },
          .toggleKeyboardLock = [this] { return keyboardLock.toggle(); },
          .showSlotInSettings = [&live](const DuziAction& slot) { live.showSlotInSettings(slot); },
          .openSettings = [&live] { live.openSettings(); },
          .ownDesktopID = "vorn",
          .ownExecutable = bundle.path,
          .selectionCopier = platform.hasDisplay() ? std::make_shared<X11ClipboardCopy>() : nullptr,
          .windowActivation = platform.hasDisplay() ? std::make_shared<X11WindowActivation>() : nullptr,
      }),
      runner(actions.runner()),
      appRingMaking(platform.scheduler(), &menuCommands, DesktopAppIndex::standardFolders(), DesktopEntry::messagesLocale()),
      appRings(platform.defaults(), actions.approvals(), logFile, DuziTerminalSettings::current().home,
               appRingMaking.categories()),
      recentApps(platform.defaults()), ringPage(settingsWindow, platform, wallpaper.cache(), recentApps),
      ringOpening(settingsWindow, platform, deviceButtons, mouseButtons, ringPage, log),
      appRingsPage(settingsWindow, appRingMaking, menuCommands, platform.scheduler()),
      slotEditor(settingsWindow, platform, actions.approvals(), &menuCommands, DuziTerminalSettings::current().home), live_(live), loggingPanel_(logFile),
      panelHost_(memoryRelief, platform.screens(), [&live]() -> const DuziConfiguration& { return live.configuration(); },
                 feedbackSounds, soundBank),
      ringLook_(platform.systemAppearance())
{
    ringPage.setAppRingServices(logFile, appRingMaking, menuCommands);
    ringPage.setAppRingsPage(appRingsPage);
    ringLook_.setScreenBackdrop(platform.screenBackdrop());
    // The keyboard lock's cards wear the window look: its own scheme, or the desktop's when it follows it.
    keyboardLock.setCardsDark([this] {
        SystemAppearance* desktop = this->platform.systemAppearance();
        return VornAppearanceFollower::isDark(settingsWindow.interface().scheme().value(),
                                              desktop ? desktop->dark().value() : true);
    });
    // The Mouse sub-tab gives an app its own ring button through the App rings page's dialog.
    ringOpening.setMouseButtonDialog([this](const std::string& bundleID, const std::string& appName) {
        presentMouseButtonDialog(
            DuziButtonDialogServices{appRingsPage.prompts(), appRingsPage.buttonRecorder(), appRingsPage.buttonAssigner(),
                                     appRingsPage.scheduler(),
                                     [this](bool mark) { appRingsPage.setMarkSilentOnTimeout(mark); }},
            bundleID, appName);
    });
    // Update questions are asked in the settings window, which is shown for them.
    updates.prompt().setShowWindow([this]() -> DuziPromptCenter* {
        settingsWindow.show();
        DuziSettingsWindow* window = settingsWindow.window();
        DuziSettingsWindowController* open = window ? window->current() : nullptr;
        return open ? &open->prompts() : nullptr;
    });
    menuCommands.warmUp();
    if (FrontAppSource* front = platform.frontApps(); front && platform.hasDisplay()) {
        frontApps = std::make_unique<DuziForegroundTracker>(
            *front, recentApps, DuziForegroundTracker::Identity{"vorn", static_cast<std::int32_t>(::getpid())});
        frontApps->start();
        // An app without a ring that comes to the front has its menus read behind, for its first ring.
        frontApps->setOnAppActivated([this, &live](const AppWindowInfo& app) {
            const DuziAppProfileSet& set = live.appProfiles();
            if (set.isEnabled && !set.profileForApp(app.bundleIdentifier)) menuCommands.prepareMenus(app.bundleIdentifier);
        });
        ringPage.setFrontApps(frontApps.get());
        appRingOpening = std::make_unique<DuziAppRingOpening>(DuziAppRingOpeningSources{
            [&live]() -> const DuziAppProfileSet& { return live.appProfiles(); }, *frontApps, recentApps,
            [&live] { return live.editingProfileID(); },
            [this](const std::string& bundleID) { return appRingMaking.appName(bundleID); },
            [this, &live](const DuziOpenApp& app, const DuziConfiguration& main) {
                live.editAppProfiles([&](DuziAppProfileSet& set) { appRingMaking.makeOnOpen(set, app, main); });
            }});
    }
}

ProgramServices::~ProgramServices() = default;

DuziDesktopPictureSource ProgramServices::desktopPictureSource()
{
    DesktopPicture* picture = platform.desktopPicture();
    if (!picture) return {};
    // The ring asks in the global y-up space; the picture is read in the display server's y-down points.
    const auto space = std::make_shared<DuziScreenSpace>(platform.screens(), *platform.pointer());
    DuziDesktopPictureSource source;
    source.identity = [picture, space](const DuziDisplay& display) { return picture->identity(space->toYDown(display.frame)); };
    source.pixels = [picture, space](const DuziDisplay& display, int maxWidth) -> std::optional<PixelBuffer> {
        auto image = picture->pixels(space->toYDown(display.frame), maxWidth);
        if (!image) return std::nullopt;
        return PixelBuffer{image->width, image->height, std::move(image->rgba)};
    };
    return source;
}

DuziPanel& ProgramServices::ringPanel()
{
    if (!platform.hasDisplay()) return loggingPanel_;
    if (!panelAssembly_) {
        DuziRingLook look = ringLook_.ringLook();
        look.defaults = &platform.defaults();
        panelAssembly_ = std::make_unique<DuziPanelAssembly>(
            panelHost_, log, platform.scheduler(), platform.screens(), *platform.pointer(), platform.pointerWarp(),
            *keyboardLock.panelKeyboard(),
            platform.inputOnlyCatcher(), [this](const DuziAction& action) { live_.activate(action); },
            desktopPictureSource(), std::move(look));
    }
    return panelAssembly_->panel();
}

} // namespace vorn

#pragma once
// The program's application delegate: the launch sequence (launch-version bookkeeping, the log
// session, the "LAUNCH" and "DISPLAYS" lines, the ring controller, the update services, the tray
// item, then either staying in the tray or opening the settings window), the commands of the tray
// menu, the decision whether a request to quit is honoured, the answer to a reopen (another start of
// the program), the system observers' log lines, and the login item. Plain C++ on the main thread;
// the program (src/program) forwards the Qt and signal events to it.

#include "app/DuziController.h"
#include "diagnostics/DuziCrashReports.h"
#include "diagnostics/DuziLogFile.h"
#include "app/DuziQuitRequest.h"
#include "app/ports/DuziStatusMenuCommand.h"
#include "base/Subscription.h"
#include "updates/DuziAppVersion.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace vorn {

class Defaults;
class DuziKeyboardLockService;
class DuziLogFile;
class DuziMemoryRelief;
class DuziSettingsWindowService;
class DuziStatusItemService;
class DuziUpdateNotifierService;
class DuziUpdaterService;
class DuziWallpaperCacheService;
class LoginItem;
class Scheduler;
class ScreenInfo;
class SystemLog;

// How the program was started.
enum class DuziLaunchKind {
    standard,  // by the user: opens the settings window
    loginItem, // from the autostart entry: stays in the tray
};

struct DuziAppServices {
    Defaults& defaults;
    Scheduler& scheduler;
    DuziLogFile& logFile;
    SystemLog& systemLog;
    const ScreenInfo& screens;
    DuziUpdaterService& updater;
    DuziUpdateNotifierService& notifier;
    DuziStatusItemService& statusItem;
    DuziSettingsWindowService& settingsWindow;
    DuziWallpaperCacheService& wallpaper;
    DuziKeyboardLockService& keyboardLock;
    LoginItem& loginItem;
    DuziMemoryRelief& memoryRelief;
    DuziBundleInfo bundle;
    std::string desktopID;                 // the program's desktop-entry name, shown as its bundle
    DuziCrashBookkeeping crashBookkeeping;
    // Makes the ring controller (launch step 6); its openSettings is the delegate's.
    std::function<std::unique_ptr<DuziController>(std::function<void()> openSettings)> makeController;
    // Ends the event loop; applicationWillTerminate follows.
    std::function<void()> terminate;
    // Runs right after the log session started, for lines that must follow it.
    std::function<void()> afterLogSessionStarted;
    // The error sound, for a command that could not be done right now; empty: silent.
    std::function<void()> beep;
    // Opens the first ring, on the given screen when one is given; empty: the tray's "Show the ring"
    // does nothing.
    std::function<void(std::optional<int> screen)> showMainDuzi;
    // Shows a message on the failure strip for some seconds; empty: the log alone tells it.
    std::function<void(const std::string& message, double seconds)> showFailureStrip;
    // Empties the glyphs' in-memory icon caches, which the settings pages filled; empty: nothing.
    std::function<void()> purgeIconCaches;
};

class DuziAppDelegate {
public:
    static constexpr double deferredStartDelay = 1.0;  // seconds after launch: warm-up and memory relief
    static constexpr double memoryReliefDelay = 0.5;
    static constexpr double storageNoticeSeconds = 12.0; // on the failure strip: long enough to read

    explicit DuziAppDelegate(DuziAppServices services);
    ~DuziAppDelegate();
    DuziAppDelegate(const DuziAppDelegate&) = delete;
    DuziAppDelegate& operator=(const DuziAppDelegate&) = delete;

    void applicationDidFinishLaunching(DuziLaunchKind kind);
    // The controller's quit preparation (save at once, hot keys unregistered), then the clean-quit line.
    void applicationWillTerminate();
    // True when the request ends the program; otherwise the settings window is closed and the
    // program stays in the tray.
    bool shouldTerminate(const DuziQuitRequest& request);
    // Another start of the program handed over to this one. True when the settings window was opened.
    bool handleReopen();
    void perform(DuziStatusMenuCommand command);
    void openSettings();
    // Opens the settings window and its search.
    void openSearch();
    // The settings window closed.
    void settingsWindowClosed();
    // Switches the login item; a sentence for the user when it failed, none when all went well or
    // nothing had to change.
    std::optional<std::string> setOpensAtLogin(bool on);

    // System observers.
    void screensChanged();
    void systemWillSleep();
    void systemDidWake();
    // Another workspace became the current one.
    void activeSpaceChanged();
    void sessionBecameActive();
    void applicationBecameActive();

    // None before launching has finished.
    DuziController* controller() const { return controller_.get(); }
    bool isQuittingForReal() const { return isQuittingForReal_; }

private:
    std::function<void()> whileAlive(std::function<void()> work);
    // Tells the controller's storage notice, once: in the open settings window, else on the strip.
    void tellStorageNotice();

    DuziAppServices services_;
    std::shared_ptr<DuziAppDelegate*> self_;
    std::unique_ptr<DuziController> controller_;
    Subscription storageNoticeWatch_; // after the controller: it goes first
    bool isQuittingForReal_ = false;
    bool terminated_ = false;
};

} // namespace vorn

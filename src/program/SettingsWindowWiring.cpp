/*
 * Makes the settings window on first need, supplies it with the program's services, and runs its
 * setup export, import and reset. attach() comes first, since show() does nothing until the
 * delegate has a controller. The window object is then kept through closing and reopening until
 * shutDown(), while the objects behind a setup flow belong to one opening and are dropped when it
 * closes. The callbacks given to the window capture this object and look up its state when called.
 */
#include "program/SettingsWindowWiring.h"

#include "app/DuziAppDelegate.h"
#include "app/DuziControllerSetupHost.h"
#include "program/SettingsComponentsWiring.h"
#include "menubar/DuziSupportPage.h"
#include "diagnostics/DuziLog.h"
#include "diagnostics/DuziMemoryRelief.h"
#include "platform/DesktopAppIndex.h"
#include "platform/fake/FakeSystemAppearance.h"
#include "program/ProgramPlatform.h"
#include "program/UpdaterWiring.h"
#include "settings/qt/DuziSettingsWindow.h"
#include "settings/apprings/DuziAppRingsPage.h"
#include "platform/DesktopAccess.h"
#include "settings/general/DuziGeneralPage.h"
#include "settings/general/DuziSetupExchange.h"
#include "settings/general/qt/DuziQtFileChooser.h"
#include "settings/qt/DuziSettingsWindowController.h"
#include "settings/root/DuziModalLayer.h"
#include "settings/root/DuziSettingsView.h"
#include "settings/root/qt/DuziSettingsRootView.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>

namespace vorn {

namespace {

// The panels of one opening of the window. A panel runs its own event loop, in which the window may
// close and go: a file chosen after that is treated as no choice, so nothing reports into prompts
// that are gone.
class PanelsOverWindow final : public DuziFileChooser {
public:
    explicit PanelsOverWindow(DuziSettingsWindowController& window) : window_(&window), panels_(window.window()) {}

    std::optional<std::string> chooseFileToOpen(std::string_view message) override
    {
        auto chosen = panels_.chooseFileToOpen(message);
        return window_ ? chosen : std::nullopt;
    }
    std::optional<std::string> chooseFileToSave(std::string_view proposedName, std::string_view message) override
    {
        auto chosen = panels_.chooseFileToSave(proposedName, message);
        return window_ ? chosen : std::nullopt;
    }

private:
    // Turns null by itself when the window's controller is destroyed, which is how the checks
    // after a panel notice that the window has gone.
    QPointer<DuziSettingsWindowController> window_;
    DuziQtFileChooser panels_;
};

} // namespace

// What one opening of the window needs for its setup flows. The exchange works through the host
// and the panels beside it, so it is declared last and therefore destroyed first.
struct SettingsWindowWiring::SetupOpening {
    // Compared with the current window to tell whether this set belongs to it.
    DuziSettingsWindowController* window;
    DuziControllerSetupHost host;
    PanelsOverWindow panels;
    std::unique_ptr<DuziSetupExchange> exchange;
};

SettingsWindowWiring::SettingsWindowWiring(ProgramPlatform& platform, DuziLog& log, DuziMemoryRelief& memoryRelief,
                                           UpdaterWiring& updates, DuziKeyboardLockService& keyboardLock,
                                           std::optional<std::string> shortVersion, std::optional<std::string> build)
    : platform_(platform), log_(log), memoryRelief_(memoryRelief), updates_(updates), shortVersion_(std::move(shortVersion)),
      build_(std::move(build)), controller_(platform.loginItem(), keyboardLock), interface_(platform.defaults())
{
}

// Defaulted here, where the types held by unique_ptr are complete, as deleting them requires.
SettingsWindowWiring::~SettingsWindowWiring() = default;

// Kept in two places: the adapter reaches the controller through it, and this class reports the
// closed window and the quit command to it.
void SettingsWindowWiring::attach(DuziAppDelegate& delegate)
{
    delegate_ = &delegate;
    controller_.attach(delegate);
}

// The callback captures this object, so shutDown() has to take it back from the adapter.
void SettingsWindowWiring::setRingOpening(DuziRingOpening* opening)
{
    controller_.setRingOpening(opening, [this] { return windowScreen(); });
}

std::optional<int> SettingsWindowWiring::windowScreen() const
{
    DuziSettingsWindowController* current = window_ ? window_->current() : nullptr;
    if (!current || !current->window() || !current->window()->screen()) return std::nullopt;
    // The position in Qt's list of screens, so the second of two gives 1. A screen that is not in
    // the list gives -1, which is turned into no answer.
    const int index = static_cast<int>(QGuiApplication::screens().indexOf(current->window()->screen()));
    return index >= 0 ? std::optional<int>(index) : std::nullopt;
}

// Makes the window once; later calls return the same one, and the reference is good until
// shutDown().
DuziSettingsWindow& SettingsWindowWiring::windowNow()
{
    if (window_) return *window_;
    // The desktop's appearance is the platform's, the one the rings follow; without a desktop to ask,
    // the window stays dark.
    SystemAppearance* appearance = platform_.systemAppearance();
    if (!appearance) {
        // Held by a member and not a local, because the window goes on using the appearance after
        // this function returns.
        if (!noDesktopAppearance_) noDesktopAppearance_ = std::make_unique<FakeSystemAppearance>(true);
        appearance = noDesktopAppearance_.get();
    }
    // The services are matched by position. Two callbacks of the same type that trade places still
    // compile but answer for each other, so keep the order of the struct's fields.
    window_ = std::make_unique<DuziSettingsWindow>(DuziSettingsWindowServices{
        controller_, platform_.defaults(), platform_.scheduler(), interface_, *appearance, log_, setup_, hosted_,
        shortVersion_,
        [this] {
            // Lets go of the setup objects before the delegate hears of the closing. A flow still
            // running has its own hold on them and finishes with them.
            setupOpening_.reset();
            if (delegate_) delegate_->settingsWindowClosed();
        },
        [this](double seconds) { memoryRelief_.schedule(seconds); },
        [this](double interval) { updates_.updater().refreshIfDue(interval); },
        [this] {
            // A build without a support address has its help in the troubleshooting sheet.
            if (const std::optional<std::string> address = supportAddress()) {
                const std::string page = supportPageURL(*address, shortVersion_, build_, DuziOsRelease::current());
                platform_.workspace().openURL(page, [](const WorkspaceResult&) {});
            } else if (DuziSettingsWindowController* open = window_ ? window_->current() : nullptr) {
                open->view().modal().openTroubleshooting();
            }
        },
        [] { return true; },
        platform_.pointer(),
        [this] {
            if (delegate_) delegate_->perform(DuziStatusMenuCommand::quit);
        },
        SettingsComponentsWiring::appIcon});
    return *window_;
}

// Gives the setup objects for the window now open, made at the first request of that opening. Null
// without an open window or a controller.
std::shared_ptr<SettingsWindowWiring::SetupOpening> SettingsWindowWiring::setupOpening()
{
    DuziSettingsWindowController* current = window_ ? window_->current() : nullptr;
    if (!current || !current->window() || !controller_.hasController()) return nullptr;
    // A set made for another window points to views and prompts that are not this window's, so it
    // is reused only when the window matches.
    if (setupOpening_ && setupOpening_->window == current) return setupOpening_;
    // Whether an imported app ring's app is installed is read from the desktop's entries; without a
    // display there is no desktop, and every app counts as installed.
    std::function<bool(const std::string&)> isInstalled;
    if (platform_.hasDisplay()) {
        // Made once and kept for later openings, because the check built from it goes on using it.
        if (!desktopApps_) desktopApps_ = std::make_unique<DesktopAppIndex>(DesktopAppIndex::standardFolders());
        isInstalled = desktopEntryExists(*desktopApps_);
    }
    // The exchange starts out null and is made only when the host and the panels have their final
    // place on the heap; it refers to them there, so the struct must not be moved afterwards.
    auto opening = std::make_shared<SetupOpening>(
        SetupOpening{current, DuziControllerSetupHost(controller_.controller()), PanelsOverWindow(*current), nullptr});
    opening->exchange = std::make_unique<DuziSetupExchange>(DuziSetupExchangeServices{
        .controller = opening->host,
        .prompts = current->prompts(),
        .chooser = opening->panels,
        .files = platform_.files(),
        .isInstalled = std::move(isInstalled),
        .shortVersion = shortVersion_,
        .build = build_,
        .ownAppID = "vorn",
        .resetEverything = [current] { current->view().resetEverything(); },
        .importedSelection = [current](std::optional<Uuid> firstRing) { current->view().selectImported(firstRing); },
        .keptSetupsFolder = standardKeptSetupsFolder(),
        .offerImportedAppRing = [current, controller = &controller_.controller()](const DuziFileImport::AppDuziOutcome& outcome) {
            offerImportedAppDuzi(current->prompts(), [controller](const auto& change) { controller->editAppProfiles(change); }, outcome);
        }});
    // Replaces an earlier set, which lives on only while a running flow still holds it.
    setupOpening_ = std::move(opening);
    return setupOpening_;
}

void SettingsWindowWiring::SetupFlows::chooseExportFile()
{
    // Held for the whole call: the window may close while a panel is up.
    if (auto opening = wiring_.setupOpening()) opening->exchange->chooseExportFile();
}

void SettingsWindowWiring::SetupFlows::chooseImportFile()
{
    // With no window open the request is dropped without a word.
    if (auto opening = wiring_.setupOpening()) opening->exchange->chooseImportFile();
}

void SettingsWindowWiring::SetupFlows::confirmResetEverything()
{
    if (auto opening = wiring_.setupOpening()) opening->exchange->confirmResetEverything();
}

// Goes from the dependent to what it depends on: the setup objects use the window's prompts, so
// they go first. While the window is being destroyed `window_` already reads null, so a late
// windowScreen() finds no window.
void SettingsWindowWiring::shutDown()
{
    setupOpening_.reset();
    window_.reset();
    controller_.setRingOpening(nullptr, {});
}

void SettingsWindowWiring::show()
{
    if (!controller_.hasController()) return; // before launch there is nothing to edit
    windowNow().show();
    // Under Wayland the shortcut and buttons work only over X11 windows: said once, the first time the
    // window opens there (the Permissions tab keeps saying it).
    constexpr std::string_view noticeKey = "vorn.waylandNoticeShown";
    // The mark is set only after the notice was put up, so if there is no current window now, the
    // next show() tries again.
    if (isWaylandSession() && !platform_.defaults().flag(noticeKey))
        if (DuziSettingsWindowController* current = window_ ? window_->current() : nullptr) {
            current->prompts().inform("Wayland session", waylandNotice(), "exclamationmark.triangle");
            // If the mark can't be stored, the notice simply returns the next time the window is
            // shown.
            if (!platform_.defaults().setBool(noticeKey, true)) log_.error("wayland notice: could not be remembered");
        }
}

// The window object stays, so the next show() uses it again.
void SettingsWindowWiring::close()
{
    if (window_) window_->close();
}

// Also false before the first show() and after shutDown().
bool SettingsWindowWiring::isOpen() const
{
    return window_ && window_->isOpen();
}

// Never opens the window itself; false tells the caller that the message was not shown and has to
// go elsewhere.
bool SettingsWindowWiring::inform(const std::string& title, const std::string& message)
{
    // isOpen() is true only with a window object, so `window_` can be followed here.
    DuziSettingsWindowController* shown = isOpen() ? window_->current() : nullptr;
    if (!shown) return false;
    shown->prompts().inform(title, message);
    return true;
}

// Does nothing until show() has made a window.
void SettingsWindowWiring::focusSearch()
{
    if (window_) window_->focusSearch();
}

} // namespace vorn

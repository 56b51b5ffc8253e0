#include "program/DesktopPlatform.h"

#include "diagnostics/DuziLogFile.h"
#include "model/DuziBrand.h"
#include "program/DuziInputOnlyCatcher.h"
#include "sound/DuziUserSounds.h"
#include "updates/DuziAppVersion.h"

#include <cstdlib>

namespace vorn {

namespace {

std::string environmentValue(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

} // namespace

DesktopPlatform::DesktopPlatform()
    : systemLog_("vorn", "main"), // journalctl -t vorn
      loginItem_(XdgAutostartLoginItem::standardPath(), DuziBundleInfo::main().path, DuziBrand::name),
      workspace_(scheduler_), mouseTap_({}, scheduler_, &buttonLedger_, buttonMapNote()), audio_(DuziBrand::name),
      http_(CurlHttpClient::Options{.allowLoopbackHttp = DuziBundleInfo::main().hasLoopbackFeed()}),
      display_(X11Services::open())
{
    // A run that was killed may have left a button rewritten in the pointers' maps.
    if (display_) X11MouseButtonTap::undoLeftoverRemap({}, buttonMapNote());
    if (display_) {
        keyboard_ = std::make_unique<X11KeyboardGrab>(display_->connection());
        runningApps_ = std::make_unique<X11RunningApps>(display_->connection(), display_->frontApp(),
                                                        DesktopAppIndex::standardFolders());
    }
    if (display_) rootBackground_ = std::make_unique<X11RootBackground>(display_->connection());
    if (display_) {
        desktopChanges_ = std::make_unique<X11DesktopChangeWatch>(display_->connection());
        // The display server tells one handler; every listener hears it through the platform.
        desktopChanges_->onWorkspaceChanged([this] { workspaceChanges().workspaceChanged(); });
    }
    if (display_) screenBackdrop_ = std::make_unique<X11ScreenBackdrop>(display_->connection(), rootBackground_.get());
    if (display_) buttonSender_ = std::make_unique<X11ButtonSender>(display_->connection(), &buttonLedger_);
    if (display_) appearance_ = std::make_unique<PortalSystemAppearance>();
    DesktopAccess::install(std::make_shared<LinuxDesktopAccess>());
    // Without a display there is no desktop whose settings could be read.
    const std::string home = environmentValue("HOME");
    if (display_ && home.starts_with("/"))
        wallpaper_ = std::make_unique<LinuxDesktopWallpaperSettings>(home, environmentValue("XDG_CURRENT_DESKTOP"),
                                                                     &gsettings_, &xfconf_);
}

DesktopPlatform::~DesktopPlatform() = default;

std::filesystem::path DesktopPlatform::buttonMapNote()
{
    return DuziLogFile::defaultDirectory() / "button-map";
}

std::filesystem::path DesktopPlatform::soundsFolder() const
{
    return DuziUserSounds::standardFolder();
}

DuziQtPanelWindows::InputOnlyCatcherMaker DesktopPlatform::inputOnlyCatcher()
{
    if (!display_) return {};
    X11Connection& connection = display_->connection();
    return [&connection](int x, int y, int width, int height, std::function<void()> onClick) {
        return std::make_unique<DuziInputOnlyCatcher>(connection, x, y, width, height, std::move(onClick));
    };
}

// A settings file that could not be read was moved aside before the log existed; say so now.
void DesktopPlatform::reportSettingsLoad(DuziLogFile& logFile)
{
    // A save the store refuses (too large, disk full) leaves memory and the file as they were; the
    // user learns why from the log.
    defaults_.setFailureLog([&logFile](const std::string& line) { logFile.logLine("error", "settings: " + line); });
    const auto& report = defaults_.loadReport();
    using Outcome = JsonFileDefaults::LoadOutcome;
    if (report.outcome == Outcome::setAside)
        logFile.logLine("error", "settings: " + defaults_.path().string() + " could not be read (" + report.reason
                                     + "); it was kept as " + report.setAsideAs.string()
                                     + " and the settings start empty");
    else if (report.outcome == Outcome::stuck)
        logFile.logLine("error", "settings: " + defaults_.path().string() + " could not be read (" + report.reason
                                     + ") nor moved aside; it is left as it is and nothing will be saved");
}

std::optional<DuziStorageNotice> DesktopPlatform::settingsFileNotice() const
{
    const auto& report = defaults_.loadReport();
    using Outcome = JsonFileDefaults::LoadOutcome;
    if (report.outcome != Outcome::setAside && report.outcome != Outcome::stuck) return std::nullopt;
    return DuziStorageNotice::unreadableSettingsFile(defaults_.path().string(), report.reason,
                                                    report.outcome == Outcome::setAside ? report.setAsideAs.string() : "");
}

} // namespace vorn

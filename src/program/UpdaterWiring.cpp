#include "program/UpdaterWiring.h"

#include <chrono>
#include <cstdlib>

namespace vorn {

namespace {

double secondsSince1970()
{
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

} // namespace

std::filesystem::path UpdaterWiring::releaseNotesFolder()
{
    // An AppImage mounts itself at $APPDIR; an installed or built program keeps its data in
    // share/vorn beside its bin folder.
    if (const char* appDir = std::getenv("APPDIR"); appDir && *appDir == '/')
        return std::filesystem::path(appDir) / "usr/share/vorn/ReleaseNotes";
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return exe.parent_path().parent_path() / "share/vorn/ReleaseNotes";
}

UpdaterWiring::UpdaterWiring(ProgramPlatform& platform, DuziLogFile& logFile, const DuziBundleInfo& bundle)
    : platform_(platform), prompt_(logFile), notes_(platform.defaults(), releaseNotesFolder(), appVersionString(bundle)),
      notifier_(platform.defaults(), platform.scheduler(), platform.notifications(), prompt_, bundle),
      updater_(DuziUpdaterDependencies{
          platform.defaults(), platform.scheduler(), notifier_, notes_, bundle,
          [this, bundle]() -> std::unique_ptr<DuziUpdateFramework> {
              auto framework = std::make_unique<DuziFeedUpdateFramework>(DuziFeedUpdateFramework::Dependencies{
                  platform_.scheduler(), platform_.http(), platform_.defaults(), bundle, secondsSince1970,
                  [this](const std::filesystem::path& file) {
                      relaunchFile_ = file;
                      if (quit_) quit_();
                  },
                  bundle.hasLoopbackFeed()});
              framework_ = framework.get();
              return framework;
          },
          [&logFile](const std::string& level, const std::string& message) { logFile.logLine(level, message); },
          [&platform](const std::string& address) { platform.workspace().openURL(address, {}); }, secondsSince1970})
{
}

UpdaterWiring::~UpdaterWiring() = default;

std::optional<DuziReplacedTree> UpdaterWiring::replacedTree() const
{
    return framework_ && updater_.hasFramework() ? framework_->replacedTree() : std::nullopt;
}

void UpdaterWiring::installLeftForQuit()
{
    if (framework_ && updater_.hasFramework()) framework_->installPendingOnQuit();
}

void UpdaterWiring::UpdaterPort::start(std::function<void()> openAbout)
{
    wiring_.updater_.openAbout = std::move(openAbout);
    wiring_.updater_.start();
}

void UpdaterWiring::NotifierPort::start(std::function<void()> onOpen)
{
    wiring_.notifier_.onOpen = std::move(onOpen);
    wiring_.notifier_.start();
}

void UpdaterWiring::NotifierPort::askPermission()
{
    DuziUpdateNotifier& notifier = wiring_.notifier_;
    notifier.refreshAvailability([&notifier](DuziNotificationAvailability fresh) { notifier.askPermission(fresh); });
}

} // namespace vorn

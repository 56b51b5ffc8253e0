#include "program/SettingsWindowWiring.h"

#include "app/DuziAppDelegate.h"
#include "diagnostics/DuziMemoryRelief.h"
#include "platform/fake/FakeSystemAppearance.h"
#include "platform/linux/PortalSystemAppearance.h"
#include "program/ProgramPlatform.h"
#include "program/UpdaterWiring.h"
#include "settings/qt/DuziSettingsWindow.h"
#include "settings/qt/DuziSettingsWindowController.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace vorn {

SettingsWindowWiring::SettingsWindowWiring(ProgramPlatform& platform, DuziLogFile& logFile, DuziLog& log,
                                           DuziMemoryRelief& memoryRelief, UpdaterWiring& updates,
                                           DuziKeyboardLockService& keyboardLock, std::optional<std::string> shortVersion)
    : platform_(platform), log_(log), memoryRelief_(memoryRelief), updates_(updates), shortVersion_(std::move(shortVersion)),
      controller_(platform.defaults(), platform.loginItem(), keyboardLock), interface_(platform.defaults()), setup_(logFile)
{
}

SettingsWindowWiring::~SettingsWindowWiring() = default;

void SettingsWindowWiring::attach(DuziAppDelegate& delegate)
{
    delegate_ = &delegate;
    controller_.attach(delegate);
}

void SettingsWindowWiring::setRingOpening(DuziRingOpening* opening)
{
    controller_.setRingOpening(opening, [this] { return windowScreen(); });
}

std::optional<int> SettingsWindowWiring::windowScreen() const
{
    DuziSettingsWindowController* current = window_ ? window_->current() : nullptr;
    if (!current || !current->window() || !current->window()->screen()) return std::nullopt;
    const int index = static_cast<int>(QGuiApplication::screens().indexOf(current->window()->screen()));
    return index >= 0 ? std::optional<int>(index) : std::nullopt;
}

DuziSettingsWindow& SettingsWindowWiring::windowNow()
{
    if (window_) return *window_;
    // The desktop's appearance is read over D-Bus once a display is there.
    if (platform_.hasDisplay()) systemAppearance_ = std::make_unique<PortalSystemAppearance>();
    else systemAppearance_ = std::make_unique<FakeSystemAppearance>(true);
    window_ = std::make_unique<DuziSettingsWindow>(DuziSettingsWindowServices{
        controller_, platform_.defaults(), platform_.scheduler(), interface_, *systemAppearance_, log_, setup_, hosted_,
        shortVersion_,
        [this] {
            if (delegate_) delegate_->settingsWindowClosed();
        },
        [this](double seconds) { memoryRelief_.schedule(seconds); },
        [this](double interval) { updates_.updater().refreshIfDue(interval); },
        [this] { platform_.workspace().openURL(kSupportPage, [](const WorkspaceResult&) {}); },
        [] { return true; }});
    return *window_;
}

void SettingsWindowWiring::shutDown()
{
    window_.reset();
    controller_.setRingOpening(nullptr, {});
}

void SettingsWindowWiring::show()
{
    if (!controller_.hasController()) return; // before launch there is nothing to edit
    windowNow().show();
}

void SettingsWindowWiring::close()
{
    if (window_) window_->close();
}

bool SettingsWindowWiring::isOpen() const
{
    return window_ && window_->isOpen();
}

void SettingsWindowWiring::focusSearch()
{
    if (window_) window_->focusSearch();
}

} // namespace vorn

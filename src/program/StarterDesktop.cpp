#include "program/StarterDesktop.h"

#include <algorithm>

namespace vorn {

namespace {

std::optional<DuziDesktopApp> appFor(const DesktopDefaultApps& desktop, AppPurpose purpose)
{
    const auto app = desktop.defaultApp(purpose);
    if (!app) return std::nullopt;
    return DuziDesktopApp{app->entryPath, app->name};
}

// Most desktops open their window overview with the Super key alone; the two that bind it elsewhere
// get their own key, since Super there opens the app menu instead.
DuziKeystroke overviewKey(const std::vector<std::string>& desktops)
{
    const auto runs = [&](std::string_view name) { return std::find(desktops.begin(), desktops.end(), name) != desktops.end(); };
    if (runs("KDE")) return DuziKeystroke{13, DuziKeystroke::commandFlag};                                    // Super+W
    if (runs("X-Cinnamon")) return DuziKeystroke{126, DuziKeystroke::controlFlag | DuziKeystroke::optionFlag}; // Ctrl+Alt+Up
    return DuziStarterDesktop::superKey;
}

} // namespace

DuziStarterDesktop starterDesktopOf(const DesktopDefaultApps& desktop)
{
    DuziStarterDesktop result;
    result.browser = appFor(desktop, AppPurpose::webBrowser);
    result.fileManager = appFor(desktop, AppPurpose::fileManager);
    result.settings = appFor(desktop, AppPurpose::settings);
    result.mail = appFor(desktop, AppPurpose::mail);
    result.chat = appFor(desktop, AppPurpose::chat);
    result.calendar = appFor(desktop, AppPurpose::calendar);
    result.notes = appFor(desktop, AppPurpose::notes);
    result.photos = appFor(desktop, AppPurpose::photos);
    result.overview = overviewKey(desktop.currentDesktops());
    return result;
}

} // namespace vorn

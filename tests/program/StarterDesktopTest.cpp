// The desktop's answers turned into what the built-in rings take.
#include "platform/fake/FakeDefaultApps.h"
#include "program/StarterDesktop.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

TEST(StarterDesktop, EachPurposeFillsItsSeatAndTheOverviewKeyFollowsTheDesktop)
{
    FakeDefaultApps desktop;
    desktop.apps[AppPurpose::webBrowser] = {"/apps/browser.desktop", "Browser"};
    desktop.apps[AppPurpose::fileManager] = {"/apps/files.desktop", "Files"};
    desktop.apps[AppPurpose::settings] = {"/apps/settings.desktop", "Settings"};
    desktop.apps[AppPurpose::mail] = {"/apps/mail.desktop", "Mail"};
    desktop.apps[AppPurpose::chat] = {"/apps/chat.desktop", "Chat"};
    desktop.apps[AppPurpose::calendar] = {"/apps/calendar.desktop", "Calendar"};
    desktop.apps[AppPurpose::photos] = {"/apps/photos.desktop", "Photos"};
    const DuziStarterDesktop filled = starterDesktopOf(desktop);
    const std::pair<const std::optional<DuziDesktopApp>*, std::string> seats[] = {
        {&filled.browser, "/apps/browser.desktop"}, {&filled.fileManager, "/apps/files.desktop"},
        {&filled.settings, "/apps/settings.desktop"}, {&filled.mail, "/apps/mail.desktop"},
        {&filled.chat, "/apps/chat.desktop"}, {&filled.calendar, "/apps/calendar.desktop"},
        {&filled.photos, "/apps/photos.desktop"}};
    for (const auto& [seat, path] : seats) {
        ASSERT_TRUE(*seat) << path;
        EXPECT_EQ((*seat)->entryPath, path);
    }
    EXPECT_EQ(filled.notes, std::nullopt);
    EXPECT_EQ(filled.screenshot, DuziStarterDesktop::printKey);

    const std::pair<std::vector<std::string>, DuziKeystroke> overviews[] = {
        {{}, DuziStarterDesktop::superKey},
        {{"ubuntu", "GNOME"}, DuziStarterDesktop::superKey},
        {{"KDE"}, DuziKeystroke{13, DuziKeystroke::commandFlag}},
        {{"X-Cinnamon"}, DuziKeystroke{126, DuziKeystroke::controlFlag | DuziKeystroke::optionFlag}},
    };
    for (const auto& [desktops, key] : overviews) {
        desktop.desktops = desktops;
        EXPECT_EQ(starterDesktopOf(desktop).overview, key) << (desktops.empty() ? "" : desktops.back());
    }
}

} // namespace
} // namespace vorn

/*
 * Checks which desktop settings program is chosen for the mouse page, and with what arguments, by
 * handing the chooser a lookup that answers from a scripted set of installed tools.
 */
#include "app/DuziPointerSettings.h"

#include <gtest/gtest.h>

#include <set>

namespace vorn {
namespace {

TEST(DuziPointerSettings, TheFirstInstalledToolOpensItsMousePage)
{
    using Command = DuziPointerSettingsCommand;
    // Each of the first three rows lacks the tool that won before it, which shows the order of
    // preference. An unsupported tool gives no command, just like an empty system.
    const struct {
        std::set<std::string> installed;
        std::optional<Command> command;
    } cases[] = {
        {{"gnome-control-center", "systemsettings", "xfce4-mouse-settings"}, Command{"/bin/gnome-control-center", {"mouse"}}},
        {{"systemsettings", "xfce4-mouse-settings"}, Command{"/bin/systemsettings", {"kcm_mouse"}}},
        {{"xfce4-mouse-settings"}, Command{"/bin/xfce4-mouse-settings", {}}},
        {{"lxqt-config-input"}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto command = duziPointerSettingsCommand([&](const std::string& name) -> std::optional<std::string> {
            if (!c.installed.contains(name)) return std::nullopt;
            return "/bin/" + name;
        });
        EXPECT_EQ(command, c.command) << c.installed.size();
    }
}

} // namespace
} // namespace vorn

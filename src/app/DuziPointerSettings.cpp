/*
 * Tries a fixed list of desktop settings tools and returns the first one the lookup finds, with
 * its arguments.
 */
#include "app/DuziPointerSettings.h"

namespace vorn {

std::optional<DuziPointerSettingsCommand>
duziPointerSettingsCommand(const std::function<std::optional<std::string>(const std::string&)>& find)
{
    // GNOME, KDE, Xfce, in that order.
    const struct {
        const char* name;
        std::vector<std::string> arguments;
    } tools[] = {
        {"gnome-control-center", {"mouse"}},
        {"systemsettings", {"kcm_mouse"}},
        {"xfce4-mouse-settings", {}},
    };
    // List order decides when several are installed, and nothing is looked up after a hit.
    for (const auto& tool : tools)
        if (auto path = find(tool.name)) return DuziPointerSettingsCommand{*path, tool.arguments};
    return std::nullopt;
}

} // namespace vorn

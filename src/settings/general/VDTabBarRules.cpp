#include "settings/general/VDTabBarRules.h"

#include <algorithm>
#include <array>

namespace vorn {

std::vector<VDTabMenuEntry> tabMenuEntries(int tab, std::optional<int> renamable, bool canLeave)
{
    std::vector<VDTabMenuEntry> entries;
    if (renamable && *renamable == tab) entries.push_back({"Rename", "pencil", VDTabMenuEntry::Action::rename});
    if (tab == 0 && canLeave)
        entries.push_back({"Back to your ring", "arrow.uturn.backward", VDTabMenuEntry::Action::leave});
    return entries;
}

VDSymbolSize tabLeadingSymbolSize(const std::string& symbol)
{
    static constexpr std::array<std::string_view, 8> marks{
        "circle.grid.cross.fill", "lc.duzi-chrome", "lc.duzi-obsidian", "lc.duzi-ceramic",
        "lc.duzi-halo",           "lc.duzi-console", "lc.duzi-dial",    "lc.duzi-solaris"};
    if (std::find(marks.begin(), marks.end(), symbol) != marks.end()) return {10.4, true};
    return {12.5, false};
}

std::optional<std::string> tabAccessibilityHint(int tab, const std::optional<VDTabInfo>& info)
{
    if (tab != 0 || !info) return std::nullopt;
    return info->title + ", " + info->detail;
}

DuziGlassDialog renameTabDialog(const std::string& currentTitle, std::function<void(const std::string&)> onRename)
{
    DuziGlassDialog dialog;
    dialog.title = "Name this ring";
    dialog.message = "It shows on this tab and under the ring when it opens.";
    dialog.text = currentTitle;
    dialog.confirmTitle = "Rename";
    dialog.cancelTitle = "Cancel";
    dialog.onConfirm = std::move(onRename);
    return dialog;
}

int tabLabelGrey(bool selected, bool dark)
{
    if (selected) return dark ? 0 : 255;
    return dark ? 203 : 53;
}

} // namespace vorn

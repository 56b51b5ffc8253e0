#pragma once
// The sub-tab bar's rules: the right-click menu of a tab, the size of the first tab's leading
// symbol, its accessibility hint, the dialog that renames a tab, and the colours of a tab's label.

#include "kit/DuziGlassDialog.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

// A tab's faint hover capsule eases in and out over 0.12 s.
inline constexpr double kTabHoverSeconds = 0.12;

struct VDTabInfo {
    std::string title;
    std::string detail;
};

struct VDTabMenuEntry {
    std::string title;
    std::string symbol;
    enum class Action { rename, leave } action;
};

// Rename (when the tab is the renamable one), Back to your ring (tab 0 with a leave action).
std::vector<VDTabMenuEntry> tabMenuEntries(int tab, std::optional<int> renamable, bool canLeave);

struct VDSymbolSize {
    double points;
    bool semibold;
};
// 10.4 pt semibold for the ring and design marks, 12.5 pt medium for any other symbol.
VDSymbolSize tabLeadingSymbolSize(const std::string& symbol);

// "title, detail" for tab 0 with information, else nothing.
std::optional<std::string> tabAccessibilityHint(int tab, const std::optional<VDTabInfo>& info);

// "Name this ring", holding the tab's full title; confirming hands the text on as entered.
DuziGlassDialog renameTabDialog(const std::string& currentTitle, std::function<void(const std::string&)> onRename);

// The label's grey: on the solid selected capsule white in light and black in dark, else 203 / 53.
int tabLabelGrey(bool selected, bool dark);

} // namespace vorn

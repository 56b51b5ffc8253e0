/*
 * Defines the sub-tab titles of the settings pages and the index arithmetic around them. A search
 * item's section and title are turned into an index by sectionSubTab, and an Appearance index is
 * turned into a rings index by ringsSubTabForAppearance. The indices are positions in the title
 * lists, so the lists, the DuziSubTab constants and both mappings have to change together.
 */
#include "settings/root/DuziSettingsSubTabs.h"

#include "base/Graphemes.h"
#include "model/DuziBrand.h"

#include <algorithm>

namespace vorn {

const std::vector<std::string>& fixedSubTabTitles(DuziSettingsPage page)
{
    // Animation, Shortcut, Mouse and Apps must stay at positions 5, 6, 7 and 8, which the
    // DuziSubTab constants name.
    static const std::vector<std::string> rings{"Vorn",      "Design",   "Material", "Layout", "Hover",
                                                "Animation", "Shortcut", "Mouse",    "Apps"};
    static const std::vector<std::string> appearance{"Design", "Material", "Shape", "Groups", "Hover"};
    static const std::vector<std::string> motion{"Interactions", "Sound"};
    static const std::vector<std::string> general{"Permissions", "Behaviour", "Appearance", "Your setup"};
    static const std::vector<std::string> about{"About", "Help & tour"};
    switch (page) {
    case DuziSettingsPage::rings: return rings;
    case DuziSettingsPage::appearance: return appearance;
    case DuziSettingsPage::motion: return motion;
    case DuziSettingsPage::general: return general;
    case DuziSettingsPage::about: return about;
    }
    return about;
}

std::string shortenedRingName(const std::string& name)
{
    if (graphemeCount(name) <= 28) return name;
    // Cutting to 27 leaves room for the ellipsis: a name of 30 characters becomes at most 28.
    // Blanks at the cut are dropped so that none stands before the ellipsis.
    std::string piece = graphemePrefix(name, 27);
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!piece.empty() && blank(piece.back())) piece.pop_back();
    std::size_t start = 0;
    while (start < piece.size() && blank(piece[start])) ++start;
    return piece.substr(start) + "\u2026";
}

std::vector<std::string> subTabTitles(DuziSettingsPage page, const std::string& editedRingName)
{
    std::vector<std::string> titles = fixedSubTabTitles(page);
    if (page == DuziSettingsPage::rings)
        titles.front() = editedRingName.empty() ? DuziBrand::name : shortenedRingName(editedRingName);
    return titles;
}

int selectedSubTab(const std::map<DuziSettingsPage, int>& subTabs, DuziSettingsPage page)
{
    const auto found = subTabs.find(page);
    const int stored = found == subTabs.end() ? 0 : found->second;
    const int count = static_cast<int>(fixedSubTabTitles(page).size());
    if (count == 0) return 0;
    // Clamping needs at least one title, hence the test above. A stored 9 on the Effects page,
    // which has two tabs, reads as 1.
    return std::clamp(stored, 0, count - 1);
}

int sectionSubTab(DuziSettingsPage page, const std::string& section, const std::string& title)
{
    const auto either = [&](std::initializer_list<const char*> names, const std::string& value) {
        return std::any_of(names.begin(), names.end(), [&](const char* name) { return value == name; });
    };
    switch (page) {
    case DuziSettingsPage::rings:
        if (section == "App rings") return DuziSubTab::ringsApps;
        if (section == "Animation") return DuziSubTab::ringsAnimation;
        // What opens a ring is set on the Shortcut and Mouse tabs.
        if (section == "This ring" && title == "Opens with") return DuziSubTab::ringsShortcut;
        // The four listed titles belong to the Shortcut tab; any other title in this section leads
        // to Mouse.
        if (section == "How a ring opens")
            return either({"Shortcut", "Global shortcut", "App ring shortcut", "Open with the shortcut"}, title)
                       ? DuziSubTab::ringsShortcut
                       : DuziSubTab::ringsMouse;
        return 0;
    case DuziSettingsPage::appearance:
        if (section == "Look") return 0;
        if (section == "Surface") return 1;
        // This section is split over two tabs: the size titles are on Shape, the rest on Material.
        if (section == "The body") return either({"Size", "Symbol and icon size"}, title) ? 2 : 1;
        if (either({"The middle", "Caption"}, section)) return 2;
        if (section == "Groups") return 3;
        if (either({"Under the pointer", "Light"}, section)) return 4;
        return 0;
    case DuziSettingsPage::motion: return section == "Sound" ? 1 : 0;
    case DuziSettingsPage::general:
        if (section == "The ring") return 1;
        if (section == "Vorn interface") return 2;
        if (either({"Profiles", "Support"}, section)) return 3;
        return 0;
    case DuziSettingsPage::about:
        // The same section name means tab 3 on the General page, so the page has to be tested
        // before the section.
        if (section == "Support") return 1;
        return title == "Welcome tour" ? 1 : 0;
    }
    return 0;
}

int ringsSubTabForAppearance(int appearanceTab)
{
    // The rings page has its own first tab, which shifts Design from 0 to 1 and Material from 1 to
    // 2. Shape and Groups share Layout at 3, and Hover stays at 4.
    if (appearanceTab <= 0) return 1;
    if (appearanceTab == 1) return 2;
    if (appearanceTab <= 3) return 3;
    return 4;
}

} // namespace vorn

#pragma once
// The fixed sub-tabs of each settings page, the rule that names the rings page's first sub-tab after
// the edited ring, the clamped reading of a stored sub-tab, which sub-tab shows a search item's
// section, and how an Appearance sub-tab maps onto the rings page's look sub-tabs.

#include "kit/DuziSettingsPage.h"

#include <map>
#include <string>
#include <vector>

namespace vorn {

namespace DuziSubTab {
inline constexpr int ringsAnimation = 5;
inline constexpr int ringsShortcut = 6;
inline constexpr int ringsMouse = 7;
inline constexpr int ringsApps = 8; // always the last of the rings page
} // namespace DuziSubTab

// The page's titles; the rings page's first is the brand name here (see subTabTitles).
const std::vector<std::string>& fixedSubTabTitles(DuziSettingsPage page);

// The titles shown: on the rings page the first is the edited ring's name, cut to 28 characters
// (27, trimmed of blanks and tabs, and "…"), or the brand name when the name is empty.
std::vector<std::string> subTabTitles(DuziSettingsPage page, const std::string& editedRingName);

// The stored index (0 when missing) pulled into the page's range; the stored value is left alone.
int selectedSubTab(const std::map<DuziSettingsPage, int>& subTabs, DuziSettingsPage page);

// The sub-tab that shows a search item of `page` in `section` titled `title`.
int sectionSubTab(DuziSettingsPage page, const std::string& section, const std::string& title);

// The rings page's sub-tab showing what an Appearance sub-tab shows.
int ringsSubTabForAppearance(int appearanceTab);

// A name cut for a tab or banner: whole up to 28 characters, else 27 trimmed of blanks and tabs
// at both ends and "…".
std::string shortenedRingName(const std::string& name);

} // namespace vorn

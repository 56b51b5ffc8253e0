#pragma once
// Every setting the settings search can find: one fixed list, built on first use and kept for the
// life of the process (identities are fresh for each run). The page names the search matches and
// shows are the pill titles of the window; the rings page is known by the brand name.

#include "kit/DuziSettingsPage.h"
#include "kit/DuziSettingsSearchItem.h"

#include <string>
#include <vector>

namespace vorn {

// The whole catalogue, in its fixed order. Read the brand name first: it is built into one title.
const std::vector<DuziSettingsSearchItem>& searchCatalogue();

// "Vorn" (the brand), "Appearance", "Effects", "General", "About".
std::string settingsPageName(DuziSettingsPage page);

} // namespace vorn

#pragma once
// An installed app's icon, from the Icon key of its desktop entry through the icon theme (or the file
// it names), kept per desktop file in a store of the cache registry: bounded, and let go with the
// other stores when no ring has been shown for a while.

#include <QIcon>
#include <string>

namespace vorn {

// A null icon when the entry names none the theme knows.
QIcon appIconForFile(const std::string& desktopFile);

} // namespace vorn

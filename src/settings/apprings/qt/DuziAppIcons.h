#pragma once
// An installed app's icon, from the Icon key of its desktop entry through the icon theme (or the file
// it names), kept per desktop file while the program runs.

#include <QIcon>
#include <string>

namespace vorn {

// A null icon when the entry names none the theme knows.
QIcon appIconForFile(const std::string& desktopFile);

} // namespace vorn

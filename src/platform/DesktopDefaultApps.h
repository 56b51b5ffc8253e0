#pragma once
// The app the desktop uses for a purpose (the web browser, the file manager, ...), as the user or the
// distribution chose it, so that rings the program makes by itself open this desktop's own apps.

#include <optional>
#include <string>
#include <vector>

namespace vorn {

enum class AppPurpose { webBrowser, fileManager, settings, mail, chat, calendar, notes, photos };

struct DesktopApp {
    std::string entryPath; // the desktop entry (".desktop" file) that starts it
    std::string name;      // the entry's Name
    friend bool operator==(const DesktopApp&, const DesktopApp&) = default;
};

class DesktopDefaultApps {
public:
    virtual ~DesktopDefaultApps() = default;

    // None when the desktop has no usable app for the purpose.
    virtual std::optional<DesktopApp> defaultApp(AppPurpose purpose) const = 0;
    // The names of the running desktop ($XDG_CURRENT_DESKTOP), most specific first; empty when unknown.
    virtual std::vector<std::string> currentDesktops() const = 0;
};

} // namespace vorn

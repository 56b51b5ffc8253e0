#pragma once
// Opening things the way the desktop does: files and folders in their usual app, links in their
// handler, apps from their desktop entries, and locking the screen. Every request answers once,
// later, on the main thread, whether the desktop took it; a refusal carries the handler's last error
// line when it gave one.

#include <functional>
#include <string>

namespace vorn {

struct WorkspaceResult {
    bool opened = false;
    std::string detail; // why not, when known

    friend bool operator==(const WorkspaceResult&, const WorkspaceResult&) = default;
};

class Workspace {
public:
    using Completion = std::function<void(const WorkspaceResult&)>;

    virtual ~Workspace() = default;

    // An existing file or folder, by its absolute path.
    virtual void openFile(const std::string& path, Completion done) = 0;
    // A URL with a scheme.
    virtual void openURL(const std::string& url, Completion done) = 0;
    // The app a desktop entry (".desktop" file) describes, or an executable file started directly.
    virtual void launchApp(const std::string& path, Completion done) = 0;
    virtual void lockScreen(Completion done) = 0;
};

} // namespace vorn

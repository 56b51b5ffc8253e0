#pragma once
// The updater, as far as the delegate uses it.

#include <functional>

namespace vorn {

class DuziUpdaterService {
public:
    virtual ~DuziUpdaterService() = default;
    // `openAbout` shows the About page; the updater calls it to reveal an update.
    virtual void start(std::function<void()> openAbout) = 0;
    // True while an update is being installed (a quit then goes through).
    virtual bool isInstallingUpdate() const = 0;
    virtual void checkForUpdates() = 0;
    virtual void revealUpdate() = 0;
};

} // namespace vorn

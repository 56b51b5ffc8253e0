#pragma once
// The tray item and its card, joined to the program: the card's commands reach the delegate, the card
// reads the live configuration and the keyboard lock when it opens, its look section edits the
// window look and the rings' look, the waiting update and the notifications offer follow the update
// services, and the icon's pauses read the X server's idle time and display state.

#include "app/ports/DuziStatusItemService.h"
#include "base/Subscription.h"

#include <memory>
#include <optional>
#include <vector>

namespace vorn {

class DuziLog;
class DuziSystemObservers;
class DuziTrayStatusItem;
class KeyboardLockWiring;
class LiveController;
class ProgramPlatform;
class SettingsWindowWiring;
class UpdaterWiring;
class X11DesktopActivity;
struct DuziBundleInfo;

class TrayCardWiring final : public DuziStatusItemService {
public:
    TrayCardWiring(ProgramPlatform& platform, DuziLog& log, UpdaterWiring& updates, SettingsWindowWiring& settingsWindow,
                   KeyboardLockWiring& keyboardLock, LiveController& live, const DuziBundleInfo& bundle);
    ~TrayCardWiring() override;

    void install(std::function<void(DuziStatusMenuCommand)> perform) override;
    std::optional<int> ringScreen() const override;
    void systemWillSleep() override;
    void systemDidWake() override;

    // None before install, and where the desktop has no tray.
    DuziTrayStatusItem* item() const { return item_.get(); }

private:
    ProgramPlatform& platform_;
    DuziLog& log_;
    UpdaterWiring& updates_;
    SettingsWindowWiring& settingsWindow_;
    KeyboardLockWiring& keyboardLock_;
    LiveController& live_;
    std::string versionText_;
    std::unique_ptr<X11DesktopActivity> activity_;
    std::unique_ptr<DuziTrayStatusItem> item_;
    std::unique_ptr<DuziSystemObservers> sessionObservers_;
    std::vector<Subscription> subscriptions_;
};

} // namespace vorn

#pragma once
// The ring controller as the settings window sees it: the live configuration and the one-shot
// requests it publishes, the permission watch, the edit step, app-ring editing and the resets. The
// program adapts its controller to this; the window's tests use a fake.

#include "base/Published.h"
#include "base/Subscription.h"
#include "base/Uuid.h"
#include "model/DuziAppearance.h"
#include "model/DuziConfiguration.h"
#include "model/DuziGroup.h"
#include "kit/DuziSettingsPage.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace vorn {

class DuziSettingsController {
public:
    using Edit = std::function<void(DuziConfiguration&)>;

    virtual ~DuziSettingsController() = default;

    // --- Published state ---------------------------------------------------------------------
    virtual Published<DuziConfiguration>& configuration() = 0;
    // The main configuration: the one put aside while an app ring is edited, else the live one.
    virtual const DuziConfiguration& mainConfiguration() const = 0;
    virtual Published<std::optional<DuziSettingsPage>>& requestedSettingsPage() = 0;
    virtual Published<std::optional<Uuid>>& requestedSlotID() = 0;
    virtual Published<bool>& isTrustedForInput() = 0;
    virtual Published<bool>& canReadDevices() = 0;
    // The app whose row the App rings page should show (a bundle identifier).
    virtual Published<std::optional<std::string>>& focusedAppID() = 0;

    // --- Permissions -------------------------------------------------------------------------
    virtual void refreshPermissions() = 0;
    virtual void watchPermissions() = 0;
    // One watcher fewer, never below none; the last one stops the timer.
    virtual void unwatchPermissions() = 0;
    virtual void requireAccessibility() = 0;
    virtual void requestInputMonitoring() = 0;

    // --- Editing -----------------------------------------------------------------------------
    virtual void editConfiguration(const Edit& edit) = 0;
    // Opens a ring on screen as a programmatic trigger.
    virtual void openDuzi(const Uuid& ringID) = 0;
    virtual void resetAppRings() = 0;
    virtual void resetConfiguration() = 0;
    virtual void unlockKeyboard() = 0;
    // Clears the stored mouse settings (the stand-in button, the HID remap, the wheel choices).
    virtual void clearMouseSettings() = 0;
    // A sentence for the user when the login entry could not be changed.
    virtual std::optional<std::string> setOpensAtLogin(bool on) = 0;
    virtual bool opensAtLogin() const = 0;

    // --- App-ring editing --------------------------------------------------------------------
    virtual std::optional<Uuid> editingProfileID() const = 0;
    // The preview selection's fields the window reads.
    virtual std::optional<Uuid> appViewDuziID() const = 0;
    virtual std::optional<Uuid> suspendedProfileID() const = 0;
    // The selection back to its start (no app ring shown or suspended, nothing chosen by hand).
    virtual void clearPreviewSelection() = 0;
    // The app ring chosen by hand: the preview no longer follows the front app.
    virtual void markChosenByHand() = 0;
    // Which of the edited app ring's rings the preview shows: the one that opens for this main ring.
    virtual void setAppViewDuziID(std::optional<Uuid> mainRing) = 0;
    virtual void suspendAppDuziPreview() = 0;
    virtual void resumeAppDuziPreview() = 0;
    virtual void endAppDuziEditing() = 0;
    virtual void editAppDuzi(const Uuid& profileID) = 0;
    // The index into the live (app ring's) configuration of the ring that opens for `mainRing`.
    virtual std::optional<std::size_t> appRingIndexToOpen(const DuziGroup& mainRing) const = 0;
    // The ring and look the app ring opens with for `mainRing`.
    virtual std::optional<std::pair<DuziGroup, DuziAppearance>> appRingPreview(const DuziGroup& mainRing) const = 0;
    virtual bool appRingsEnabled() const = 0;
    // Calls `switched` with the new value each time app rings are switched on or off.
    [[nodiscard]] virtual Subscription watchAppRingsEnabled(std::function<void(bool)> switched) = 0;
    // The app ring's name, when it exists.
    virtual std::optional<std::string> appRingName(const Uuid& profileID) const = 0;
    // Where the first app that uses the app ring lies, for its icon; none when no app with a known
    // place uses it.
    virtual std::optional<std::string> appRingAppPath(const Uuid& profileID) const = 0;
    virtual void renameAppRing(const Uuid& profileID, const std::string& name) = 0;
    // The built-in main ring, shown when a configuration has none.
    virtual DuziGroup essentials() const = 0;
};

} // namespace vorn

/*
 * Puts one interface in front of the ring controller, the login item, the keyboard lock and the
 * ring opener, so the settings window needs to know none of them. The login item and lock are
 * given at construction; attach() supplies the way to the controller and setRingOpening() the
 * opener, both later. It owns none of these, so each must outlive it or, for the opener, be
 * replaced by null first.
 */
#pragma once
// The ring controller as the settings window sees it. The window exists only after launch, so the
// controller is looked up on every call; the few reads a closing window may still make answer
// "nothing" without one.

#include "settings/root/DuziSettingsController.h"

#include <functional>

namespace vorn {

class DuziAppDelegate;
class DuziController;
class DuziKeyboardLockService;
class DuziRingOpening;
class LoginItem;

class SettingsControllerAdapter final : public DuziSettingsController {
public:
    SettingsControllerAdapter(LoginItem& loginItem, DuziKeyboardLockService& keyboardLock)
        : loginItem_(loginItem), keyboardLock_(keyboardLock)
    {
    }

    // The delegate may be attached before it has a controller, since hasController() asks it anew
    // each time.
    void attach(DuziAppDelegate& delegate) { delegate_ = &delegate; }
    // May be called again: a null opener with an empty callback turns openDuzi() off.
    void setRingOpening(DuziRingOpening* opening, std::function<std::optional<int>()> windowScreen)
    {
        opening_ = opening;
        windowScreen_ = std::move(windowScreen);
    }
    // Ask this first wherever a call may come before launch or while the window closes;
    // controller() throws then.
    bool hasController() const;
    // The controller itself, for the settings window's other services; only after launch.
    DuziController& controller() const;

    Published<DuziConfiguration>& configuration() override;
    const DuziConfiguration& mainConfiguration() const override;
    Published<std::optional<DuziSettingsPage>>& requestedSettingsPage() override;
    Published<std::optional<Uuid>>& requestedSlotID() override;
    Published<bool>& isTrustedForInput() override;
    Published<bool>& canReadDevices() override;
    // Answered from the adapter's own field and not from the controller, so it can be read at any
    // time.
    Published<std::optional<std::string>>& focusedAppID() override { return focusedAppID_; }
    void refreshPermissions() override;
    void watchPermissions() override;
    void unwatchPermissions() override;
    // This request and the next come down to reading the permissions again, so both need the
    // controller.
    void requireAccessibility() override { refreshPermissions(); }
    void requestInputMonitoring() override { refreshPermissions(); }
    void editConfiguration(const Edit& edit) override;
    void openDuzi(const Uuid& ringID) override;
    void resetAppRings() override;
    void resetConfiguration() override;
    void unlockKeyboard() override;
    void clearMouseSettings() override;
    std::optional<std::string> setOpensAtLogin(bool on) override;
    bool opensAtLogin() const override;
    std::optional<Uuid> editingProfileID() const override;
    // This one and suspendedProfileID() throw without a controller, unlike editingProfileID().
    std::optional<Uuid> appViewDuziID() const override;
    std::optional<Uuid> suspendedProfileID() const override;
    void clearPreviewSelection() override;
    void markChosenByHand() override;
    void setAppViewDuziID(std::optional<Uuid> mainRing) override;
    std::optional<std::string> appRingAppPath(const Uuid& profileID) const override;
    Subscription watchAppRingsEnabled(std::function<void(bool)> switched) override;
    void suspendAppDuziPreview() override;
    void resumeAppDuziPreview() override;
    void endAppDuziEditing() override;
    void editAppDuzi(const Uuid& profileID) override;
    std::optional<std::size_t> appRingIndexToOpen(const DuziGroup& mainRing) const override;
    std::optional<std::pair<DuziGroup, DuziAppearance>> appRingPreview(const DuziGroup& mainRing) const override;
    bool appRingsEnabled() const override;
    std::optional<std::string> appRingName(const Uuid& profileID) const override;
    void renameAppRing(const Uuid& profileID, const std::string& name) override;
    DuziGroup essentials() const override;

private:
    LoginItem& loginItem_;
    DuziKeyboardLockService& keyboardLock_;
    // Null until attach().
    DuziAppDelegate* delegate_ = nullptr;
    DuziRingOpening* opening_ = nullptr;
    // Asked at each opening and not stored as a number, because the window may have moved to
    // another screen.
    std::function<std::optional<int>()> windowScreen_;
    Published<std::optional<std::string>> focusedAppID_;
};

} // namespace vorn

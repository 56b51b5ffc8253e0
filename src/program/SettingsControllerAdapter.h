#pragma once
// The ring controller as the settings window sees it. The window exists only after launch, so the
// controller is looked up on every call. App-ring editing is not on the controller yet: no app ring
// is ever edited, and the calls that would change one do nothing.

#include "settings/root/DuziSettingsController.h"

#include <functional>

namespace vorn {

class Defaults;
class DuziAppDelegate;
class DuziController;
class DuziKeyboardLockService;
class DuziRingOpening;
class LoginItem;

class SettingsControllerAdapter final : public DuziSettingsController {
public:
    SettingsControllerAdapter(Defaults& defaults, LoginItem& loginItem, DuziKeyboardLockService& keyboardLock)
        : defaults_(defaults), loginItem_(loginItem), keyboardLock_(keyboardLock)
    {
    }

    void attach(DuziAppDelegate& delegate) { delegate_ = &delegate; }
    void setRingOpening(DuziRingOpening* opening, std::function<std::optional<int>()> windowScreen)
    {
        opening_ = opening;
        windowScreen_ = std::move(windowScreen);
    }
    bool hasController() const;

    Published<DuziConfiguration>& configuration() override;
    const DuziConfiguration& mainConfiguration() const override;
    Published<std::optional<DuziSettingsPage>>& requestedSettingsPage() override;
    Published<std::optional<Uuid>>& requestedSlotID() override;
    Published<bool>& isTrustedForInput() override;
    Published<bool>& canReadDevices() override;
    Published<std::optional<std::string>>& focusedAppID() override { return focusedAppID_; }
    void refreshPermissions() override;
    void watchPermissions() override;
    void unwatchPermissions() override;
    void requireAccessibility() override { refreshPermissions(); }
    void requestInputMonitoring() override { refreshPermissions(); }
    void editConfiguration(const Edit& edit) override;
    void openDuzi(const Uuid& ringID) override;
    void resetAppRings() override {}
    void resetConfiguration() override;
    void unlockKeyboard() override;
    void clearMouseSettings() override;
    std::optional<std::string> setOpensAtLogin(bool on) override;
    bool opensAtLogin() const override;
    std::optional<Uuid> editingProfileID() const override { return std::nullopt; }
    std::optional<Uuid> appViewDuziID() const override;
    std::optional<Uuid> suspendedProfileID() const override;
    void clearPreviewSelection() override;
    void markChosenByHand() override;
    void suspendAppDuziPreview() override {}
    void resumeAppDuziPreview() override {}
    void endAppDuziEditing() override {}
    void editAppDuzi(const Uuid&) override {}
    std::optional<std::size_t> appRingIndexToOpen(const DuziGroup&) const override { return std::nullopt; }
    std::optional<std::pair<DuziGroup, DuziAppearance>> appRingPreview(const DuziGroup&) const override { return std::nullopt; }
    bool appRingsEnabled() const override { return true; }
    std::optional<std::string> appRingName(const Uuid&) const override { return std::nullopt; }
    void renameAppRing(const Uuid&, const std::string&) override {}
    DuziGroup essentials() const override;

private:
    DuziController& controller() const;

    Defaults& defaults_;
    LoginItem& loginItem_;
    DuziKeyboardLockService& keyboardLock_;
    DuziAppDelegate* delegate_ = nullptr;
    DuziRingOpening* opening_ = nullptr;
    std::function<std::optional<int>()> windowScreen_;
    Published<std::optional<std::string>> focusedAppID_;
};

} // namespace vorn

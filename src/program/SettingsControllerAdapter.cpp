#include "program/SettingsControllerAdapter.h"

#include "app/DuziAppDelegate.h"
#include "app/DuziController.h"
#include "app/DuziOpenRequest.h"
#include "app/ports/DuziKeyboardLockService.h"
#include "platform/Defaults.h"
#include "platform/LoginItem.h"

#include <stdexcept>

namespace vorn {

bool SettingsControllerAdapter::hasController() const
{
    return delegate_ && delegate_->controller();
}

DuziController& SettingsControllerAdapter::controller() const
{
    if (!hasController()) throw std::logic_error("the settings window was asked for before launch");
    return *delegate_->controller();
}

Published<DuziConfiguration>& SettingsControllerAdapter::configuration() { return controller().configuration; }

const DuziConfiguration& SettingsControllerAdapter::mainConfiguration() const { return controller().configuration.value(); }

Published<std::optional<DuziSettingsPage>>& SettingsControllerAdapter::requestedSettingsPage()
{
    return controller().requestedSettingsPage;
}

Published<std::optional<Uuid>>& SettingsControllerAdapter::requestedSlotID() { return controller().requestedSlotID; }

Published<bool>& SettingsControllerAdapter::isTrustedForInput() { return controller().isTrustedForInput; }

Published<bool>& SettingsControllerAdapter::canReadDevices() { return controller().canReadDevices; }

void SettingsControllerAdapter::refreshPermissions() { controller().refreshPermissions(); }

void SettingsControllerAdapter::watchPermissions() { controller().watchPermissions(); }

void SettingsControllerAdapter::unwatchPermissions() { controller().unwatchPermissions(); }

void SettingsControllerAdapter::editConfiguration(const Edit& edit) { controller().editConfiguration(edit); }

void SettingsControllerAdapter::openDuzi(const Uuid& ringID)
{
    if (!opening_) return;
    DuziOpenRequest request;
    request.ring = ringID;
    if (windowScreen_) request.screen = windowScreen_();
    opening_->openDuzi(request);
}

void SettingsControllerAdapter::resetConfiguration() { controller().resetConfiguration(); }

void SettingsControllerAdapter::unlockKeyboard() { keyboardLock_.unlock(); }

void SettingsControllerAdapter::clearMouseSettings()
{
    for (const char* key : {"vorn.remapButton", "vorn.remapHID", "vorn.wheelRatchetChoice", "vorn.smoothScrollingChoice"})
        (void)defaults_.remove(key);
    controller().applyRemapToMouseMonitor();
}

std::optional<std::string> SettingsControllerAdapter::setOpensAtLogin(bool on)
{
    if (!delegate_) return std::nullopt;
    return delegate_->setOpensAtLogin(on);
}

bool SettingsControllerAdapter::opensAtLogin() const
{
    return loginItem_.status() == LoginItemStatus::enabled;
}

std::optional<Uuid> SettingsControllerAdapter::appViewDuziID() const
{
    return controller().previewSelection.value().appViewDuziID;
}

std::optional<Uuid> SettingsControllerAdapter::suspendedProfileID() const
{
    const auto& suspended = controller().previewSelection.value().suspended;
    return suspended ? std::optional<Uuid>(suspended->profileID) : std::nullopt;
}

void SettingsControllerAdapter::clearPreviewSelection()
{
    if (hasController()) controller().previewSelection.set(DuziPreviewSelection{});
}

void SettingsControllerAdapter::markChosenByHand()
{
    DuziPreviewSelection selection = controller().previewSelection.value();
    selection.chosenByHand = true;
    controller().previewSelection.set(selection);
}

DuziGroup SettingsControllerAdapter::essentials() const
{
    const DuziConfiguration fresh = controller().defaultConfiguration();
    return fresh.groups.empty() ? DuziGroup{} : fresh.groups.front();
}

} // namespace vorn

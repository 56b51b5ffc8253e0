/*
 * Carries the settings window's requests to the ring controller, which is fetched through the app
 * delegate at each call and never stored. Methods that go straight to controller() throw while
 * there is none; those that ask hasController() first give an empty answer or do nothing. What the
 * window previews for an app sits in the controller's previewSelection, shared with the rest of
 * the program, so the setters here copy it, change one field and set it whole.
 */
#include "program/SettingsControllerAdapter.h"

#include "app/DuziAppDelegate.h"
#include "app/DuziController.h"
#include "app/DuziOpenRequest.h"
#include "app/ports/DuziKeyboardLockService.h"
#include "apprings/DuziAppRingChoice.h"
#include "apprings/DuziAppRingNames.h"
#include "apprings/DuziRunConfiguration.h"
#include "model/DuziText.h"
#include "platform/LoginItem.h"

#include <stdexcept>

namespace vorn {

// False before attach() and also while the delegate has no controller yet, so attaching alone is
// not enough.
bool SettingsControllerAdapter::hasController() const
{
    return delegate_ && delegate_->controller();
}

// Throws rather than returning a reference to nothing. The reference is good only as long as the
// controller lives, so fetch it again instead of keeping it.
DuziController& SettingsControllerAdapter::controller() const
{
    if (!hasController()) throw std::logic_error("the settings window was asked for before launch");
    return *delegate_->controller();
}

Published<DuziConfiguration>& SettingsControllerAdapter::configuration() { return controller().configuration; }

const DuziConfiguration& SettingsControllerAdapter::mainConfiguration() const { return controller().mainConfiguration(); }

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

// Does nothing while no opener is set, which is also the state after setRingOpening() was given
// null.
void SettingsControllerAdapter::openDuzi(const Uuid& ringID)
{
    if (!opening_) return;
    DuziOpenRequest request;
    request.ring = ringID;
    // Calling an empty std::function throws, hence the test; without the callback the request
    // keeps its default screen.
    if (windowScreen_) request.screen = windowScreen_();
    opening_->openDuzi(request);
}

void SettingsControllerAdapter::resetAppRings() { controller().resetAppRings(); }

void SettingsControllerAdapter::resetConfiguration() { controller().resetConfiguration(); }

// Goes to the lock service directly, so the keyboard can be unlocked even when there is no
// controller.
void SettingsControllerAdapter::unlockKeyboard() { keyboardLock_.unlock(); }

void SettingsControllerAdapter::clearMouseSettings()
{
    // No setting at all: every stored one goes, and the devices and the button tap hear of it.
    controller().applyMouseSettings(DuziMouseSettings{});
}

// The change goes through the delegate, while opensAtLogin() reads the login item itself. Without
// a delegate nothing is changed.
std::optional<std::string> SettingsControllerAdapter::setOpensAtLogin(bool on)
{
    if (!delegate_) return std::nullopt;
    return delegate_->setOpensAtLogin(on);
}

// Every status other than enabled counts as off.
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

// Puts a default selection in place of the old one, so the app view ring, the suspended profile
// and the chosen-by-hand mark are dropped together. Without a controller there is nothing to
// clear.
void SettingsControllerAdapter::clearPreviewSelection()
{
    if (hasController()) controller().previewSelection.set(DuziPreviewSelection{});
}

// Works on a copy of the selection so that the suspended profile and the chosen-by-hand mark stay
// as they were. An empty value takes the ring out again.
void SettingsControllerAdapter::setAppViewDuziID(std::optional<Uuid> mainRing)
{
    DuziPreviewSelection selection = controller().previewSelection.value();
    selection.appViewDuziID = mainRing;
    controller().previewSelection.set(selection);
}

// Listens to the whole profile set but reports only a flip of its switch. Starting from on, a
// renamed app ring publishes the set with the switch still on and is passed over; turning it off
// then calls `switched(false)`. Called without a controller, it returns an empty subscription and
// does not start watching later.
Subscription SettingsControllerAdapter::watchAppRingsEnabled(std::function<void(bool)> switched)
{
    if (!hasController()) return {};
    // Held by shared_ptr because the subscriber may be copied and cannot change its own captures;
    // every copy then compares with the same last state.
    auto last = std::make_shared<bool>(controller().appProfiles.value().isEnabled);
    return controller().appProfiles.subscribe([last, switched = std::move(switched)](const DuziAppProfileSet& set) {
        if (set.isEnabled == *last) return;
        *last = set.isEnabled;
        // The new state is stored before this call, so a profile change made inside `switched` is
        // compared with it and not reported twice.
        switched(set.isEnabled);
    });
}

// Only ever sets the mark; clearPreviewSelection() is what puts it back to its default.
void SettingsControllerAdapter::markChosenByHand()
{
    DuziPreviewSelection selection = controller().previewSelection.value();
    selection.chosenByHand = true;
    controller().previewSelection.set(selection);
}

std::optional<Uuid> SettingsControllerAdapter::editingProfileID() const
{
    // Read while a closing window takes its views apart, which may be after the controller went.
    return hasController() ? controller().editingProfileID.value() : std::nullopt;
}

void SettingsControllerAdapter::suspendAppDuziPreview() { controller().suspendAppDuziPreview(); }

void SettingsControllerAdapter::resumeAppDuziPreview() { (void)controller().resumeAppDuziPreview(); }

void SettingsControllerAdapter::endAppDuziEditing()
{
    if (hasController()) controller().endAppDuziEditing();
}

void SettingsControllerAdapter::editAppDuzi(const Uuid& profileID) { controller().editAppDuzi(profileID); }

// While an app's profile is being edited, the live configuration is the app's and the main one is
// kept beside it; the index is worked out from both. With no profile in editing, or no rings in
// it, there is no answer.
std::optional<std::size_t> SettingsControllerAdapter::appRingIndexToOpen(const DuziGroup& mainRing) const
{
    const DuziController& live = controller();
    if (!live.editingProfileID.value() || live.configuration.value().groups.empty()) return std::nullopt;
    return duziIndexToOpen(mainRing, live.configuration.value(), live.mainConfiguration());
}

std::optional<std::pair<DuziGroup, DuziAppearance>> SettingsControllerAdapter::appRingPreview(const DuziGroup& mainRing) const
{
    const DuziController& live = controller();
    if (!live.editingProfileID.value() || live.configuration.value().groups.empty()) return std::nullopt;
    // What opening the main ring in the app would show: the app ring's run configuration with a look
    // on every ring, and the ring chosen from it with the look it would open in.
    DuziConfiguration run = runConfiguration(live.configuration.value(), live.mainConfiguration());
    // Has to come before the ring is chosen, so that the ring picked already carries its look.
    inheritAppearanceOverrides(run);
    auto [ring, opensWith] = effectiveDuzi(mainRing, run, live.mainConfiguration());
    // The ring's own look wins over the one it opens with. It is copied out before the next line
    // moves `ring` away.
    DuziAppearance look = ring.appearanceOverride ? *ring.appearanceOverride : opensWith.appearance;
    return std::make_pair(std::move(ring), std::move(look));
}

bool SettingsControllerAdapter::appRingsEnabled() const { return controller().appProfiles.value().isEnabled; }

std::optional<std::string> SettingsControllerAdapter::appRingName(const Uuid& profileID) const
{
    if (!hasController()) return std::nullopt;
    const DuziAppProfile* profile = controller().appProfiles.value().profileByID(profileID);
    return profile ? std::optional<std::string>(profile->name) : std::nullopt;
}

std::optional<std::string> SettingsControllerAdapter::appRingAppPath(const Uuid& profileID) const
{
    if (!hasController()) return std::nullopt;
    // The first assignment with a usable path wins: paths of none, "" and "/x/a.desktop" give the
    // third.
    for (const DuziAppAssignment& app : controller().appProfiles.value().assignmentsOfProfile(profileID))
        if (app.path && !app.path->empty()) return app.path;
    return std::nullopt;
}

// Trimmed first, then capped. A name of blanks only becomes empty and leaves the old name in
// place, without an edit.
void SettingsControllerAdapter::renameAppRing(const Uuid& profileID, const std::string& name)
{
    const std::string fresh = cappedAppRingName(duzi_text::trimmed(name, true));
    if (fresh.empty()) return;
    controller().editAppProfiles([&](DuziAppProfileSet& set) {
        // The profile may have been removed meanwhile; then the edit leaves the set as it is.
        if (DuziAppProfile* profile = set.profileByID(profileID)) profile->name = fresh;
    });
}

// Taken from a freshly built default configuration, so the user's own changes don't show in it. A
// default without rings gives an empty group.
DuziGroup SettingsControllerAdapter::essentials() const
{
    const DuziConfiguration fresh = controller().defaultConfiguration();
    return fresh.groups.empty() ? DuziGroup{} : fresh.groups.front();
}

} // namespace vorn

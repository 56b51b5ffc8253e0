/*
 * Supplies the text the mouse-button rows show, and starts and ends their lifecycle and dialogs.
 * Titles and captions are computed afresh on each call from the host's current configuration, the
 * mice and offers last read, and the notes and flags that the capture flows leave behind. Showing
 * the rows begins button watching and a repeating poll, and hiding them stops both and ends
 * whichever flow is running. Every callback handed to a timer or dialog holds the model weakly,
 * which is why the model must live in a shared pointer.
 */
#include "settings/opening/DuziButtonRowModel.h"

#include "diagnostics/DuziLog.h"
#include "input/DuziMouseButton.h"
#include "model/DuziConfigurationStructure.h"
#include "settings/opening/DuziOpeningText.h"

namespace vorn {

namespace {

// Returns a reference into the ring passed in, so the ring must outlive the result.
const std::optional<std::int64_t>& buttonField(const DuziGroup& ring, DuziMouseRole role)
{
    switch (role) {
    case DuziMouseRole::global: return ring.globalMouseButton;
    case DuziMouseRole::frontApp: return ring.appMouseButton;
    // The automatic role leaves the switch and shares the final return with any value that has no
    // case of its own.
    case DuziMouseRole::automatic: break;
    }
    return ring.mouseButton;
}

const std::optional<DuziHIDSignature>& deviceField(const DuziGroup& ring, DuziMouseRole role)
{
    switch (role) {
    case DuziMouseRole::global: return ring.globalHidButton;
    case DuziMouseRole::frontApp: return ring.appHidButton;
    case DuziMouseRole::automatic: break;
    }
    return ring.hidButton;
}

// The mouse button is tested first, so a ring with both inputs shows only the button's name. The
// "None" text is more than a label: hasButton compares against it, so changing it here alone would
// make every role look assigned.
std::string inputTitle(std::optional<std::int64_t> button, const std::optional<DuziHIDSignature>& device)
{
    if (button) return DuziMouseButton::name(*button);
    if (device) return hidButtonName(device->usagePage, device->usage) + " · " + device->deviceName;
    return "None";
}

} // namespace

std::shared_ptr<DuziButtonRowModel> DuziButtonRowModel::make(Services services, DuziGroup group, std::optional<App> app)
{
    // The constructor is private, so std::make_shared cannot reach it and the object is created
    // with new. Shared ownership has to exist before appear() or a dialog calls weak_from_this().
    return std::shared_ptr<DuziButtonRowModel>(new DuziButtonRowModel(std::move(services), std::move(group), std::move(app)));
}

DuziButtonRowModel::DuziButtonRowModel(Services services, DuziGroup group, std::optional<App> app)
    : services_(std::move(services)), group_(std::move(group)), app_(std::move(app))
{
    // These are the readings the host already holds, which give the rows something to show at
    // once. Nothing that needs a weak pointer to this object can start here, because
    // weak_from_this() is still empty during construction; that work waits for appear().
    const DuziMouseFeelReading feel = services_.host.mouseFeel();
    wheelRatchet_ = feel.ratchet;
    smoothScrolling_ = feel.smooth;
    gestureAvailable_ = feel.gesture;
    remapName_ = services_.host.remapInputTitle();
    mice_ = services_.host.cachedMice();
}

DuziButtonRowModel::~DuziButtonRowModel()
{
    poll_.cancel();
}

void DuziButtonRowModel::changed()
{
    if (changed_) changed_();
}

void DuziButtonRowModel::logLine(const std::string& line)
{
    services_.log.info(line);
}

// --- Lifecycle --------------------------------------------------------------------------------

void DuziButtonRowModel::endAllFlows()
{
    // The ratchet search can be running in the assigner or in the ratchet finder, so both are
    // cancelled. The middle-click capture uses the assigner alone. This function makes no
    // changed() call of its own; setGroup and disappear make it once they have finished.
    if (isFindingRatchet_) {
        isFindingRatchet_ = false;
        services_.host.cancelAssigner();
        services_.host.cancelRatchetFinder();
    }
    stopRecording();
    if (remapRecording_) {
        remapRecording_ = false;
        services_.host.cancelAssigner();
    }
}

void DuziButtonRowModel::setGroup(DuziGroup group)
{
    // The same id means the same ring with newer contents: the copy is replaced, while a running
    // capture and its notes stay. Only a different id goes on to end the flows.
    if (group.id == group_.id) {
        group_ = std::move(group);
        return;
    }
    group_ = std::move(group);
    endAllFlows();
    // Cleared after the flows have ended, so that a note written while they stop is wiped too and
    // does not show under the new ring.
    refusal_.reset();
    ratchetNote_.reset();
    remapNote_.reset();
    changed();
}

void DuziButtonRowModel::appear()
{
    // A repeated call would hold button watching a second time, while disappear() releases it
    // once.
    if (shown_) return;
    shown_ = true;
    // Taken before the refresh replaces the list. Only the counts are compared further down: going
    // from one mouse to two posts the rescan, while an unchanged count does not.
    const std::size_t miceBefore = mice_.size();
    mice_ = services_.host.refreshConnectedMice();
    services_.host.holdButtonWatching(true);
    refreshDevices();
    if (services_.host.canReadDevices()) reloadMouseFeel();
    // The model owns the timer handle, so a strong pointer in the callback would let the running
    // timer keep its own owner alive.
    std::weak_ptr<DuziButtonRowModel> weak = weak_from_this();
    poll_ = services_.scheduler.repeating(feelPollInterval, [weak] {
        if (auto self = weak.lock()) self->pollMouseFeel();
    });
    if (mice_.size() != miceBefore && services_.post) services_.post(tourRescan);
    changed();
}

void DuziButtonRowModel::disappear()
{
    if (!shown_) return;
    // Lowered first, so that a poll arriving during the teardown returns without asking the
    // devices again.
    shown_ = false;
    poll_.cancel();
    endAllFlows();
    services_.host.holdButtonWatching(false);
    changed();
}

// --- What the rows show -----------------------------------------------------------------------

DuziGroup DuziButtonRowModel::liveDuzi() const
{
    // The host's configuration may have changed since the group was handed in, so the ring is
    // looked up again by id. The stored copy serves only when the configuration has no ring with
    // that id.
    if (const DuziGroup* live = vorn::group(services_.host.configuration(), group_.id)) return *live;
    return group_;
}

std::string DuziButtonRowModel::buttonTitle(DuziMouseRole role) const
{
    // Kept in a named local because both field helpers return references into it.
    const DuziGroup ring = liveDuzi();
    return inputTitle(buttonField(ring, role), deviceField(ring, role));
}

std::string DuziButtonRowModel::roleTitle(DuziMouseRole role)
{
    switch (role) {
    case DuziMouseRole::global: return "Global mouse button";
    case DuziMouseRole::frontApp: return "App ring button";
    case DuziMouseRole::automatic: break;
    }
    return "Mouse button";
}

std::string DuziButtonRowModel::roleCaption(DuziMouseRole role) const
{
    // The order is the priority: a refusal for this very role, then the notice about device
    // buttons, then the fixed text. A refusal for the global role leaves the captions of the other
    // rows as they are.
    if (refusal_ && refusal_->role == role) return refusal_->text;
    if (deviceField(liveDuzi(), role)) return "Read from the device directly. Other mouse software may also act on this button.";
    switch (role) {
    case DuziMouseRole::automatic: return "Any button but the left.";
    case DuziMouseRole::global: return "Always opens this ring, in every app.";
    case DuziMouseRole::frontApp: break;
    }
    // The front-app button has an effect only while app rings are on, so its caption depends on
    // that switch.
    return services_.host.appProfiles().isEnabled
               ? branded("Opens the front app’s ring. In an app Vorn has not met, it creates that app’s ring and opens it.")
               : branded("Opens the front app’s ring. App rings are off, so Vorn is not using this button; turn them on in Apps.");
}

std::string DuziButtonRowModel::recordTitle(DuziMouseRole role) const
{
    // One recording flag serves all the roles, so the role is compared as well; otherwise each row
    // would ask for a press at the same time.
    if (isRecording_ && recordingRole_ == role) return "Press a button…";
    return hasButton(role) ? "Change…" : "Set…";
}

std::optional<std::string> DuziButtonRowModel::appInputTitle() const
{
    if (!app_) return std::nullopt;
    for (const DuziAppAssignment& assignment : services_.host.appProfiles().assignments) {
        // The first assignment with this bundle ID settles the answer. If it has neither kind of
        // input the result is empty, and later entries are not searched.
        if (assignment.bundleID != app_->bundleID) continue;
        if (assignment.mouseButton) return inputTitle(assignment.mouseButton, std::nullopt);
        if (assignment.hidButton) return inputTitle(std::nullopt, assignment.hidButton);
        return std::nullopt;
    }
    return std::nullopt;
}

std::string DuziButtonRowModel::appTitle() const
{
    return app_ ? app_->name + "’s own button" : std::string();
}

std::string DuziButtonRowModel::appCaption() const
{
    if (!app_) return {};
    return "Opens " + app_->name + "’s ring in any app. The App ring button above opens the ring of whichever app is in front.";
}

void DuziButtonRowModel::setAppButton()
{
    // The dialog function is optional, so without it, or without an app, the click does nothing.
    if (app_ && services_.presentMouseButtonDialog) services_.presentMouseButtonDialog(app_->bundleID, app_->name);
}

void DuziButtonRowModel::clearAppButton()
{
    if (!app_) return;
    services_.host.clearMouseOwner({DuziChipOwner::Kind::app, {}, app_->bundleID});
    changed();
}

std::optional<DuziButtonRowModel::VendorOffer> DuziButtonRowModel::enabledOffer() const
{
    // The first enabled offer in list order wins. The returned copy still points to the same
    // profile, which the offer does not own.
    for (const VendorOffer& offer : vendorOffers_)
        if (offer.enabled) return offer;
    return std::nullopt;
}

DuziVendorWording DuziButtonRowModel::promptWording() const
{
    // A device's own wording is used only when there is exactly one offer and it has a profile.
    // With two offers, naming one device could point the user to the wrong mouse, so the generic
    // text is used.
    if (vendorOffers_.size() == 1 && vendorOffers_.front().profile) return vendorOffers_.front().profile->wording;
    DuziVendorWording generic;
    generic.deviceName = "your mouse";
    generic.vornFunction = branded("opens your Vorn ring");
    generic.silentMessage =
        "Nothing reached the computer. This mouse keeps that button to itself, or " + branded("Vorn") + " has no profile for it.";
    return generic;
}

std::string DuziButtonRowModel::ratchetCaption() const
{
    // A note outranks even the press instruction, so one left in place during a search hides that
    // instruction until it is reset.
    if (ratchetNote_) return *ratchetNote_;
    if (isFindingRatchet_) return promptWording().pressInstruction();
    const auto enabled = enabledOffer();
    if (!enabled || !enabled->profile)
        return "Press the button that switches the wheel between ratchet and free-spin. It opens this ring in every app.";
    return "On: your " + enabled->profile->wording.deviceName + "’s " + enabled->profile->wording.buttonName +
           " is usable. Restore puts it back as it was.";
}

std::string DuziButtonRowModel::ratchetSearchTitle() const
{
    if (isFindingRatchet_) return "Press the button…";
    return hasButton(DuziMouseRole::global) ? "Find again…" : "Find…";
}

static std::string supportText(const DuziVendorSupport& support)
{
    switch (support.kind) {
    case DuziVendorSupport::Kind::verified: return "Verified on hardware.";
    case DuziVendorSupport::Kind::researchedEnabled: return "Researched; enabled.";
    // Every other kind of support explains itself through its reason, and a kind added later lands
    // here too.
    default: return support.reason;
    }
}

std::string DuziButtonRowModel::ratchetHelp() const
{
    std::string devices;
    for (const DuziMouseInventory& inventory : inventories_) {
        const std::string line = inventory.summary();
        // Empty summaries are skipped, so "No mouse found." also appears when there are
        // inventories but none has anything to say.
        if (line.empty()) continue;
        if (!devices.empty()) devices += "\n";
        devices += line;
    }
    if (devices.empty()) devices = "No mouse found.";
    std::string offers;
    for (const VendorOffer& offer : vendorOffers_) {
        if (!offer.profile) continue;
        const DuziVendorButtonProfile& profile = *offer.profile;
        std::string notConfirmed;
        // The separator goes before each item except the first: "a" and "b" become "a", then "a;
        // b".
        for (const std::string& item : profile.notConfirmed) notConfirmed += (notConfirmed.empty() ? "" : "; ") + item;
        if (!offers.empty()) offers += "\n";
        offers += profile.wording.deviceName + ". " + supportText(profile.support) + " " + profile.wording.verification +
                  " Not confirmed: " + notConfirmed;
    }
    return offers.empty() ? devices : devices + "\n\n" + offers;
}

std::string DuziButtonRowModel::middleButtonCaption() const
{
    return remapNote_ ? *remapNote_ : "Press any button, on any mouse, to make it a middle click.";
}

std::string DuziButtonRowModel::middleButtonRecordTitle() const
{
    if (remapRecording_) return "Press a button…";
    return remapName_ ? "Change…" : "Set…";
}

std::optional<std::string> DuziButtonRowModel::remapPill() const
{
    if (!remapName_) return std::nullopt;
    // Cuts at the first separator, so "Button 4 · Some Mouse" gives "Button 4". A name without the
    // separator is shown whole.
    const auto cut = remapName_->find(" · ");
    return cut == std::string::npos ? *remapName_ : remapName_->substr(0, cut);
}

std::string DuziButtonRowModel::scrollSpeedCaption() const
{
    std::string text = "Tip: Ratchet with Smooth scrolling off is the classic mouse feel.";
    if (mice_.empty()) return text;
    std::string list;
    for (const DuziMouse& mouse : mice_) {
        if (!list.empty()) list += " • ";
        list += mouse.name;
        // The count is added only when it is known and at least two. A mouse A with five buttons
        // and a mouse B with one give "A, 5 buttons • B".
        if (mouse.buttonCount && *mouse.buttonCount >= 2) list += ", " + std::to_string(*mouse.buttonCount) + " buttons";
    }
    return text + "\n" + list;
}

std::vector<std::string> DuziButtonRowModel::permissionNotes() const
{
    // The two permissions are checked independently, so the list holds none, one or both notes,
    // with the Accessibility note first.
    std::vector<std::string> notes;
    if (!services_.host.isTrustedForInput()) notes.emplace_back("Accessibility is off, so a bound button cannot be taken over.");
    if (!services_.host.canReadDevices())
        notes.emplace_back("Your mouse's device nodes cannot be read yet, so the buttons it keeps to itself cannot be "
                           "read at all.");
    return notes;
}

// --- Dialogs ----------------------------------------------------------------------------------

void DuziButtonRowModel::present(DuziGlassDialog dialog)
{
    // The id is copied before the dialog is moved away, as the moved-from object can no longer be
    // relied on for it.
    dialog_ = dialog.id;
    services_.prompts.present(std::move(dialog));
}

void DuziButtonRowModel::closeDialog()
{
    // With no remembered dialog this does nothing, so flows may call it without first checking
    // whether one was presented.
    if (!dialog_) return;
    services_.prompts.closeDialog(*dialog_);
    dialog_.reset();
}

void DuziButtonRowModel::askRightButton()
{
    std::weak_ptr<DuziButtonRowModel> weak = weak_from_this();
    DuziGlassDialog dialog;
    dialog.title = "Use the right button?";
    dialog.message = branded("The right button opens every menu on your desktop. If Vorn takes it, right-click opens this "
                             "ring instead until you remove it here. Use it only if your mouse has another way to open menus.");
    dialog.confirmTitle = "Use right button";
    dialog.cancelTitle = "Choose another";
    dialog.symbol = "exclamationmark.triangle";
    // Both answers go to the host through the same call, as true or false. If the model is gone by
    // then, neither is sent.
    dialog.onConfirm = [weak](const std::string&) {
        if (auto self = weak.lock()) self->services_.host.confirmRightButton(true);
    };
    dialog.onCancel = [weak] {
        if (auto self = weak.lock()) self->services_.host.confirmRightButton(false);
    };
    present(std::move(dialog));
}

void DuziButtonRowModel::showPressDialog(const std::string& title, const std::string& message,
                                         std::function<void()> action)
{
    std::weak_ptr<DuziButtonRowModel> weak = weak_from_this();
    DuziGlassDialog dialog;
    dialog.title = title;
    dialog.message = message;
    dialog.confirmTitle = "Cancel";
    dialog.symbol = "computermouse.fill";
    // The dialog's only titled button is "Cancel", so onConfirm is the cancelling path here. The
    // remembered id is dropped first, which makes a closeDialog() call inside the action do
    // nothing. Both the assigner and the finder are cancelled before the action runs, and the
    // locked pointer keeps the model alive until changed() has returned.
    dialog.onConfirm = [weak, action = std::move(action)](const std::string&) {
        auto self = weak.lock();
        if (!self) return;
        self->dialog_.reset();
        self->services_.host.cancelAssigner();
        self->services_.host.cancelRatchetFinder();
        // The action is optional; an empty std::function would throw when called.
        if (action) action();
        self->changed();
    };
    present(std::move(dialog));
}

} // namespace vorn

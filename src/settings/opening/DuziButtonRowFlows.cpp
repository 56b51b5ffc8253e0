// The flows of the button rows: role capture, clearing, the ratchet search and the vendor buttons.

#include "settings/opening/DuziButtonRowModel.h"

#include "input/DuziMouseButton.h"
#include "settings/opening/DuziOpeningText.h"

namespace vorn {

namespace {

bool isTrusted(const DuziVendorButtonProfile& profile)
{
    const auto kind = profile.support.kind;
    return kind == DuziVendorSupport::Kind::verified || kind == DuziVendorSupport::Kind::researchedEnabled;
}

bool canActivate(const DuziVendorButtonProfile& profile)
{
    return profile.enable.has_value() && (isTrusted(profile) || profile.unverifiedTryAllowed);
}

std::string refusedText(const std::string& name, const std::string& holder)
{
    return name + " is already " + holder + ". Press another button.";
}

std::string titleOf(std::optional<std::int64_t> button, const std::optional<DuziHIDSignature>& device)
{
    if (button) return DuziMouseButton::name(*button);
    if (device) return hidButtonName(device->usagePage, device->usage) + " · " + device->deviceName;
    return "None";
}

constexpr std::int64_t rightButton = 1;

} // namespace

// --- Role capture -----------------------------------------------------------------------------

void DuziButtonRowModel::toggleRecording(DuziMouseRole role)
{
    if (isRecording_ && recordingRole_ == role)
        stopRecording();
    else
        startRecording(role);
    changed();
}

void DuziButtonRowModel::startRecording(DuziMouseRole role)
{
    auto& host = services_.host;
    if (isFindingRatchet_) {
        isFindingRatchet_ = false;
        host.cancelAssigner();
        host.cancelRatchetFinder();
    }
    if (remapRecording_) {
        remapRecording_ = false;
        host.cancelAssigner();
    }
    refusal_.reset();
    recordingRole_ = role;
    isRecording_ = true;
    host.stopButtonRecorder();
    host.setMarkSilentOnTimeout(false);
    std::weak_ptr<DuziButtonRowModel> weak = weak_from_this();
    host.startAssigner(DuziAssignTarget::duzi(group_.id, role),
                       [weak, role](const DuziAssignEvent& event) {
                           if (auto self = weak.lock()) self->recordingProgress(event, role);
                       },
                       captureSeconds);
}

void DuziButtonRowModel::stopRecording()
{
    if (!isRecording_) return;
    isRecording_ = false;
    services_.host.cancelAssigner();
    services_.host.stopButtonRecorder();
}

void DuziButtonRowModel::recordingProgress(const DuziAssignEvent& event, DuziMouseRole role)
{
    using Kind = DuziAssignEvent::Kind;
    switch (event.kind) {
    case Kind::listening:
        recordingRole_ = role;
        isRecording_ = true;
        break;
    case Kind::assigned:
        isRecording_ = false;
        refusal_.reset();
        break;
    case Kind::refused: refusal_ = Refusal{role, refusedText(event.name, event.holder)}; break;
    case Kind::timedOut:
    case Kind::blocked:
    case Kind::unavailable:
        isRecording_ = false;
        refusal_ = Refusal{role, event.text};
        break;
    case Kind::leftButton:
        refusal_ = Refusal{role, "That was the left button, which cannot open a ring. Press another button."};
        break;
    case Kind::confirmRightButton: askRightButton(); break;
    case Kind::cancelled:
        if (recordingRole_ == role) {
            isRecording_ = false;
            refusal_.reset();
        }
        break;
    }
    changed();
}

void DuziButtonRowModel::clearButton(DuziMouseRole role)
{
    refusal_.reset();
    applyButton(std::nullopt, std::nullopt, role);
}

void DuziButtonRowModel::applyButton(std::optional<std::int64_t> button, std::optional<DuziHIDSignature> device,
                                     DuziMouseRole role)
{
    const DuziAssignApplyResult result = services_.host.setDuziMouseInput(group_.id, role, button, device);
    switch (result.kind) {
    case DuziAssignApplyResult::Kind::set: refusal_.reset(); break;
    case DuziAssignApplyResult::Kind::unavailable: refusal_ = Refusal{role, DuziButtonAssigner::unavailableText}; break;
    case DuziAssignApplyResult::Kind::refused: refusal_ = Refusal{role, refusedText(titleOf(button, device), result.holder)}; break;
    }
    changed();
}

// --- Ratchet search ---------------------------------------------------------------------------

void DuziButtonRowModel::toggleRatchetSearch()
{
    if (!isFindingRatchet_) {
        startRatchetSearch();
        return;
    }
    isFindingRatchet_ = false;
    services_.host.cancelAssigner();
    services_.host.cancelRatchetFinder();
    changed();
}

void DuziButtonRowModel::startRatchetSearch()
{
    auto& host = services_.host;
    stopRecording();
    if (remapRecording_) {
        remapRecording_ = false;
        host.cancelAssigner();
    }
    ratchetNote_.reset();
    refreshVendorOffers();
    std::optional<VendorOffer> suggested;
    for (const VendorOffer& offer : vendorOffers_)
        if (offer.profile && canActivate(*offer.profile) && !offer.enabled) {
            suggested = offer;
            break;
        }
    isFindingRatchet_ = true;
    std::weak_ptr<DuziButtonRowModel> weak = weak_from_this();
    if (suggested) {
        const DuziVendorWording& wording = suggested->profile->wording;
        DuziGlassDialog dialog;
        dialog.title = "Press the button you want to use";
        dialog.message = wording.findHint();
        dialog.confirmTitle = "It’s the " + wording.buttonName;
        dialog.cancelTitle = "Cancel";
        dialog.symbol = "computermouse.fill";
        dialog.onConfirm = [weak, offer = *suggested](const std::string&) {
            if (auto self = weak.lock()) {
                self->dialog_.reset();
                self->offerVendorButton(offer);
            }
        };
        dialog.onCancel = [weak] {
            if (auto self = weak.lock()) {
                self->dialog_.reset();
                self->cancelRatchetSearch();
            }
        };
        present(std::move(dialog));
    }
    host.stopButtonRecorder();
    host.setMarkSilentOnTimeout(true);
    host.startAssigner(DuziAssignTarget::duzi(group_.id, DuziMouseRole::global),
                       [weak, suggested](const DuziAssignEvent& event) {
                           if (auto self = weak.lock()) self->ratchetSearchProgress(event, suggested);
                       },
                       searchSeconds);
    changed();
}

void DuziButtonRowModel::cancelRatchetSearch()
{
    if (!isFindingRatchet_) return;
    isFindingRatchet_ = false;
    services_.host.cancelAssigner();
    services_.host.cancelRatchetFinder();
    changed();
}

void DuziButtonRowModel::ratchetSearchProgress(const DuziAssignEvent& event, const std::optional<VendorOffer>& offer)
{
    using Kind = DuziAssignEvent::Kind;
    switch (event.kind) {
    case Kind::listening: isFindingRatchet_ = true; break;
    case Kind::assigned:
        isFindingRatchet_ = false;
        if (offer) closeDialog();
        logLine("ratchet-assign: assigned " + event.name + " as the global button");
        ratchetNote_ = "Found: " + event.name + ". It now opens this ring.";
        break;
    case Kind::refused: ratchetNote_ = refusedText(event.name, event.holder); break;
    case Kind::timedOut:
        isFindingRatchet_ = false;
        if (offer) {
            closeDialog();
            confirmVendorButton(*offer);
        } else {
            ratchetNote_ = timeoutNote(event.text);
        }
        break;
    case Kind::blocked:
    case Kind::unavailable:
        isFindingRatchet_ = false;
        if (offer) closeDialog();
        ratchetNote_ = event.text;
        break;
    case Kind::leftButton: ratchetNote_ = "That was the left button, which cannot open the ring. Press the ratchet button."; break;
    case Kind::confirmRightButton: askRightButton(); break;
    case Kind::cancelled:
        if (!isFindingRatchet_) ratchetNote_.reset();
        break;
    }
    refreshDevices();
    changed();
}

std::string DuziButtonRowModel::timeoutNote(const std::string& text) const
{
    std::vector<std::string> messages;
    for (const VendorOffer& offer : vendorOffers_)
        if (offer.profile && !canActivate(*offer.profile) && offer.profile->wording.silentMessage)
            messages.push_back(*offer.profile->wording.silentMessage);
    return messages.size() == 1 ? messages.front() : text;
}

void DuziButtonRowModel::refreshVendorOffers()
{
    std::vector<VendorOffer> offers;
    for (const auto& [profile, device] : services_.host.connectedVendorProfiles())
        if (profile) offers.push_back({profile, device, services_.host.vendorEnabledThisSession(device)});
    vendorOffers_ = std::move(offers);
}

void DuziButtonRowModel::refreshDevices()
{
    inventories_ = services_.host.pointingDevices();
    refreshVendorOffers();
}

void DuziButtonRowModel::assignFoundButton(std::optional<std::int64_t> button, std::optional<DuziHIDSignature> device,
                                           const DuziVendorWording* wording)
{
    const std::string title = titleOf(button, device);
    const DuziAssignApplyResult result = services_.host.setDuziMouseInput(group_.id, DuziMouseRole::global, button, device);
    switch (result.kind) {
    case DuziAssignApplyResult::Kind::set:
        logLine("ratchet-assign: assigned " + title + " as the global button");
        ratchetNote_ = wording ? wording->foundMessage(title) : "Found: " + title + ". It now opens this ring.";
        break;
    case DuziAssignApplyResult::Kind::unavailable: ratchetNote_ = DuziButtonAssigner::unavailableText; break;
    case DuziAssignApplyResult::Kind::refused: ratchetNote_ = refusedText(title, result.holder); break;
    }
    changed();
}

// --- Vendor buttons ---------------------------------------------------------------------------

void DuziButtonRowModel::offerVendorButton(const VendorOffer& offer)
{
    isFindingRatchet_ = false;
    services_.host.cancelAssigner();
    services_.host.cancelRatchetFinder();
    confirmVendorButton(offer);
    changed();
}

void DuziButtonRowModel::confirmVendorButton(const VendorOffer& offer)
{
    if (!offer.profile) return;
    const bool verified = isTrusted(*offer.profile);
    const DuziVendorWording& wording = offer.profile->wording;
    std::weak_ptr<DuziButtonRowModel> weak = weak_from_this();
    DuziGlassDialog dialog;
    dialog.title = "Use the " + wording.buttonName + " for " + branded("Vorn") + "?";
    dialog.message = wording.explanation(verified);
    dialog.confirmTitle = "Make available";
    dialog.cancelTitle = "Cancel";
    dialog.symbol = "computermouse.fill";
    dialog.onConfirm = [weak, offer, verified](const std::string&) {
        if (auto self = weak.lock()) {
            self->dialog_.reset();
            self->activateVendorButton(offer, verified);
        }
    };
    dialog.onCancel = [weak] {
        if (auto self = weak.lock()) self->dialog_.reset();
    };
    present(std::move(dialog));
}

void DuziButtonRowModel::activateVendorButton(const VendorOffer& offer, bool verified)
{
    ratchetNote_.reset();
    if (verified || services_.host.silentButtonObserved()) {
        enableVendorButton(offer);
        return;
    }
    showPressDialog("Press the " + offer.profile->wording.buttonName,
                    branded("Press it once, so Vorn can see that it sends nothing yet."), {});
    std::weak_ptr<DuziButtonRowModel> weak = weak_from_this();
    services_.host.findRatchetButton([weak, offer](const DuziRatchetOutcome& outcome) {
        if (auto self = weak.lock()) self->silenceCheckFinished(outcome, offer);
    });
    changed();
}

void DuziButtonRowModel::silenceCheckFinished(const DuziRatchetOutcome& outcome, const VendorOffer& offer)
{
    closeDialog();
    const std::string& buttonName = offer.profile->wording.buttonName;
    switch (outcome.kind) {
    case DuziRatchetOutcome::Kind::standard:
        if (outcome.button == rightButton) {
            // The right button already sends: taking it would stop right-click opening menus
            // everywhere, so it is taken only when the user says so.
            std::weak_ptr<DuziButtonRowModel> weak = weak_from_this();
            DuziGlassDialog dialog;
            dialog.title = "Use the right button?";
            dialog.message = branded("The right button opens every menu on your desktop. If Vorn takes it, right-click opens "
                                     "this ring instead until you remove it here. Use it only if your mouse has another way "
                                     "to open menus.");
            dialog.confirmTitle = "Use right button";
            dialog.cancelTitle = "Choose another";
            dialog.symbol = "exclamationmark.triangle";
            dialog.onConfirm = [weak](const std::string&) {
                if (auto self = weak.lock()) {
                    self->dialog_.reset();
                    self->assignFoundButton(rightButton, std::nullopt, nullptr);
                }
            };
            dialog.onCancel = [weak, buttonName] {
                if (auto self = weak.lock()) {
                    self->dialog_.reset();
                    self->ratchetNote_ = "That was the Right button, not the " + buttonName + ". Nothing was assigned.";
                    self->changed();
                }
            };
            present(std::move(dialog));
        } else {
            assignFoundButton(outcome.button, std::nullopt, nullptr);
        }
        break;
    case DuziRatchetOutcome::Kind::device: assignFoundButton(std::nullopt, outcome.device, nullptr); break;
    case DuziRatchetOutcome::Kind::blocked: ratchetNote_ = outcome.text; break;
    case DuziRatchetOutcome::Kind::notExposed: enableVendorButton(offer); break;
    case DuziRatchetOutcome::Kind::notBindable:
        ratchetNote_ = "That was the Left button, not the " + buttonName + ". Nothing was assigned.";
        break;
    }
    refreshVendorOffers();
    changed();
}

void DuziButtonRowModel::enableVendorButton(const VendorOffer& offer)
{
    const bool trusted = isTrusted(*offer.profile);
    const DuziVendorSendResult result =
        services_.host.enableVendorButtons(offer.device.vendorID, offer.device.productID, !trusted, trusted);
    refreshVendorOffers();
    if (result.kind == DuziVendorSendResult::Kind::sent) {
        std::weak_ptr<DuziButtonRowModel> weak = weak_from_this();
        services_.scheduler.postAfter(pressCheckPause, [weak, offer] {
            if (auto self = weak.lock()) self->startPressCheck(offer);
        });
    } else {
        ratchetNote_ = vendorOutcomeText(result, offer.profile->wording);
    }
    changed();
}

void DuziButtonRowModel::startPressCheck(const VendorOffer& offer)
{
    const DuziVendorWording& wording = offer.profile->wording;
    std::weak_ptr<DuziButtonRowModel> weak = weak_from_this();
    showPressDialog("Press the " + wording.buttonName,
                    "Press the " + wording.buttonTitle() + " of your " + wording.deviceName + ". " +
                        branded("Vorn will open this ring from it, in every app."),
                    [weak, offer] {
                        if (auto self = weak.lock()) self->cancelPressCheck(offer);
                    });
    const std::int64_t expected = offer.profile->expectedUsage ? *offer.profile->expectedUsage - 1 : -1;
    services_.host.findRatchetButton([weak, offer, expected](const DuziRatchetOutcome& outcome) {
        if (auto self = weak.lock()) self->pressCheckFinished(outcome, expected, pressAttempts, offer);
    });
    changed();
}

void DuziButtonRowModel::pressCheckFinished(const DuziRatchetOutcome& outcome, std::int64_t expected, int attempts,
                                            const VendorOffer& offer)
{
    closeDialog();
    const DuziVendorWording& wording = offer.profile->wording;
    const DuziRatchetOutcome::Label label = outcome.buttonLabel(expected, attempts);
    if (label.verdict == 0) {
        assignFoundButton(expected, std::nullopt, &wording);
        refreshVendorOffers();
        changed();
        return;
    }
    if (label.verdict == 1) {
        std::weak_ptr<DuziButtonRowModel> weak = weak_from_this();
        services_.scheduler.postAfter(retryPause, [weak, offer, attempts, text = label.label.value_or("")] {
            if (auto self = weak.lock()) self->retryPressCheck(offer, attempts, text);
        });
        changed();
        return;
    }
    const std::string text = label.label
                                 ? "That was the " + *label.label + ", not the " + wording.buttonName + ". Nothing was assigned."
                                 : "The " + wording.deviceName + " did not report the " + wording.buttonName +
                                       ". Nothing was assigned.";
    sendRestoreCommand(offer, text);
}

void DuziButtonRowModel::retryPressCheck(const VendorOffer& offer, int attempts, const std::string& label)
{
    const DuziVendorWording& wording = offer.profile->wording;
    std::weak_ptr<DuziButtonRowModel> weak = weak_from_this();
    showPressDialog("Press the " + wording.buttonName,
                    "That was the " + label + ", not the " + wording.buttonName + ". Nothing was assigned.",
                    [weak, offer] {
                        if (auto self = weak.lock()) self->cancelPressCheck(offer);
                    });
    const std::int64_t expected = offer.profile->expectedUsage ? *offer.profile->expectedUsage - 1 : -1;
    services_.host.findRatchetButton([weak, offer, expected, left = attempts - 1](const DuziRatchetOutcome& outcome) {
        if (auto self = weak.lock()) self->pressCheckFinished(outcome, expected, left, offer);
    });
    changed();
}

void DuziButtonRowModel::cancelPressCheck(const VendorOffer& offer)
{
    sendRestoreCommand(offer, "Cancelled. Nothing was assigned.");
}

void DuziButtonRowModel::sendRestoreCommand(const VendorOffer& offer, const std::string& text)
{
    services_.host.cancelAssigner();
    services_.host.cancelRatchetFinder();
    closeDialog();
    const DuziVendorSendResult result = services_.host.restoreVendorButtons(offer.device.vendorID, offer.device.productID);
    ratchetNote_ = text + (result.kind == DuziVendorSendResult::Kind::restored
                               ? " Restore command sent: press it to check it " + offer.profile->wording.restoreCheck + "."
                               : branded(" Vorn could not send the restore command: unplug the mouse to reset it."));
    refreshVendorOffers();
    changed();
}

void DuziButtonRowModel::restoreVendorButton()
{
    const auto offer = enabledOffer();
    if (!offer || !offer->profile) return;
    const DuziVendorSendResult result = services_.host.restoreVendorButtons(offer->device.vendorID, offer->device.productID);
    ratchetNote_ = vendorOutcomeText(result, offer->profile->wording);
    refreshVendorOffers();
    changed();
}

std::string DuziButtonRowModel::vendorOutcomeText(const DuziVendorSendResult& result, const DuziVendorWording& wording)
{
    using Kind = DuziVendorSendResult::Kind;
    switch (result.kind) {
    case Kind::sent:
        return "Press the " + wording.buttonTitle() + " of your " + wording.deviceName + ". " +
               branded("Vorn will open this ring from it, in every app.");
    case Kind::restored:
        return "Restore command sent. Press the " + wording.buttonName + " to check it " + wording.restoreCheck +
               ": " + branded("Vorn") + " cannot read the mouse’s mode back.";
    case Kind::deviceNotFound: return "The mouse is not connected.";
    case Kind::sendFailed: return "The " + wording.deviceName + " did not accept the change. Nothing was changed.";
    case Kind::refused:
        if (result.refusal == DuziVendorRefusal::notEnabledForThisModel)
            return "Not changed (" + caseName(result.refusal) + " (\"" + result.reason + "\")).";
        return "Not changed (" + caseName(result.refusal) + ").";
    }
    return {};
}

} // namespace vorn

// The controller's operations for the inputs that open rings: a ring's buttons for each role, the
// middle-button stand-in, who holds an input, and the three button assistants of the settings pages.
#include "app/DuziController.h"

#include "app/DuziMousePlan.h"
#include "app/ports/DuziMouseButtonsService.h"
#include "app/ports/DuziPanelService.h"
#include "app/ports/DuziPermissionChecks.h"
#include "apprings/DuziAppRingSetEdits.h"
#include "diagnostics/DuziLogFile.h"
#include "platform/Defaults.h"
#include "base/Scheduler.h"

namespace vorn {
namespace {

// Turns a ring and a role into the owner value that the mouse plan's claims carry. The setters
// pass the same value to mouseInputHolder, so a role's own claim can be recognised and left out of
// the clash test.
DuziMouseOwner ownerOf(const Uuid& ring, DuziMouseRole role)
{
    switch (role) {
    case DuziMouseRole::automatic: return DuziMouseOwner::duzi(ring);
    case DuziMouseRole::global: return DuziMouseOwner::global(ring);
    case DuziMouseRole::frontApp: return DuziMouseOwner::frontApp(ring);
    }
    // Reached only by a role value outside the three enumerators; it then counts as the automatic
    // role.
    return DuziMouseOwner::duzi(ring);
}

// The target form of the same mapping. It has to give the owner that the matching setter builds
// for itself, so that the assigner's early holder check and the setter's own check leave out the
// same claim.
DuziMouseOwner ownerOf(const DuziAssignTarget& target)
{
    switch (target.kind) {
    case DuziAssignTarget::Kind::duzi: return ownerOf(target.ring, target.role);
    case DuziAssignTarget::Kind::app: return DuziMouseOwner::app(target.bundleID);
    case DuziAssignTarget::Kind::remap: break;
    }
    // The remap kind breaks out of the switch to here, and so would a kind outside the
    // enumerators.
    return DuziMouseOwner::remap();
}

// A device signature wins over a button number when both are present. With neither, the result is
// standard button 0.
DuziMouseInput inputOf(const DuziPressedInput& pressed)
{
    if (pressed.device) return DuziMouseInput::hid(*pressed.device);
    return DuziMouseInput::standard(pressed.button.value_or(0));
}

std::string roleText(DuziMouseRole role)
{
    return DuziAssignTarget::duzi({}, role).description();
}

} // namespace

// Passes on what the defaults hold, including an empty optional when no number is stored, so this
// call also takes an earlier number away from the service.
void DuziController::applyRemapToMouseMonitor()
{
    if (!services_.mouseButtons) return;
    services_.mouseButtons->setMiddleButtonStandIn(services_.defaults.integer(remapButtonKey));
}

std::optional<DuziMouseInput> DuziController::storedRemapInput() const
{
    if (const auto button = services_.defaults.integer(remapButtonKey)) return DuziMouseInput::standard(*button);
    if (services_.mouseButtons)
        if (auto device = services_.mouseButtons->deviceStandIn()) return DuziMouseInput::hid(*device);
    return std::nullopt;
}

std::optional<std::string> DuziController::remapInputTitle() const
{
    if (const auto input = storedRemapInput()) return input->title();
    return std::nullopt;
}

std::optional<std::string> DuziController::mouseInputHolder(const DuziMouseInput& input,
                                                            const DuziMouseOwner& leaveOut) const
{
    // The user's own rings, also while an app ring is edited, and every app's own buttons whether
    // app rings are on or not: a button given away now would clash the moment they are switched on.
    const auto& rings = mainConfiguration().groups;
    const DuziAppProfileSet& set = appProfiles.value();
    DuziMouseClaimSources sources;
    sources.frontAppButtonsCount = true;
    for (const auto& assignment : set.assignmentsWithMouseButtons())
        sources.appButtons.push_back({assignment.bundleID, assignment.mouseButton, assignment.hidButton});
    sources.middleButtonStandIn = storedRemapInput();
    const auto plan = DuziMousePlan::make(rings, sources);
    // Both sides are reduced with physicalButton() before they are compared, so two inputs that
    // come down to the same physical button clash even when they were recorded in different forms.
    const DuziMouseInput wanted = input.physicalButton();
    for (const auto& claim : plan.bindings) {
        if (claim.input.physicalButton() != wanted) continue;
        // The search goes on past the asker's own claim instead of ending there, so a second owner
        // of the same button is still found.
        if (claim.owner == leaveOut) continue;
        return claim.owner.wording(rings, set.assignments);
    }
    return std::nullopt;
}

DuziAssignApplyResult DuziController::setRemapInput(std::optional<std::int64_t> button,
                                                    std::optional<DuziHIDSignature> device)
{
    using R = DuziAssignApplyResult;
    const DuziMouseOwner self = DuziMouseOwner::remap();
    if (button)
        if (auto holder = mouseInputHolder(DuziMouseInput::standard(*button), self))
            return {R::Kind::refused, *holder};
    if (device)
        if (auto holder = mouseInputHolder(DuziMouseInput::hid(*device), self)) return {R::Kind::refused, *holder};

    if (!button && !device) services_.logFile.logLine("info", "assign: cleared the Middle button stand-in");
    bool stored = true;
    // A device without a number takes the second branch. Example: 4 is stored and a device is
    // chosen; the 4 is removed, the device is set below, and storedRemapInput then reports the
    // device.
    if (button)
        stored = services_.defaults.setInteger(remapButtonKey, *button);
    else
        stored = services_.defaults.remove(remapButtonKey);
    if (!stored) services_.logFile.logLine("error", "assign: the Middle button stand-in could not be stored");
    // Runs when there is a device to set or an old one to take away. Example: choosing number 3
    // while a device stands in passes an empty device here, which ends the device's role.
    if (services_.mouseButtons && (device || services_.mouseButtons->deviceStandIn()))
        services_.mouseButtons->setDeviceStandIn(device);
    // Has to follow the write above, because it reads the number back from the defaults.
    applyRemapToMouseMonitor();
    return {R::Kind::set, {}};
}

// Sets the number and the device of one role together, so giving one of them clears the other, and
// giving neither clears the role. The other two roles keep their inputs. The edit goes through
// editConfiguration directly and adds no undo step.
DuziAssignApplyResult DuziController::setDuziMouseInput(const Uuid& ring, DuziMouseRole role,
                                                        std::optional<std::int64_t> button,
                                                        std::optional<DuziHIDSignature> device)
{
    using R = DuziAssignApplyResult;
    // The live rings are an app ring's while one is edited: a ring's trigger is set in main mode only.
    if (editingProfileID.value()) return {R::Kind::unavailable, {}};
    // Leaving out this owner lets a role take its own button again. The same ring's other roles
    // are different owners, so a button held by one of them is still refused.
    const DuziMouseOwner owner = ownerOf(ring, role);
    if (button)
        if (auto holder = mouseInputHolder(DuziMouseInput::standard(*button), owner))
            return {R::Kind::refused, *holder};
    if (device)
        if (auto holder = mouseInputHolder(DuziMouseInput::hid(*device), owner)) return {R::Kind::refused, *holder};

    editConfiguration([&](DuziConfiguration& config) {
        for (auto& group : config.groups) {
            // When no ring has this id, the copy stays equal to the published configuration and
            // editConfiguration ends without publishing.
            if (group.id != ring) continue;
            switch (role) {
            case DuziMouseRole::automatic:
                group.mouseButton = button;
                group.hidButton = device;
                break;
            case DuziMouseRole::global:
                group.globalMouseButton = button;
                group.globalHidButton = device;
                break;
            case DuziMouseRole::frontApp:
                group.appMouseButton = button;
                group.appHidButton = device;
                break;
            }
            return;
        }
    });
    if (!button && !device) services_.logFile.logLine("info", "assign: cleared " + roleText(role));
    // editConfiguration rebuilds the claims only when a trigger differs. This call also covers an
    // assignment that repeats the stored input, where the edit ends early.
    rebuildTriggerClaims();
    return {R::Kind::set, {}};
}

// The counterpart of setDuziMouseInput for an application's own ring button, stored in the app
// ring set and not in the configuration. It needs an existing assignment for the bundle and, like
// the ring setter, does not work while an app ring is edited.
DuziAssignApplyResult DuziController::setAppMouseInput(const std::string& bundleID, std::optional<std::int64_t> button,
                                                       std::optional<DuziHIDSignature> device)
{
    using R = DuziAssignApplyResult;
    if (editingProfileID.value() || !containsAssignment(bundleID, appProfiles.value().assignments))
        return {R::Kind::unavailable, {}};
    const DuziMouseOwner owner = DuziMouseOwner::app(bundleID);
    if (button)
        if (auto holder = mouseInputHolder(DuziMouseInput::standard(*button), owner)) return {R::Kind::refused, *holder};
    if (device)
        if (auto holder = mouseInputHolder(DuziMouseInput::hid(*device), owner)) return {R::Kind::refused, *holder};
    // Number and device are handed over as a pair, empty ones included, so the set ends up with
    // exactly what was asked for.
    editAppProfiles([&](DuziAppProfileSet& set) { setAppButtons(set, bundleID, button, device); });
    // The set's change hook rebuilds the claims when the app's trigger changed.
    if (!button && !device) services_.logFile.logLine("info", "assign: cleared an application's own ring button");
    return {R::Kind::set, {}};
}

void DuziController::clearMouseOwner(const DuziMouseOwner& owner)
{
    switch (owner.kind) {
    case DuziMouseOwner::Kind::duzi: setDuziMouseInput(owner.ring, DuziMouseRole::automatic, {}, {}); return;
    case DuziMouseOwner::Kind::global: setDuziMouseInput(owner.ring, DuziMouseRole::global, {}, {}); return;
    case DuziMouseOwner::Kind::frontApp: setDuziMouseInput(owner.ring, DuziMouseRole::frontApp, {}, {}); return;
    case DuziMouseOwner::Kind::app: setAppMouseInput(owner.bundleID, {}, {}); return;
    case DuziMouseOwner::Kind::remap: setRemapInput({}, {}); return;
    }
}

namespace {

// Recording a standard or a device button, for the recorder and the ratchet finder alike: the tap
// hands each press to the handler, and every recorded press and every cancel rebuilds the trigger
// claims, which hands the tap's bindings back.
template <class Wiring>
void wireButtonRecording(Wiring& w, DuziMouseButtonsService* buttons, DuziPermissionChecks& permissions,
                         std::function<void()> rebuild)
{
    // The handler runs before the rebuild, so whatever it changes in the configuration is already
    // there when the claims are built from it.
    auto rebuildAfter = [rebuild](auto handler) {
        return [rebuild, handler](const auto& value) {
            handler(value);
            rebuild();
        };
    };
    w.startStandard = [buttons, rebuildAfter](std::function<void(std::int64_t)> handler) {
        // Without the service, starting does nothing and the handler is not called.
        if (buttons) buttons->setStandardRecorder(rebuildAfter(std::move(handler)));
    };
    w.cancelStandard = [buttons, rebuild] {
        if (buttons) buttons->clearStandardRecorder();
        rebuild();
    };
    // The permission is asked for at each start and not when the wiring is made, so one granted
    // later counts without new wiring. It is held by reference and the service by plain pointer;
    // both must outlive the wired object.
    w.startDevice = [buttons, &permissions, rebuildAfter](std::function<void(const DuziHIDSignature&)> handler) {
        if (!buttons || !permissions.canReadDevices()) return;
        buttons->setDeviceRecorder(rebuildAfter(std::move(handler)));
    };
    w.cancelDevice = [buttons, rebuild] {
        if (buttons) buttons->clearDeviceRecorder();
        rebuild();
    };
}

} // namespace

// Made on first use and kept by the controller; later calls return the same recorder.
DuziButtonRecorder& DuziController::buttonRecorder()
{
    if (buttonRecorder_) return *buttonRecorder_;
    DuziMouseButtonsService* buttons = services_.mouseButtons;
    DuziPermissionChecks& permissions = services_.permissions;
    DuziButtonRecorder::Wiring w;
    // The callback holds a weak handle to the controller instead of this. If the handle has
    // expired or holds null, the rebuild is skipped, so a late press cannot reach a destroyed
    // controller.
    wireButtonRecording(w, buttons, permissions, [weak = std::weak_ptr<DuziController*>(self_)] {
        if (const auto self = weak.lock(); self && *self) (*self)->rebuildTriggerClaims();
    });
    w.standardAllowed = [&permissions] { return permissions.isTrustedForInput(); };
    w.deviceAllowed = [&permissions] { return permissions.canReadDevices(); };
    buttonRecorder_ = std::make_unique<DuziButtonRecorder>(std::move(w));
    return *buttonRecorder_;
}

// Made on first use like the recorder, and wired to the same recording calls of the service. The
// two therefore must not run at once, and whoever starts the finder cancels the recorder first.
DuziRatchetFinder& DuziController::ratchetFinder()
{
    if (ratchetFinder_) return *ratchetFinder_;
    DuziMouseButtonsService* buttons = services_.mouseButtons;
    DuziPermissionChecks& permissions = services_.permissions;
    Scheduler& scheduler = services_.scheduler;
    DuziLogFile& logFile = services_.logFile;
    DuziRatchetFinder::Wiring w;
    w.readers = [&permissions] {
        return DuziRatchetReaders{permissions.isTrustedForInput(), permissions.canReadDevices()};
    };
    // Without the service both presence questions are answered with false.
    w.logitechPresent = [buttons] { return buttons && buttons->logitechPresent(); };
    w.mousePresent = [buttons] { return buttons && buttons->mousePresent(); };
    wireButtonRecording(w, buttons, permissions, [weak = std::weak_ptr<DuziController*>(self_)] {
        if (const auto self = weak.lock(); self && *self) (*self)->rebuildTriggerClaims();
    });
    w.schedule = [&scheduler](double seconds, std::function<void()> work) {
        scheduler.postAfter(seconds, std::move(work));
    };
    w.log = [&logFile](const std::string& line) { logFile.logLine("info", line); };
    ratchetFinder_ = std::make_unique<DuziRatchetFinder>(std::move(w));
    return *ratchetFinder_;
}

// Joins the finder's capture to the controller's own checks and setters: a press is captured,
// holder tells who has it already, and apply stores it through the setter for the target's kind.
DuziButtonAssigner& DuziController::buttonAssigner()
{
    if (buttonAssigner_) return *buttonAssigner_;
    DuziLogFile& logFile = services_.logFile;
    DuziButtonAssigner::Wiring w;
    w.capture = whileAliveCapture();
    // The assigner captures through the finder, so cancelling its capture means cancelling the
    // finder's search.
    w.cancelCapture = [this] { ratchetFinder().cancel(); };
    w.holder = [this](const DuziPressedInput& input, const DuziAssignTarget& target) {
        return mouseInputHolder(inputOf(input), ownerOf(target));
    };
    // Each setter repeats the holder test, so its refusal reaches the assigner even if the button
    // was taken after the holder question.
    w.apply = [this](const DuziAssignTarget& target, std::optional<std::int64_t> button,
                     std::optional<DuziHIDSignature> device) -> DuziAssignApplyResult {
        switch (target.kind) {
        case DuziAssignTarget::Kind::duzi: return setDuziMouseInput(target.ring, target.role, button, device);
        case DuziAssignTarget::Kind::app: return setAppMouseInput(target.bundleID, button, device);
        case DuziAssignTarget::Kind::remap: return setRemapInput(button, device);
        }
        return {DuziAssignApplyResult::Kind::unavailable, {}};
    };
    w.nameOf = [](const DuziPressedInput& input) { return inputOf(input).title(); };
    w.log = [&logFile](const std::string& line) { logFile.logLine("info", line); };
    buttonAssigner_ = std::make_unique<DuziButtonAssigner>(std::move(w), assignSeconds);
    return *buttonAssigner_;
}

// Wraps the finder's search for the assigner. The returned function uses this when called, while
// the outcome callback goes through the weak handle, as it may come much later.
std::function<void(double, std::function<void(const DuziRatchetOutcome&)>)> DuziController::whileAliveCapture()
{
    return [this](double seconds, std::function<void(const DuziRatchetOutcome&)> handler) {
        buttonRecorder().cancel();
        std::weak_ptr<DuziController*> weak = self_;
        ratchetFinder().start(
            [weak, handler = std::move(handler)](const DuziRatchetOutcome& outcome) {
                const auto self = weak.lock();
                // A notExposed outcome marks the silent button here only if markSilentOnTimeout is
                // set; findRatchetButton marks it without that condition.
                if (self && *self && outcome.kind == DuziRatchetOutcome::Kind::notExposed
                    && (*self)->markSilentOnTimeout)
                    (*self)->silentButtonObserved.set(true);
                // The caller hears the outcome even when the controller is gone.
                if (handler) handler(outcome);
            },
            seconds);
    };
}

// Searches on the user's behalf without assigning anything; the outcome goes to the completion.
void DuziController::findRatchetButton(std::function<void(const DuziRatchetOutcome&)> completion)
{
    // Has to come before the start below: the assigner's cancelCapture cancels the same finder and
    // would end the new search.
    buttonAssigner().cancel();
    buttonRecorder().cancel();
    std::weak_ptr<DuziController*> weak = self_;
    ratchetFinder().start(
        [weak, completion = std::move(completion)](const DuziRatchetOutcome& outcome) {
            const auto self = weak.lock();
            if (self && *self && outcome.kind == DuziRatchetOutcome::Kind::notExposed)
                (*self)->silentButtonObserved.set(true);
            if (completion) completion(outcome);
        },
        ratchetSearchSeconds);
}

// Tests the members directly instead of calling the accessors, so asking does not create an
// assistant.
bool DuziController::isCapturingButton() const
{
    return (buttonAssigner_ && buttonAssigner_->isActive()) || (ratchetFinder_ && ratchetFinder_->isSearching())
           || (buttonRecorder_ && buttonRecorder_->active());
}

void DuziController::clickTapReplaced()
{
    // A ring that is not held open by a mouse button stays on screen when the tap is replaced.
    if (!services_.panel.isHeldByMouseButton()) return;
    services_.logFile.logLine("info", "duzi put away: the click tap was replaced while a mouse button was holding it open");
    services_.panel.closeShownRing("click tap replaced");
}

} // namespace vorn

#include "app/DuziTriggerClaims.h"

#include "diagnostics/DuziLogFile.h"
#include "app/DuziShortcutRouting.h"
#include "model/DuziConfiguration.h"

#include <set>
#include <string>

namespace vorn {

namespace {

DuziTriggerKind buttonTrigger(const DuziMouseInput& input)
{
    return input.isDevice() ? DuziTriggerKind::hid(input.device) : DuziTriggerKind::mouse(input.button);
}

std::optional<DuziOpenScope> scopeOfOwner(DuziMouseOwner::Kind kind)
{
    switch (kind) {
    case DuziMouseOwner::Kind::duzi: return DuziOpenScope::automatic;
    case DuziMouseOwner::Kind::global: return DuziOpenScope::global;
    case DuziMouseOwner::Kind::frontApp: return DuziOpenScope::appOnly;
    default: return std::nullopt;
    }
}

} // namespace

DuziTriggerClaims::DuziTriggerClaims(DuziTriggerClaimsServices services)
    : services_(std::move(services)), self_(std::make_shared<DuziTriggerClaims*>(this))
{
}

DuziTriggerClaims::~DuziTriggerClaims() { *self_ = nullptr; }

std::function<void()> DuziTriggerClaims::whileAlive(std::function<void(DuziTriggerClaims&)> work)
{
    std::weak_ptr<DuziTriggerClaims*> weak = self_;
    return [weak, work = std::move(work)] {
        const auto self = weak.lock();
        if (self && *self) work(**self);
    };
}

DuziTriggerKind DuziTriggerClaims::shortcutTrigger(const DuziKeystroke& keystroke)
{
    return DuziTriggerKind::keyboard(keystroke.modifiers & DuziKeystroke::deviceIndependentMask);
}

DuziButtonBindings::Press DuziTriggerClaims::pressHandler(const DuziMouseClaim& claim, const std::optional<Uuid>& mainRing)
{
    const DuziTriggerKind trigger = buttonTrigger(claim.input);
    std::function<void()> press;
    if (const auto scope = scopeOfOwner(claim.owner.kind)) {
        press = whileAlive([request = DuziOpenRequest{claim.owner.ring, trigger, std::nullopt, *scope, std::nullopt}](
                               DuziTriggerClaims& self) { self.services_.opener.openDuzi(request); });
    } else if (claim.owner.kind == DuziMouseOwner::Kind::app && mainRing) {
        press = whileAlive([request = DuziOpenRequest{*mainRing, trigger, std::nullopt, DuziOpenScope::appOnly,
                                                      claim.owner.bundleID}](DuziTriggerClaims& self) {
            self.services_.opener.openDuzi(request);
        });
    } else {
        // Still bound, so the press is taken from the system, but nothing opens: an app's button
        // without any ring, or the middle-button stand-in.
        press = [] {};
    }
    // A press while a button is being assigned, recorded or searched for belongs to that capture.
    std::weak_ptr<DuziTriggerClaims*> weak = self_;
    return [weak, press = std::move(press)] {
        const auto self = weak.lock();
        if (self && *self && (*self)->services_.isCapturingButton && (*self)->services_.isCapturingButton()) {
            (*self)->services_.logFile.logLine(
                "info", "assign: a bound button was pressed while a button is being recorded; its ring was not opened");
            return;
        }
        press();
    };
}

void DuziTriggerClaims::rebuild(const DuziTriggerInputs& inputs)
{
    if (inputs.editingAppRing) return;

    std::map<std::int64_t, DuziButtonBindings::Press> mouseTable;
    std::unordered_map<DuziHIDSignature, DuziButtonBindings::Press> deviceTable;

    DuziMouseClaimSources sources;
    sources.frontAppButtonsCount = inputs.appRingsEnabled;
    if (inputs.appRingsEnabled) sources.appButtons = inputs.appButtons;
    const auto mousePlan = DuziMousePlan::make(inputs.rings, sources);
    for (const auto& claim : mousePlan.bindings) {
        auto press = pressHandler(claim, inputs.mainRing);
        if (claim.input.isDevice())
            deviceTable[claim.input.device] = std::move(press);
        else
            mouseTable[claim.input.button] = std::move(press);
    }
    mouseConflicts.set(mousePlan.conflicts);

    const auto shortcutPlan = DuziShortcutRouting::plan(inputs.rings, inputs.appRingsEnabled);
    std::vector<std::pair<KeyChord, DuziHotKeys::Handler>> entries;
    entries.reserve(shortcutPlan.bindings.size());
    for (const auto& claim : shortcutPlan.bindings) {
        const DuziOpenRequest request{claim.groupID, shortcutTrigger(claim.keystroke), std::nullopt, scope(claim.role),
                                      std::nullopt};
        auto open = whileAlive([request](DuziTriggerClaims& self) { self.services_.opener.openDuzi(request); });
        // Only presses open; the panel's hold check watches the modifiers for the release.
        entries.emplace_back(toKeyChord(claim.keystroke), [open = std::move(open)](HotKeyPhase phase) {
            if (phase == HotKeyPhase::pressed) open();
        });
    }
    shortcutConflicts.set(shortcutPlan.conflicts);

    services_.buttons.setMouseBindings(std::move(mouseTable), [weak = std::weak_ptr(self_)](std::int64_t button) {
        if (const auto self = weak.lock(); self && *self) (*self)->mouseButtonReleased(button);
    });

    services_.hotKeys.registerAll(entries);
    const auto refusedList = services_.hotKeys.refused();
    const std::set<std::pair<std::uint16_t, std::uint64_t>> refused = [&] {
        std::set<std::pair<std::uint16_t, std::uint64_t>> keys;
        for (const auto& chord : refusedList) keys.emplace(chord.keyCode, chord.modifiers);
        return keys;
    }();
    registeredShortcuts_.clear();
    std::vector<DuziShortcutClaim> refusedClaims;
    for (const auto& claim : shortcutPlan.bindings) {
        const bool isRefused = refused.contains({claim.keystroke.keyCode, claim.keystroke.modifiers});
        (isRefused ? refusedClaims : registeredShortcuts_).push_back(claim);
    }
    refusedShortcutClaims.set(std::move(refusedClaims));

    std::weak_ptr<DuziTriggerClaims*> weak = self_;
    services_.buttons.setDeviceBindings(
        std::move(deviceTable),
        [weak](const DuziHIDSignature& signature) {
            if (const auto self = weak.lock(); self && *self) (*self)->deviceButtonReleased(signature);
        },
        [weak](const DuziHIDSignature& signature) {
            if (const auto self = weak.lock(); self && *self) (*self)->deviceButtonLost(signature);
        });
}

void DuziTriggerClaims::rebuild(const DuziConfiguration& live, const DuziConfiguration& main)
{
    auto appRings = services_.appRings ? services_.appRings() : DuziTriggerAppRings{};
    std::optional<Uuid> mainRing;
    if (!main.groups.empty()) mainRing = main.groups.front().id;
    rebuild(DuziTriggerInputs{live.groups, mainRing, appRings.enabled, std::move(appRings.buttons), false});
}

void DuziTriggerClaims::unregisterAll() { services_.hotKeys.unregisterAll(); }

void DuziTriggerClaims::mouseButtonReleased(std::int64_t button)
{
    services_.logFile.logLine("info", "duzi-button: standard button " + std::to_string(button)
                                          + " released, ring trigger handed to the panel");
    if (!services_.panel) return;
    auto& panel = services_.panel();
    const auto trigger = panel.trigger();
    const auto* mouse = std::get_if<DuziTriggerKind::Mouse>(&trigger.value);
    if (mouse && mouse->button == button) panel.triggerReleased();
}

void DuziTriggerClaims::deviceButtonReleased(const DuziHIDSignature& signature)
{
    services_.logFile.logLine("info", "duzi-button: hid page=" + std::to_string(signature.usagePage)
                                          + " usage=" + std::to_string(signature.usage)
                                          + " released, ring trigger handed to the panel");
    if (!services_.panel) return;
    auto& panel = services_.panel();
    const auto trigger = panel.trigger();
    const auto* held = trigger.device();
    if (held && held->signature == signature) panel.triggerReleased();
}

void DuziTriggerClaims::deviceButtonLost(const DuziHIDSignature& signature)
{
    if (services_.panel) services_.panel().inputDeviceLost(signature);
}

} // namespace vorn

/*
 * Plans who owns each shortcut and button, then binds the winners to handlers that open rings. A
 * rebuild first works out both plans and their handlers, then hands the tables to the button
 * bindings and the chords to the hot keys, and last sorts the shortcuts by what was refused. The
 * bound claims and ring names are remembered, so a later retry can sort and log again without the
 * configuration. Releases come back through the same bindings and reach the panel if its current
 * trigger is that button.
 */
#include "app/DuziTriggerClaims.h"

#include "diagnostics/DuziLogFile.h"
#include "app/DuziShortcutRouting.h"
#include "model/DuziConfiguration.h"

#include <algorithm>
#include <set>
#include <string>

namespace vorn {

namespace {

DuziTriggerKind buttonTrigger(const DuziMouseInput& input)
{
    return input.isDevice() ? DuziTriggerKind::hid(input.device) : DuziTriggerKind::mouse(input.button);
}

// None for an owner without a scope of its own; pressHandler then handles an app's button
// separately and lets the rest do nothing.
std::optional<DuziOpenScope> scopeOfOwner(DuziMouseOwner::Kind kind)
{
    switch (kind) {
    case DuziMouseOwner::Kind::duzi: return DuziOpenScope::automatic;
    case DuziMouseOwner::Kind::global: return DuziOpenScope::global;
    case DuziMouseOwner::Kind::frontApp: return DuziOpenScope::appOnly;
    default: return std::nullopt;
    }
}

// These texts end a log line, after "was refused: ".
std::string_view refusalReason(HotKeyGrabResult result)
{
    switch (result) {
    case HotKeyGrabResult::grabbed: return "taken";
    case HotKeyGrabResult::heldByAnotherProgram: return "another program holds these keys";
    case HotKeyGrabResult::noModifier: return "a shortcut needs a modifier key";
    case HotKeyGrabResult::sameKeysAsAnother: return "another shortcut of this program takes the same keys here";
    case HotKeyGrabResult::unknownKey: return "this keyboard has no such key";
    case HotKeyGrabResult::noConnection: return "the X display could not be reached";
    }
    return "refused";
}

} // namespace

// The shared cell holds a pointer to this object. Callbacks keep a weak reference to the cell
// instead of capturing this, because the services they are handed to may outlive the object.
DuziTriggerClaims::DuziTriggerClaims(DuziTriggerClaimsServices services)
    : services_(std::move(services)), self_(std::make_shared<DuziTriggerClaims*>(this))
{
}

// Clears the cell before the members go, so a callback that still holds the cell finds null
// instead of a dangling pointer.
DuziTriggerClaims::~DuziTriggerClaims() { *self_ = nullptr; }

// The work receives the object as an argument and must not capture this, or the check made here
// would protect nothing.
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
    // The key code is not part of the trigger: two shortcuts with the same modifiers but different
    // keys give equal triggers.
    return DuziTriggerKind::keyboard(keystroke.modifiers & DuziKeystroke::deviceIndependentMask);
}

// Works in two layers: what a press opens is fixed here from the claim's owner, while the check
// for a running capture is made anew at each press. The request is copied into the handler, so a
// changed ring or main ring takes effect at the next rebuild.
DuziButtonBindings::Press DuziTriggerClaims::pressHandler(const DuziMouseClaim& claim, const std::optional<Uuid>& mainRing)
{
    const DuziTriggerKind trigger = buttonTrigger(claim.input);
    std::function<void()> press;
    if (const auto scope = scopeOfOwner(claim.owner.kind)) {
        press = whileAlive([request = DuziOpenRequest{claim.owner.ring, trigger, std::nullopt, *scope, std::nullopt}](
                               DuziTriggerClaims& self) { self.services_.opener.openDuzi(request); });
    } else if (claim.owner.kind == DuziMouseOwner::Kind::app && mainRing) {
        // The app's button opens the main ring's ID with the app-only scope, and the bundle ID
        // says which app is meant.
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
    // If the object is gone, the capture check is passed over and press() still runs, but that is
    // either a whileAlive wrapper or the empty function, so nothing opens.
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
    // Leaves before anything is touched, so the bindings, conflicts and registered shortcuts of
    // the previous rebuild stay in force.
    if (inputs.editingAppRing) return;

    std::map<std::int64_t, DuziButtonBindings::Press> mouseTable;
    std::unordered_map<DuziHIDSignature, DuziButtonBindings::Press> deviceTable;

    DuziMouseClaimSources sources;
    // With app rings off, neither the rings' own front-app buttons nor the apps' buttons take
    // part, so they cannot win a button from another claim.
    sources.frontAppButtonsCount = inputs.appRingsEnabled;
    if (inputs.appRingsEnabled) sources.appButtons = inputs.appButtons;
    const auto mousePlan = DuziMousePlan::make(inputs.rings, sources);
    for (const auto& claim : mousePlan.bindings) {
        auto press = pressHandler(claim, inputs.mainRing);
        // The same test as in buttonTrigger, so the table a claim lands in matches the trigger its
        // handler sends.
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
        // The lambda below copies this request, since it has to outlast the loop that made it.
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

    // Has to come before sortShortcuts, which reads the refusals of this registration. The two
    // members set next are read there as well.
    services_.hotKeys.registerAll(entries);
    boundShortcuts_ = shortcutPlan.bindings;
    ringNames_.clear();
    // If a ring ID occurs twice, emplace keeps the first name.
    for (const auto& ring : inputs.rings) ringNames_.emplace(ring.id, ring.name);
    // The empty list means that no shortcut is logged as newly working after a full rebuild.
    sortShortcuts({});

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
    // Without the callback the default value applies: app rings off and no buttons.
    auto appRings = services_.appRings ? services_.appRings() : DuziTriggerAppRings{};
    std::optional<Uuid> mainRing;
    // Without a main ring, apps' buttons are still bound, but pressing them opens nothing.
    if (!main.groups.empty()) mainRing = main.groups.front().id;
    // The inputs hold live.groups by reference, which is fine for this call but means they must
    // not be stored. The final false makes this overload rebuild in every case.
    rebuild(DuziTriggerInputs{live.groups, mainRing, appRings.enabled, std::move(appRings.buttons), false});
}

// Acts on the hot keys alone; the button bindings and the list behind registeredShortcuts() stay
// as they are.
void DuziTriggerClaims::unregisterAll() { services_.hotKeys.unregisterAll(); }

void DuziTriggerClaims::retryRefusedShortcuts()
{
    // With nothing refused there is nothing to sort again, and the log gets no new lines.
    if (services_.hotKeys.refusals().empty()) return;
    const auto taken = services_.hotKeys.retryRefused();
    // Sorts all bound shortcuts, not just those retried, so a shortcut that is still refused is
    // logged again at each retry.
    sortShortcuts(taken);
}

void DuziTriggerClaims::sortShortcuts(const std::vector<KeyChord>& takenNow)
{
    const auto& refusals = services_.hotKeys.refusals();
    // toKeyChord copies the key code and the uncut modifiers, so these two fields lead from a
    // refusal back to its claim.
    const auto refusalOf = [&](const DuziKeystroke& keystroke) -> const DuziHotKeys::Refusal* {
        for (const auto& refusal : refusals)
            if (refusal.keystroke.keyCode == keystroke.keyCode && refusal.keystroke.modifiers == keystroke.modifiers)
                return &refusal;
        return nullptr;
    };
    const auto describe = [&](const DuziShortcutClaim& claim) {
        const auto name = ringNames_.find(claim.groupID);
        return claim.keystroke.displayString() + " of the ring \"" + (name == ringNames_.end() ? std::string() : name->second)
             + "\"";
    };
    // Filled afresh from the bound claims, so a shortcut taken on a retry returns to its place in
    // plan order instead of going to the end.
    registeredShortcuts_.clear();
    std::vector<DuziShortcutClaim> refusedClaims;
    for (const auto& claim : boundShortcuts_) {
        if (const auto* refusal = refusalOf(claim.keystroke)) {
            services_.logFile.logLine("error", "shortcut: " + describe(claim) + " was refused: "
                                                   + std::string(refusalReason(refusal->reason)));
            refusedClaims.push_back(claim);
            continue;
        }
        const bool justTaken = std::any_of(takenNow.begin(), takenNow.end(), [&](const KeyChord& chord) {
            return chord.keyCode == claim.keystroke.keyCode && chord.modifiers == claim.keystroke.modifiers;
        });
        if (justTaken) services_.logFile.logLine("info", "shortcut: " + describe(claim) + " works now");
        registeredShortcuts_.push_back(claim);
    }
    refusedShortcutClaims.set(std::move(refusedClaims));
}

void DuziTriggerClaims::mouseButtonReleased(std::int64_t button)
{
    services_.logFile.logLine("info", "duzi-button: standard button " + std::to_string(button)
                                          + " released, ring trigger handed to the panel");
    if (!services_.panel) return;
    auto& panel = services_.panel();
    const auto trigger = panel.trigger();
    const auto* mouse = std::get_if<DuziTriggerKind::Mouse>(&trigger.value);
    // Compared because the panel may be open through something else: releasing button 4 must not
    // end a panel that button 5 or a shortcut opened.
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
    // The same rule as for mouse buttons; device() gives null when the panel's trigger is not a
    // device button.
    if (held && held->signature == signature) panel.triggerReleased();
}

void DuziTriggerClaims::deviceButtonLost(const DuziHIDSignature& signature)
{
    // Passed on without comparing it to the current trigger, unlike a release.
    if (services_.panel) services_.panel().inputDeviceLost(signature);
}

} // namespace vorn

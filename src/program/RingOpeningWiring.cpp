#include "program/RingOpeningWiring.h"

#include "app/DuziController.h"
#include "app/DuziMousePlan.h"
#include "app/DuziPointerSettings.h"
#include "diagnostics/DuziLog.h"
#include "app/DuziTriggerClaims.h"
#include "input/DuziMice.h"
#include "model/DuziKeyNames.h"
#include "platform/linux/LinuxDetachedLaunch.h"
#include "platform/DesktopAccess.h"
#include "platform/linux/XkbKeyboardLayout.h"
#include "settings/general/DuziGeneralPage.h"
#include "program/DeviceButtonsWiring.h"
#include "program/MouseButtonsWiring.h"
#include "program/ProgramPlatform.h"
#include "program/SettingsWindowWiring.h"
#include "settings/opening/qt/DuziOpeningMouseCard.h"
#include "settings/opening/qt/DuziOpeningShortcutCard.h"
#include "settings/preview/DuziRingOperations.h"
#include "settings/qt/DuziSettingsWindow.h"
#include "settings/qt/DuziSettingsWindowController.h"
#include "settings/root/DuziNotificationCentre.h"
#include "settings/root/DuziSettingsSubTabs.h"

#include <QClipboard>
#include <QGuiApplication>

namespace vorn {

namespace {

constexpr int shortcutSubTab = 6;

DuziShortcutRowRole rowRole(DuziShortcutRole role)
{
    switch (role) {
    case DuziShortcutRole::global: return DuziShortcutRowRole::global;
    case DuziShortcutRole::app: return DuziShortcutRowRole::app;
    case DuziShortcutRole::automatic: break;
    }
    return DuziShortcutRowRole::automatic;
}

DuziShortcutRowClaim rowClaim(const DuziShortcutClaim& claim)
{
    return {claim.groupID, rowRole(claim.role), claim.keystroke};
}

DuziChipOwner chipOwner(const DuziMouseOwner& owner)
{
    using K = DuziMouseOwner::Kind;
    using C = DuziChipOwner::Kind;
    switch (owner.kind) {
    case K::duzi: return {C::duzi, owner.ring, {}};
    case K::global: return {C::global, owner.ring, {}};
    case K::frontApp: return {C::frontApp, owner.ring, {}};
    case K::app: return {C::app, {}, owner.bundleID};
    case K::remap: break;
    }
    return {C::remap, {}, {}};
}

DuziMouseOwner mouseOwner(const DuziChipOwner& owner)
{
    using C = DuziChipOwner::Kind;
    switch (owner.kind) {
    case C::duzi: return DuziMouseOwner::duzi(owner.ring);
    case C::global: return DuziMouseOwner::global(owner.ring);
    case C::frontApp: return DuziMouseOwner::frontApp(owner.ring);
    case C::app: return DuziMouseOwner::app(owner.bundleID);
    case C::remap: break;
    }
    return DuziMouseOwner::remap();
}

} // namespace

class RingOpeningWiring::RecordingMonitors final : public DuziKeyEventMonitors {
public:
    explicit RecordingMonitors(RingOpeningWiring& wiring) : wiring_(wiring) {}

    std::unique_ptr<DuziKeyMonitor> addMonitor(Handler handler) override
    {
        auto inner = wiring_.qtKeyMonitors_.addMonitor(std::move(handler));
        if (listening_++ == 0 && wiring_.claims_) wiring_.claims_->unregisterAll();
        return std::make_unique<Monitor>(*this, std::move(inner), wiring_.alive_);
    }

private:
    struct Monitor final : DuziKeyMonitor {
        Monitor(RecordingMonitors& owner, std::unique_ptr<DuziKeyMonitor> inner, std::weak_ptr<bool> alive)
            : owner(owner), inner(std::move(inner)), alive(std::move(alive))
        {}
        ~Monitor() override
        {
            inner.reset();
            if (alive.lock()) owner.released();
        }
        RecordingMonitors& owner;
        std::unique_ptr<DuziKeyMonitor> inner;
        std::weak_ptr<bool> alive;
    };

    void released()
    {
        if (--listening_ > 0 || !wiring_.claims_) return;
        // The grabs come back from the user's own rings as they are now, the new shortcut included
        // (while an app ring is edited its rings claim nothing; the own rings keep their claims).
        const DuziConfiguration& own = wiring_.controller().mainConfiguration();
        wiring_.claims_->rebuild(own, own);
    }

    RingOpeningWiring& wiring_;
    int listening_ = 0;
};

RingOpeningWiring::RingOpeningWiring(SettingsWindowWiring& window, ProgramPlatform& platform,
                                     DeviceButtonsWiring& devices, MouseButtonsWiring& mouseButtons,
                                     DuziRingEditingHost& rings, DuziLog& log)
    : window_(window), platform_(platform), devices_(devices), mouseButtons_(mouseButtons), rings_(rings), log_(log),
      keyMonitors_(std::make_unique<RecordingMonitors>(*this))
{
    // Shortcuts are named by the letters of the layout the user chose ("Ctrl+Alt+W", not
    // "Ctrl+Alt+Key 13"): the X server's own keymap, followed as it changes; without a server, the
    // keymap xkbcommon compiles by default (the XKB_DEFAULT_* variables, else US).
    if (!DuziKeyNames::keyboardLayout()) {
        std::shared_ptr<XkbKeyboardLayout> layout = XkbKeyboardLayout::fromXServer();
        if (!layout) layout = std::make_shared<XkbKeyboardLayout>();
        if (layout->isValid()) DuziKeyNames::setKeyboardLayout(std::move(layout));
    }
    window_.hostedViews().add(DuziHostedView::openingCards, [this](const DuziHostedContext& context) -> QWidget* {
        view_ = &context.view;
        DuziSettingsWindowController* open = window_.window() ? window_.window()->current() : nullptr;
        prompts_ = open ? &open->prompts() : &noPrompts_;
        follow();
        if (context.subTab == shortcutSubTab)
            return new DuziOpeningShortcutCard({*this, context.view, *keyMonitors_, prompts_, &context.view.jump()},
                                               context.parent);
        DuziNotificationCentre& notifications = open ? open->notifications() : noNotifications_;
        return new DuziOpeningMouseCard({*this, context.view, notifications, *prompts_, platform_.defaults(),
                                         log_, &context.view.jump(), presentMouseButtonDialog_},
                                        context.parent);
    });
}

RingOpeningWiring::~RingOpeningWiring()
{
    *alive_ = false;
}

DuziController& RingOpeningWiring::controller() const
{
    return window_.controllerAdapter().controller();
}

void RingOpeningWiring::follow()
{
    DuziController& c = controller();
    if (followed_ == &c) return;
    followed_ = &c;
    subscriptions_.clear();
    const auto bump = [this](const auto&) { changed(); };
    subscriptions_.push_back(c.configuration.subscribe(bump));
    subscriptions_.push_back(c.appProfiles.subscribe(bump));
    subscriptions_.push_back(c.editingProfileID.subscribe(bump));
    subscriptions_.push_back(c.previewSelection.subscribe(bump));
    subscriptions_.push_back(c.isTrustedForInput.subscribe(bump));
    subscriptions_.push_back(c.canReadDevices.subscribe(bump));
    if (claims_) {
        subscriptions_.push_back(claims_->shortcutConflicts.subscribe(bump));
        subscriptions_.push_back(claims_->refusedShortcutClaims.subscribe(bump));
    }
}

// --- Rings and claims ----------------------------------------------------------------------------

const DuziConfiguration& RingOpeningWiring::configuration() const { return controller().configuration.value(); }
const DuziConfiguration& RingOpeningWiring::ownConfiguration() const { return controller().mainConfiguration(); }
std::optional<Uuid> RingOpeningWiring::editingProfileID() const { return controller().editingProfileID.value(); }
const DuziAppProfileSet& RingOpeningWiring::appProfiles() const { return controller().appProfiles.value(); }
void RingOpeningWiring::editConfiguration(const Edit& edit) { controller().editConfiguration(edit); }

std::vector<DuziShortcutRowConflict> RingOpeningWiring::shortcutConflicts() const
{
    std::vector<DuziShortcutRowConflict> out;
    if (!claims_) return out;
    for (const DuziShortcutConflict& conflict : claims_->shortcutConflicts.value()) {
        DuziShortcutRowConflict row{conflict.keystroke, rowClaim(conflict.winner), {}};
        for (const auto& loser : conflict.losers) row.losers.push_back(rowClaim(loser));
        out.push_back(std::move(row));
    }
    return out;
}

std::vector<DuziShortcutRowClaim> RingOpeningWiring::refusedShortcutClaims() const
{
    std::vector<DuziShortcutRowClaim> out;
    if (!claims_) return out;
    for (const DuziShortcutClaim& claim : claims_->refusedShortcutClaims.value()) out.push_back(rowClaim(claim));
    return out;
}

std::optional<Uuid> RingOpeningWiring::suspendedProfileID() const
{
    const auto& suspended = controller().previewSelection.value().suspended;
    return suspended ? std::optional<Uuid>(suspended->profileID) : std::nullopt;
}

void RingOpeningWiring::setSuspendedDuzi(const Uuid& ring)
{
    DuziPreviewSelection selection = controller().previewSelection.value();
    if (!selection.suspended) return;
    selection.suspended->duziID = ring;
    controller().previewSelection.set(selection);
}

void RingOpeningWiring::addDuzi()
{
    if (!view_) return;
    DuziPromptCenter& prompts = prompts_ ? *prompts_ : noPrompts_;
    DuziRingOperations(*view_, rings_, prompts).addDuzi();
}

// --- Mouse buttons -------------------------------------------------------------------------------

DuziButtonsInUsePlan RingOpeningWiring::mousePlan() const
{
    const DuziController& c = controller();
    return buttonsInUsePlan(c.configuration.value().groups, c.appProfiles.value(), c.storedRemapInput());
}

DuziButtonsInUsePlan RingOpeningWiring::buttonsInUsePlan(const std::vector<DuziGroup>& rings, const DuziAppProfileSet& set,
                                                         const std::optional<DuziMouseInput>& standIn)
{
    DuziMouseClaimSources sources;
    // Every claim, app rings on or off, so the chips show the ones that are not active too.
    sources.frontAppButtonsCount = true;
    for (const auto& assignment : set.assignmentsWithMouseButtons())
        sources.appButtons.push_back({assignment.bundleID, assignment.mouseButton, assignment.hidButton});
    sources.middleButtonStandIn = standIn;
    const DuziMousePlan plan = DuziMousePlan::make(rings, sources);
    const auto claimOf = [&](const DuziMouseClaim& claim) {
        return DuziButtonsInUsePlan::Claim{chipOwner(claim.owner), claim.owner.wording(rings, set.assignments)};
    };
    DuziButtonsInUsePlan out;
    for (const DuziMouseConflict& conflict : plan.conflicts) {
        DuziButtonsInUsePlan::Conflict row{conflict.input.title(), claimOf(conflict.winner), {}};
        for (const auto& loser : conflict.losers) row.losers.push_back(claimOf(loser));
        out.conflicts.push_back(std::move(row));
    }
    for (const DuziMouseClaim& binding : plan.bindings) out.bindings.push_back({binding.input.title(), claimOf(binding)});
    return out;
}

void RingOpeningWiring::clearMouseOwner(const DuziChipOwner& owner)
{
    controller().clearMouseOwner(mouseOwner(owner));
    changed();
}

DuziAssignApplyResult RingOpeningWiring::setDuziMouseInput(const Uuid& ring, DuziMouseRole role,
                                                           std::optional<std::int64_t> button,
                                                           std::optional<DuziHIDSignature> device)
{
    const auto result = controller().setDuziMouseInput(ring, role, button, std::move(device));
    changed();
    return result;
}

DuziAssignApplyResult RingOpeningWiring::setRemapInput(std::optional<std::int64_t> button,
                                                       std::optional<DuziHIDSignature> device)
{
    const auto result = controller().setRemapInput(button, std::move(device));
    changed();
    return result;
}

std::optional<std::string> RingOpeningWiring::remapInputTitle() const { return controller().remapInputTitle(); }

// --- Capture and search --------------------------------------------------------------------------

void RingOpeningWiring::startAssigner(const DuziAssignTarget& target, DuziButtonAssigner::Progress progress, double seconds)
{
    // The assigner stores what it takes itself (the middle-click stand-in too, which the controller
    // does not publish): the chips and rows are told after every step.
    std::weak_ptr<bool> alive = alive_;
    controller().buttonAssigner().start(
        target,
        [this, alive, progress = std::move(progress)](const DuziAssignEvent& event) {
            if (progress) progress(event);
            if (alive.lock()) changed();
        },
        seconds);
}

void RingOpeningWiring::confirmRightButton(bool yes) { controller().buttonAssigner().confirmRightButton(yes); }
void RingOpeningWiring::cancelAssigner() { controller().buttonAssigner().cancel(); }
void RingOpeningWiring::cancelRatchetFinder() { controller().ratchetFinder().cancel(); }
void RingOpeningWiring::stopButtonRecorder() { controller().buttonRecorder().cancel(); }
void RingOpeningWiring::setMarkSilentOnTimeout(bool mark) { controller().markSilentOnTimeout = mark; }
bool RingOpeningWiring::silentButtonObserved() const { return controller().silentButtonObserved.value(); }

void RingOpeningWiring::findRatchetButton(std::function<void(const DuziRatchetOutcome&)> completion)
{
    controller().findRatchetButton(std::move(completion));
}

// --- Devices and vendor commands -----------------------------------------------------------------

std::vector<DuziMouseInventory> RingOpeningWiring::pointingDevices() const
{
    return DuziMice::pointingDevices(platform_.hidDevices());
}

std::vector<DuziOpeningHost::VendorPair> RingOpeningWiring::connectedVendorProfiles() const
{
    return devices_.vendorTransport().connectedProfiles();
}

bool RingOpeningWiring::vendorEnabledThisSession(const DuziVendorDevice& device) const
{
    return devices_.vendorService().enabledThisSession().contains(device);
}

DuziVendorSendResult RingOpeningWiring::enableVendorButtons(std::int64_t vendorID, std::int64_t productID,
                                                            bool tryUnverified, bool remember)
{
    return devices_.vendorButtons().enable(vendorID, productID, tryUnverified, remember, silentButtonObserved());
}

DuziVendorSendResult RingOpeningWiring::restoreVendorButtons(std::int64_t vendorID, std::int64_t productID)
{
    return devices_.vendorButtons().restore(vendorID, productID);
}

std::vector<DuziMouse> RingOpeningWiring::refreshConnectedMice()
{
    cachedMice_ = DuziMice::connected(platform_.hidDevices());
    return cachedMice_;
}

void RingOpeningWiring::holdButtonWatching(bool hold)
{
    // While observers are set the tap and the device watching keep running, so a capture sees the
    // first press at once; without them both stop when nothing else needs them.
    if (!hold) {
        mouseButtons_.monitor().setObserver(nullptr);
        devices_.watcher().setObserver(nullptr);
        return;
    }
    mouseButtons_.monitor().setObserver([](std::int64_t) {});
    if (canReadDevices()) devices_.watcher().setObserver([](const DuziHIDSignature&) {});
}

// --- Mouse feel ----------------------------------------------------------------------------------

DuziMouseFeelReading RingOpeningWiring::mouseFeel() const
{
    const auto& feel = devices_.mouseFeel().feel();
    return {feel.ratchet, feel.smooth, feel.gesture};
}

void RingOpeningWiring::noteWheelChoice(bool ratchet) { devices_.mouseFeel().noteChoice(ratchet, std::nullopt); }
void RingOpeningWiring::noteSmoothChoice(bool on) { devices_.mouseFeel().noteChoice(std::nullopt, on); }
void RingOpeningWiring::applyWheelChoices() { devices_.mouseFeel().applyWheelChoices(); }

void RingOpeningWiring::refreshMouseFeel(std::function<void()> completion)
{
    devices_.mouseFeel().refresh(std::move(completion));
}

void RingOpeningWiring::writeWheelMode(bool ratchet) { devices_.hidpp().writeRatchet(ratchet); }
void RingOpeningWiring::setSmoothScrolling(bool on) { devices_.hidpp().setSmoothScrolling(on); }

// --- Permissions ---------------------------------------------------------------------------------

bool RingOpeningWiring::isTrustedForInput() const { return controller().isTrustedForInput.value(); }
bool RingOpeningWiring::canReadDevices() const { return controller().canReadDevices.value(); }
void RingOpeningWiring::requireAccessibility() { window_.controllerAdapter().requireAccessibility(); }
void RingOpeningWiring::requestInputMonitoring()
{
    window_.controllerAdapter().requestInputMonitoring();
    // The steps that give read access to the mice's device nodes, with their commands to copy.
    if (!prompts_) return;
    prompts_->present(deviceAccessDialog([this] { window_.controllerAdapter().refreshPermissions(); },
                                         [](const std::string& text) { QGuiApplication::clipboard()->setText(QString::fromStdString(text)); }));
}
void RingOpeningWiring::refreshPermissions() { controller().refreshPermissions(); }
void RingOpeningWiring::openMouseSettings()
{
    if (!duziPointerSettingsCommand([](const std::string& name) { return findOnPath(name); })) {
        log_.info("open-mouse-settings: none of the desktops' mouse settings tools is on the PATH");
        return;
    }
    DeviceButtonsWiring::openPointerControlSettings();
}

} // namespace vorn

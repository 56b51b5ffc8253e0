/*
 * Runs a ring's life on screen: presentDuzi sets up session, panel, pointer sampler, keyboard and
 * click catcher, and closeDuzi gives them up again. A set session_ means that a ring is shown.
 * Handlers test it first and test it again after samplePointer, which may itself choose or close.
 * An animated close drops the session at once but leaves the windows to fade until teardown, and
 * closeGeneration_ tells that teardown whether it is still wanted. Callbacks reach the controller
 * through self_, which the destructor empties.
 */
#include "duzi/panel/DuziPanelController.h"

#include "duzi/designs/DuziDesigns.h"
#include "duzi/panel/DuziDisplayChoice.h"
#include "model/DuziConfigurationStructure.h"
#include "model/DuziGroupSlots.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace vorn {

namespace {

// Integers truncated toward zero, as the log lines show positions and sizes.
std::string whole(double value)
{
    // Converting NaN or infinity to an integer is undefined, so both print as 0. Otherwise 12.9
    // gives 12 and -12.9 gives -12.
    if (!std::isfinite(value)) return "0";
    return std::to_string(static_cast<long long>(std::trunc(value)));
}

std::string flag(bool value) { return value ? "true" : "false"; }

// A scale factor as a decimal number ("2.0", "1.25").
std::string decimal(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    std::string result = text;
    // %g writes 2 as "2", which gets ".0" here; a number with a point or an exponent stays as it
    // is.
    if (result.find_first_of(".e") == std::string::npos) result += ".0";
    return result;
}

// Whole milliseconds, truncated; a nanosecond of slack keeps 0.08 s from printing as 79 ms.
std::string milliseconds(double seconds) { return whole(seconds * 1000 + (seconds >= 0 ? 1e-6 : -1e-6)); }

// Reasons are matched by their exact text, so the strings passed to closeDuzi must stay in step
// with this list. Closings after a chosen seat are left out, as activateSlot has already played
// its own sound.
bool isSoundedReason(std::string_view reason)
{
    return reason == "released over nothing" || reason == "clicked away" || reason == "escape" || reason == "centre X"
           || reason == "toggle: same ring";
}

} // namespace

DuziPanelController::DuziPanelController(DuziPanelServices services, std::function<void(const DuziAction&)> activate)
    : services_(services), activate_(std::move(activate)), self_(std::make_shared<DuziPanelController*>(this))
{
}

DuziPanelController::~DuziPanelController()
{
    *self_ = nullptr;
    // Waking and the keyboard are ended only if they were begun, as in stopSampling and closeDuzi.
    // The pointer behind self_ is cleared first, so callbacks still queued elsewhere find nothing
    // to call.
    sampler_.cancel();
    if (resting_) services_.screens.stopWaking();
    if (keyGrabbed_) services_.keyboard.end();
}

std::function<void()> DuziPanelController::whileAlive(std::function<void()> work)
{
    // A weak pointer is captured so that a stored callback does not keep the cell alive. The
    // second test below covers a cell that still exists but was emptied by the destructor.
    std::weak_ptr<DuziPanelController*> weak = self_;
    return [weak, work = std::move(work)] {
        if (auto self = weak.lock(); self && *self) work();
    };
}

DuziGeometry DuziPanelController::panelGeometry(const DuziGroup& ring, const DuziConfiguration& config)
{
    DuziConfiguration shown = config;
    shown.appearance = effectiveAppearance(ring, config);
    shown.appearance.centreSize = config.appearance.centreSize; // the hub keeps the configuration's size
    // The last layer's seat count serves as the geometry's reference; a ring without layers gives
    // 0.
    const int reference = ring.layers.empty() ? 0 : static_cast<int>(ring.layers.back().slots.size());
    return DuziGeometry(static_cast<int>(ring.layers.size()), shown, reference);
}

// The order of the tests matters. A fading design is caught first, and awaken comes before the
// general signature case, which would match it too. Without a motion, or with the master switch
// off, the plain curve is used.
DuziCloseCurve DuziPanelController::closeCurve(const std::optional<DuziMotion>& motion)
{
    const DuziCloseCurve plain{0.75, 0, 0.9, 0.6};
    if (!motion) return plain;
    const bool enabled = motion->settings().enabled;
    const bool tuningOn = motion->tuning().isOn;
    const DuziDesignProfile profile = motion->profile();
    if (enabled && tuningOn && profile.closesByFade) return {0.4, 0, 0.2, 1};
    if (!enabled) return plain;
    if (tuningOn && profile.signature == DuziSignature::awaken && profile.reversesClock) return {0.25, 0, 0.55, 1};
    if (tuningOn && profile.signature != DuziSignature::none && profile.reversesClock) return {0.85, 0, 1, 1};
    if (tuningOn && (profile.reversesOnClose || profile.mirrorsOnClose)) return {0.95, 0, 1, 0.9};
    return plain;
}

std::optional<Uuid> DuziPanelController::rootDuziID() const
{
    if (!session_ || session_->stack().empty()) return std::nullopt;
    return session_->stack().front();
}

void DuziPanelController::haptic(DuziHapticPattern pattern)
{
    if (session_ && session_->config().playsFeedback && services_.host.hapticsOn()) services_.haptics.perform(pattern);
}

void DuziPanelController::presentDuzi(const DuziGroup& ring, const DuziConfiguration& config, DuziTriggerKind trigger,
                                      std::optional<int> menuBarScreen)
{
    // Runs even when no ring is shown: it removes windows still fading from an earlier close and
    // raises closeGeneration_, so their pending teardown cannot take down the new panel.
    closeDuzi("present: clearing", false, false);
    DuziPanelHost& host = services_.host;
    Scheduler& scheduler = services_.scheduler;
    if (host.soundsOn()) host.wakeSounds();

    auto session = std::make_shared<DuziSession>(config, ring.id);
    const DuziAppearance& look = effectiveAppearance(ring, config);
    const DuziGeometry geometry = panelGeometry(ring, config);

    const std::optional<DuziPointerSample> pointerSample = services_.screens.pointer();
    const std::vector<DuziDisplay> displays = services_.screens.displays();
    std::vector<DuziRect> frames;
    for (const auto& display : displays) frames.push_back(display.frame);
    const DuziPoint pointer = pointerSample ? pointerSample->position : DuziPoint{};

    std::optional<int> display;
    DuziPoint centre = pointer;
    bool movedOffPointer = false;
    // An index outside the list of displays is treated like none, and the ring opens at the
    // pointer instead.
    if (menuBarScreen && *menuBarScreen >= 0 && *menuBarScreen < static_cast<int>(displays.size())) {
        display = *menuBarScreen;
        const DuziRect frame = displays[*display].frame;
        const double shift = geometry.menuBarShiftUp(config.showsLabels, DuziDesigns::of(look.theme).geometry.hasTickRing);
        // A ring that does not fit is only reported and still opens at its full size.
        if (!geometry.menuBarFits(frame, shift)) services_.log.debug("menu bar ring does not fit the display; left at its size");
        centre = {frame.midX(), frame.midY() + shift};
    } else if (pointerSample) {
        display = DuziDisplayChoice::index(pointer, frames);
        if (display) {
            const bool clearsTicks = DuziDesigns::of(look.theme).geometry.hasTickRing;
            centre = DuziGeometry::pointerCentre(pointer, displays[*display].frame, geometry.radius(),
                                                 geometry.reachBelow(config.showsLabels, clearsTicks));
            movedOffPointer = centre != pointer;
        }
    }
    // Reached with no pointer sample or with a pointer on no display. session_ has not been set
    // yet, so returning here leaves the controller without a ring.
    if (!display) {
        services_.log.error("DUZI OPEN FAILED: no display contains the pointer at " + whole(pointer.x) + "," + whole(pointer.y)
                   + "; displays: " + host.describeScreens());
        // Nothing is on screen, so no session may claim otherwise: the next toggle must present.
        return;
    }

    session_ = session;
    // Kept after the close, when session_ is gone, so that prewarm can tell which ring was shown
    // last.
    lastShown_ = session;
    sessionDirty_ = true;
    sessionWatch_ = session_->watch(whileAlive([this] {
        sessionDirty_ = true;
        if (panel_) panel_->contentChanged();
    }));
    duziCentre_ = centre;
    // A ring moved off the pointer takes the pointer along before the first sample, so a hold still
    // starts on the hub and every seat lies within the pointer's reach.
    if (movedOffPointer && !services_.screens.warpPointer(centre))
        services_.log.info("DUZI POINTER NOT MOVED to the shifted centre " + whole(centre.x) + "," + whole(centre.y));

    const double side = geometry.frameSize();
    const double captionSpace = 44 * geometry.scale;
    // y grows upwards, so the frame starts lower by the caption strip and the ring's centre stays
    // put. With side 400, caption 44 and centre y 500 the frame runs from 256 to 700 and the
    // ring's square from 300 to 700.
    const DuziRect panelFrame{centre.x - side / 2, centre.y - side / 2 - captionSpace, side, side + captionSpace};

    DuziPanelContent content;
    content.session = session_;
    content.duziSide = side;
    content.captionSpace = captionSpace;
    // Written out instead of using whileAlive, which wraps only work without arguments.
    content.onActivate = [weak = std::weak_ptr<DuziPanelController*>(self_)](DuziSlotIndex index) {
        if (auto self = weak.lock(); self && *self) (*self)->slotChosen(index);
    };
    content.onDuziClick = whileAlive([this] { duziClicked(); });
    content.onClose = whileAlive([this] { centreClosed(); });
    panel_ = services_.windows.makePanel(std::move(content), *display);
    panel_->setMouseDownHandler(whileAlive([this] { panelClicked(); }));
    panel_->setFrame(panelFrame);
    panel_->setHiddenFromCapture(false);
    panel_->orderFront();

    trigger_ = openedBy_ = trigger;
    // The time of the press is used up here, so that it cannot count for a later ring. toggleDuzi
    // measures its bounce from this moment, not from when the panel came up.
    openedPressAt_ = pressedAt_ ? *pressedAt_ : scheduler.now();
    pressedAt_.reset();
    openedAt_ = lastHoldCheck_ = scheduler.now();
    // Clicks wait out a grace period, so the click of the opening press is not taken for a choice.
    acceptsClicksAfter_ = openingGraceEnds_ = scheduler.now() + clickGrace;
    isHoldGesture_ = false;
    // NaN equals no number, itself included, so no real position can match these before the first
    // sample.
    lastSampledPointer_ = lastSampledCentre_ = {std::nan(""), std::nan("")};
    sessionDirty_ = true;
    geometryCache_.reset();
    lastHoverLayout_.reset();
    hoverNeverRests_ = false;
    groupHoverIndex_.reset();
    groupHoverSince_.reset();

    resting_ = false;
    stillSince_ = scheduler.now();
    startSampler(sampleInterval);
    samplePointer();
    if (!session_) return; // the first sample already chose or closed
    // Grabbed only after the first sample, which may have closed the ring already. The result is
    // remembered because only a grab that worked may be ended.
    keyGrabbed_ = services_.keyboard.begin([weak = std::weak_ptr<DuziPanelController*>(self_)](const KeyDown& key) {
        if (auto self = weak.lock(); self && *self) (*self)->handleDuziKey(key);
    });
    showCatcher(*display);

    host.setShownDesign(look.theme);
    host.play("open");
    haptic(DuziHapticPattern::alignment);

    services_.log.debug("duzi presented");
    const DuziDisplay& shown = displays[*display];
    services_.log.info("DUZI SHOWN pointer=" + whole(pointer.x) + "," + whole(pointer.y) + " centre=" + whole(centre.x) + ","
              + whole(centre.y) + " frame=" + whole(panelFrame.width) + "x" + whole(panelFrame.height)
              + " display=" + whole(shown.frame.width) + "x" + whole(shown.frame.height) + "@" + decimal(shown.scale)
              + "x reusedPanel=false panelVisible=" + flag(panel_->isVisible()) + " key=" + flag(keyGrabbed_)
              + " space=" + flag(panel_->isVisible()) + " vornActive=" + flag(host.isFrontmost()));

    // Restarts the opening times now that the panel is up, and once more from the scheduler's
    // queue, so work done in between does not count as time the ring was shown. The queued call
    // does nothing if the ring was closed since or a hold was recognised.
    restamp();
    const int generation = closeGeneration_;
    scheduler.post(whileAlive([this, generation] {
        if (closeGeneration_ == generation && session_ && !isHoldGesture_) restamp();
    }));
}

void DuziPanelController::restamp()
{
    const double now = services_.scheduler.now();
    openedAt_ = lastHoldCheck_ = now;
    // The click grace starts anew only while a click from the opening press may still come;
    // otherwise clicks would be held off for no reason.
    if (openingClickMayFollow()) acceptsClicksAfter_ = openingGraceEnds_ = now + clickGrace;
}

void DuziPanelController::toggleDuzi(const DuziGroup& ring, const DuziConfiguration& config, DuziTriggerKind trigger,
                                     std::optional<int> menuBarScreen)
{
    // With no ring shown the root is empty and differs too, so this one test covers opening and
    // switching. pressedAt_ is left alone here because presentDuzi reads it.
    if (rootDuziID() != std::optional<Uuid>(ring.id)) {
        presentDuzi(ring, config, std::move(trigger), menuBarScreen);
        return;
    }
    const double pressTime = pressedAt_ ? *pressedAt_ : services_.scheduler.now();
    const double elapsed = pressTime - openedPressAt_;
    pressedAt_.reset();
    // With a bounce of 0.12 s, a press at 10.00 that opened the ring and the same trigger at 10.08
    // are 80 ms apart and the second is ignored; one at 10.20 closes the ring. A negative elapsed
    // time is not taken for a bounce.
    if (trigger == openedBy_ && !trigger.isProgrammatic() && elapsed >= 0 && elapsed < toggleBounce) {
        services_.log.info("DUZI TOGGLE IGNORED: the same trigger again " + milliseconds(elapsed)
                            + " ms after the press that opened it");
        return;
    }
    closeDuzi("toggle: same ring", true, false);
}

void DuziPanelController::stopSampling()
{
    sampler_.cancel();
    sampler_ = {};
    // startSampler is followed by no waking of its own in presentDuzi, so the screens are told to
    // stop only when resting_ says that waking was asked for.
    if (resting_) services_.screens.stopWaking();
    resting_ = false;
    services_.host.scheduleSoundIdlePause(2.5);
}

// Closes in one of two ways: a fade, where input and session go now and the windows later, or a
// removal of everything at once. Both leave the trigger programmatic and the hold gesture off.
void DuziPanelController::closeDuzi(std::string_view reason, bool animated, bool hideFromCapture)
{
    DuziPanelHost& host = services_.host;
    const double now = services_.scheduler.now();
    // Without a session only leftovers are cleared, so closedAt_, the log and the sound stay
    // untouched.
    if (session_) {
        closedAt_ = now;
        services_.log.info("DUZI CLOSED reason=\"" + std::string(reason) + "\" shownFor=" + milliseconds(now - openedAt_)
                  + "ms hold=" + flag(isHoldGesture_) + " animated=" + flag(animated));
        if (isSoundedReason(reason)) host.play("close");
    }
    if (hideFromCapture) {
        // Done before any fade, because activateSlot runs the chosen action right after this call,
        // while the windows may still be visible.
        if (panel_) panel_->setHiddenFromCapture(true);
        if (catcher_) catcher_->setHiddenFromCapture(true);
    }
    // Raised on each call, with or without a ring, which makes any teardown scheduled earlier
    // void.
    const int generation = ++closeGeneration_;

    std::optional<DuziConfiguration> keptConfig;
    std::optional<DuziMotion> motion;
    int layers = 1;
    int slots = 1;
    if (session_) {
        // Configuration and motion are taken out by value, as they are needed after the session is
        // let go.
        keptConfig = session_->config();
        motion = session_->motion();
        if (const DuziGroup* ring = session_->currentGroup()) {
            layers = static_cast<int>(ring->layers.size());
            // Starts from 0 to find the largest layer; a ring without layers is put back to 1.
            slots = 0;
            for (const auto& layer : ring->layers) slots = std::max(slots, static_cast<int>(layer.slots.size()));
            if (ring->layers.empty()) slots = 1;
        }
    }

    const double duration = motion ? motion->leaveDuration(layers, slots) : 0;
    // Leftovers have no motion and so never fade again, and a panel already at alpha 0 has nothing
    // to show. Both take the direct way below.
    if (animated && motion && duration > 0.001 && panel_ && panel_->alpha() > 0) {
        // The panel's content shares the session, so it can go on drawing the departure after
        // session_ is reset below.
        session_->setLeaving(true);
        const DuziCloseCurve curve = closeCurve(motion);
        panel_->fadeOut(duration, curve);
        if (catcher_) catcher_->fadeOut(duration, curve);
        services_.scheduler.postAfter(duration, whileAlive([this, generation] { teardown(generation); }));
        stopSampling();
        if (keyGrabbed_) services_.keyboard.end();
        keyGrabbed_ = false;
        sessionWatch_.cancel();
        // Dropped while the windows still fade, so rootDuziID is empty and the same trigger opens
        // a new ring instead of toggling the old one.
        session_.reset();
        trigger_ = DuziTriggerKind::programmatic();
        isHoldGesture_ = false;
        return;
    }

    stopSampling();
    if (catcher_) {
        catcher_->orderOut();
        catcher_->removeContent();
        catcher_.reset();
    }
    if (keyGrabbed_) services_.keyboard.end();
    keyGrabbed_ = false;
    if (panel_) {
        panel_->orderOut();
        // Swaps out the content that holds the live session and its callbacks before the panel is
        // let go.
        if (keptConfig) panel_->setContent(DuziPanelContent::throwAway(*keptConfig));
        panel_->removeContent();
        panel_.reset();
        host.scheduleMemoryRelief(1.0);
    }
    sessionWatch_.cancel();
    session_.reset();
    trigger_ = DuziTriggerKind::programmatic();
    isHoldGesture_ = false;
}

void DuziPanelController::teardown(int generation)
{
    // A close with generation 5 schedules teardown(5). If a new ring opens during the fade, its
    // clearing call makes the generation 6 and this returns, so the new panel stays.
    if (closeGeneration_ != generation) return;
    if (panel_) {
        panel_->orderOut();
        panel_->removeContent();
        panel_.reset();
    }
    if (catcher_) {
        catcher_->orderOut();
        catcher_->removeContent();
        catcher_.reset();
    }
    services_.host.scheduleMemoryRelief(1.0);
}

void DuziPanelController::triggerReleased()
{
    if (!session_) return;
    const std::optional<DuziSlotIndex> hovered = session_->hovered();
    // With "Click" chosen in the settings a release never runs a seat: the ring stays up for a click,
    // as it does after a short tap.
    if (!isHoldGesture_ || session_->config().activation == DuziActivation::clickToRun) {
        trigger_ = DuziTriggerKind::programmatic(); // the ring stays up for a click
        return;
    }
    if (hovered) {
        activateSlot(*hovered);
        return;
    }
    // Letting go of a button over the hub leaves the ring open; with other triggers it closes
    // below like any release over nothing.
    if (trigger_.isButton() && session_->isCentreHovered()) {
        trigger_ = DuziTriggerKind::programmatic();
        return;
    }
    services_.log.debug("duzi put away: released over nothing after "
                         + milliseconds(services_.scheduler.now() - openedAt_) + " ms");
    closeDuzi("released over nothing", true, false);
}

void DuziPanelController::inputDeviceLost(const DuziHIDSignature& signature)
{
    // Only a ring still held by a device's button reacts. Once triggerReleased has made the
    // trigger programmatic, losing the device no longer closes it.
    const auto* device = trigger_.device();
    if (!device || device->signature != signature || !session_) return;
    services_.log.info("duzi put away: the button that was holding it open was lost");
    closeDuzi("input device lost", true, false);
}

void DuziPanelController::prewarm(const DuziGroup& ring, const DuziConfiguration& config, DuziWarmPictures pictures)
{
    if (panel_ || session_) return;
    const std::vector<DuziDisplay> displays = services_.screens.displays();
    if (displays.empty()) return;
    int display = 0;
    // Takes the main display, or the first one if none is marked as main.
    for (std::size_t i = 0; i < displays.size(); ++i)
        if (displays[i].isMain) {
            display = static_cast<int>(i);
            break;
        }
    // The ring most likely to open next is the one shown last, as the configuration has it now.
    const DuziGroup* warmed = &ring;
    const DuziConfiguration* warmedConfig = &config;
    if (lastShown_ && !lastShown_->stack().empty()) {
        const Uuid shown = lastShown_->stack().front();
        if (const DuziGroup* now = group(config, shown)) warmed = now;
        else if (const DuziGroup* then = group(lastShown_->config(), shown)) {
            warmed = then;
            // Ring and configuration change together, since an old ring's content belongs to the
            // configuration it was shown with. Both pointers reach into lastShown_, which must not
            // be replaced before the last use below.
            warmedConfig = &lastShown_->config();
        }
    }
    const DuziGeometry geometry = panelGeometry(*warmed, *warmedConfig);
    DuziPanelContent content;
    content.session = std::make_shared<DuziSession>(*warmedConfig, warmed->id);
    content.duziSide = geometry.frameSize();
    content.captionSpace = 44 * geometry.scale;
    content.onActivate = [](DuziSlotIndex) {};
    content.onDuziClick = [] {};
    content.onClose = [] {};
    // Read before content is moved into the panel in the next statement but one.
    const double side = content.duziSide;
    const double captionSpace = content.captionSpace;
    auto panel = services_.windows.makePanel(std::move(content), display);
    const DuziRect frame = displays[display].frame;
    panel->setFrame({frame.midX() - side / 2, frame.midY() - side / 2 - captionSpace, side, side + captionSpace});
    // Draws the pictures once. The panel is never stored in panel_, so isolated warming leaves the
    // controller without a ring.
    panel->layoutOnce(pictures);
    panel->removeContent();
}

void DuziPanelController::activateSlot(DuziSlotIndex index)
{
    if (!session_) return;
    const DuziGroup* ring = session_->currentGroup();
    if (!ring) return;
    DuziPanelHost& host = services_.host;

    if (index.isExpansion()) {
        const auto& expansion = session_->expansion();
        if (!expansion) return;
        const std::vector<DuziAction> items = expansion->items();
        // The index comes from a view or an earlier sample and may no longer match the fan, so one
        // out of range is dropped.
        if (index.slot < 0 || index.slot >= static_cast<std::int64_t>(items.size())) return;
        // Copied out because closeDuzi lets go of the session that owns the fan. Closing comes
        // first, so the action starts with the keyboard released and the ring gone.
        const DuziAction item = items[static_cast<std::size_t>(index.slot)];
        host.play("select");
        closeDuzi("a slot ran", true, true);
        if (activate_) activate_(item);
        return;
    }

    const DuziAction* found = action(*ring, index);
    if (!found) return;
    // A copy again, so that running the action does not depend on data owned by the closed
    // session.
    const DuziAction slot = *found;
    // A group seat opens its ring as a fan in place and leaves the session open; no action runs.
    if (slot.kind == DuziActionKind::group) {
        const DuziGroup* target = group(session_->config(), slot.groupID);
        if (!target) {
            services_.log.error("group slot points at a ring that is gone");
            return;
        }
        const DuziGeometry geometry = panelGeometry(*ring, session_->config());
        if (index.layer >= 0 && index.layer < static_cast<std::int64_t>(ring->layers.size())) {
            const int count = static_cast<int>(ring->layers[static_cast<std::size_t>(index.layer)].slots.size());
            // The fan is centred on the angle its parent seat has in this ring's geometry. An
            // empty fan is not opened.
            const DuziPolar polar = geometry.seatPolar(static_cast<int>(index.layer), static_cast<int>(index.slot), count, false);
            DuziExpansion fan{index, *target, polar.degrees, count};
            if (!fan.items().empty()) {
                // The interim view shows the fan at once; the ring view will animate it.
                session_->setExpansion(std::move(fan));
                host.play("fan");
                haptic(DuziHapticPattern::levelChange);
            }
        }
        openedAt_ = services_.scheduler.now();
        // Ends the hold, so letting go of the trigger before a new hold is recognised leaves the
        // fan up for a click.
        isHoldGesture_ = false;
        return;
    }
    host.play("select");
    closeDuzi("activating a slot", true, true);
    if (activate_) activate_(slot);
}

bool DuziPanelController::acceptsClicks() const
{
    const double now = services_.scheduler.now();
    // The end of the grace itself already counts: with clicks accepted after 10.30, one at 10.30
    // passes and one at 10.25 is refused with 50 ms to go.
    if (now >= acceptsClicksAfter_) return true;
    // Dropped on purpose, yet a person may wonder where the click went.
    services_.log.info("DUZI CLICK IGNORED: inside the opening grace, clicks count in "
                       + milliseconds(acceptsClicksAfter_ - now) + " ms");
    return false;
}

void DuziPanelController::slotChosen(DuziSlotIndex index)
{
    // No new sample is taken here, as the view has already named the seat.
    if (acceptsClicks()) activateSlot(index);
}

void DuziPanelController::sampleAtClick()
{
    // The click counts where it was made: a pointer that moved and clicked between two samples
    // would otherwise choose what the last sample saw under it.
    if (session_) samplePointer();
}

void DuziPanelController::duziClicked()
{
    if (!session_ || !acceptsClicks()) return;
    sampleAtClick();
    // The sample may have chosen a seat or closed the ring, so the session is tested again before
    // it is used.
    if (!session_) return;
    if (const auto hovered = session_->hovered()) activateSlot(*hovered);
    else closeDuzi("released over nothing", true, false);
}

void DuziPanelController::centreClosed()
{
    if (!session_ || !acceptsClicks()) return;
    // Set while the session is still held, as closeDuzi lets go of it.
    session_->setClosing(true);
    closeDuzi("centre X", true, false);
}

void DuziPanelController::panelClicked()
{
    if (!session_ || !acceptsClicks()) return;
    sampleAtClick();
    if (!session_) return;
    // The hub is asked first and wins over a hovered seat. A click on neither closes the ring as a
    // release over nothing would.
    if (session_->isCentreHovered()) closeDuzi("centre X", true, false);
    else if (const auto hovered = session_->hovered()) activateSlot(*hovered);
    else closeDuzi("released over nothing", true, false);
}

void DuziPanelController::catcherClicked()
{
    // No sample is needed: a click that reaches the catcher chooses no seat, whatever was hovered.
    if (!session_ || !acceptsClicks()) return;
    closeDuzi("clicked away", true, false);
}

void DuziPanelController::showCatcher(int display)
{
    catcher_ = services_.windows.makeCatcher(display, whileAlive([this] { catcherClicked(); }));
    // The catcher goes under the panel so that it takes only clicks the panel does not cover. The
    // factory may give none, and the ring then works without one.
    if (catcher_) catcher_->orderBelow(panel_.get());
}

void DuziPanelController::collapseFan()
{
    // Without a fan the session is left untouched, so this may be called at any time.
    if (!session_ || !session_->expansion()) return;
    // Glass designs fold at once, the others ease out over 0.12 s; the interim view draws both at once.
    session_->setExpansion(std::nullopt);
}

} // namespace vorn

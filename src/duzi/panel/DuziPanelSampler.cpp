// The pointer sampler of the shown ring: 120 times a second it reads the pointer, and when anything
// could have changed it finds the seat under it, publishes hover and the hub, arms the hub, opens a
// group seat's fan after a short rest and folds it when the pointer moves on. Every sample also times
// the hold and notices a keyboard trigger's modifiers being let go. A ring held still costs next to
// nothing: once nothing has changed for a moment the sampler rests, and the pointer's next move (or
// a key let go) wakes it and is sampled at once.
#include "duzi/panel/DuziPanelController.h"
#include "duzi/panel/DuziPointerLightTarget.h"

#include "model/DuziConfigurationStructure.h"
#include "model/DuziGroupSlots.h"

namespace vorn {

namespace {

std::vector<int> slotCounts(const DuziGroup& ring)
{
    std::vector<int> counts;
    counts.reserve(ring.layers.size());
    for (const auto& layer : ring.layers) counts.push_back(static_cast<int>(layer.slots.size()));
    return counts;
}

} // namespace

const DuziGeometry& DuziPanelController::hoverGeometry(const DuziGroup& ring)
{
    const DuziConfiguration& config = session_->config();
    const DuziAppearance& look = effectiveAppearance(ring, config);
    const int reference = ring.layers.empty() ? 0 : static_cast<int>(ring.layers.back().slots.size());
    DuziGeometry::CacheKey key(static_cast<int>(ring.layers.size()), config, look, reference, slotCounts(ring));
    if (geometryCache_ && geometryCache_->first == key) return geometryCache_->second;
    geometryCache_.emplace(std::move(key), panelGeometry(ring, config));
    return geometryCache_->second;
}

void DuziPanelController::samplePointer()
{
    if (!session_) return;
    const std::optional<DuziPointerSample> sample = services_.screens.pointer();
    // A pointer that cannot be read stays where it was last seen.
    const DuziPoint p = sample ? sample->position : lastSampledPointer_;

    if (!sessionDirty_ && p == lastSampledPointer_ && duziCentre_ == lastSampledCentre_ && !awaitsFan()
        && !hoverNeverRests_) {
        checkHold(sample);
        restIfStill();
        return;
    }
    sessionDirty_ = false;
    lastSampledCentre_ = duziCentre_;

    const DuziGroup* found = session_->currentGroup();
    if (!found) return;
    const DuziGroup ring = *found; // the session may change below
    const auto& expansion = session_->expansion();
    HoverLayout layout{ring.id, slotCounts(ring), expansion ? std::optional(expansion->parent) : std::nullopt,
                       expansion ? static_cast<int>(expansion->items().size()) : 0, duziCentre_};
    const bool changed = !(p == lastSampledPointer_) || !lastHoverLayout_ || !(*lastHoverLayout_ == layout) || hoverNeverRests_;
    lastSampledPointer_ = p;
    lastHoverLayout_ = layout;
    if (!changed && !awaitsFan()) {
        checkHold(sample);
        restIfStill();
        return;
    }
    noteActivity();

    const DuziGeometry geometry = hoverGeometry(ring);
    hoverNeverRests_ = geometry.isSolaris;
    if (geometry.isSolaris && geometry.solarisClock) geometry.solarisClock->advance(services_.scheduler.now());

    const DuziPoint q = DuziPoint::ringOffset(p, duziCentre_);
    std::optional<DuziGeometry::OpenFan> fan;
    std::optional<DuziFanOrigin> origin;
    if (expansion) {
        fan = DuziGeometry::OpenFan{expansion->centreAngle, layout.fanCount};
        origin = expansion->origin();
    }
    const std::optional<DuziSlotIndex> hit = geometry.slot(q, layout.counts, fan, origin);
    if (geometry.isSolaris && geometry.solarisClock) {
        SolarisClock& clock = *geometry.solarisClock;
        clock.paused = hit.has_value();
        // Hit testing reads the orbit time, which stands still while the clock is paused: then only
        // the pointer can change what is under it.
        hoverNeverRests_ = !clock.paused && !clock.reducesMotion;
    }

    if (hit != session_->hovered()) {
        session_->setHovered(hit);
        if (hit) {
            services_.host.play("hover");
            haptic(DuziHapticPattern::alignment);
        }
    }
    if (!session_) return;
    const bool onHub = geometry.isCentre(q);
    const bool enteredHub = (hit || onHub) && onHub && !session_->isCentreHovered();
    // The rim light follows the point the seats were hit-tested with, while it is over a seat or the hub.
    session_->pointerLight()->updateRim((hit || onHub) ? std::optional<DuziPoint>(q) : std::nullopt);
    if (onHub != session_->isCentreHovered()) session_->setCentreHovered(onHub);
    if (!session_->centreHoverArmed()) {
        if (!session_->openPointer) session_->openPointer = p;
        const DuziPoint moved = p - *session_->openPointer;
        if (!onHub || moved.length() > 4) session_->setCentreHoverArmed(true);
    }
    if (enteredHub && session_->centreHoverArmed()) services_.host.play("hover");

    // The pointer light is steered before the fans are updated: the ring's centre on the hub, the
    // hovered seat's centre (q when it has none), q away from every seat.
    const DuziPointerLightTarget light{geometry, effectiveAppearance(ring, session_->config()), layout.counts, fan, origin};
    session_->pointerLight()->update(light.at(q, hit, onHub));
    updateGroupHover(ring, geometry, hit);
    checkHold(sample);
}

void DuziPanelController::updateGroupHover(const DuziGroup& ring, const DuziGeometry& geometry,
                                           std::optional<DuziSlotIndex> hit)
{
    if (!session_) return;
    if (hit && hit->isExpansion()) return; // the open fan stays while the pointer is on it

    const DuziAction* slot = hit ? action(ring, *hit) : nullptr;
    const DuziGroup* target = (slot && slot->kind == DuziActionKind::group) ? group(session_->config(), slot->groupID) : nullptr;
    if (!target || target->layers.empty()) {
        groupHoverIndex_.reset();
        groupHoverSince_.reset();
        collapseFan();
        return;
    }
    const double now = services_.scheduler.now();
    if (groupHoverIndex_ != hit) {
        groupHoverIndex_ = hit;
        groupHoverSince_ = now;
        if (session_->expansion() && !(session_->expansion()->parent == *hit)) collapseFan();
    }
    if (session_->expansion() && session_->expansion()->parent == *hit) return;
    if (groupHoverSince_ && now - *groupHoverSince_ >= dwell && hit->layer >= 0
        && hit->layer < static_cast<std::int64_t>(ring.layers.size())) {
        const int count = static_cast<int>(ring.layers[static_cast<std::size_t>(hit->layer)].slots.size());
        const DuziPolar polar = geometry.seatPolar(static_cast<int>(hit->layer), static_cast<int>(hit->slot), count, false);
        DuziExpansion fan{*hit, *target, polar.degrees, count};
        if (!fan.items().empty()) {
            session_->setExpansion(std::move(fan));
            services_.host.play("fan");
            haptic(DuziHapticPattern::levelChange);
        }
    }
}

bool DuziPanelController::awaitsFan() const
{
    if (!groupHoverSince_) return false;
    if (!session_ || !session_->expansion() || !groupHoverIndex_) return true;
    return !(session_->expansion()->parent == *groupHoverIndex_);
}

void DuziPanelController::startSampler(double interval)
{
    sampleStep_ = interval;
    sampler_.cancel();
    sampler_ = services_.scheduler.repeating(interval, whileAlive([this] { samplePointer(); }));
}

void DuziPanelController::noteActivity()
{
    const double now = services_.scheduler.now();
    stillSince_ = now;
    if (!resting_) return;
    resting_ = false;
    services_.screens.stopWaking();
    // The rest's long gaps are no stall.
    lastHoldCheck_ = std::max(lastHoldCheck_, now);
    startSampler(sampleInterval);
}

void DuziPanelController::restIfStill()
{
    if (!session_ || resting_) return;
    const double now = services_.scheduler.now();
    if (now - stillSince_ < restAfter) return;
    // While a press may still turn out a tap or a hold, its timing needs every sample.
    if (!isHoldGesture_ && !trigger_.isProgrammatic() && now - openedAt_ <= tapThreshold) return;
    if (!services_.screens.wakeOnNextActivity(whileAlive([this] { pointerWoke(); }))) return;
    resting_ = true;
    startSampler(restInterval);
}

void DuziPanelController::pointerWoke()
{
    if (!session_ || !resting_) return;
    noteActivity();
    samplePointer();
}

void DuziPanelController::checkHold(const std::optional<DuziPointerSample>& pointer)
{
    if (!session_) return;
    const double now = services_.scheduler.now();
    const double gap = now - std::max(openedAt_, lastHoldCheck_);
    lastHoldCheck_ = now;
    if (gap > stallGap + sampleStep_ && !isHoldGesture_) {
        // The main thread was busy: the frozen time must not turn a tap into a hold.
        openedAt_ += gap;
        // A stall while the opening's own click may still come keeps that click away: the grace
        // left when it began counts again from its end. Only the opening's grace does so: slow
        // frames one after another (the arrival under load) must not carry it on and on, dropping
        // the person's click without a trace.
        const double stallStart = now - gap;
        if (stallStart < openingGraceEnds_ && openingClickMayFollow())
            acceptsClicksAfter_ = std::max(acceptsClicksAfter_, now + (openingGraceEnds_ - stallStart));
        services_.log.debug("duzi stalled " + std::to_string(static_cast<long long>(gap * 1000))
                   + " ms after opening; hold timing moved on");
    }
    if (!isHoldGesture_ && now - openedAt_ > tapThreshold && !trigger_.isProgrammatic()) isHoldGesture_ = true;

    if (const auto* keyboard = trigger_.keyboardHold()) {
        const std::uint64_t wanted = keyboard->modifiers & heldModifierMask;
        if (wanted != 0 && pointer && (pointer->macModifiers & wanted) != wanted) triggerReleased();
    }
}

} // namespace vorn

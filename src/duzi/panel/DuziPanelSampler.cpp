// The pointer sampler of the shown ring: 120 times a second it reads the pointer, and when anything
// could have changed it finds the seat under it, publishes hover and the hub, arms the hub, opens a
// group seat's fan after a short rest and folds it when the pointer moves on. Every sample also times
// the hold and notices a keyboard trigger's modifiers being let go.
#include "duzi/panel/DuziPanelController.h"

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

    if (!sessionDirty_ && p == lastSampledPointer_ && duziCentre_ == lastSampledCentre_ && !groupHoverSince_
        && !hoverNeverRests_) {
        checkHold(sample);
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
    if (!changed && !groupHoverSince_) {
        checkHold(sample);
        return;
    }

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
    if (geometry.isSolaris && geometry.solarisClock) geometry.solarisClock->paused = hit.has_value();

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

    // The pointer light's target belongs here, before the fans are updated: the ring's centre on the hub,
    // the hovered seat's centre (q when it has none), q away from every seat; the light is steered to it.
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

void DuziPanelController::checkHold(const std::optional<DuziPointerSample>& pointer)
{
    if (!session_) return;
    const double now = services_.scheduler.now();
    const double gap = now - std::max(openedAt_, lastHoldCheck_);
    lastHoldCheck_ = now;
    if (gap > stallGap && !isHoldGesture_) {
        // The main thread was busy: the frozen time must not turn a tap into a hold.
        openedAt_ += gap;
        // A stall while the opening's own click may still come keeps that click away; one later
        // must not: the person's click waiting behind it would be dropped without a trace.
        if (now - gap < acceptsClicksAfter_) acceptsClicksAfter_ = std::max(acceptsClicksAfter_, now + clickGrace);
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

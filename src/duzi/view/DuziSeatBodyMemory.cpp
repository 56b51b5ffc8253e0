#include "duzi/view/DuziSeatBodyMemory.h"

#include "duzi/view/DuziWatchedPieces.h"

#include <cmath>
#include <tuple>

namespace vorn {

namespace {

// Every input of a seat's view but the callbacks, which its body never calls.
auto inputsOf(const DuziWedgeView& w)
{
    return std::tie(w.action, w.appearance, w.title, w.side, w.isOnGlass, w.isFan, w.fanPlate, w.fanFrame, w.isPreview,
                    w.bloomRadius, w.bloomColour, w.shape, w.theme, w.paint, w.iconOffset, w.scale, w.isHovered, w.isSelected,
                    w.hoverAnimation, w.liftAnimation, w.lifts, w.isDragging, w.drawsGlyph, w.spotOnly, w.unzipShift, w.glyphTurn,
                    w.glyphBoost, w.glyphAnimation, w.whiteArcPlain, w.darkInk, w.haloHoverConcept, w.identity, w.beneath,
                    w.cacheKey);
}

// The environment without its clocks: a body that may be kept draws nothing that follows them.
DuziDesignEnvironment withoutClocks(DuziDesignEnvironment environment)
{
    environment.time = 0;
    environment.mediaTime = 0;
    environment.date = 0;
    return environment;
}

} // namespace

bool DuziSeatBodyMemory::sameInputs(const DuziWedgeView& a, const DuziWedgeView& b) { return inputsOf(a) == inputsOf(b); }

bool DuziSeatBodyMemory::stillHolds(const Kept& kept, const DuziWedgeView& seat, const DuziSeatFrame& frame,
                                    const DuziDesignEnvironment& environment) const
{
    if (kept.pieces != &frame.pieces || kept.store != frame.frame.store || kept.levels != frame.levelsIdentity() ||
        !(kept.environment == environment) || !sameInputs(kept.seat, seat))
        return false;
    for (const auto& [key, value] : kept.reads.levels) {
        const Animated<double>* level = frame.find(key);
        if (std::isnan(value)) {
            if (level) return false;
        } else if (!level || level->isAnimating(frame.t) || !(level->value(frame.t) == value)) {
            return false;
        }
    }
    if (!kept.entries.empty() && !frame.frame.store) return false;
    for (const std::string& entry : kept.entries)
        if (!frame.frame.store->touch(entry)) return false;
    return true;
}

Layer DuziSeatBodyMemory::body(const DuziWedgeView& seat, DuziSeatFrame& frame)
{
    DuziDesignStore* const store = frame.frame.store;
    // Another body being kept around this one (none is) or a frame noting reads already: built as it is.
    if (seat.originalGlow() || seat.identity.empty() || frame.reads || (store && store->noted())) {
        ++built_;
        return seat.body(frame);
    }
    const DuziDesignEnvironment environment = withoutClocks(frame.frame.environment);
    const auto found = kept_.find(seat.identity);
    if (found != kept_.end()) {
        if (stillHolds(found->second, seat, frame, environment)) {
            ++reused_;
            return found->second.body;
        }
        kept_.erase(found);
    }
    ++built_;
    DuziWatchedPieces watched(frame.pieces);
    DuziSeatFrame watching = frame.with(watched);
    DuziSeatReads reads;
    std::vector<std::string> entries;
    watching.reads = &reads;
    if (store) store->note(&entries);
    Layer body = seat.body(watching);
    if (store) store->note(nullptr);
    frame.animating = frame.animating || watching.animating;
    if (watching.animating || !watched.plain() || reads.restarted) return body;
    if (kept_.size() >= most) kept_.clear();
    kept_.insert_or_assign(seat.identity, Kept{seat, environment, &frame.pieces, store, frame.levelsIdentity(), std::move(reads),
                                               std::move(entries), body});
    return body;
}

} // namespace vorn

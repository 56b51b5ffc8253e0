#include "duzi/view/DuziSeatBodyMemory.h"

#include "duzi/view/DuziWatchedPieces.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace vorn {

namespace {

// Every input of a seat's view but the callbacks, which its body never calls: the states and measures
// that change from frame to frame first, the look that seldom does last.
auto inputsOf(const DuziWedgeView& w)
{
    return std::tie(w.isHovered, w.isSelected, w.isDragging, w.shape, w.iconOffset, w.side, w.scale, w.bloomRadius, w.bloomColour,
                    w.isOnGlass, w.isFan, w.fanPlate, w.fanFrame, w.isPreview, w.theme, w.unzipShift, w.glyphTurn, w.glyphBoost,
                    w.lifts, w.drawsGlyph, w.spotOnly, w.whiteArcPlain, w.darkInk, w.haloHoverConcept, w.hoverAnimation,
                    w.liftAnimation, w.glyphAnimation, w.identity, w.cacheKey, w.title, w.paint, w.beneath, w.action, w.appearance);
}

// Each level once, as the body first read it: a later read of the same level within one build gave the
// same value unless the body moved it, and a moving body is not kept.
void firstReadsOnly(std::vector<std::pair<std::string, double>>& levels)
{
    std::vector<std::pair<std::string, double>> first;
    first.reserve(levels.size());
    for (auto& read : levels)
        if (std::none_of(first.begin(), first.end(), [&](const auto& kept) { return kept.first == read.first; }))
            first.push_back(std::move(read));
    levels = std::move(first);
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
    if (seat.identity.empty() || frame.reads || (store && store->noted())) {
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
    // A seat whose last body could not be kept (it moved) is built as it is, without noting what it reads,
    // until a body of it stands still: a hover fading over many frames pays for no notes it cannot use.
    if (const auto moved = unkept_.find(seat.identity); moved != unkept_.end()) {
        const bool wasAnimating = frame.animating;
        frame.animating = false;
        Layer body = seat.body(frame);
        if (!frame.animating) unkept_.erase(moved);
        frame.animating = frame.animating || wasAnimating;
        return body;
    }
    DuziWatchedPieces watched(frame.pieces);
    DuziSeatFrame watching = frame.with(watched);
    DuziSeatReads reads;
    std::vector<std::string> entries;
    watching.reads = &reads;
    if (store) store->note(&entries);
    Layer body = seat.body(watching);
    if (store) store->note(nullptr);
    frame.animating = frame.animating || watching.animating;
    if (watching.animating || !watched.plain() || reads.restarted || reads.moving) {
        if (unkept_.size() >= most) unkept_.clear();
        unkept_.insert(seat.identity);
        return body;
    }
    firstReadsOnly(reads.levels);
    std::sort(entries.begin(), entries.end());
    entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
    if (kept_.size() >= most) kept_.clear();
    kept_.insert_or_assign(seat.identity, Kept{seat, environment, &frame.pieces, store, frame.levelsIdentity(), std::move(reads),
                                               std::move(entries), body});
    return body;
}

} // namespace vorn

#include "duzi/view/DuziTickingPieces.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace vorn {

namespace {

bool asksForTicks(const DuziDesignDrawing& drawing)
{
    return drawing.tickInterval && std::isfinite(*drawing.tickInterval);
}

// Walks the groups of `layers` (not masks or colour functions' bases: a tick cannot reach inside those)
// and tells the place of each marked group.
void findMarks(const std::vector<Layer>& layers, std::vector<std::size_t>& path,
               const std::function<void(std::uint64_t, const std::vector<std::size_t>&)>& found)
{
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const GroupLayer* group = layers[i].group();
        if (!group) continue;
        path.push_back(i);
        if (group->mark != 0) found(group->mark, path);
        findMarks(group->children, path, found);
        path.pop_back();
    }
}

GroupLayer* groupAt(std::vector<Layer>& layers, const std::vector<std::size_t>& place)
{
    std::vector<Layer>* level = &layers;
    GroupLayer* group = nullptr;
    for (const std::size_t index : place) {
        if (index >= level->size()) return nullptr;
        group = std::get_if<GroupLayer>(&(*level)[index].node);
        if (!group) return nullptr;
        level = &group->children;
    }
    return group;
}

} // namespace

void DuziTickingPieces::beginFrame()
{
    soonest_.reset();
    asked_ = 0;
    calls_.clear();
    unkept_ = false;
}

DuziDesignDrawing DuziTickingPieces::noted(DuziDesignDrawing drawing)
{
    // A piece's request is taken as it stands, but never a negative or non-finite interval.
    if (asksForTicks(drawing)) {
        const double interval = std::max(*drawing.tickInterval, 0.0);
        soonest_ = soonest_ ? std::min(*soonest_, interval) : interval;
        ++asked_;
    }
    return drawing;
}

DuziDesignDrawing DuziTickingPieces::kept(DuziDesignDrawing drawing,
                                          std::function<DuziDesignDrawing(DuziDesignPieces&, const DuziDesignFrame&)> draw,
                                          const DuziDesignFrame& frame)
{
    // A group with nothing in it is read by callers as "nothing drawn": it stays as it is, and the frame
    // is then built whole at every tick.
    const GroupLayer* drawn = drawing.layer.group();
    if (drawn && drawn->children.empty() && !drawn->mask) {
        unkept_ = true;
        return drawing;
    }
    // A mark that no earlier frame used, so a group kept from one (a seat's body) is never taken for it.
    static std::atomic<std::uint64_t> lastMark{0};
    GroupLayer marked;
    marked.mark = ++lastMark;
    marked.children.push_back(std::move(drawing.layer));
    calls_.push_back({marked.mark, std::move(draw), frame, {}});
    drawing.layer = std::move(marked);
    return drawing;
}

DuziDesignDrawing DuziTickingPieces::draw(const DuziDesignView& view, const DuziDesignFrame& frame)
{
    DuziDesignDrawing drawing = noted(pieces_.draw(view, frame));
    if (!asksForTicks(drawing)) return drawing;
    return kept(std::move(drawing), [view](DuziDesignPieces& pieces, const DuziDesignFrame& f) { return pieces.draw(view, f); }, frame);
}

DuziDesignDrawing DuziTickingPieces::apply(const DuziDesignModifier& modifier, DuziDesignDrawing content,
                                           const DuziDesignFrame& frame)
{
    // Content that ticks carries its own marked calls, which the modifier places as they are; a
    // modifier that ticks over still content is kept with that content. A kind of modifier first seen
    // ticking had its content handed on uncopied: that frame is built whole at its ticks, and from the
    // next build on its content is kept.
    const bool contentTicks = asksForTicks(content);
    std::optional<DuziDesignDrawing> still;
    if (!contentTicks && ticksOverStill_.test(modifier.index())) still = content;
    DuziDesignDrawing drawing = noted(pieces_.apply(modifier, std::move(content), frame));
    if (!asksForTicks(drawing) || contentTicks) return drawing;
    if (!still) {
        ticksOverStill_.set(modifier.index());
        unkept_ = true;
        return drawing;
    }
    return kept(std::move(drawing),
                [modifier, content = std::move(*still)](DuziDesignPieces& pieces, const DuziDesignFrame& f) {
                    return pieces.apply(modifier, content, f);
                },
                frame);
}

bool DuziTickingPieces::locate(const LayerTree& tree)
{
    if (unkept_ || calls_.empty()) return false;
    std::size_t found = 0;
    bool twice = false; // a drawing copied to two places: a tick would move only one
    std::vector<std::size_t> path;
    for (Call& call : calls_) call.place.clear();
    findMarks(tree.layers, path, [&](std::uint64_t mark, const std::vector<std::size_t>& place) {
        const auto call = std::find_if(calls_.begin(), calls_.end(), [mark](const Call& c) { return c.mark == mark; });
        if (call == calls_.end()) return;
        if (call->place.empty()) ++found;
        else twice = true;
        call->place = place;
    });
    return !twice && found == calls_.size();
}

bool DuziTickingPieces::redraw(LayerTree& tree, const DuziDesignEnvironment& clocks)
{
    soonest_.reset();
    asked_ = 0;
    bool animating = false;
    for (Call& call : calls_) {
        GroupLayer* marked = groupAt(tree.layers, call.place);
        if (!marked || marked->mark != call.mark) continue;
        call.frame.environment.time = clocks.time;
        call.frame.environment.mediaTime = clocks.mediaTime;
        call.frame.environment.date = clocks.date;
        DuziDesignDrawing drawing = noted(call.draw(pieces_, call.frame));
        animating = animating || drawing.animating;
        marked->children.clear();
        marked->children.push_back(std::move(drawing.layer));
    }
    return animating;
}

std::vector<std::vector<std::size_t>> DuziTickingPieces::places() const
{
    std::vector<std::vector<std::size_t>> places;
    places.reserve(calls_.size());
    for (const Call& call : calls_) places.push_back(call.place);
    return places;
}

} // namespace vorn

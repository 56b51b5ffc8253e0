#include "duzi/view/DuziKeptSeatOutlines.h"

namespace vorn {

DuziKeptSeatOutlines::Kept& DuziKeptSeatOutlines::kept(const DuziDesignPieces& pieces, const std::string& name,
                                                       const DuziSlotShape& shape, Box rect)
{
    auto found = kept_.find(name);
    if (found == kept_.end()) {
        if (kept_.size() >= limit) kept_.clear();
        found = kept_.try_emplace(name).first;
    }
    Kept& k = found->second;
    // A shape or rectangle holding a number that is no number never equals itself: traced every time.
    if (k.pieces != &pieces || !(k.rect == rect) || !(k.shape == shape)) {
        k.pieces = &pieces;
        k.shape = shape;
        k.rect = rect;
        k.outline = pieces.path(shape, rect);
        k.hasBounds = false;
    }
    return k;
}

const Path& DuziKeptSeatOutlines::outline(const DuziDesignPieces& pieces, const std::string& name, const DuziSlotShape& shape,
                                          Box rect)
{
    return kept(pieces, name, shape, rect).outline;
}

Box DuziKeptSeatOutlines::bounds(const DuziDesignPieces& pieces, const std::string& name, const DuziSlotShape& shape, Box rect)
{
    Kept& k = kept(pieces, name, shape, rect);
    if (!k.hasBounds) {
        k.bounds = k.outline.controlBounds();
        k.hasBounds = true;
    }
    return k.bounds;
}

Path duziKeptSeatOutline(DuziDesignStore* store, const DuziDesignPieces& pieces, const std::string& name,
                         const DuziSlotShape& shape, Box rect)
{
    if (!store) return pieces.path(shape, rect);
    return store->entry<DuziKeptSeatOutlines>(duziKeptSeatOutlinesName).outline(pieces, name, shape, rect);
}

} // namespace vorn

#include "duzi/view/DuziKeptSeatOutlines.h"

#include "toolkit/layer/CacheRegistry.h"

namespace vorn {

DuziKeptSeatOutlines::Kept& DuziKeptSeatOutlines::kept(const DuziDesignPieces& pieces, const std::string& name,
                                                       const DuziSlotShape& shape, Box rect)
{
    static CacheCounter& counter = CacheRegistry::counter("seat outlines");
    Input input{&pieces, shape, rect};
    if (CacheRegistry::keepsNothing()) {
        kept_.clear();
        counter.miss();
        fresh_ = Kept{std::move(input), pieces.path(shape, rect)};
        return fresh_;
    }
    auto found = kept_.find(name);
    if (found == kept_.end()) {
        if (kept_.size() >= limit) kept_.clear();
        found = kept_.try_emplace(name).first;
    }
    Kept& k = found->second;
    // A shape or rectangle holding a number that is no number never equals itself: traced every time.
    if (k.input == input) {
        counter.hit();
        return k;
    }
    counter.miss();
    k = Kept{std::move(input), pieces.path(shape, rect)};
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

#include "duzi/view/DuziKeptSeatOutlines.h"

namespace vorn {

namespace {

std::size_t keptOutlineBytes(const DuziSeatOutlineInput& input, const auto& kept)
{
    return sizeof(input) + input.name.size() + sizeof(kept) + kept.outline.elements().size() * sizeof(PathElement);
}

} // namespace

DuziKeptSeatOutlines::DuziKeptSeatOutlines()
    : kept_(std::make_unique<KeptMemo<DuziSeatOutlineInput, Kept>>("kept seat outlines", limit,
                                                                    [](const DuziSeatOutlineInput& input, const Kept& kept) {
                                                                        return keptOutlineBytes(input, kept);
                                                                    }))
{
}

const DuziKeptSeatOutlines::Kept& DuziKeptSeatOutlines::kept(const DuziDesignPieces& pieces, const std::string& name,
                                                             const DuziSlotShape& shape, Box rect)
{
    DuziSeatOutlineInput input{name, &pieces, shape, rect};
    // A shape or rectangle holding a number that is no number never equals itself: traced every time.
    if (const Kept* found = kept_->find(input)) return *found;
    kept_->forgetWhere([&](const DuziSeatOutlineInput& older) { return older.name == name; });
    Path outline = pieces.path(shape, rect);
    const Box bounds = outline.controlBounds();
    return kept_->keep(input, Kept{std::move(outline), bounds});
}

const Path& DuziKeptSeatOutlines::outline(const DuziDesignPieces& pieces, const std::string& name, const DuziSlotShape& shape,
                                          Box rect)
{
    return kept(pieces, name, shape, rect).outline;
}

Box DuziKeptSeatOutlines::bounds(const DuziDesignPieces& pieces, const std::string& name, const DuziSlotShape& shape, Box rect)
{
    return kept(pieces, name, shape, rect).bounds;
}

Path duziKeptSeatOutline(DuziDesignStore* store, const DuziDesignPieces& pieces, const std::string& name,
                         const DuziSlotShape& shape, Box rect)
{
    if (!store) return pieces.path(shape, rect);
    return store->entry<DuziKeptSeatOutlines>(duziKeptSeatOutlinesName).outline(pieces, name, shape, rect);
}

} // namespace vorn

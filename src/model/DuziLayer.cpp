/*
 * Builds placeholder layers with one DuziAction::empty() call per slot, since copies would share
 * an identity.
 */
#include "model/DuziLayer.h"


namespace vorn {

DuziLayer DuziLayer::empty(std::size_t count)
{
    DuziLayer layer;
    layer.slots.reserve(count);
    for (std::size_t i = 0; i < count; ++i) layer.slots.push_back(DuziAction::empty());
    return layer;
}



} // namespace vorn

/*
 * Words the holder of a mouse input other than an app, looking its ring up by id.
 */
#include "app/DuziMouseOwner.h"

namespace vorn {

std::string DuziMouseOwner::ringWording(const std::vector<DuziGroup>& rings) const
{
    if (kind == Kind::remap) return "set as the Middle button";
    // Kept when no ring in the list has the id.
    std::string name = "another ring";
    for (const auto& candidate : rings) {
        if (candidate.id == ring) {
            name = candidate.name;
            break;
        }
    }
    switch (kind) {
    case Kind::global: return name + "'s global mouse button";
    case Kind::frontApp: return name + "'s app ring button";
    default: return name + "'s mouse button";
    }
}

} // namespace vorn

#pragma once
// The ring view's small animated levels by name (a seat's glow, a glyph's lift, a fade). They are looked
// up by name a few hundred times a frame and never walked in order, so they are hashed rather than
// sorted: a lookup hashes the name once instead of comparing it at every step down a tree of hundreds of
// names that share their first characters ("glyph.opacity.0.", "seat|0.").

#include "toolkit/animation/Animated.h"

#include <string>
#include <unordered_map>

namespace vorn {

using DuziLevelMap = std::unordered_map<std::string, Animated<double>>;

} // namespace vorn

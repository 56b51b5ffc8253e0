#pragma once
// The reader of the line icons' drawing elements: seven element kinds, a few geometric attributes
// and the whole command set of SVG path data, elliptical arcs included, turned into toolkit paths in
// the icons' 24-unit space (y down). Every function is total: malformed input draws what could be
// read before the first fault, and nothing non-finite ever reaches a path.

#include "icons/DuziIconNode.h"
#include "toolkit/layer/Path.h"

#include <string_view>

namespace vorn::svg {

// The element's path; an empty path for a kind that is not read.
Path elementPath(const DuziIconNode& node);
// The path that the path data describes, up to the first item that cannot be read.
Path pathFromData(std::string_view data);
// The numeric value of an attribute: 0 when it is missing, not a number, or not finite.
double number(std::string_view name, const DuziIconNode& node);

} // namespace vorn::svg

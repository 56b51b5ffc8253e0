/*
 * Both lookups go through the registry, so a kind outside the enumeration yields the original
 * design's text.
 */
#include "duzi/designs/DuziMotionNames.h"

#include "duzi/designs/DuziDesigns.h"

namespace vorn {

std::string_view motionName(DuziThemeKind design) { return DuziDesigns::of(design).motionText.name; }
std::string_view motionSummary(DuziThemeKind design) { return DuziDesigns::of(design).motionText.summary; }

} // namespace vorn

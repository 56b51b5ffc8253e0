#pragma once
// The halo design's hover looks as the kit serves them: the views, modifiers and shapes of the seam
// that belong to the halo, or none for anything else.

#include "duzi/view/DuziDesignPieces.h"

#include <optional>

namespace vorn {

std::optional<DuziDesignDrawing> drawHaloView(const DuziDesignView& view, const DuziDesignFrame& frame);
std::optional<DuziDesignDrawing> applyHaloModifier(const DuziDesignModifier& modifier, DuziDesignDrawing& content,
                                                   const DuziDesignFrame& frame);
std::optional<Path> haloShapePath(const DuziDesignShape& shape, Box rect);

} // namespace vorn

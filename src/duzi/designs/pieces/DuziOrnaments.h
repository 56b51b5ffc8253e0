#pragma once
// The ornaments of the solaris, original, obsidian, console and dial designs and the generic seat
// hovers, as the design kit answers them: each returns its drawing, or none when the view or modifier
// is not one of them.

#include "duzi/view/DuziDesignPieces.h"

#include <optional>

namespace vorn {

std::optional<DuziDesignDrawing> drawDuziOrnament(const DuziDesignView& view, const DuziDesignFrame& frame);
std::optional<DuziDesignDrawing> applyDuziOrnament(const DuziDesignModifier& modifier, DuziDesignDrawing& content,
                                                   const DuziDesignFrame& frame);
// The outlines the ornaments define (the centred shape); none for others.
std::optional<Path> duziOrnamentPath(const DuziDesignShape& shape, Box rect);

} // namespace vorn

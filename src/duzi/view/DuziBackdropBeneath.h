#pragma once
// A glass plate shows the picture behind the ring at the bottom of a seat's kept surface picture. A new
// picture (every ring that opens captures one) would make every such surface rasterise again, twenty
// or more at the ring's first frame. Lifting the picture out puts it in a small kept layer of its own
// beneath the surface, clipped as it was, and leaves the surface without it, so its kept picture stays
// the same from one ring to the next and a new capture costs one image draw per plate.
//
// The lift is made only where it changes no pixel beyond the anti-aliased rim of the clip: the picture
// must be the bottom-most thing drawn, reached through plain groups (no mask, shadow, blur, opacity
// below 1, colour effect or transform), the plate must show it exactly once, and nothing in the surface
// may blend with what lies under it. Otherwise the surface is left whole.

#include "duzi/view/DuziDesignPieces.h"

#include <optional>
#include <string>

namespace vorn {

// `surface` is a layer drawn with `plate` (drawn by `pieces` in `frame`) somewhere in it. When the lift
// applies, the plate in `surface` is replaced by the same plate drawn without the picture and the
// picture's layer is handed back, keyed under `key` (which must name one subtree of the tree), to be
// drawn just beneath `surface` in the same frame. Otherwise `surface` is untouched and none is handed back.
std::optional<Layer> duziLiftBackdropPicture(Layer& surface, const DuziLiquidPlate& plate, DuziDesignPieces& pieces,
                                             const DuziDesignFrame& frame, const std::string& key);

} // namespace vorn

#pragma once
// A glass plate shows the picture behind the ring at the bottom of a seat's kept surface picture. A new
// picture (every ring that opens captures one) would make every such surface rasterise again, twenty
// or more at the ring's first frame. Lifting the picture out puts it in a small kept layer of its own
// beneath the surface, clipped as it was, and leaves the surface without it, so its kept picture stays
// the same from one ring to the next and a new capture costs one image draw per plate.
//
// The lift is made only where it changes no pixel beyond the anti-aliased rim of the clip: the material
// must be the bottom-most thing drawn, reached through plain groups (no mask, shadow, blur, opacity
// below 1, colour effect or transform), the surface must show the picture exactly once, and nothing in
// it may blend with what lies under it. Otherwise the surface is left whole. A material cut by the
// plate's own outline is kept under the key as it is, cut once at its rim like the veil over it. The
// plate's own key does not name the capture (see DuziLiquidPlate), so the surface left is the same
// from ring to ring.

#include "duzi/view/DuziDesignPieces.h"

#include <optional>
#include <string>

namespace vorn {

// `surface` is a layer that may show `backdrop`'s picture through a glass plate. When the lift applies,
// the material that holds the picture is taken out of `surface` and handed back wrapped in the clips
// it was drawn under, keyed under `key` (which must name one subtree of the tree), to be drawn just
// beneath `surface` in the same frame. Otherwise `surface` is untouched and none is handed back.
std::optional<Layer> duziLiftBackdropPicture(Layer& surface, const DuziMaterialBackdrop* backdrop, const std::string& key);

} // namespace vorn

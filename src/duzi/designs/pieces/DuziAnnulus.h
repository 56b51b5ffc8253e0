#pragma once
// Two small pieces of the ring body: the plate's annulus, whose hole opens and closes with the hub
// while a signature plays, and the soft contact shadow laid under a part of the ring.

#include "duzi/view/DuziDesignPieces.h"

namespace vorn {

// The radius of the annulus's hole at its moment: `hole` times the hub's scale and opacity, exactly
// `hole` once the effect is over.
double annulusHoleRadius(const DuziAnnulusShape& shape);
// The disc of the shorter side of `rect`, centred in it, less the hole (a full disc while the hole is
// 0). Empty for non-finite numbers or a negative hole.
Path annulusPath(const DuziAnnulusShape& shape, Box rect);

// A black circle of 1.6 × radius across, centred in a square of 2 × radius, blurred by `reach` and
// moved down by `drop`; nothing at opacity 0.
Layer contactShadowLayer(const DuziContactShadow& shadow);

} // namespace vorn

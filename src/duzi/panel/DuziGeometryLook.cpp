/*
 * Picks the geometry's inputs out of an appearance and passes them on unclamped, leaving range and
 * NaN handling to the geometry. Either liquid glass flag counts as glass.
 */
#include "duzi/panel/DuziGeometry.h"

#include "model/DuziAppearance.h"

namespace vorn {

DuziGeometryLook DuziGeometryLook::of(const DuziAppearance& appearance)
{
    return {appearance.theme,       appearance.groupGap,     appearance.glowSpread,
            appearance.glowSize,    appearance.pointerLight, appearance.pointerSize,
            appearance.liquidGlass || appearance.trueLiquidGlass};
}

double DuziGeometry::pointerGlowRadius(const DuziAppearance& appearance) const
{
    return pointerGlowRadius(appearance.pointerSize, appearance.glowSpread);
}

} // namespace vorn

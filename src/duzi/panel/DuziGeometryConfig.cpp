// DuziGeometry from a configuration, and the key the panel caches it by.

#include "duzi/designs/DuziDesigns.h"
#include "duzi/panel/DuziFiniteClamp.h"
#include "duzi/panel/DuziGeometry.h"

#include "model/DuziConfiguration.h"

#include <cmath>

namespace vorn {

DuziGeometry::DuziGeometry(int layers, const DuziConfiguration& config, int referenceSlots)
    : DuziGeometry(layers, config.scale, config.appearance.centreSize, DuziGeometryLook::of(config.appearance))
{
    expansionReferenceSlots = referenceSlots;
}

namespace {
// Key numbers carry no NaN, so that an unchanged configuration always finds its cached geometry.
double keyNumber(double value) { return std::isnan(value) ? 0 : value; }
} // namespace

DuziGeometry::CacheKey::CacheKey(int layers, const DuziConfiguration& config, const DuziAppearance& appearance,
                                 int reference, std::vector<int> slotCounts)
    : layerCount(layers),
      referenceSlots(reference),
      theme(appearance.theme),
      counts(std::move(slotCounts)),
      scale(keyNumber(config.scale)),
      centreSize(keyNumber(config.appearance.centreSize)), // the hub keeps the global size
      groupGap(keyNumber(appearance.groupGap)),
      hubFillsGap(DuziDesigns::of(appearance.theme).geometry.hubFillsGap),
      glowSpread(keyNumber(appearance.glowSpread)),
      glowSize(keyNumber(appearance.glowSize)),
      pointerSize(keyNumber(appearance.pointerSize)),
      pointerLit(appearance.pointerLight > 0.001),
      glass(appearance.liquidGlass || appearance.trueLiquidGlass)
{
}

} // namespace vorn

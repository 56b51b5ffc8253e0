/*
 * Picks the transparency that belongs to the current material and limits numbers to the unit
 * range.
 */
#include "kit/VornLook.h"

namespace vorn {

// `glass` plays no part here; it matters when a stored look lacks a transparency.
double VornLook::transparency() const
{
    switch (material) {
    case VornMaterial::plain: return 0;
    case VornMaterial::frost: return frostTransparency;
    case VornMaterial::liquid: return liquidTransparency;
    }
    return 0;
}

double clampUnit(double x)
{
    if (!(x > 0)) return 0; // NaN too
    return x > 1 ? 1 : x;
}

} // namespace vorn

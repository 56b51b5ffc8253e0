/*
 * Builds a sheet's layers from the look: the material base at the glass alpha, the window colour
 * at the remaining strength, then the material's finish. The strength feeds both lower layers, so
 * more transparency raises the glass and thins the window colour together. Plain skips all of this
 * for one solid layer.
 */
#include "kit/SheetBackdrop.h"

#include "kit/KitColour.h"

namespace vorn {

double sheetBackdropStrength(const VornLook& look)
{
    switch (look.material) {
    case VornMaterial::plain: return 0;
    case VornMaterial::frost: return look.frostTransparency;
    case VornMaterial::liquid: return look.liquidTransparency * 0.5 + 0.1;
    }
    return 0;
}

double sheetGlassAlpha(const VornLook& look)
{
    const double strength = sheetBackdropStrength(look);
    // Liquid at transparency 0.5 has strength 0.5 × 0.5 + 0.1 = 0.35, so the glass alpha is 0.1225
    // and the window colour above it gets 0.65.
    return look.material == VornMaterial::liquid ? strength * 0.35 : strength;
}

Rgba sheetWindowColour(bool dark) { return grey(dark ? 50 : 236); }

std::vector<KitLayer> sheetBackdropPaint(const VornLook& look, bool dark, Rgba windowColour)
{
    // Opacity is forced to 1, so a translucent window colour cannot let the page show through a
    // plain sheet.
    if (look.material == VornMaterial::plain) return {{withOpacity(windowColour, 1)}};
    const double strength = sheetBackdropStrength(look);
    // The glass is the flat material base at the glass alpha here (no live blur behind windows).
    std::vector<KitLayer> layers{{withOpacity(materialBase(dark), clampUnit(sheetGlassAlpha(look)))},
                                 {withOpacity(windowColour, clampUnit(1 - strength))}};
    // The finish goes last because it has to lie above the window colour.
    for (const KitLayer& layer : materialFinishPaint(look.material, dark)) layers.push_back(layer);
    return layers;
}

std::vector<KitLayer> materialFinishPaint(VornMaterial material, bool dark)
{
    switch (material) {
    case VornMaterial::plain: return {};
    case VornMaterial::frost: return {{verticalGradient({tint(dark, 0.03), clearColour(), tint(dark, 0.02)})}};
    case VornMaterial::liquid:
        return {{diagonalGradient(evenStops({white(dark ? 0.04 : 0.07), clearColour(), clearColour()})), true}};
    }
    return {};
}

Rgba materialFinishHairline(bool dark) { return white(dark ? 0.03 : 0.05); }

} // namespace vorn

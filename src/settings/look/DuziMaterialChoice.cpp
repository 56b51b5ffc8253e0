#include "settings/look/DuziMaterialChoice.h"

namespace vorn {

std::string_view materialLabel(DuziMaterialChoice choice)
{
    switch (choice) {
    case DuziMaterialChoice::gilded: return "Sunlit";
    case DuziMaterialChoice::plain: return "Plain";
    case DuziMaterialChoice::frost: return "Frost Glass";
    case DuziMaterialChoice::liquid: return "Liquid Glass";
    case DuziMaterialChoice::metal: return "Metal";
    }
    return "Plain";
}

std::vector<DuziMaterialChoice> materialOptions(const DuziAppearance& look)
{
    std::vector<DuziMaterialChoice> options;
    if (look.theme == DuziThemeKind::solaris) options.push_back(DuziMaterialChoice::gilded);
    options.insert(options.end(), {DuziMaterialChoice::plain, DuziMaterialChoice::frost, DuziMaterialChoice::liquid});
    return options;
}

DuziMaterialChoice readMaterial(const DuziAppearance& look)
{
    if (look.theme == DuziThemeKind::solaris && look.solarisGilded && !look.trueLiquidGlass && !look.liquidGlass)
        return DuziMaterialChoice::gilded;
    if (look.trueLiquidGlass) return DuziMaterialChoice::liquid;
    if (look.liquidGlass) return DuziMaterialChoice::frost;
    return DuziMaterialChoice::plain;
}

void writeMaterial(DuziAppearance& look, DuziMaterialChoice choice)
{
    switch (choice) {
    case DuziMaterialChoice::gilded:
        look.setGlassKind(DuziGlassKind::none);
        look.solarisGilded = true;
        return;
    case DuziMaterialChoice::plain:
    case DuziMaterialChoice::metal: look.setGlassKind(DuziGlassKind::none); break;
    case DuziMaterialChoice::frost: look.setGlassKind(DuziGlassKind::frost); break;
    case DuziMaterialChoice::liquid: look.setGlassKind(DuziGlassKind::liquid); break;
    }
    look.solarisGilded = false;
}

DuziMaterialTransparency materialTransparency(const DuziAppearance& look)
{
    DuziMaterialTransparency out;
    out.shown = look.liquidGlass || look.trueLiquidGlass;
    const bool frost = look.liquidGlass && !look.trueLiquidGlass;
    out.title = frost ? "Frost transparency" : "Liquid transparency";
    out.field = frost ? &DuziAppearance::frostTransparency : &DuziAppearance::liquidTransparency;
    out.upper = frost ? 2 : 1;
    return out;
}

} // namespace vorn

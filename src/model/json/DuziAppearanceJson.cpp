#include "model/json/DuziAppearanceJson.h"

#include "model/json/DuziObjectReader.h"
#include <algorithm>

namespace vorn {

Json toJson(const DuziAppearance& value)
{
    Json json = Json::object();
    json["theme"] = duziCaseJson(value.theme);
    if (value.showsSlotLabels) json["showsSlotLabels"] = *value.showsSlotLabels;
    json["palette"] = duziCaseJson(value.palette);
    json["liquidGlass"] = value.liquidGlass;
    json["trueLiquidGlass"] = value.trueLiquidGlass;
    json["labelScale"] = value.labelScale;
    json["symbolScale"] = value.symbolScale;
    json["glass"] = value.glass;
    json["frostTransparency"] = value.frostTransparency;
    json["liquidTransparency"] = value.liquidTransparency;
    json["opacity"] = value.opacity;
    json["edgeFade"] = value.edgeFade;
    json["hoverGloss"] = value.hoverGloss;
    json["centreSize"] = value.centreSize;
    json["centreGlass"] = value.centreGlass;
    json["windowGlass"] = value.windowGlass;
    json["groupGlass"] = value.groupGlass;
    json["groupGap"] = value.groupGap;
    json["pointerLight"] = value.pointerLight;
    json["pointerColour"] = duziCaseJson(value.pointerColour);
    json["pointerCustom"] = value.pointerCustom;
    json["consoleLight"] = value.consoleLight;
    json["dialMarker"] = value.dialMarker;
    json["solarisSun"] = value.solarisSun;
    json["solarisLight"] = value.solarisLight;
    json["solarisGilded"] = value.solarisGilded;
    json["pointerSize"] = value.pointerSize;
    json["glowSize"] = value.glowSize;
    json["glowSpread"] = value.glowSpread;
    json["prismHue"] = value.prismHue;
    json["lookLights"] = Json::object();
    for (const auto& [look, light] : value.lookLights) json["lookLights"][look] = light;
    json["glowColour"] = duziCaseJson(value.glowColour);
    json["glowCustom"] = value.glowCustom;
    json["pointerColourMatchesGlow"] = value.pointerColourMatchesGlow;
    json["groupMatchesDuzi"] = value.groupMatchesDuzi;
    json["symbolTint"] = duziCaseJson(value.symbolTint);
    json["hoverLook"] = duziCaseJson(value.hoverLook);
    return json;
}
template <>
Decoded<DuziAppearance> fromJson<DuziAppearance>(const Json& json)
{
    DuziAppearance a;
    a.liquidTransparency = 0.5; // older documents without the key were saved before the liquid material
    DuziObjectReader read(json);
    read.lenientCase("theme", a.theme, DuziThemeKind::original)
        .optional("showsSlotLabels", a.showsSlotLabels)
        .lenientCase("palette", a.palette, DuziPalette::automatic)
        .optional("liquidGlass", a.liquidGlass)
        .optional("trueLiquidGlass", a.trueLiquidGlass)
        .optional("labelScale", a.labelScale)
        .optional("symbolScale", a.symbolScale)
        .optional("glass", a.glass)
        .optional("frostTransparency", a.frostTransparency)
        .optional("liquidTransparency", a.liquidTransparency)
        .optional("opacity", a.opacity)
        .optional("edgeFade", a.edgeFade)
        .optional("hoverGloss", a.hoverGloss)
        .optional("centreSize", a.centreSize)
        .optional("centreGlass", a.centreGlass)
        .optional("windowGlass", a.windowGlass)
        .optional("groupGlass", a.groupGlass)
        .optional("groupGap", a.groupGap)
        .optional("pointerLight", a.pointerLight)
        .lenientCase("pointerColour", a.pointerColour, DuziGlowColour::slot)
        .text("pointerCustom", a.pointerCustom)
        .text("consoleLight", a.consoleLight)
        .text("dialMarker", a.dialMarker)
        .text("solarisSun", a.solarisSun)
        .text("solarisLight", a.solarisLight)
        .optional("solarisGilded", a.solarisGilded)
        .optional("pointerSize", a.pointerSize)
        .optional("glowSize", a.glowSize)
        .optional("glowSpread", a.glowSpread)
        .optional("prismHue", a.prismHue)
        .map("lookLights", a.lookLights, DuziAppearance::maximumLookLights, DuziObjectReader::shortText)
        .lenientCase("glowColour", a.glowColour, DuziGlowColour::slot)
        .text("glowCustom", a.glowCustom)
        .optional("pointerColourMatchesGlow", a.pointerColourMatchesGlow)
        .optional("groupMatchesDuzi", a.groupMatchesDuzi)
        .strictCase("symbolTint", a.symbolTint);
    if (!read.ok()) return read.error();

    // Older documents named the frost material as a design, "liquid".
    if (!read.present("liquidGlass")) {
        const Json* theme = read.present("theme");
        a.liquidGlass = theme && theme->is_string() && theme->get_ref<const std::string&>() == "liquid";
    }
    a.hoverLook = a.theme == DuziThemeKind::chrome ? DuziHoverLook::gem : DuziHoverLook::glow;
    read.lenientCase("hoverLook", a.hoverLook, DuziHoverLook::glow);
    if (!read.ok()) return read.error();
    // Chrome draws no plain glow; its first look is the edge light.
    if (a.theme == DuziThemeKind::chrome && a.hoverLook == DuziHoverLook::glow) a.hoverLook = DuziHoverLook::gem;
    return a;
}
} // namespace vorn

#include "duzi/designs/pieces/DuziGlassChrome.h"

#include "duzi/designs/pieces/DuziMaterials.h"

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

Layer filled(const Path& shape, Rgba colour) { return ShapeLayer{shape, Fill(colour), std::nullopt}; }

bool isDark(const DuziDesignEnvironment& environment) { return environment.colourScheme == DuziColourScheme::dark; }

void pushIfAny(GroupLayer& group, Layer layer)
{
    if (const GroupLayer* inner = layer.group(); inner && inner->children.empty()) return;
    group.children.push_back(std::move(layer));
}

} // namespace

Rgba duziGlassChromeTint(const DuziGlassChrome& chrome)
{
    if (chrome.fill == DuziGlassChrome::FillKind::tinted) {
        const double alpha = chrome.isPressed ? 0.3 : chrome.isHovering ? 0.24 : 0.18;
        return {chrome.tint.red, chrome.tint.green, chrome.tint.blue, alpha};
    }
    return {1, 1, 1, chrome.isPressed ? 0.12 : chrome.isHovering ? 0.06 : 0.0};
}

DuziGlassChromeStack duziGlassChromeStack(const DuziGlassChrome& chrome)
{
    if (!chrome.windowSafe) return DuziGlassChromeStack::native;
    return chrome.clear ? DuziGlassChromeStack::windowSafeClear : DuziGlassChromeStack::windowSafeRegular;
}

DuziGlassChromeStack duziGlassChromeStack(const DuziGlassChrome& chrome, const DuziDesignEnvironment& environment)
{
    // The window-safe stacks stand in for glass where nothing behind can be read; given a picture of
    // what lies behind (the settings preview over the desktop picture), the glass itself is drawn.
    if (duziHasBackdropPicture(environment)) return DuziGlassChromeStack::native;
    return duziGlassChromeStack(chrome);
}

Layer duziGlassChromeBackground(const DuziGlassChrome& chrome, const DuziDesignEnvironment& environment)
{
    GroupLayer group;
    const Path& shape = chrome.shape;
    if (shape.isEmpty()) return group;
    const DuziColourScheme scheme = environment.colourScheme;
    const bool dark = isDark(environment);
    switch (duziGlassChromeStack(chrome, environment)) {
    case DuziGlassChromeStack::native: {
        const DuziMaterial glass = chrome.clear ? DuziMaterial::glassClear : DuziMaterial::glassRegular;
        pushIfAny(group, duziMaterialLayer(glass, shape, scheme, environment));
        const double backing = dark ? 0.0 : std::clamp(std::isfinite(chrome.lightBacking) ? chrome.lightBacking : 0.0, 0.0, 1.0);
        if (backing > 0) group.children.push_back(filled(shape, {1, 1, 1, backing}));
        break;
    }
    case DuziGlassChromeStack::windowSafeClear:
        group.children.push_back(filled(shape, {1, 1, 1, 0.04}));
        if (chrome.softensBackdrop) pushIfAny(group, duziMaterialLayer(DuziMaterial::ultraThin, shape, scheme, environment, 0.3));
        break;
    case DuziGlassChromeStack::windowSafeRegular:
        pushIfAny(group, duziMaterialLayer(DuziMaterial::ultraThin, shape, scheme, environment));
        if (!dark) group.children.push_back(filled(shape, {1, 1, 1, 0.45}));
        break;
    }
    const Rgba tint = duziGlassChromeTint(chrome);
    if (tint.alpha > 0) group.children.push_back(filled(shape, tint));
    return group;
}

DuziDesignDrawing duziGlassChromeApply(const DuziGlassChrome& chrome, DuziDesignDrawing content,
                                       const DuziDesignEnvironment& environment)
{
    if (chrome.shape.isEmpty()) return {Layer{}, content.animating, content.tickInterval};
    GroupLayer group;
    group.clip = chrome.shape;
    pushIfAny(group, duziGlassChromeBackground(chrome, environment));
    group.children.push_back(std::move(content.layer));
    content.layer = std::move(group);
    return content;
}

const Path& hitShape(const DuziGlassChrome& chrome) { return chrome.shape; }

bool duziGlassChromeHits(const DuziGlassChrome& chrome, Vec2 point) { return chrome.shape.contains(point); }

} // namespace vorn

/*
 * Chooses the window background's layers: one opaque fill for plain, or a system material with a
 * tint and a white sheen over it for frost and liquid. Transparency acts through the tint alone,
 * and just in the dark scheme; the light tints are fixed.
 */
#include "kit/WindowBackgroundPaint.h"

#include "kit/KitColour.h"
#include "kit/VornLook.h"

#include <algorithm>

namespace vorn {

double windowBackgroundTintOpacity(VornMaterial material, double transparency, bool dark)
{
    const double t = clampUnit(transparency);
    switch (material) {
    case VornMaterial::plain: return 0;
    // Dark frost runs from 1.16 at t = 0 to 0.78 at t = 1. The caller cuts it at 1, so the tint
    // stays opaque until t passes about 0.42.
    case VornMaterial::frost: return dark ? 1.16 - 0.38 * t : 0.12;
    case VornMaterial::liquid: return dark ? 0.64 - 0.4 * t : 0.04;
    }
    return 0;
}

std::vector<KitLayer> windowBackgroundPaint(VornMaterial material, double transparency, bool dark)
{
    if (material == VornMaterial::plain) {
        if (!dark) return {{grey(245)}};
        // The glow is centred on the top edge and falls from grey 33 to black over a radius of
        // 560.
        return {{UnitRadialGradient{{{0, grey(33)}, {1, black()}}, {0.5, 0}, 0, 560}}};
    }
    const double tintOpacity = std::min(windowBackgroundTintOpacity(material, transparency, dark), 1.0);
    std::vector<KitLayer> layers{{MaterialLayer{dark ? SystemMaterial::hudWindow : SystemMaterial::popover}}};
    if (material == VornMaterial::frost) {
        layers.push_back({dark ? grey(11, tintOpacity) : black(tintOpacity)});
        layers.push_back({verticalGradient(dark ? std::vector{white(0.05), white(0.016)} : std::vector{white(0.5), white(0.3)})});
    } else {
        layers.push_back({black(tintOpacity)});
        // The four opacities belong to the stops at 0, 0.26, 0.58 and 1. The stops must share one
        // colour, here white, or flattenOpaque refuses the stack.
        const auto sheen = dark ? std::vector<double>{0.2, 0.05, 0.016, 0.13} : std::vector<double>{0.7, 0.34, 0.22, 0.6};
        layers.push_back({diagonalGradient(
            {{0, white(sheen[0])}, {0.26, white(sheen[1])}, {0.58, white(sheen[2])}, {1, white(sheen[3])}})});
    }
    return layers;
}

} // namespace vorn

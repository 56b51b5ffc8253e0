#include "kit/FloatingFillPaint.h"

#include "kit/KitColour.h"
#include "kit/VornLook.h"
#include "kit/WindowBackgroundPaint.h"

#include <algorithm>

namespace vorn {

double floatingFillTintOpacity(VornMaterial material, double transparency, bool dark)
{
    const double t = clampUnit(transparency);
    switch (material) {
    case VornMaterial::plain: return 0;
    case VornMaterial::frost: return dark ? 0.8725 - 0.34 * t : 0.52 - 0.2 * t;
    case VornMaterial::liquid: return dark ? std::max(0.5 - 0.3 * t, 0.0) : 0.03;
    }
    return 0;
}

std::vector<KitLayer> floatingFillPaint(VornBacking backing, VornMaterial material, double transparency, bool dark)
{
    if (backing == VornBacking::behindWindow) return windowBackgroundPaint(material, clampUnit(transparency), dark);
    const double tintOpacity = floatingFillTintOpacity(material, transparency, dark);
    switch (material) {
    case VornMaterial::plain: return {{grey(dark ? 21 : 245)}};
    case VornMaterial::frost:
        return {{MaterialLayer{SystemMaterial::regular}},
                {dark ? grey(11, tintOpacity) : white(tintOpacity)},
                {verticalGradient(dark ? std::vector{white(0.05), white(0.016)} : std::vector{white(0.4), white(0.2)})}};
    case VornMaterial::liquid: {
        const auto sheen = dark ? std::vector<double>{0.18, 0.05, 0.016, 0.12} : std::vector<double>{0.62, 0.3, 0.2, 0.52};
        return {{MaterialLayer{SystemMaterial::ultraThin}},
                {black(tintOpacity)},
                {diagonalGradient({{0, white(sheen[0])}, {0.3, white(sheen[1])}, {0.6, white(sheen[2])}, {1, white(sheen[3])}})}};
    }
    }
    return {};
}

} // namespace vorn

#include "duzi/designs/pieces/DuziChromeTexture.h"

#include "duzi/designs/pieces/DuziChromeShapes.h"
#include "toolkit/layer/CacheRegistry.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <numbers>

namespace vorn {

namespace {

double smooth(double z) { return z * z * (3 - 2 * z); }

// Grey level and opacity of one point of the texture, in texture units about the hub.
struct Texel {
    double grey = 0;
    double alpha = 0;
};

Texel texel(double x, double y, double unitsPerPixel)
{
    constexpr double kPi = std::numbers::pi;
    double theta = std::atan2(x, -y);
    if (theta < 0) theta += 2 * kPi;
    const double rho = std::hypot(x, y);
    const double degrees = theta * 180 / kPi;
    const double outer = 400 * chromeOutlineRatio(degrees);
    const double inner = 400 * chromeOpeningRatio(degrees);
    const double o = rho - outer;
    if (o > 0) {
        const double spread = 7 * std::numbers::sqrt2;
        return {1, 0.15 * (std::erf((5 - o) / spread) + std::erf((5 + o) / spread))};
    }
    const double g = rho - inner;
    if (g < -1.5) return {0, 0};
    const double s = unitsPerPixel;
    const double w = -o;
    const double gp = std::max(g, 0.0);
    const double t = g >= 0 ? chromeReflection(theta, g / (outer - inner)) : 0;
    const double b = smooth(std::min(w / 6, 1.0));
    const double c = smooth(std::min(gp / 5, 1.0));
    const double e = std::exp(-std::pow((w - 3.2) / 2, 2));
    const double f = std::exp(-std::pow((gp - 2.8) / 1.8, 2));
    const double innerLine = g >= -0.8 ? 0.3 * smooth(std::clamp((s + 0.7 - std::abs(g)) / (2 * s), 0.0, 1.0)) : 0;
    const double outerLine = 0.5 * smooth(std::clamp((s + 0.9 - std::abs(o)) / (2 * s), 0.0, 1.0));
    const double h = 0.35 + 0.65 * t;
    const double base = 0.22 * h * f + t * (0.7 + 0.3 * b * (0.5 + 0.5 * c)) + 0.3 * h * e;
    return {std::min(innerLine + outerLine + base * (1 - outerLine - innerLine), 1.0), 1};
}

std::uint8_t byte(double value) { return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255)); }

} // namespace

std::shared_ptr<const PixelBuffer> chromeBandTexture(int side)
{
    if (side < 1 || side > 4096) return nullptr;
    auto buffer = std::make_shared<PixelBuffer>();
    buffer->width = side;
    buffer->height = side;
    buffer->bytes.assign(static_cast<std::size_t>(side) * static_cast<std::size_t>(side) * 4, 0);
    const double s = 920.0 / side;
    std::uint8_t* out = buffer->bytes.data();
    for (int i = 0; i < side; ++i) {
        for (int j = 0; j < side; ++j, out += 4) {
            const Texel p = texel(s * (j + 0.5) - 460, s * (i + 0.5) - 460, s);
            const double alpha = std::clamp(p.alpha, 0.0, 1.0);
            const std::uint8_t grey = byte(std::clamp(p.grey, 0.0, 1.0) * alpha);
            out[0] = out[1] = out[2] = grey;
            out[3] = byte(alpha);
        }
    }
    return buffer;
}

std::shared_ptr<const PixelBuffer> sharedChromeTexture()
{
    // Kept for the life of the process, not let go with the idle stores: making it takes about as long
    // as ten frames, which the first chrome ring after a pause would drop. Counted with the stores.
    static std::once_flag once;
    static std::shared_ptr<const PixelBuffer> texture;
    std::call_once(once, [] {
        texture = chromeBandTexture(kChromeTextureSide);
        CacheRegistry::counter("chrome bezel texture").heldBytes(0, texture->bytes.size());
    });
    return texture;
}

} // namespace vorn

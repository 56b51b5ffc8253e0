#include "settings/colour/DuziHueWheelMaths.h"

#include "settings/colour/DuziShadeStripMaths.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vorn {

Rgba DuziHueWheelMaths::pickColour(double x, double y, double radius, const Rgba& current)
{
    const double dx = x - radius, dy = y - radius;
    double angle = std::atan2(dy, dx);
    if (std::isnan(angle)) angle = 0;
    if (angle < 0) angle += 2 * std::numbers::pi;
    double hue = angle / (2 * std::numbers::pi);
    if (hue >= 1) hue = 0;
    const double distance = std::hypot(dx, dy);
    double saturation = radius > 0 ? (radius < distance ? radius : distance) / radius : 0;
    if (std::isnan(saturation)) saturation = 1;
    double brightness = DuziHsb::of(current).brightness;
    if (brightness <= DuziShadeStripMaths::kFloor) brightness = DuziShadeStripMaths::kFloor;
    return DuziHsb{hue, saturation, brightness}.colour();
}

void DuziHueWheelMaths::knobOffset(const DuziHsb& hsb, double radius, double& dx, double& dy)
{
    const double angle = 2 * std::numbers::pi * hsb.hue;
    dx = hsb.saturation * radius * std::cos(angle);
    dy = hsb.saturation * radius * std::sin(angle);
}

Rgba DuziHueWheelMaths::knobColour(const DuziHsb& hsb)
{
    return DuziHsb{hsb.hue, hsb.saturation, std::max(hsb.brightness, 0.35)}.colour();
}

} // namespace vorn

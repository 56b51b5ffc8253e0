#include "settings/colour/DuziHueWheelMaths.h"

#include "settings/colour/DuziHueBarMaths.h"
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

namespace {

double liftedBrightness(const DuziHsb& hsb)
{
    return hsb.brightness <= DuziShadeStripMaths::kFloor ? DuziShadeStripMaths::kFloor : hsb.brightness;
}

} // namespace

Rgba DuziHueWheelMaths::stepped(const Rgba& current, int hueDirection, int saturationDirection)
{
    const DuziHsb hsb = DuziHsb::of(current);
    const double hue = DuziHueBarMaths::stepped(hsb.hue, hueDirection);
    double saturation = hsb.saturation;
    if (saturationDirection != 0) saturation += saturationDirection > 0 ? kSaturationStep : -kSaturationStep;
    else if (hueDirection != 0 && saturation <= 0) saturation = kSaturationStep;
    return DuziHsb{hue, std::clamp(saturation, 0.0, 1.0), liftedBrightness(hsb)}.colour();
}

Rgba DuziHueWheelMaths::withHueDegrees(const Rgba& current, double degrees)
{
    const DuziHsb hsb = DuziHsb::of(current);
    if (!std::isfinite(degrees)) return current;
    const double turns = degrees / 360;
    const double hue = turns - std::floor(turns);
    const double saturation = hsb.saturation <= 0 ? kSaturationStep : hsb.saturation;
    return DuziHsb{hue >= 1 ? 0 : hue, saturation, liftedBrightness(hsb)}.colour();
}

std::string DuziHueWheelMaths::accessibilityValue(const DuziHsb& hsb)
{
    const long long degrees = std::lround(hsb.hue * 360) % 360;
    return std::to_string(degrees) + " degrees, " + std::to_string(static_cast<long long>(std::lround(hsb.saturation * 100)))
        + " percent saturation";
}

} // namespace vorn

#include "settings/colour/DuziShadeStripMaths.h"

#include "settings/colour/DuziHsb.h"

#include <algorithm>
#include <cmath>

namespace vorn {

double DuziShadeStripMaths::knobX(double brightness, double width, double knob)
{
    return knob / 2 + position(brightness) * (width - knob);
}

double DuziShadeStripMaths::brightnessAt(double x, double width, double knob)
{
    const double t = (x - knob / 2) / (width - knob);
    if (!(t >= 0)) return kFloor; // below 0 or not a number
    return std::min(t, 1.0) * kSpan + kFloor;
}

double DuziShadeStripMaths::stepped(double brightness, int direction)
{
    if (direction > 0) return std::max(std::min(brightness + 0.1, 1.0), kFloor); // never below the floor
    if (direction < 0) return std::max(brightness - 0.1, kFloor);
    return brightness;
}

std::string DuziShadeStripMaths::accessibilityValue(double brightness)
{
    return std::to_string(static_cast<long long>(std::lround(position(brightness) * 100))) + " percent";
}

Rgba DuziShadeStripMaths::withBrightness(const Rgba& colour, double brightness)
{
    DuziHsb hsb = DuziHsb::of(colour);
    hsb.brightness = brightness;
    return hsb.colour();
}

} // namespace vorn

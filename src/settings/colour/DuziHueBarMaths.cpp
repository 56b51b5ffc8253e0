#include "settings/colour/DuziHueBarMaths.h"

#include "settings/colour/DuziHsb.h"

#include <algorithm>
#include <cmath>

namespace vorn {

double DuziHueBarMaths::hueAt(double x, double width, double knob)
{
    const double t = (x - knob / 2) / (width - knob);
    const double hue = t >= 0 ? t : 0;
    return std::min(hue, 1.0);
}

double DuziHueBarMaths::stepped(double hue, int direction)
{
    if (direction == 0) return hue;
    const double moved = hue + (direction > 0 ? kStep : -kStep) + 1;
    return moved - std::floor(moved);
}

std::string DuziHueBarMaths::accessibilityValue(double hue)
{
    return std::to_string(static_cast<long long>(std::lround(hue * 360))) + " degrees";
}

Rgba DuziHueBarMaths::colourOf(double hue)
{
    return DuziHsb{hue, kSaturation, 1}.colour();
}

} // namespace vorn

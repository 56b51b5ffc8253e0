#include "settings/colour/DuziHueSpectrum.h"

#include "settings/colour/DuziHsb.h"

#include <cmath>

namespace vorn {

std::vector<double> hueSpectrumHues(double start, double end, double step)
{
    std::vector<double> hues;
    if (std::isnan(start)) return hues;
    hues.push_back(start);
    if (std::isnan(end) || std::isnan(step) || step == 0) return hues;
    if ((step > 0 && start > end) || (step < 0 && start < end)) return hues;
    for (std::size_t i = 1; i < kMaximumSpectrumHues; ++i) {
        const double h = std::fma(static_cast<double>(i), step, start);
        if (step > 0 ? h > end : h < end) break;
        hues.push_back(h);
    }
    return hues;
}

std::vector<Rgba> hueSpectrumColours(double start, double end, double step, double saturation)
{
    std::vector<Rgba> colours;
    for (double hue : hueSpectrumHues(start, end, step)) colours.push_back(DuziHsb{hue, saturation, 1}.colour());
    return colours;
}

} // namespace vorn

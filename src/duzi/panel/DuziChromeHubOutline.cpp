#include "duzi/panel/DuziChromeHubOutline.h"

#include <array>
#include <cmath>

namespace vorn {

namespace {

// One quarter turn; the whole outline repeats it four times (72 samples, 5 degrees apart).
constexpr std::array<double, 18> kQuarter{1.0,     0.99491, 0.97911, 0.95226, 0.91664, 0.87797,
                                          0.84337, 0.81809, 0.80367, 0.79912, 0.80367, 0.81809,
                                          0.84337, 0.87797, 0.91664, 0.95226, 0.97911, 0.99491};

double sample(long index) { return kQuarter[static_cast<std::size_t>(index % 18)]; }

} // namespace

double duziChromeHubOutlineFactor(double degrees)
{
    if (!std::isfinite(degrees)) return 1.0;
    double a = std::fmod(degrees, 360.0);
    if (a < 0) a += 360.0;
    const double position = a / 5.0;
    const double below = std::floor(position);
    const double t = position - below;
    const long i = static_cast<long>(below) % 72;
    const long j = (i + 1) % 72;
    return sample(i) + (sample(j) - sample(i)) * t;
}

} // namespace vorn

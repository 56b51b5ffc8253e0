#include "duzi/panel/DuziChromeHubOutline.h"

#include <cmath>
#include <cstddef>

namespace vorn {

namespace {

// One quarter turn; the whole outline repeats it four times.
constexpr std::array<double, 18> kQuarter{1.0,     0.99491, 0.97911, 0.95226, 0.91664, 0.87797,
                                          0.84337, 0.81809, 0.80367, 0.79912, 0.80367, 0.81809,
                                          0.84337, 0.87797, 0.91664, 0.95226, 0.97911, 0.99491};

constexpr DuziAngularTable fourQuarters()
{
    DuziAngularTable table{};
    for (std::size_t k = 0; k < table.size(); ++k) table[k] = kQuarter[k % kQuarter.size()];
    return table;
}

} // namespace

const DuziAngularTable chromeOutlineRadii = fourQuarters();

double angularTableValue(const DuziAngularTable& table, double degrees)
{
    if (!std::isfinite(degrees)) return table[0];
    double a = std::fmod(degrees, 360.0);
    if (a < 0) a += 360.0;
    const double position = a / 5.0;
    const double below = std::floor(position);
    const double t = position - below;
    const std::size_t n = table.size();
    const std::size_t i = static_cast<std::size_t>(below) % n;
    const std::size_t j = (i + 1) % n;
    return (1 - t) * table[i] + t * table[j];
}

double duziChromeHubOutlineFactor(double degrees) { return angularTableValue(chromeOutlineRadii, degrees); }

} // namespace vorn

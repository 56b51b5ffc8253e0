/*
 * Computes what sliders and steppers show and which value a drag, click or accessibility step
 * produces, plus the row and card metrics for a density. sliderValueAt turns a pointer position
 * into a value and sliderFillShare turns a value back into a share of the track. All are plain
 * calculations except StepperRules::step, which reads and writes through the caller's binding.
 */
#include "kit/ControlModels.h"

#include "kit/ContentScale.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vorn {

std::string sliderReadout(double value, double lower, double upper, bool asMultiple)
{
    char text[64];
    if (asMultiple) {
        std::snprintf(text, sizeof text, "\xC3\x97%.1f", value);
        return text;
    }
    const double span = upper - lower;
    double percent = 0;
    // In binary floating point 0.29 * 100 falls just under 29, so a bare floor would show 28%; the
    // tiny addition lifts it over.
    if (span != 0 && std::isfinite(span)) percent = std::floor((value - lower) / span * 100 + 1e-9);
    // A NaN or infinite value ends here as 0% instead of printing "nan" or "inf".
    if (!std::isfinite(percent)) percent = 0;
    std::snprintf(text, sizeof text, "%.0f%%", percent);
    return text;
}

double sliderFillShare(double value, double lower, double upper)
{
    const double span = upper - lower;
    // Written as a negation so that a NaN span is caught too, along with equal or reversed bounds.
    if (!(span > 0)) return 0;
    const double share = (value - lower) / span;
    return share > 0 ? std::min(share, 1.0) : 0;
}

double sliderValueAt(double x, double width, double lower, double upper)
{
    // A track without width yields the lower bound rather than a division by zero.
    const double share = width > 0 ? x / width : 0;
    const double pinned = share > 0 ? std::min(share, 1.0) : 0;
    return lower + (upper - lower) * pinned;
}

double sliderStepped(double value, double lower, double upper, int direction)
{
    // For a range of 0 to 2 the step is 0.1, so 1.95 stepped up stops at 2.
    const double step = (upper - lower) / 20;
    if (direction > 0) return std::min(value + step, upper);
    if (direction < 0) return std::max(value - step, lower);
    return value;
}

bool sliderDefaultEnabled(double value, double defaultValue)
{
    // The negated comparison makes a NaN value count as different, so the button stays available
    // to replace it.
    return !(std::abs(value - defaultValue) < 0.001);
}

int stepperStepped(int value, int delta, int lower, int upper)
{
    // Adding in the wider type keeps a value near the int limits from overflowing before it is
    // clamped. With a range of 0 to 10, 15 minus 1 gives 14 and is pulled to 10.
    const long long next = static_cast<long long>(value) + delta;
    return static_cast<int>(std::min<long long>(std::max<long long>(next, lower), upper));
}

bool StepperRules::step(Binding<int>& value, int delta) const
{
    if (locked) return false;
    // The binding is written even when the clamped value is unchanged at a bound, and the answer
    // is still true.
    value.set(stepperStepped(value.get(), delta, lower, upper));
    return true;
}

double rowMinHeight(VDDensity density) { return densityPick(density, 42, 62, 74); }
double cardHorizontalPadding(VDDensity density) { return densityPick(density, 18, 22, 26); }
double cardVerticalPadding(VDDensity density) { return densityPick(density, 2, 4, 6); }
double rowTitleSize(VDDensity density) { return shownAs(density == VDDensity::compact ? 14 : 15); }
double sliderTrackWidth(VDDensity density) { return density == VDDensity::wide ? 120 : 84; }

} // namespace vorn

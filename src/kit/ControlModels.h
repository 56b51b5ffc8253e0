#pragma once
// The rules of the settings controls that edit a value through a binding they are given (they never
// own it): slider readouts and drags, stepper steps and locking, the segmented picker's selection,
// and the card and row metrics that follow the density.

#include "kit/VDDensity.h"

#include <functional>
#include <optional>
#include <string>

namespace vorn {

// A value the control reads and writes; whoever made the binding decides what a write means.
template <class T>
struct Binding {
    std::function<T()> get;
    std::function<void(T)> set;
};

// The readout of a slider: "×%.1f" as a multiple, else the share of the range as a whole percentage,
// floor(share × 100 + 1e−9) so 0.29 reads 29% (0.999 still reads 99%). A value outside the range reads
// beyond 0…100%; a range whose bounds are equal reads 0%.
std::string sliderReadout(double value, double lower, double upper, bool asMultiple);

// The share of the track the fill covers, 0…1 (0 for equal bounds or NaN).
double sliderFillShare(double value, double lower, double upper);

// The value at a pointer x on a track of `width`, pinned to the range.
double sliderValueAt(double x, double width, double lower, double upper);

// The accessibility step: a twentieth of the range, stopping at the bounds.
double sliderStepped(double value, double lower, double upper, int direction);

// The "Default" button is enabled only while the value differs from the default by 0.001 or more.
bool sliderDefaultEnabled(double value, double defaultValue);

// A stepper step: value + delta pulled into the range. A value outside the range is pulled to the
// nearest bound by the next click of either button.
int stepperStepped(int value, int delta, int lower, int upper);

struct StepperRules {
    int lower = 0;
    int upper = 0;
    bool locked = false;
    // The buttons stay clickable at a bound (they then leave the value as it is) and only carry a hint.
    bool minusEnabled(int value) const { return lower < value; }
    bool plusEnabled(int value) const { return value < upper; }
    // A locked stepper ignores clicks and adjustments; answers whether the value was written.
    bool step(Binding<int>& value, int delta) const;
    std::string hint(bool enabled) const { return enabled ? "" : "Already at the limit"; }
};

// A settings row's least height, card paddings and title size by density.
double rowMinHeight(VDDensity density);          // 42, 62, 74
double cardHorizontalPadding(VDDensity density); // 18, 22, 26
double cardVerticalPadding(VDDensity density);   // 2, 4, 6
double rowTitleSize(VDDensity density);          // 14/1.12 compact, else 15/1.12
double sliderTrackWidth(VDDensity density);      // 120 wide, else 84

} // namespace vorn

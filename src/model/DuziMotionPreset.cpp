/*
 * Looks up each preset's texts, duration factor and arrival styles in tables indexed by the
 * enumerators' own values. The order of the enumerators is therefore part of the data: reordering
 * or adding a preset or role means changing the tables to match, as no index is checked.
 */
#include "model/DuziMotionPreset.h"

namespace vorn {

std::string_view title(DuziMotionPreset preset)
{
    constexpr std::array<std::string_view, 4> titles{"Subtle", "Smooth", "Lively", "Calm"};
    return titles[static_cast<std::size_t>(preset)];
}

std::string_view summary(DuziMotionPreset preset)
{
    constexpr std::array<std::string_view, 4> summaries{
        "Fades. The quietest of the four.",
        "Scale and spring. The design.",
        "A bloom on the ring, a pop on a group.",
        "Slow, wide and unhurried."};
    return summaries[static_cast<std::size_t>(preset)];
}

double durationFactor(DuziMotionPreset preset)
{
    constexpr std::array<double, 4> factors{0.85, 1.0, 1.1, 1.7};
    return factors[static_cast<std::size_t>(preset)];
}

DuziArrival style(DuziMotionPreset preset, DuziMotionRole role)
{
    using enum DuziArrival;
    // Rows are roles in role order; columns are subtle, smooth, lively, calm.
    static constexpr DuziArrival table[7][4] = {
        /* duzi         */ {fade, scale, bloom, drift},
        /* group        */ {fade, spring, pop, rise},
        /* highlight    */ {fade, fade, fade, drift},
        /* iconLift     */ {fade, spring, pop, drift},
        /* caption      */ {fade, fade, fade, drift},
        /* pointerLight */ {fade, fade, fade, drift},
        /* windowPages  */ {fade, fade, fade, drift},
    };
    // Role picks the row and preset the column: group with lively gives pop.
    return table[static_cast<std::size_t>(role)][static_cast<std::size_t>(preset)];
}

// For example, group with calm lasts 0.2 * 1.7 = 0.34 seconds.
double duration(DuziMotionPreset preset, DuziMotionRole role)
{
    return baseDuration(role) * durationFactor(preset);
}

} // namespace vorn

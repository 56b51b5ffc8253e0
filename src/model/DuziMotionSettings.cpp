/*
 * Links each motion role to its animation field and fills those fields from the chosen preset and
 * speed. Access by role goes through one member-pointer lookup, so loops over the roles reach the
 * same fields as code naming them directly. Changing preset or speed leaves the animations as they
 * were until applyPresetAndSpeed runs. Design tunings are kept apart, in a map that holds just the
 * departures from the standard.
 */
#include "model/DuziMotionSettings.h"

#include "model/DuziMapHash.h"

#include <algorithm>

namespace vorn {

DuziAnimation DuziMotionSettings::*keyPath(DuziMotionRole role)
{
    switch (role) {
    case DuziMotionRole::duzi: return &DuziMotionSettings::duzi;
    case DuziMotionRole::group: return &DuziMotionSettings::group;
    case DuziMotionRole::highlight: return &DuziMotionSettings::highlight;
    case DuziMotionRole::iconLift: return &DuziMotionSettings::iconLift;
    case DuziMotionRole::caption: return &DuziMotionSettings::caption;
    case DuziMotionRole::pointerLight: return &DuziMotionSettings::pointerLight;
    case DuziMotionRole::windowPages: return &DuziMotionSettings::windowPages;
    }
    // Reached just by a value outside the enumerators; it still yields a valid field.
    return &DuziMotionSettings::duzi;
}

DuziMotionSettings DuziMotionSettings::standard()
{
    return DuziMotionSettings{};
}

DuziMotionSettings DuziMotionSettings::none()
{
    DuziMotionSettings motion;
    motion.enabled = false;
    motion.fanStaggers = false;
    // Each animation is switched off as well as the general flag, so setting enabled again does
    // not bring movement back by itself.
    for (DuziMotionRole role : duziAllCases<DuziMotionRole>()) motion.animation(role) = DuziAnimation::off();
    return motion;
}

DuziAnimation& DuziMotionSettings::animation(DuziMotionRole role)
{
    return this->*keyPath(role);
}

const DuziAnimation& DuziMotionSettings::animation(DuziMotionRole role) const
{
    return this->*keyPath(role);
}

// Overwrites the style and duration of each role, hand-made changes included, and leaves the other
// settings alone. Durations start from the role's base, so repeated calls do not compound: lively,
// group and a speed of 1 give 0.2 * 1.1 = 0.22 seconds.
void DuziMotionSettings::applyPresetAndSpeed()
{
    // A NaN speed (never stored, but possible in memory) counts as neutral rather than spreading.
    const double held = speed == speed ? std::clamp(speed, slowestSpeed, fastestSpeed) : 1.0;
    for (DuziMotionRole role : duziAllCases<DuziMotionRole>()) {
        DuziAnimation& field = animation(role);
        field.style = style(preset, role);
        field.duration = held * duration(preset, role);
    }
}

DuziMotionSettings DuziMotionSettings::appliedPresetAndSpeed() const
{
    DuziMotionSettings copy = *this;
    copy.applyPresetAndSpeed();
    return copy;
}

DuziDesignTuning DuziMotionSettings::tuning(DuziThemeKind design) const
{
    auto it = designs.find(std::string(duziCaseName(design)));
    return it == designs.end() ? DuziDesignTuning::standard() : it->second;
}

void DuziMotionSettings::setTuning(const DuziDesignTuning& tuning, DuziThemeKind design)
{
    std::string name(duziCaseName(design));
    // Storing no entry for a standard tuning keeps one form per state, so setting a tuning and
    // resetting it leaves no trace in the map or the hash.
    if (tuning == DuziDesignTuning::standard())
        designs.erase(name);
    else
        designs.insert_or_assign(std::move(name), tuning);
}



} // namespace vorn

std::size_t std::hash<vorn::DuziMotionSettings>::operator()(const vorn::DuziMotionSettings& m) const noexcept
{
    return vorn::duziHashOf(m.enabled, m.preset, m.speed, m.duzi, m.group, m.fanStaggers, m.highlight, m.iconLift,
                            m.caption, m.pointerLight, m.windowPages, vorn::duziMapHash(m.designs));
}

#pragma once
// All motion of the system: the master switch, the preset and speed, one animation per motion role,
// whether fans stagger their items, and the per-design tunings.

#include "model/DuziAnimation.h"
#include "model/DuziDesignTuning.h"
#include "model/DuziMotionPreset.h"
#include "model/DuziMotionRole.h"
#include "model/DuziThemeKind.h"

#include <functional>
#include <map>
#include <string>

namespace vorn {

struct DuziMotionSettings {
    // Default member values are DuziMotionSettings::standard().
    bool enabled = true;
    DuziMotionPreset preset = DuziMotionPreset::smooth;
    double speed = 1.0;
    DuziAnimation duzi{true, DuziArrival::scale, 0.16};
    DuziAnimation group{true, DuziArrival::spring, 0.2};
    bool fanStaggers = true;
    DuziAnimation highlight{true, DuziArrival::fade, 0.13};
    DuziAnimation iconLift{true, DuziArrival::spring, 0.12};
    DuziAnimation caption{true, DuziArrival::fade, 0.12};
    DuziAnimation pointerLight{true, DuziArrival::fade, 0.1};
    DuziAnimation windowPages{false, DuziArrival::fade, 0.18};
    // Tunings that differ from the standard one, keyed by the design's case name.
    std::map<std::string, DuziDesignTuning> designs;

    // Most entries a stored designs object may have; there are eight designs.
    static constexpr std::size_t maximumDesignEntries = 64;
    // The speed applyPresetAndSpeed uses is held to this range.
    static constexpr double slowestSpeed = 0.4;
    static constexpr double fastestSpeed = 2.5;

    static DuziMotionSettings standard();
    // Everything off: what turning all animations off stores.
    static DuziMotionSettings none();

    // The field that holds a role's animation.
    DuziAnimation& animation(DuziMotionRole role);
    const DuziAnimation& animation(DuziMotionRole role) const;

    // Sets every role's style from the preset and its duration from the preset times the speed;
    // on/off switches, the speed itself, fanStaggers and the tunings keep their values.
    void applyPresetAndSpeed();
    DuziMotionSettings appliedPresetAndSpeed() const;

    DuziDesignTuning tuning(DuziThemeKind design) const;
    // The standard tuning removes the design's entry, so an untouched design leaves no trace.
    void setTuning(const DuziDesignTuning& tuning, DuziThemeKind design);

    friend bool operator==(const DuziMotionSettings&, const DuziMotionSettings&) = default;
};

// The writable field of the motion settings that holds a role's animation.
DuziAnimation DuziMotionSettings::*keyPath(DuziMotionRole role);

} // namespace vorn

template <>
struct std::hash<vorn::DuziMotionSettings> {
    std::size_t operator()(const vorn::DuziMotionSettings& motion) const noexcept;
};

#pragma once
// The solaris design puts its seats on three circular orbit tracks around the hub instead of on a
// band. This holds the fixed numbers of those tracks, how a slot count is shared between them and the
// starting angle ("phase") of each track, searched per slot count so that planets of different tracks
// stay apart and like to sit on the four axes.

#include <array>

namespace vorn {

struct SolarisPlacement {
    int track = 0;   // 0 innermost … 2
    int index = 0;   // position on that track
    int onTrack = 0; // seats on that track
    friend bool operator==(const SolarisPlacement&, const SolarisPlacement&) = default;
};

namespace SolarisLayout {

inline constexpr int tracks = 3;
inline constexpr double trackPitch = 32;    // × scale
inline constexpr double planetRadius = 15.75; // × scale
inline constexpr double moonScale = 1;
inline constexpr double glyphScale = 0.9;
inline constexpr double moonReach = 82; // × scale
inline constexpr std::array<double, 3> speeds{1.0, -0.6, 0.36}; // radians per clock second, + = clockwise
inline constexpr std::array<double, 3> phases{0.0, 0.3, 0.15};  // radians

std::array<int, 3> trackCounts(int slotCount);
SolarisPlacement place(int slot, int count);
// Radians. The search behind it runs once per process, on the first count that needs it.
std::array<double, 3> phasesFor(int slotCount);

} // namespace SolarisLayout

} // namespace vorn

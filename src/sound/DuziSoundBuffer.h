#pragma once
// One prepared ring sound: mono 32-bit float samples at 44100 Hz. Buffers are never changed once
// made; the bank's cache and the mixer's voices share them, so a buffer dropped from the cache lives
// on until the voice playing it lets go.

#include <memory>
#include <vector>

namespace vorn {

using DuziSoundSamples = std::vector<float>;
using DuziSoundBuffer = std::shared_ptr<const DuziSoundSamples>;

inline constexpr double kDuziSoundSampleRate = 44100.0;

} // namespace vorn

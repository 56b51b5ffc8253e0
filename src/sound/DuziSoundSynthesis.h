#pragma once
// The ring's sounds, synthesised: a small physical model of each design's material (resonant modes
// struck with filtered noise), a short room tail and a gentle low-pass, levelled to one loudness.
// Three variants per sound differ slightly in pitch so that repeated events do not sound mechanical.
// The noise is seeded from the sound's key, so a key gives the same samples in every run.

#include "model/DuziSoundEvent.h"
#include "model/DuziThemeKind.h"
#include "sound/DuziSoundBuffer.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vorn {

// "chrome.hover.2": the design, the event and the variant; the bank's cache key and the noise seed.
std::string duziSoundKey(DuziThemeKind design, DuziSoundEvent event, int variant);

// The samples of one sound; the variant is taken modulo 3.
DuziSoundSamples duziSynthesise(DuziSoundEvent event, DuziThemeKind design, int variant);

// The number of samples duziSynthesise makes for the event in the design.
std::size_t duziSynthesisedLength(DuziSoundEvent event, DuziThemeKind design);

// The noise generator's first state for a key.
std::uint32_t duziSoundNoiseSeed(std::string_view key);

} // namespace vorn

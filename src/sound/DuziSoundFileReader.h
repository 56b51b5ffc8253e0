#pragma once
// Reads a sound file of the user's into the ring's sound format: mono 32-bit float at 44100 Hz,
// channels averaged. The file is untrusted: only a regular file is read (a FIFO or a device would
// block the main thread), only 1 to 8 channels and 1 Hz to 384 kHz, only 1 to 264599 frames, all
// checked before anything is allocated; a converted length that does not fit 32 bits is refused, and
// samples that are not finite read as silence. Any refusal or failure gives no sound.

#include "sound/DuziSoundBuffer.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>

namespace vorn {

struct DuziDecodedSound {
    std::size_t capacity = 0; // room made for the converted frames
    DuziSoundSamples samples; // at 44100 Hz, mono, as read (not levelled)
};

class DuziSoundFileReader {
public:
    static constexpr std::int64_t maximumFrames = 264599; // just under 6 s at 44100 Hz
    static constexpr int maximumChannels = 8;
    static constexpr int maximumSampleRate = 384000;

    // Frames the conversion of `frames` at `sampleRate` makes room for: the converted length plus
    // 1024; none when that does not fit 32 bits or the input is out of bounds.
    static std::optional<std::size_t> convertedCapacity(std::int64_t frames, int sampleRate);

    static std::optional<DuziDecodedSound> read(const std::filesystem::path& path);
    // The file already open for reading; the descriptor stays the caller's.
    static std::optional<DuziDecodedSound> readOpen(int fd);
};

} // namespace vorn

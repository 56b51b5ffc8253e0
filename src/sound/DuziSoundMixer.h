#pragma once
// Six voices mixed into one mono stream. Giving a voice a sound stops whatever it was playing (the
// seventh quick sound cuts off the first); each voice plays its buffer once from the start at its
// own volume. The output thread pulls mixed frames through render, clamped to ±1, while the sound
// queue schedules: a short lock joins the two. A voice keeps its buffer after it has played it, so
// buffers are only ever released off the output thread.

#include "sound/DuziSoundBuffer.h"

#include <array>
#include <cstddef>
#include <mutex>

namespace vorn {

class DuziSoundMixer {
public:
    static constexpr int voiceCount = 6;

    struct Voice {
        DuziSoundBuffer buffer;
        float volume = 0;
        std::size_t position = 0; // next frame to play; the buffer's size once it has played
        friend bool operator==(const Voice&, const Voice&) = default;
    };

    // Plays `buffer` on the voice (0 to 5) from its start, stopping what the voice played.
    void schedule(int voice, DuziSoundBuffer buffer, float volume);
    // Stops every voice.
    void stopAll();
    void render(float* frames, std::size_t count);
    Voice voice(int index) const;

private:
    mutable std::mutex mutex_;
    std::array<Voice, voiceCount> voices_;
};

} // namespace vorn

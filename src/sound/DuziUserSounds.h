#pragma once
// The user's own ring sounds: a file <sounds folder>/<design>/<event>.<extension> replaces the
// synthesised sound of that design and event (all three variants). Extensions are tried in the order
// wav, aif, aiff, caf, mp3, m4a; the first file that reads wins. solaris falls back to original's
// folder (the two designs share a voice), never the reverse. A file is brought to the loudness of
// the synthesised sounds and faded out over its last 10 ms. Nothing here creates, lists or changes
// anything in the folder; every failure is silent and leaves the sound to the synthesiser.

#include "model/DuziSoundEvent.h"
#include "model/DuziThemeKind.h"
#include "sound/DuziSoundBuffer.h"

#include <filesystem>
#include <optional>

namespace vorn {

class DuziUserSounds {
public:
    // `soundsFolder`: $XDG_DATA_HOME/vorn/Sounds in the program; empty: no user sounds.
    explicit DuziUserSounds(std::filesystem::path soundsFolder) : folder_(std::move(soundsFolder)) {}

    // The folder the program uses: $XDG_DATA_HOME (else ~/.local/share) /vorn/Sounds; empty
    // without either.
    static std::filesystem::path standardFolder();

    // The user's sound for the event in the design, levelled; null when there is none.
    DuziSoundBuffer userSound(DuziSoundEvent event, DuziThemeKind design) const;

    // Levels decoded samples to the event's loudness and fades out their end.
    static void level(DuziSoundSamples& samples, DuziSoundEvent event);

private:
    DuziSoundBuffer lookIn(DuziThemeKind folderDesign, DuziSoundEvent event) const;

    std::filesystem::path folder_;
};

} // namespace vorn

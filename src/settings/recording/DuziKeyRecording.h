#pragma once
// The one rule every key recorder in the settings window follows (a slot's keys, a ring's shortcuts,
// an app ring's shortcut): what a key event seen while recording means. Escape always ends the
// recording; a key without one of the recorder's modifiers is ignored so a stray letter typed while
// waiting does not become a shortcut, unless the recorder takes plain keys to answer them itself (a
// recorder whose caller refuses them with a reason the user should read); anything else is the
// combination, keeping only the modifiers the recorder stores.

#include "model/DuziKeystroke.h"

#include <cstdint>

namespace vorn {

// A key event as the recorders see it, already in the stored (macOS) form: the virtual key code and
// the modifier flag word.
struct DuziKeyEvent {
    enum class Type { keyDown, flagsChanged };
    Type type = Type::keyDown;
    std::uint16_t keyCode = 0;
    std::uint64_t modifiers = 0;

    friend bool operator==(const DuziKeyEvent&, const DuziKeyEvent&) = default;
};

struct DuziKeyRecordingOutcome {
    enum class Step {
        keepListening, // not a combination: the recording goes on
        cancel,        // Escape: the recording ends and nothing is stored
        record,        // `keystroke` is the combination
    };
    Step step = Step::keepListening;
    DuziKeystroke keystroke;

    friend bool operator==(const DuziKeyRecordingOutcome&, const DuziKeyRecordingOutcome&) = default;
};

// What a key pressed without any of the recorder's modifiers means.
enum class DuziPlainKeys {
    passedOver, // the recording goes on
    recorded,   // the key is the combination, with no modifiers: the caller says why it cannot be used
};

struct DuziKeyRecording {
    // A slot sends keys, so a bare function key (F5, an arrow, Home) is a useful thing to send:
    // shift, control, option, command and function.
    static constexpr std::uint64_t slotMask = 0x9E0000;
    // A ring's shortcut is grabbed from every program, so it needs a real modifier held: shift,
    // control, option and command. Caps Lock and the function flag never count.
    static constexpr std::uint64_t shortcutMask = 0x1E0000;

    static constexpr std::uint16_t escapeKeyCode = 53;
    static constexpr std::uint64_t functionFlag = 0x800000;

    static DuziKeyRecordingOutcome judge(const DuziKeyEvent& event, std::uint64_t mask,
                                         DuziPlainKeys plainKeys = DuziPlainKeys::passedOver);

    // Keys whose events carry the function flag on the keyboards stored shortcuts come from: the
    // arrows, the F-keys, Home, End, Page Up, Page Down, forward delete and Help.
    static bool carriesFunctionFlag(std::uint16_t keyCode);
};

} // namespace vorn

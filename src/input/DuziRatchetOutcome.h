#pragma once
// What a button search recognised: a standard button, a device button, or why nothing came.

#include "model/DuziHIDSignature.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vorn {

struct DuziRatchetOutcome {
    enum class Kind { standard, device, blocked, notExposed, notBindable };

    Kind kind = Kind::notExposed;
    // `standard`: 1 to 31. `notBindable`: the button pressed (0 the left one, or past 31), when known.
    std::optional<std::int64_t> button;
    DuziHIDSignature device; // `device`
    std::string text;        // `blocked`, `notExposed`: what to do

    static DuziRatchetOutcome standard(std::int64_t b) { return {Kind::standard, b, {}, {}}; }
    static DuziRatchetOutcome hid(DuziHIDSignature s) { return {Kind::device, std::nullopt, std::move(s), {}}; }
    static DuziRatchetOutcome blocked(std::string t) { return {Kind::blocked, std::nullopt, {}, std::move(t)}; }
    static DuziRatchetOutcome notExposed(std::string t) { return {Kind::notExposed, std::nullopt, {}, std::move(t)}; }
    static DuziRatchetOutcome notBindable(std::optional<std::int64_t> b) { return {Kind::notBindable, b, {}, {}}; }

    // For the log: "recognised standard button 3", "timed out, nothing received", ...
    std::string description() const;

    // What a settings row shows: a label (none when nothing is to be named) and a verdict: 0 the
    // button is the one the row already has, 1 a usable answer, 2 a doubtful one.
    struct Label {
        std::optional<std::string> label;
        int verdict = 2;
        friend bool operator==(const Label&, const Label&) = default;
    };
    Label buttonLabel(std::int64_t other, std::int64_t count) const;

    friend bool operator==(const DuziRatchetOutcome&, const DuziRatchetOutcome&) = default;
};

} // namespace vorn

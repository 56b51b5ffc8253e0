#pragma once
// Records the next press of a device button for a settings page (through the device watcher's
// one-shot recorder), or stands for a standard recording that a page may cancel. A press answers
// only the recording it was asked for: each recording has a generation, and a late press of an
// earlier one is ignored. Main thread only.

#include "model/DuziHIDSignature.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace vorn {

enum class DuziButtonRecordingKind { standard, device };

struct DuziButtonRecordingOutcome {
    enum class Kind { standard, notBindable, device, useSetInstead, needsAccessibility, needsInputMonitoring };
    Kind kind = Kind::device;
    std::int64_t button = 0;    // standard, notBindable
    DuziHIDSignature signature; // device, useSetInstead
    friend bool operator==(const DuziButtonRecordingOutcome&, const DuziButtonRecordingOutcome&) = default;
};

class DuziButtonRecorder {
public:
    struct Wiring {
        std::function<void(std::function<void(std::int64_t)>)> startStandard;
        std::function<void()> cancelStandard;
        std::function<void(std::function<void(const DuziHIDSignature&)>)> startDevice;
        std::function<void()> cancelDevice;
        std::function<bool()> standardAllowed;
        std::function<bool()> deviceAllowed;
    };
    using Completion = std::function<void(const DuziButtonRecordingOutcome&)>;

    explicit DuziButtonRecorder(Wiring wiring);

    void cancel();
    // False when device access is not granted: nothing starts, and the page says what to allow.
    bool recordDevice(Completion completion);

    std::optional<DuziButtonRecordingKind> active() const { return active_; }
    int generation() const { return generation_; }
    bool deviceAllowed() const { return wiring_.deviceAllowed && wiring_.deviceAllowed(); }

private:
    Wiring wiring_;
    std::optional<DuziButtonRecordingKind> active_;
    int generation_ = 0;
    std::shared_ptr<DuziButtonRecorder*> self_;
};

} // namespace vorn

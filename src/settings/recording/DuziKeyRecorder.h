#pragma once
// One record button's session: idle, or recording with a key monitor installed. The button toggles
// it (a second press cancels without change); Escape cancels; a combination that passes the
// recorder's mask (or any key, for a recorder that takes plain keys) goes to `onKeys`, which answers
// whether it was taken (the recording ends) or
// refused (the recording goes on so the user can try other keys at once). Every way out removes the
// monitor, and so does destroying the recorder, so a closed editor never keeps eating keys.

#include "settings/recording/DuziKeyEventMonitors.h"
#include "settings/recording/DuziKeyRecording.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace vorn {

class DuziKeyRecorder {
public:
    // Returns true when the combination was taken; false keeps listening.
    using OnKeys = std::function<bool(const DuziKeystroke&)>;

    DuziKeyRecorder(DuziKeyEventMonitors& monitors, std::uint64_t mask, OnKeys onKeys,
                    DuziPlainKeys plainKeys = DuziPlainKeys::passedOver);
    ~DuziKeyRecorder();
    DuziKeyRecorder(const DuziKeyRecorder&) = delete;
    DuziKeyRecorder& operator=(const DuziKeyRecorder&) = delete;

    bool isRecording() const { return monitor_ != nullptr; }

    // The record button: starts a recording, or cancels the running one.
    void toggle();
    // Ends a recording without storing anything; nothing happens while idle.
    void stop();

    // Called after every change of `isRecording`, so a button can redraw its label.
    std::function<void()> onStateChange;
    // Called when Escape ended the recording.
    std::function<void()> onCancel;

private:
    void handle(const DuziKeyEvent& event);
    void changed();

    DuziKeyEventMonitors& monitors_;
    std::uint64_t mask_;
    OnKeys onKeys_;
    DuziPlainKeys plainKeys_;
    std::unique_ptr<DuziKeyMonitor> monitor_;
    // Set to false when the recorder goes away, so a handler that destroyed it (the card was rebuilt
    // after the write) does not touch it again.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace vorn

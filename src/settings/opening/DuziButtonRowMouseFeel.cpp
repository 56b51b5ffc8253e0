// The mouse-feel section of the button rows: wheel feel, smooth scrolling and the middle click.

#include "settings/opening/DuziButtonRowModel.h"

#include "platform/Defaults.h"

namespace vorn {

void DuziButtonRowModel::wheelFeelChanged(DuziWheelFeel feel)
{
    const bool ratchet = feel == DuziWheelFeel::ratchet;
    // Taken before the new value is stored, since the rescan check compares the two. Choosing
    // ratchet when ratchet is already known still saves and writes the mode, but posts no rescan.
    const DuziMouseFeelReading before{wheelRatchet_, smoothScrolling_, gestureAvailable_};
    // Set at once, without waiting for the device. From then on applyMouseFeel() leaves it alone,
    // because it fills in only values that are still empty.
    wheelRatchet_ = ratchet;
    (void)services_.defaults.setBool(wheelRatchetChoiceKey, ratchet);
    services_.host.noteWheelChoice(ratchet);
    (void)services_.defaults.setBool(wheelRatchetKey, ratchet);
    // The choice has been saved and passed to the host by the time the wheel mode is written.
    services_.host.writeWheelMode(ratchet);
    postFeelRescanIfNeeded(before, mice_.size());
    changed();
}

void DuziButtonRowModel::smoothScrollingChanged(bool on)
{
    const DuziMouseFeelReading before{wheelRatchet_, smoothScrolling_, gestureAvailable_};
    // As with the wheel, the user's choice fills the value first, so a later device reading cannot
    // replace it.
    smoothScrolling_ = on;
    (void)services_.defaults.setBool(smoothScrollingChoiceKey, on);
    services_.host.noteSmoothChoice(on);
    services_.host.setSmoothScrolling(on);
    postFeelRescanIfNeeded(before, mice_.size());
    changed();
}

void DuziButtonRowModel::toggleRemapRecording()
{
    if (remapRecording_)
        stopRemapRecording();
    else
        startRemapRecording();
}

void DuziButtonRowModel::startRemapRecording()
{
    auto& host = services_.host;
    // The ratchet search shares the assigner with this capture, so it has to end before the
    // assigner is started again. A role recording is stopped next for the same reason of running
    // one flow at a time.
    if (isFindingRatchet_) {
        isFindingRatchet_ = false;
        host.cancelAssigner();
        host.cancelRatchetFinder();
    }
    stopRecording();
    remapNote_.reset();
    // Raised before the assigner starts. If an event such as "unavailable" came back during the
    // start call, its handler could lower the flag and nothing afterwards would raise it again.
    remapRecording_ = true;
    host.stopButtonRecorder();
    host.setMarkSilentOnTimeout(false);
    std::weak_ptr<DuziButtonRowModel> weak = weak_from_this();
    // The capture runs for at most captureSeconds, 30 seconds, and the callback does not keep the
    // model alive for that time.
    host.startAssigner(DuziAssignTarget::remap(),
                       [weak](const DuziAssignEvent& event) {
                           if (auto self = weak.lock()) self->remapProgress(event);
                       },
                       captureSeconds);
    changed();
}

void DuziButtonRowModel::stopRemapRecording()
{
    // The assigner is shared with the other flows, so without this check a stray call would cancel
    // a capture that is not the middle click's.
    if (!remapRecording_) return;
    remapRecording_ = false;
    services_.host.cancelAssigner();
    changed();
}

void DuziButtonRowModel::remapProgress(const DuziAssignEvent& event)
{
    using Kind = DuziAssignEvent::Kind;
    // A refused button and the left button only set a note and leave the recording flag up, so the
    // user can press another one. An assignment, a timeout, a block, an unavailable capture or a
    // cancellation lowers it. A cancellation leaves an earlier note in place.
    switch (event.kind) {
    case Kind::listening:
    case Kind::confirmRightButton: break; // the stand-in capture refuses the right button itself
    case Kind::assigned:
        remapRecording_ = false;
        remapNote_.reset();
        // Read back from the host, not taken from the event, so the pill shows the title the host
        // now gives the input.
        remapName_ = services_.host.remapInputTitle();
        break;
    case Kind::refused: remapNote_ = event.name + " is already " + event.holder + ". Press another button."; break;
    case Kind::timedOut:
    case Kind::blocked:
    case Kind::unavailable:
        remapRecording_ = false;
        remapNote_ = event.text;
        break;
    case Kind::leftButton: remapNote_ = "The left button cannot stand in for a middle click. Press another button."; break;
    case Kind::cancelled: remapRecording_ = false; break;
    }
    changed();
}

void DuziButtonRowModel::clearRemap()
{
    (void)services_.host.setRemapInput(std::nullopt, std::nullopt);
    // With the name gone, the pill disappears and the record button reads "Set…" again.
    remapName_.reset();
    changed();
}

void DuziButtonRowModel::remapChangedElsewhere()
{
    remapName_ = services_.host.remapInputTitle();
    remapNote_.reset();
    changed();
}

void DuziButtonRowModel::reloadMouseFeel()
{
    // The saved wheel choices are applied before the reading is requested. The reading comes
    // through the callback, which fetches it from the host at that moment, so callers must not
    // expect new values when this returns.
    services_.host.applyWheelChoices();
    std::weak_ptr<DuziButtonRowModel> weak = weak_from_this();
    services_.host.refreshMouseFeel([weak] {
        if (auto self = weak.lock()) self->applyMouseFeel(self->services_.host.mouseFeel());
    });
}

void DuziButtonRowModel::applyMouseFeel(const DuziMouseFeelReading& feel)
{
    // The snapshot lets a poll that learns nothing new pass without posting a rescan.
    const DuziMouseFeelReading before{wheelRatchet_, smoothScrolling_, gestureAvailable_};
    // A value the rows already know (from the mice or from the user's choice) stays.
    if (!wheelRatchet_) wheelRatchet_ = feel.ratchet;
    if (!smoothScrolling_) smoothScrolling_ = feel.smooth;
    if (!gestureAvailable_) gestureAvailable_ = feel.gesture;
    const auto title = services_.host.remapInputTitle();
    if (remapName_ != title) remapName_ = title;
    postFeelRescanIfNeeded(before, mice_.size());
    changed();
}

void DuziButtonRowModel::pollMouseFeel()
{
    // Neither hidden rows nor unreadable devices lead to a request; the next tick checks both
    // conditions again.
    if (!shown_ || !services_.host.canReadDevices()) return;
    if (wheelRatchet_ && smoothScrolling_ && gestureAvailable_.value_or(false)) return;
    reloadMouseFeel();
}

void DuziButtonRowModel::postFeelRescanIfNeeded(const DuziMouseFeelReading& before, std::size_t miceBefore)
{
    // Any difference in the three values counts, including one going from unknown to known. The
    // mouse-feel callers pass the current number of mice, so for them only the values can trigger
    // the post.
    const DuziMouseFeelReading now{wheelRatchet_, smoothScrolling_, gestureAvailable_};
    if ((now != before || mice_.size() != miceBefore) && services_.post) services_.post(tourRescan);
}

} // namespace vorn

/*
 * Keeps a set of system-wide shortcuts grabbed through a `HotKeyGrabber` and passes each event to
 * the handler registered under its id. `registerAll` sorts every distinct keystroke into
 * `registrations_`, keyed by hot-key id, or into `refusals_` with its handler at the same index of
 * `refusedHandlers_`. `retryRefused` later moves entries from the second group to the first.
 * Events come back through the sink set in the constructor and are looked up by id in `handle`.
 */
#include "platform/DuziHotKeys.h"

#include <algorithm>

namespace vorn {

DuziHotKeys::DuziHotKeys(HotKeyGrabber& grabber) : grabber_(grabber)
{
    // The sink holds `this`, which is why the destructor has to take it out again. The grabber is
    // kept by reference and must outlive this object.
    grabber_.setEventSink([this](const HotKeyEvent& event) { handle(event); });
}

DuziHotKeys::~DuziHotKeys()
{
    unregisterAll();
    grabber_.setEventSink({});
}

void DuziHotKeys::registerAll(const std::vector<std::pair<KeyChord, Handler>>& entries)
{
    // The old grabs go first, so a keystroke in both the old and the new set does not collide with
    // our own grab.
    unregisterAll();
    std::vector<KeyChord> seen;
    for (const auto& [keystroke, handler] : entries) {
        // Refused keystrokes count as seen too, so a duplicate is neither tried nor listed a
        // second time.
        if (std::find(seen.begin(), seen.end(), keystroke) != seen.end()) continue;
        seen.push_back(keystroke);
        // A bare key is refused here already, so no grabber can take it from every program.
        const HotKeyGrabResult result = keystroke.isUsableSystemWide()
                                            ? grabber_.grab(nextID_, keystroke)
                                            : HotKeyGrabResult::noModifier;
        if (result != HotKeyGrabResult::grabbed) {
            // Both lists grow together; `retryRefused` finds the handler by the refusal's index.
            refusals_.push_back({keystroke, result});
            refusedHandlers_.push_back(handler);
            continue;
        }
        registrations_[nextID_] = Registration{keystroke, handler};
        // Only a successful grab uses up an id. With A grabbed as 1 and B refused while trying 2,
        // the next keystroke C is tried as 2.
        ++nextID_;
    }
}

void DuziHotKeys::unregisterAll()
{
    // `nextID_` is not reset here, so a late event with an old id cannot reach a newer
    // registration.
    for (const auto& entry : registrations_) grabber_.release(entry.first);
    registrations_.clear();
    refusals_.clear();
    refusedHandlers_.clear();
}

std::vector<KeyChord> DuziHotKeys::retryRefused()
{
    std::vector<KeyChord> now;
    std::vector<Refusal> stillRefused;
    std::vector<Handler> stillRefusedHandlers;
    for (std::size_t i = 0; i < refusals_.size(); ++i) {
        Refusal refusal = refusals_[i];
        // Keys refused for what they are (no modifier, no such key, the same keys as another) stay refused.
        const bool mayChange = refusal.reason == HotKeyGrabResult::heldByAnotherProgram
                            || refusal.reason == HotKeyGrabResult::noConnection;
        // The reason is overwritten by the new result, so a shortcut that fails again is kept with
        // its latest reason.
        if (mayChange) refusal.reason = grabber_.grab(nextID_, refusal.keystroke);
        if (refusal.reason == HotKeyGrabResult::grabbed) {
            registrations_[nextID_] = Registration{refusal.keystroke, refusedHandlers_[i]};
            ++nextID_;
            now.push_back(refusal.keystroke);
            continue;
        }
        stillRefused.push_back(refusal);
        stillRefusedHandlers.push_back(refusedHandlers_[i]);
    }
    // Both lists are replaced together, which keeps their indexes matched and the remaining
    // refusals in entry order.
    refusals_ = std::move(stillRefused);
    refusedHandlers_ = std::move(stillRefusedHandlers);
    return now;
}

std::vector<KeyChord> DuziHotKeys::refused() const
{
    std::vector<KeyChord> chords;
    chords.reserve(refusals_.size());
    for (const auto& refusal : refusals_) chords.push_back(refusal.keystroke);
    return chords;
}

std::vector<std::pair<std::uint32_t, KeyChord>> DuziHotKeys::registered() const
{
    std::vector<std::pair<std::uint32_t, KeyChord>> list;
    for (const auto& [id, registration] : registrations_) list.emplace_back(id, registration.keystroke);
    return list;
}

bool DuziHotKeys::handle(const HotKeyEvent& event)
{
    const auto found = registrations_.find(event.id);
    if (found == registrations_.end() || !found->second.handler) return false;
    // Copy first: the handler may re-register and so destroy the registration it came from.
    const Handler handler = found->second.handler;
    handler(event.phase);
    return true;
}

} // namespace vorn

#include "platform/DuziHotKeys.h"

#include <algorithm>

namespace vorn {

DuziHotKeys::DuziHotKeys(HotKeyGrabber& grabber) : grabber_(grabber)
{
    grabber_.setEventSink([this](const HotKeyEvent& event) { handle(event); });
}

DuziHotKeys::~DuziHotKeys()
{
    unregisterAll();
    grabber_.setEventSink({});
}

void DuziHotKeys::registerAll(const std::vector<std::pair<KeyChord, Handler>>& entries)
{
    unregisterAll();
    std::vector<KeyChord> seen;
    for (const auto& [keystroke, handler] : entries) {
        if (std::find(seen.begin(), seen.end(), keystroke) != seen.end()) continue;
        seen.push_back(keystroke);
        // A bare key is refused here already, so no grabber can take it from every program.
        const HotKeyGrabResult result = keystroke.isUsableSystemWide()
                                            ? grabber_.grab(nextID_, keystroke)
                                            : HotKeyGrabResult::noModifier;
        if (result != HotKeyGrabResult::grabbed) {
            refusals_.push_back({keystroke, result});
            continue;
        }
        registrations_[nextID_] = Registration{keystroke, handler};
        ++nextID_;
    }
}

void DuziHotKeys::unregisterAll()
{
    for (const auto& entry : registrations_) grabber_.release(entry.first);
    registrations_.clear();
    refusals_.clear();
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

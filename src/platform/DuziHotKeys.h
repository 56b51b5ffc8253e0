#pragma once
// The global hot keys of the rings. The ring controller owns one instance; after every rebuild of
// the trigger claims it hands over the complete set of shortcuts with their handlers, then reads
// `refused()` to show which shortcuts could not be had. At quit it calls `unregisterAll()`.
//
// Presses and releases both reach the handler (a release lets a ring held open by its shortcut
// close). Everything runs on the main thread.

#include "platform/HotKeyGrabber.h"
#include "platform/KeyChord.h"

#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace vorn {

class DuziHotKeys {
public:
    using Handler = std::function<void(HotKeyPhase)>;

    struct Refusal {
        KeyChord keystroke;
        HotKeyGrabResult reason = HotKeyGrabResult::heldByAnotherProgram;
        friend bool operator==(const Refusal&, const Refusal&) = default;
    };

    explicit DuziHotKeys(HotKeyGrabber& grabber);
    ~DuziHotKeys();
    DuziHotKeys(const DuziHotKeys&) = delete;
    DuziHotKeys& operator=(const DuziHotKeys&) = delete;

    // Replaces every registration with these entries, in this order. A keystroke named twice is
    // registered once, with its first handler.
    void registerAll(const std::vector<std::pair<KeyChord, Handler>>& entries);
    void unregisterAll();

    // Tries again the shortcuts of the last registration pass that another program held or that
    // found no display; those it now gets keep their handlers and leave `refusals()`. Returns them.
    std::vector<KeyChord> retryRefused();

    // The shortcuts of the last registration pass that could not be registered, in entry order.
    std::vector<KeyChord> refused() const;
    const std::vector<Refusal>& refusals() const { return refusals_; }

    // The keystrokes registered now, by hot-key id (ids grow and are never reused).
    std::vector<std::pair<std::uint32_t, KeyChord>> registered() const;
    std::uint32_t nextID() const { return nextID_; }

    // An event from the grabber; an id without a registration (one that arrives after a
    // re-registration) is dropped. Returns whether a handler ran.
    bool handle(const HotKeyEvent& event);

private:
    struct Registration {
        KeyChord keystroke;
        Handler handler;
    };

    HotKeyGrabber& grabber_;
    std::map<std::uint32_t, Registration> registrations_;
    std::vector<Refusal> refusals_;
    std::vector<Handler> refusedHandlers_; // beside refusals_
    std::uint32_t nextID_ = 1;
};

} // namespace vorn

#pragma once
// Takes over the standard mouse buttons that open rings. Presses and releases of bound buttons are
// swallowed and the press opens the ring; a one-shot recorder takes the next press of any button; an
// observer sees every press; one unbound button can stand in for the middle button. The tap exists
// only while something needs it, and a 3-second timer keeps trying while the system refuses it.
// Main thread only.

#include "input/DuziTapHealth.h"
#include "platform/MouseButtonTap.h"
#include "base/TimerHandle.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>

namespace vorn {

class Scheduler;

class DuziMouseMonitor {
public:
    using Action = std::function<void()>;
    using ButtonHandler = std::function<void(std::int64_t button)>;

    static constexpr double repeatWindow = 0.15; // a second press of a held button within it is dropped
    static constexpr double retryInterval = 3.0;

    // `trusted` is the system's permission to take over input, asked by the retry timer and repairs.
    DuziMouseMonitor(MouseButtonTap& tap, Scheduler& scheduler, std::function<bool()> trusted);
    ~DuziMouseMonitor();
    DuziMouseMonitor(const DuziMouseMonitor&) = delete;
    DuziMouseMonitor& operator=(const DuziMouseMonitor&) = delete;

    void setBindings(std::map<std::int64_t, Action> bindings, ButtonHandler onRelease);
    void setObserver(ButtonHandler observer);
    void setRecorder(ButtonHandler recorder);
    void clearRecorder();
    // The middle-button stand-in; none clears it.
    void setRemap(std::optional<MouseButtonRemap> remap);
    // Called after the tap was rebuilt: releases of buttons held across the rebuild are lost.
    void setOnTapReplaced(Action action) { onTapReplaced_ = std::move(action); }

    void stop();
    void createTap();
    void startRetryTimer();

    bool isNeeded() const;
    bool hasTap() const { return tap_.exists(); }
    bool isRecording() const { return static_cast<bool>(recorder_); }
    const std::optional<MouseButtonRemap>& remap() const { return remap_; }

    DuziTapHealth tapHealth(bool trusted) const;
    static DuziTapRepair repairPlan(const DuziTapHealth& health);
    void repairTap(DuziTapRepair repair);

    // The tap's handler: what happens to one event.
    MouseTapVerdict handle(const MouseButtonEvent& event);

private:
    void ensureTap();
    void rebuild();
    // Tells the tap which buttons to take and which rewrite applies now.
    void updateTapScope();
    MouseTapVerdict remapped(std::int64_t button) const;

    MouseButtonTap& tap_;
    Scheduler& scheduler_;
    std::function<bool()> trusted_;

    std::map<std::int64_t, Action> bindings_;
    ButtonHandler onRelease_;
    ButtonHandler recorder_;
    ButtonHandler observer_;
    Action onTapReplaced_;
    std::map<std::int64_t, double> taken_; // swallowed presses still waiting for their release
    std::set<std::int64_t> recordedHeld_;   // of those, the presses the recorder took
    TimerHandle retryTimer_;
    std::optional<MouseButtonRemap> remap_;
};

} // namespace vorn

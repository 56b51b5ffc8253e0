#pragma once
// The welcome tour's state and navigation, without a window. Back and Next move between the steps;
// beginning a step switches the settings page and tab, asks the window to scroll the first control
// into view and waits for the controls' frames to hold still before the step is shown (at most 0.3 s
// after a first measurement, 0.5 s without one). Presses that arrive while a step is being shown wait
// in a queue. All delayed work carries the generation of the step that scheduled it and does nothing
// once another step has begun. Main thread only.

#include "base/Published.h"
#include "base/Scheduler.h"
#include "tour/TourShown.h"
#include "tour/TourStep.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vorn {

// What the tour asks of the settings window and the rest of the program.
struct DuziWelcomeTourHost {
    std::function<DuziSettingsPage()> settingsPage;
    std::function<void(DuziSettingsPage)> setSettingsPage;
    std::function<void(DuziSettingsPage, int)> selectSubTab;
    // Scroll the control into view; none withdraws the request.
    std::function<void(std::optional<TourTarget>)> setScrollTarget;
    // Make every marked control report its frame again.
    std::function<void()> rescan;
    // The tour is over: the window takes it away.
    std::function<void()> close;
    std::function<void()> watchPermissions;
    std::function<void()> unwatchPermissions;
    std::function<bool()> reduceMotion;
    // The overlay should measure again (the tour's tick).
    std::function<void()> tick;
};

class DuziWelcomeTour {
public:
    static constexpr int kMaxQueuedPresses = 60;
    static constexpr double kMissingTargetWait = 0.5;
    static constexpr double kSettleLimit = 0.3;
    static constexpr double kStillFor = 0.016;
    static constexpr double kProbeInterval = 0.017;
    static constexpr double kFinishSeconds = 0.2;
    // The spring of the card and of a step's change.
    static constexpr double kSpringResponse = 0.26;
    static constexpr double kSpringDamping = 0.95;

    DuziWelcomeTour(Scheduler& scheduler, DuziWelcomeTourHost host, std::vector<TourStep> steps = tourSteps());
    ~DuziWelcomeTour();
    DuziWelcomeTour(const DuziWelcomeTour&) = delete;
    DuziWelcomeTour& operator=(const DuziWelcomeTour&) = delete;

    // --- Input ---------------------------------------------------------------------------------
    // The overlay came on screen / left it.
    void appear();
    void disappear();
    // Back (-1) or Next (+1); a key held down repeats nothing.
    void press(int delta, bool autoRepeat = false);
    void goTo(int index);
    void finish();
    // Every new measurement of the step being moved to (none: a target has no frame).
    void followMeasurement(const std::optional<TourShown>& measurement);

    // --- State ---------------------------------------------------------------------------------
    const std::vector<TourStep>& steps() const { return steps_; }
    int step() const { return step_; }
    int shownStep() const { return shownStep_; }
    const TourStep& stepOnShow() const { return steps_[static_cast<std::size_t>(shownStep_)]; }
    const TourStep& stepMovedTo() const { return steps_[static_cast<std::size_t>(step_)]; }
    bool isLast() const { return shownStep_ + 1 == static_cast<int>(steps_.size()); }
    const TourShown& shown() const { return shown_; }
    const TourShown& outline() const { return outline_; }
    double outlineSpringResponse() const { return outlineSpringResponse_; }
    bool outlineTravels() const { return outlineTravels_; }
    bool outlineLit() const { return outlineLit_; }
    bool awaiting() const { return awaiting_; }
    bool settling() const { return settling_; }
    bool appeared() const { return appeared_; }
    bool forward() const { return forward_; }
    int generation() const { return generation_; }
    std::size_t queuedPresses() const { return queued_.size(); }
    std::optional<DuziSettingsPage> startPage() const { return startPage_; }
    // The scheduler time the card's symbol entrance began (it runs from 0 to 1 on a spring).
    double revealStarted() const { return revealStarted_; }
    bool closed() const { return closed_; }

    // Bumped on every change of the state above, for the overlay to redraw.
    Published<unsigned>& revision() { return revision_; }

private:
    void beginStep(int index);
    void checkSettled();
    void commitStep(const TourShown& shown);
    void drainSoon();
    void drainPresses();
    void later(double seconds, std::function<void()> work);
    void soon(std::function<void()> work);
    bool reduceMotion() const { return host_.reduceMotion && host_.reduceMotion(); }
    bool differsInPlace(int a, int b) const;
    void changed() { revision_.set(revision_.value() + 1); }

    Scheduler& scheduler_;
    DuziWelcomeTourHost host_;
    std::vector<TourStep> steps_;

    int step_ = 0;
    std::vector<int> queued_;
    std::optional<TourShown> probed_;
    double probedAt_ = -1e9;
    double stepStarted_ = -1e9;
    int shownStep_ = 0;
    TourShown shown_;
    TourShown outline_;
    double outlineSpringResponse_ = 0.18;
    bool outlineTravels_ = true;
    bool outlineLit_ = true;
    std::optional<TourShown> latest_;
    bool awaiting_ = false;
    bool scrollIssued_ = false;
    bool forward_ = true;
    std::optional<DuziSettingsPage> startPage_;
    double revealStarted_ = -1e9;
    bool settling_ = false;
    bool appeared_ = false;
    bool started_ = false;
    bool watching_ = false;
    bool closed_ = false;
    int generation_ = 0;

    Published<unsigned> revision_{0};
    std::vector<TimerHandle> timers_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The response of the outline's spring for a move from `from` to `to`: short hops quick, long
// travels slower, between 0.16 and 0.26 s; 0.18 s when either side has nothing lit.
double outlineSpringResponse(const TourShown& from, const TourShown& to);

} // namespace vorn

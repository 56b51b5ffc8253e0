#pragma once
// The one-line message strip that reports a failed action: a small frameless window above everything
// that never takes focus, never receives clicks and never activates the program. The strip is a pill
// of near-black grey with a faint light edge; the caller's content sits centred in it. A new message
// replaces the shown one at once and restarts its timer; a sticky message stays until the next show
// or dismiss. Main thread only.

#include "base/Scheduler.h"
#include "base/TimerHandle.h"

#include <functional>
#include <memory>

class QWidget;

namespace vorn {

class DuziHUD {
public:
    // The dismissal runs on `scheduler`, which must outlive the strip.
    explicit DuziHUD(Scheduler& scheduler);
    ~DuziHUD();
    DuziHUD(const DuziHUD&) = delete;
    DuziHUD& operator=(const DuziHUD&) = delete;

    // Builds the message, 400 × 36 pixels, as a child of the strip it is given.
    using Content = std::function<QWidget*(QWidget* strip)>;

    // False when there is no screen to show on (the previous strip is gone all the same).
    bool show(double duration, bool sticky, const Content& content);
    void dismiss();

    // The strip on screen, or null; for tests and diagnostics.
    QWidget* panel() const { return panel_.get(); }
    bool hasPendingDismissal() const { return dismissal_.isActive(); }

private:
    Scheduler& scheduler_;
    std::unique_ptr<QWidget> panel_;
    TimerHandle dismissal_;
    std::shared_ptr<DuziHUD*> self_;
};

} // namespace vorn

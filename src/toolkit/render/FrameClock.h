#pragma once
// Drives a view's redraws: after each frame it asks for the next one at the display's rate while
// something animates, at the content's own interval while time-driven content ticks, and not at
// all otherwise (a change of state asks for one frame). The timing rule is FramePacer's.
//
// The interval runs from when a frame was due, not from when it was drawn: timed from the end of
// drawing, a 60 Hz motion whose frames take 5 ms would come every 22 ms and miss one refresh in four.

#include <QObject>
#include <QTimer>

#include <optional>

class QScreen;

namespace vorn {

class FrameClock : public QObject {
    Q_OBJECT
public:
    explicit FrameClock(QObject* parent = nullptr);

    // Follows the refresh rate of `screen` (and its changes); 60 Hz without one.
    void followScreen(QScreen* screen);
    double displayInterval() const { return displayInterval_; }

    // A frame has been drawn; schedules the next one as the content needs.
    void frameDrawn(bool animating, std::optional<double> tickInterval);
    // Something changed: one frame as soon as the display can take it.
    void requestFrame();
    void stop();
    bool isScheduled() const { return timer_.isActive(); }

    // When (steady seconds) the frame after one due at `lastDue` is due, drawn by `now`, wanting the next
    // `delay` later: `delay` after `lastDue`; at once when that has passed; from `now` when the frame
    // was none the clock asked for (no `lastDue`) or it ran more than a whole interval late, so a slow
    // spell is not followed by a burst of frames drawn back to back to catch up.
    static double nextDue(std::optional<double> lastDue, double now, double delay);

Q_SIGNALS:
    void frameDue();

private:
    void schedule(double seconds);
    static double now();

    QTimer timer_;
    double dueAt_ = 0;                  // when the scheduled frame is due (steady seconds)
    std::optional<double> firedDueAt_;  // when the frame the timer last asked for was due, until drawn
    double displayInterval_ = 1.0 / 60;
    QMetaObject::Connection screenConnection_;
};

} // namespace vorn

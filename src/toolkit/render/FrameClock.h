#pragma once
// Drives a view's redraws: after each frame it asks for the next one at the display's rate while
// something animates, at the content's own interval while time-driven content ticks, and not at
// all otherwise (a change of state asks for one frame). The timing rule is FramePacer's.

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

Q_SIGNALS:
    void frameDue();

private:
    void schedule(double seconds);

    QTimer timer_;
    double displayInterval_ = 1.0 / 60;
    QMetaObject::Connection screenConnection_;
};

} // namespace vorn

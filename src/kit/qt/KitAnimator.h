#pragma once
// Drives the repaints of a widget's animated values: while any value moves, the widget is updated at
// the display's pace; the values themselves come from the toolkit's curves and springs.

#include "toolkit/animation/Animated.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <vector>

namespace vorn {

class KitAnimator : public QObject {
public:
    explicit KitAnimator(QWidget* widget);
    // Repaints `widget` but belongs to `owner` (whose motions it runs), so it goes when the owner goes.
    KitAnimator(QWidget* widget, QObject* owner);

    double now() const;
    // Tests drive every animator from one clock of their own (seconds); an empty one restores the
    // real clocks.
    static void setClock(std::function<double()> clock);
    // Whether such a clock is in place, so a helper does not replace one a test is driving.
    static bool hasClock();
    // Keeps repainting while `moving` says so; several motions may run at once.
    void run(std::function<bool(double now)> moving);
    // Whether the repaint timer is running: it runs only while some motion is under way.
    bool running() const { return timer_.isActive(); }

private:
    QPointer<QWidget> widget_;
    QElapsedTimer clock_;
    QTimer timer_;
    std::vector<std::function<bool(double)>> moving_;
};

} // namespace vorn

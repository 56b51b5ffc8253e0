#pragma once
// Drives the repaints of a widget's animated values: while any value moves, the widget is updated at
// the display's pace; the values themselves come from the toolkit's curves and springs.

#include "toolkit/animation/Animated.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>
#include <vector>

namespace vorn {

class KitAnimator : public QObject {
public:
    explicit KitAnimator(QWidget* widget);

    double now() const { return clock_.elapsed() / 1000.0; }
    // Keeps repainting while `moving` says so; several motions may run at once.
    void run(std::function<bool(double now)> moving);

private:
    QWidget* widget_;
    QElapsedTimer clock_;
    QTimer timer_;
    std::vector<std::function<bool(double)>> moving_;
};

} // namespace vorn

#pragma once
// A widget's entrance or exit as the window's views play them: its opacity, and optionally a
// vertical offset, travel with one of the toolkit's animations (curves or springs, after a delay).
// An entrance ends with the widget drawn as it is, without any effect left on it; an exit leaves the
// widget taking no clicks and deletes it when it has faded out.

#include "toolkit/animation/Animated.h"

#include <QObject>
#include <QPointer>

class QGraphicsOpacityEffect;
class QWidget;

namespace vorn {

class KitAnimator;

class DuziEntrance : public QObject {
public:
    // `offset` is where the widget starts (enter) or ends (leave), in content units below its place.
    static DuziEntrance* enter(QWidget* widget, const Animation& animation, double offset = 0);
    static DuziEntrance* leave(QWidget* widget, const Animation& animation, double offset = 0);

    // 0 hidden, 1 fully shown, as drawn now.
    double shown() const;
    bool running() const;

private:
    DuziEntrance(QWidget* widget, bool entering, const Animation& animation, double offset);
    bool step(double now);
    void apply(double now);

    QPointer<QWidget> widget_;
    bool entering_;
    double offset_;
    double appliedOffset_ = 0;
    Animated<double> shown_;
    QGraphicsOpacityEffect* effect_;
    KitAnimator* animator_;
    bool done_ = false;
};

} // namespace vorn

#pragma once
// A test fixture for motions: every kit animator runs on the test's own clock (seconds), moved on by
// hand, while the event loop runs for a little so the repaint timers tick; and the check that a
// widget's animators stop once every motion has ended (nothing runs at rest).

#include "TestApplication.h"

#include "kit/qt/KitAnimator.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QThread>

#include <gtest/gtest.h>

namespace vorn::test {

// Runs the event loop for a while.
inline void runEventsFor(int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds) {
        QApplication::processEvents();
        QThread::msleep(3);
    }
}

class AnimationClockTest : public ::testing::Test {
protected:
    AnimationClockTest()
    {
        application();
        KitAnimator::setClock([this] { return now; });
    }
    ~AnimationClockTest() override { KitAnimator::setClock({}); }

    // Moves the animations' clock on and lets the repaint timers run.
    void advance(double seconds)
    {
        now += seconds;
        runEventsFor(30);
    }

    // Whether the animators that `owner` holds stop within a second once the clock has moved a second
    // past every motion (a busy machine may take a few frames to notice).
    bool comesToRest(const QObject* owner)
    {
        now += 1;
        auto running = [owner] {
            for (QObject* child : owner->children())
                if (auto* animator = dynamic_cast<KitAnimator*>(child); animator && animator->running()) return true;
            return false;
        };
        QElapsedTimer clock;
        clock.start();
        while (running() && clock.elapsed() < 1000) runEventsFor(5);
        return !running();
    }

    double now = 100;
};

} // namespace vorn::test

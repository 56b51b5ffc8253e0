/*
 * Runs work on the thread of one context object, which receives the queued calls and is the parent
 * of the timers. Both timer calls go through startTimer(), which shares a small state between the
 * returned handle and the timer's callback, so a cancel is noticed without touching the QTimer
 * from another thread.
 */
#include "platform/linux/QtScheduler.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QThread>
#include <QTimer>

#include <chrono>
#include <climits>
#include <cmath>

namespace vorn {

namespace {

int millisecondsOf(double seconds)
{
    // Rounds up: 0.0001 s is 0.1 ms and becomes 1 ms.
    double ms = std::ceil(seconds * 1000.0); // never early
    // Written as a negation so that NaN also ends up as 0, along with zero and negative times.
    if (!(ms > 0)) return 0;
    if (ms >= static_cast<double>(INT_MAX)) return INT_MAX; // about 24.8 days, as far as QTimer goes
    return static_cast<int>(ms);
}

} // namespace

QtScheduler::QtScheduler() : context_(std::make_unique<QObject>()) {}

QtScheduler::~QtScheduler() = default;

void QtScheduler::post(std::function<void()> work)
{
    // Queued events for one receiver are delivered in the order they were posted.
    QMetaObject::invokeMethod(context_.get(), [work = std::move(work)] { work(); }, Qt::QueuedConnection);
}

TimerHandle QtScheduler::postAfter(double seconds, std::function<void()> work)
{
    return startTimer(delayOf(seconds), false, std::move(work));
}

TimerHandle QtScheduler::repeating(double interval, std::function<void()> work)
{
    return startTimer(intervalOf(interval), true, std::move(work));
}

TimerHandle QtScheduler::startTimer(double seconds, bool repeats, std::function<void()> work)
{
    auto state = std::make_shared<TimerState>();
    QObject* context = context_.get();
    auto start = [context, state, repeats, ms = millisecondsOf(seconds), work = std::move(work)] {
        if (state->cancelled) return; // cancelled before it reached the loop's thread
        auto* timer = new QTimer(context);
        timer->setTimerType(Qt::PreciseTimer);
        timer->setSingleShot(!repeats);
        timer->setInterval(ms);
        QObject::connect(timer, &QTimer::timeout, context, [timer, state, repeats, work] {
            if (state->cancelled) {
                timer->stop();
                timer->deleteLater();
                return;
            }
            if (!repeats) {
                // Marked before the work runs, so the work already sees its own timer as finished.
                state->finished = true;
                timer->deleteLater();
            }
            work();
        });
        timer->start();
    };
    // On the loop's thread the countdown begins at once; from another thread it begins when the
    // loop reaches the queued call.
    if (QThread::currentThread() == context->thread())
        start();
    else
        QMetaObject::invokeMethod(context, std::move(start), Qt::QueuedConnection);
    return TimerHandle{state};
}

double QtScheduler::now() const
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

} // namespace vorn

/*
 * Gives the update controls their time in seconds, from the system clock unless a replacement has
 * been set; an empty function restores it.
 */
#include "updates/qt/VornFrameClock.h"

#include <QDateTime>

namespace vorn {

namespace {

std::function<double()>& override()
{
    static std::function<double()> clock;
    return clock;
}

} // namespace

double updateControlsClock()
{
    if (override()) return override()();
    return QDateTime::currentMSecsSinceEpoch() / 1000.0 - 978307200.0;
}

void setUpdateControlsClock(std::function<double()> clock)
{
    override() = std::move(clock);
}

} // namespace vorn

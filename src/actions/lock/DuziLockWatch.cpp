#include "actions/lock/DuziLockWatch.h"

namespace vorn {

DuziLockWatch DuziLockWatch::startingWith(std::optional<int> pointers)
{
    DuziLockWatch watch;
    watch.pointersAtStart = pointers;
    return watch;
}

std::optional<DuziLockEnd> DuziLockWatch::evaluate(const DuziLockReading& reading)
{
    // A count that is unknown, or that was 0 or unknown at the start, never counts as "none left":
    // machines whose devices cannot be counted must not lose their lock to it.
    const bool noneNow = reading.pointingDevices && *reading.pointingDevices == 0;
    const bool someAtStart = pointersAtStart && *pointersAtStart >= 1;
    noPointerReadings = noneNow && someAtStart ? noPointerReadings + 1 : 0;

    if (!reading.probe || *reading.probe) {
        probeFailures = 0;
        if (!reading.trusted) return DuziLockEnd::accessibilityRevoked;
    } else {
        ++probeFailures;
        if (!reading.trusted || probeFailures >= 2) return DuziLockEnd::accessibilityRevoked;
    }
    if (!reading.tapEnabled) return DuziLockEnd::tapFailed;
    if (!reading.cardOnScreen) return DuziLockEnd::cardUnreachable;
    if (noPointerReadings >= pointerGraceReadings) return DuziLockEnd::noPointingDevice;
    return std::nullopt;
}

} // namespace vorn

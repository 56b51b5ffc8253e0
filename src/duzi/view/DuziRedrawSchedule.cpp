#include "duzi/view/DuziRedrawSchedule.h"

#include "duzi/panel/SolarisClock.h"
#include "duzi/view/DuziViewContext.h"

#include <algorithm>
#include <cmath>

namespace vorn {

std::optional<double> DuziRedrawSchedule::solaris(const SolarisClock& clock, double interval,
                                                  const DuziDesignEnvironment& environment)
{
    if (environment.duziPreviewHidden) return std::nullopt;
    const bool runs = !clock.paused && !clock.reducesMotion && !environment.reduceMotion;
    const bool caughtUp = std::abs(clock.logical() - clock.display()) < settledWithin;
    if (!runs && caughtUp) return std::nullopt;
    return environment.appActive ? interval : inactiveInterval;
}

std::optional<double> DuziRedrawSchedule::consolePulse(bool hubLit, const DuziDesignEnvironment& environment)
{
    if (hubLit || environment.reduceMotion || environment.duziPreviewHidden || environment.metalPaused) return std::nullopt;
    return pulseInterval;
}

std::optional<double> DuziRedrawSchedule::pieces(std::optional<double> asked, const DuziDesignEnvironment& environment)
{
    if (!asked || environment.reduceMotion || environment.duziPreviewHidden || environment.metalPaused || !environment.appActive)
        return std::nullopt;
    return asked;
}

std::optional<double> DuziRedrawSchedule::own(const DuziViewContext& c)
{
    const DuziDesignEnvironment& environment = c.frame.environment;
    if (c.geometry.isSolaris && c.geometry.solarisClock)
        return solaris(*c.geometry.solarisClock, c.view.isPreview ? previewSolarisInterval : liveSolarisInterval, environment);
    if (c.design() == DuziThemeKind::console) return consolePulse(c.look.hubHovered, environment);
    return std::nullopt;
}

std::optional<double> DuziRedrawSchedule::soonest(std::optional<double> own, std::optional<double> piecesAsked,
                                                  const DuziDesignEnvironment& environment)
{
    const std::optional<double> asked = pieces(piecesAsked, environment);
    if (!own || !asked) return own ? own : asked;
    return std::min(*own, *asked);
}

} // namespace vorn

#include "duzi/designs/pieces/DuziHoverFade.h"

#include "toolkit/animation/TimingCurve.h"

#include <algorithm>
#include <cmath>

namespace vorn {

double DuziHoverFade::level(double now, double duration) const
{
    if (!(duration > 0)) return to;
    const double p = std::clamp((now - start) / duration, 0.0, 1.0);
    static const TimingCurve easeOut = TimingCurve::easeOut();
    return from + (to - from) * easeOut.value(p);
}

double duziHoverLevel(DuziDesignStore* store, const std::string& identity, bool on, double now, double duration,
                      bool& animating)
{
    const double target = on ? 1 : 0;
    if (!store || !std::isfinite(now)) return target;
    DuziHoverFade& fade = store->entry<DuziHoverFade>(identity);
    if (!fade.initialised) {
        // A piece that appears takes its state at once: only changes fade.
        fade = {target, target, now, true};
    } else if (fade.to != target) {
        fade = {fade.level(now, duration), target, now, true};
    }
    store->setSettled(identity, [duration](const void* value, double t) {
        const auto* f = static_cast<const DuziHoverFade*>(value);
        return t >= f->start + duration;
    });
    const double level = fade.level(now, duration);
    if (now < fade.start + duration) animating = true;
    return level;
}

} // namespace vorn

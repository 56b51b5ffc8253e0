#include "program/RingLookWiring.h"

#include "duzi/designs/pieces/DuziPaints.h"
#include "duzi/designs/qt/DuziBackdropCapture.h"
#include "duzi/panel/SolarisClock.h"
#include "platform/SystemAppearance.h"

namespace vorn {

RingLookWiring::RingLookWiring(SystemAppearance* desktop) : desktop_(desktop)
{
    if (!desktop_) return;
    accentWatch_ = desktop_->accent().subscribe([this](const std::optional<Rgba>&) { followAccent(); });
    followAccent();
    motionWatch_ = desktop_->reduceMotion().subscribe([this](bool) { followReduceMotion(); });
    followReduceMotion();
}

void RingLookWiring::followReduceMotion()
{
    const bool reduce = desktop_->reduceMotion().value();
    SolarisClock::live().reducesMotion = reduce;
    SolarisClock::preview().reducesMotion = reduce;
}

void RingLookWiring::followAccent()
{
    kit_.setAccent(desktop_->accent().value().value_or(kDuziDefaultAccent));
}

DuziDesktopLook RingLookWiring::look() const
{
    if (!desktop_) return {};
    return {desktop_->dark().value() ? DuziColourScheme::dark : DuziColourScheme::light, desktop_->accent().value(),
            desktop_->reduceMotion().value()};
}

DuziRingLook RingLookWiring::ringLook()
{
    DuziRingLook look{&kit_, [this] { return this->look(); }, {}};
    if (screen_) {
        look.captureBackdrop = [screen = screen_](const ScreenArea& pixels, Vec2 points, const std::vector<std::uint64_t>& own,
                                                  DuziGlassKind glass) {
            return duziCaptureBackdrop(*screen, pixels, points, own, glass);
        };
        look.captureDesktop = [screen = screen_](const ScreenArea& pixels, const std::vector<std::uint64_t>& own) {
            return duziCaptureDesktopImage(*screen, pixels, own);
        };
        look.composited = [screen = screen_] { return screen->composited(); };
    }
    return look;
}

} // namespace vorn

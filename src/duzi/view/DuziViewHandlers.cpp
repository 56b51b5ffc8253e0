#include "duzi/view/DuziViewHandlers.h"

#include "duzi/view/DuziFanLayers.h"

#include "duzi/view/DuziBackdrop.h"
#include "duzi/view/DuziPreviewReplays.h"
#include "duzi/view/DuziViewContext.h"
#include "duzi/view/DuziViewStaging.h"

#include <algorithm>

namespace vorn {

namespace {

std::optional<DuziExpansion> observedFan(const DuziView& view)
{
    if (view.isLeaving) return std::nullopt;
    return view.expansion;
}

} // namespace

double DuziViewHandlers::settle(const DuziViewContext& c)
{
    const auto& p = c.profile();
    const int layers = static_cast<int>(c.view.group.layers.size());
    return std::min(p.clockSettled + p.clockSettledPerLayer * std::max(layers - 1, 0), 1.7);
}

bool DuziViewHandlers::haloLiquidMotion(const DuziViewContext& c)
{
    return c.design() == DuziThemeKind::halo && c.look.usesLiquidGlass() && c.look.designMoves && !c.view.isPreview;
}

std::optional<Animation> DuziViewHandlers::openingAnimation(const DuziViewContext& c)
{
    if (!c.look.designMoves) return std::nullopt;
    const auto& p = c.profile();
    const DuziDesignTuning tuning = c.motion.tuning();
    const double bounce = tuning.overshoot * p.openBounce;
    if (bounce > 0.02) return Animation::spring(p.openDuration * tuning.length * 1.5, std::max(1 - bounce, 0.55));
    const double d = p.openDuration * tuning.length;
    switch (p.openCurve) {
    case DuziCurve::cubicOut: return Animation::timingCurve(0.215, 0.61, 0.355, 1.0, d);
    case DuziCurve::cubicInOut: return Animation::timingCurve(0.645, 0.045, 0.355, 1.0, d);
    case DuziCurve::standard: break;
    }
    return Animation::timingCurve(0.16, 1.0, 0.3, 1.0, d);
}

void DuziViewHandlers::update(DuziViewState& state, DuziView view)
{
    const std::optional<DuziView> previous = state.exchangeView(std::move(view));
    if (!previous) return; // the first value: no change handlers
    const DuziView& now = *state.view();
    if (previous->group.id != now.group.id) {
        const DuziViewContext c = DuziViewContext::make(now, state, state.now());
        if (c.look.designMoves) state.changePhase(Transaction::animated(c.profile().fanOpening(c.motion.tuning(), 0)));
    }
    if (previous->isLeaving != now.isLeaving && now.isLeaving) {
        const DuziViewContext c = DuziViewContext::make(now, state, state.now());
        const auto departure =
            c.motion.departure(static_cast<int>(now.group.layers.size()), DuziViewStaging::largestLayerCount(c));
        state.changePhase(departure ? Transaction::animated(*departure) : Transaction::immediate());
    }
    const auto replayId = [](const DuziView& v) { return v.replay ? std::optional<Uuid>(v.replay->id) : std::nullopt; };
    if (replayId(*previous) != replayId(now) && now.replay) DuziPreviewReplays::play(state, now.replay->kind);
    if (observedFan(*previous) != observedFan(now)) DuziViewStaging::stageFan(state, observedFan(now));
    if (previous->isLeaving != now.isLeaving) leaveChanged(state, now.isLeaving);
}

void DuziViewHandlers::appear(DuziViewState& state)
{
    if (!state.view() || state.appeared) return;
    state.appeared = true;
    // First: the preview fan's reach (none on the live ring).
    if (state.view()->onPreviewFanReach && state.view()->isPreview) state.view()->onPreviewFanReach(std::nullopt);
    secondAppear(state);
}

void DuziViewHandlers::secondAppear(DuziViewState& state)
{
    const DuziView& view = *state.view();
    const DuziViewContext c = DuziViewContext::make(view, state, state.now());
    if (!view.isPreview) {
        if (c.look.appearance.trueLiquidGlass) {
            const auto& services = state.services();
            const auto mouse = services.mouseLocation ? services.mouseLocation() : std::nullopt;
            state.lightBackdrop = mouse && DuziBackdrop::isLightBackdrop(services, *mouse);
        }
        DuziViewStaging::startSignatureClock(state);
    }
    if (!view.isPreview && c.design() == DuziThemeKind::solaris && c.look.designMoves) {
        const double span = c.motion.arrivalSpan(static_cast<int>(view.group.layers.size()),
                                                 DuziViewStaging::largestLayerCount(c));
        state.plainSteps().after(state.plainSteps().current(), span + 0.05, [&state] {
            state.arrivalSettled = true;
            state.changed();
        });
    } else {
        state.arrivalSettled = true;
    }
    if (const auto opening = openingAnimation(c)) {
        const Animation animation = *opening;
        state.plainSteps().nextTurn(state.plainSteps().current(), [&state, animation] {
            state.hasAppeared = true;
            state.changePhase(Transaction::animated(animation));
            state.changed();
        });
    } else {
        state.hasAppeared = true;
        state.changePhase(Transaction::immediate());
    }
    state.changed();
}

void DuziViewHandlers::leaveChanged(DuziViewState& state, bool leaving)
{
    if (!leaving || !state.view()) return;
    const DuziViewContext c = DuziViewContext::make(*state.view(), state, state.now());
    const auto& p = c.profile();
    if (!c.look.designMoves) return;
    if (p.closesByFade) return;
    if (p.signature == DuziSignature::none) return;
    const DuziDesignTuning tuning = c.motion.tuning();
    const double now = state.now();
    if (p.reversesClock) {
        const double s = settle(c);
        state.sigT.set(std::min(state.sigT.value(now), s), now, Transaction::immediate());
        const double duration = tuning.length * s / p.pace / p.closeSpeed;
        state.plainSteps().nextTurn(state.plainSteps().current(), [&state, duration] {
            state.sigT.set(0, state.now(), Transaction::animated(Animation::timingCurve(0.4, 0, 0.2, 1.0, duration)));
            state.changed();
        });
    } else {
        state.sigC.set(1, now, Transaction::animated(Animation::linear(std::max(p.closeDuration * std::min(tuning.length, 1.2), 0.1))));
    }
    state.changed();
}

void DuziViewHandlers::reportChanges(DuziViewState& state)
{
    if (!state.view()) return;
    if (state.previewFanParent != state.reportedFanParent) {
        state.reportedFanParent = state.previewFanParent;
        if (state.view()->onPreviewFan) state.view()->onPreviewFan(state.previewFanParent.has_value());
    }
    if (state.view()->isPreview && state.view()->onPreviewFanReach && state.appeared) {
        const auto reach = DuziFanLayers::fanReach(DuziViewContext::make(*state.view(), state, state.now()));
        if (reach != state.reportedFanReach) {
            state.reportedFanReach = reach;
            state.view()->onPreviewFanReach(reach);
        }
    }
}

} // namespace vorn

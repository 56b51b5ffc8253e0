#include "duzi/view/DuziPreviewReplays.h"

#include "duzi/view/DuziViewContext.h"
#include "duzi/view/DuziViewStaging.h"
#include "model/DuziGroupSlots.h"

namespace vorn {

namespace {

DuziThemeKind recorded(DuziThemeKind design)
{
    return design == DuziThemeKind::solaris ? DuziThemeKind::original : design;
}

void rest(DuziViewState& state)
{
    state.previewFade.set(1, state.now(), Transaction::immediate());
    if (state.previewPhase != DuziArrivalPhase::shown) {
        state.previewPhase = DuziArrivalPhase::shown;
        state.changePhase(Transaction::immediate());
    }
}

} // namespace

void DuziPreviewReplays::replayOpening(DuziViewState& state, std::int64_t token)
{
    if (!state.view()) return;
    const DuziViewContext c = DuziViewContext::make(*state.view(), state, state.now());
    state.previewSigPlaying = true;
    state.previewSigTheme = recorded(c.design());
    DuziViewStaging::startSignatureClock(state);
    state.previewPhase = DuziArrivalPhase::hidden;
    state.changePhase(Transaction::immediate());
    state.previewFade.set(1, state.now(), Transaction::immediate());
    const bool moves = c.look.designMoves;
    const auto arrival = c.motion.arrival();
    state.replaySteps().nextTurn(token, [&state, moves, arrival] {
        state.previewPhase = DuziArrivalPhase::shown;
        state.changePhase(moves && arrival ? Transaction::animated(*arrival) : Transaction::immediate());
        state.changed();
    });
    state.changed();
}

void DuziPreviewReplays::play(DuziViewState& state, DuziReplayKind kind)
{
    if (!state.view() || !state.view()->isPreview) return;
    const std::int64_t token = state.replaySteps().begin();
    state.previewPlayToken = token;
    GenerationSteps& steps = state.replaySteps();
    const double now = state.now();
    const DuziViewContext c = DuziViewContext::make(*state.view(), state, now);
    const DuziDesignProfile& p = c.profile();
    const bool moves = c.look.designMoves;

    switch (kind) {
    case DuziReplayKind::open:
        state.previewFanParent.reset();
        replayOpening(state, token);
        return;

    case DuziReplayKind::close: {
        state.previewFanParent.reset();
        if (moves && p.closesByFade) {
            const double f = p.fadeDuration;
            state.previewSigPlaying = true;
            state.previewSigTheme = recorded(c.design());
            state.sigT.set(1.7, now, Transaction::immediate());
            if (state.previewPhase != DuziArrivalPhase::shown) {
                state.previewPhase = DuziArrivalPhase::shown;
                state.changePhase(Transaction::immediate());
            }
            state.previewFade.set(1, now, Transaction::immediate());
            steps.nextTurn(token, [&state, f] {
                state.previewFade.set(0, state.now(), Transaction::animated(Animation::timingCurve(0.4, 0, 0.2, 1, f)));
                state.changed();
            });
            steps.after(token, f + 0.25, [&state, token] {
                state.previewFade.set(1, state.now(), Transaction::immediate());
                replayOpening(state, token);
            });
            state.changed();
            return;
        }
        const int layers = static_cast<int>(state.view()->group.layers.size());
        if (moves && p.signature != DuziSignature::none && p.reversesClock) {
            const double f = c.motion.reverseSpan(layers);
            state.previewSigPlaying = true;
            state.previewSigTheme = recorded(c.design());
            state.sigT.set(c.motion.reverseStart(layers), now, Transaction::immediate());
            if (state.previewPhase != DuziArrivalPhase::shown) {
                state.previewPhase = DuziArrivalPhase::shown;
                state.changePhase(Transaction::immediate());
            }
            state.previewFade.set(1, now, Transaction::immediate());
            const Animation reverse = c.motion.reverseAnimation(layers);
            steps.nextTurn(token, [&state, f, reverse] {
                state.sigT.set(0, state.now(), Transaction::animated(reverse));
                state.previewFade.set(0, state.now(), Transaction::animated(Animation::easeIn(0.6 * f).delayed(0.4 * f)));
                state.changed();
            });
            steps.after(token, f + 0.2, [&state, token] {
                state.previewFade.set(1, state.now(), Transaction::immediate());
                replayOpening(state, token);
            });
            state.changed();
            return;
        }
        if (moves) {
            const double f = c.motion.closeDuration();
            rest(state);
            if (!(f > 0.001)) {
                state.changed();
                return;
            }
            if (p.signature != DuziSignature::none) {
                state.previewSigPlaying = true;
                state.previewSigTheme = recorded(c.design());
                state.sigC.set(1, now, Transaction::animated(Animation::linear(f)));
            }
            state.previewPhase = DuziArrivalPhase::leaving;
            state.changePhase(Transaction::animated(Animation::easeOut(f)));
            steps.after(token, f + 0.35, [&state, token] { replayOpening(state, token); });
        }
        state.changed();
        return;
    }

    case DuziReplayKind::fan: {
        std::optional<DuziSlotIndex> chosen;
        for (const DuziSlotIndex& seat : allSlots(state.view()->group)) {
            const auto& layers = state.view()->group.layers;
            if (seat.layer < 0 || seat.layer >= static_cast<std::int64_t>(layers.size())) continue;
            const auto& slots = layers[static_cast<std::size_t>(seat.layer)].slots;
            if (seat.slot < 0 || seat.slot >= static_cast<std::int64_t>(slots.size())) continue;
            if (slots[static_cast<std::size_t>(seat.slot)].kind == DuziActionKind::group) {
                chosen = seat;
                break;
            }
        }
        if (!chosen) return;
        rest(state);
        state.previewFanParent.reset();
        const DuziSlotIndex seat = *chosen;
        steps.after(token, 0.12, [&state, seat] {
            state.previewFanParent = seat;
            state.changed();
        });
        steps.after(token, 1.9, [&state, seat] {
            if (state.previewFanParent == seat) state.previewFanParent.reset();
            state.changed();
        });
        state.changed();
        return;
    }
    }
}

} // namespace vorn

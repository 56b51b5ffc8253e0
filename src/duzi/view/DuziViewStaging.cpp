/*
 * Runs the clocks behind a ring's signature effect and its open fan, and reads them back for
 * drawing. `stageFan` and `startSignatureClock` change the state: they set values at once or
 * through scheduled steps, and tell the host to redraw. The methods that take a context read it
 * without changing the state. For a design with a live signature the drawn fan is the state's
 * `fanShown`, which outlives the host's fan until its closing run ends.
 */
#include "duzi/view/DuziViewStaging.h"

#include "duzi/view/DuziSeatPlacement.h"
#include "duzi/view/DuziViewContext.h"

#include <algorithm>

namespace vorn {

namespace {

double fanRate(const DuziDesignProfile& p) { return p.fanPace > 0 ? p.fanPace : p.pace; }

// The preview's recorded theme is compared with this value, under which Solaris counts as
// original.
DuziThemeKind recorded(DuziThemeKind design)
{
    return design == DuziThemeKind::solaris ? DuziThemeKind::original : design;
}

} // namespace

// One item settles at 0.6, five at 0.88, and from ten on the cap of 1.2 holds.
double DuziViewStaging::fanSettle(int items) { return std::min(0.6 + 0.07 * std::max(items - 1, 0), 1.2); }

std::optional<DuziExpansion> DuziViewStaging::activeExpansion(const DuziViewContext& c)
{
    if (c.view.isLeaving) return std::nullopt;
    if (c.view.expansion) return c.view.expansion;
    if (c.view.isPreview) {
        const auto seat = c.state.previewFanParent ? c.state.previewFanParent : c.view.selected;
        if (!seat) return std::nullopt;
        return DuziSeatPlacement::expansionFor(c, static_cast<int>(seat->layer), static_cast<int>(seat->slot));
    }
    return std::nullopt;
}

std::optional<DuziExpansion> DuziViewStaging::shownExpansion(const DuziViewContext& c)
{
    if (!c.look.liveSignature()) return activeExpansion(c);
    // A closing fan is still drawn here after the host has dropped it, even while the ring leaves.
    if (c.state.fanShown) return c.state.fanShown;
    if (c.view.isLeaving) return std::nullopt;
    if (c.view.expansion && !c.view.expansion->items().empty()) return c.view.expansion;
    return std::nullopt;
}

double DuziViewStaging::currentSigT(const DuziViewContext& c)
{
    if (!c.view.isPreview) return c.state.sigT.value(c.t);
    if (c.state.previewSigPlaying && c.state.previewSigTheme == recorded(c.design())) return c.state.sigT.value(c.t);
    return 1.7;
}

double DuziViewStaging::currentSigC(const DuziViewContext& c)
{
    if (!c.view.isPreview) return c.state.sigC.value(c.t);
    if (c.state.previewSigPlaying && c.state.previewSigTheme == recorded(c.design())) return c.state.sigC.value(c.t);
    return 0;
}

DuziArrivalPhase DuziViewStaging::arrivalPhase(const DuziViewContext& c)
{
    if (c.view.isPreview) return c.state.previewPhase;
    // A live ring never reports `leaving` here; that phase can come from the preview alone.
    if (c.view.isLeaving) return DuziArrivalPhase::hidden;
    return c.state.hasAppeared ? DuziArrivalPhase::shown : DuziArrivalPhase::hidden;
}

DuziPose DuziViewStaging::duziPose(const DuziViewContext& c)
{
    DuziPose pose = c.motion.pose(arrivalPhase(c), 0);
    if (c.design() == DuziThemeKind::obsidian) {
        pose.scale = 1;
        pose.rotation = 0;
        pose.rise = 0;
    }
    return pose;
}

int DuziViewStaging::largestLayerCount(const DuziViewContext& c)
{
    // Without layers the answer is 1, but a ring whose layers are all empty gives 0.
    if (c.view.group.layers.empty()) return 1;
    std::size_t most = 0;
    for (const auto& layer : c.view.group.layers) most = std::max(most, layer.slots.size());
    return static_cast<int>(most);
}

bool DuziViewStaging::hasCentreSignature(const DuziViewContext& c)
{
    return c.look.designMoves && c.profile().signature != DuziSignature::none;
}

void DuziViewStaging::stageFan(DuziViewState& state, const std::optional<DuziExpansion>& next)
{
    if (!state.view()) return;
    DuziViewContext c = DuziViewContext::make(*state.view(), state, state.now());
    if (!c.look.liveSignature()) return;
    const DuziDesignProfile& p = c.profile();
    const double now = state.now();
    // A new generation makes pending steps of the previous fan change do nothing, so an old
    // closing step cannot clear the fan opened now.
    const std::int64_t token = state.fanSteps().begin();
    state.fanGeneration = token;
    const double k = std::max(c.motion.tuning().length, 0.3);
    const double rate = fanRate(p);
    const Transaction immediate = Transaction::immediate();
    GenerationSteps& steps = state.fanSteps();

    if (next && !next->items().empty()) {
        // The clocks are not reset when the same seat's fan is still shown and not fading, so a
        // changed item list does not replay the opening.
        const bool restart =
            !(state.fanShown && state.fanShown->parent == next->parent && !(state.fanC.value(now) > 0));
        if (state.fanReversing && state.fanShown && state.fanShown->parent.layer == next->parent.layer) {
            const bool sameSeat = state.fanShown->parent.slot == next->parent.slot;
            state.fanShown = next;
            // Reopening the seat whose fan is running backwards turns the clock round from where
            // it stands. With five items and k and rate 1, it reaches 0.88 in 0.88 s and at 0.93 s
            // jumps to 1.2, the same end value as a full opening.
            if (sameSeat) {
                state.fanReversing = false;
                const double settle = fanSettle(static_cast<int>(next->items().size()));
                const double duration = settle * k / rate;
                steps.nextTurn(token, [&state, settle, duration] {
                    state.fanT.set(settle, state.now(), Transaction::animated(Animation::linear(duration)));
                    state.changed();
                });
                steps.after(token, duration + 0.05, [&state] {
                    state.fanT.set(1.2, state.now(), Transaction::immediate());
                    state.changed();
                });
                state.changed();
                return;
            }
        } else {
            state.fanShown = next;
        }
        state.fanReversing = false;
        if (restart) {
            state.fanT.set(0, now, immediate);
            state.fanC.set(0, now, immediate);
            const double duration = 1.2 * k / rate;
            steps.nextTurn(token, [&state, duration] {
                state.fanT.set(1.2, state.now(), Transaction::animated(Animation::linear(duration)));
                state.changed();
            });
        }
        state.changed();
        return;
    }

    if (!state.fanShown) return;
    if (!p.fanReversesClock) {
        // The fade leaves `fanT` alone and removes the fan 0.03 s after it ends; with k and rate 1
        // the default share gives a fade of 0.26 s and removal at 0.29 s.
        const double share = p.signature == DuziSignature::sonar ? 0.3 : p.signature == DuziSignature::boot ? 0.24 : 0.26;
        const double d = k * share / rate;
        state.fanC.set(1, now, Transaction::animated(Animation::linear(d)));
        steps.after(token, d + 0.03, [&state] {
            state.fanShown.reset();
            state.fanT.set(0, state.now(), Transaction::immediate());
            state.fanC.set(0, state.now(), Transaction::immediate());
            state.changed();
        });
        state.changed();
        return;
    }
    const double settle = fanSettle(static_cast<int>(state.fanShown->items().size()));
    state.fanReversing = true;
    // An open fan rests at 1.2, which can lie past its settled value, so the clock is first cut
    // back to that value; otherwise the close would begin with a stretch in which nothing moves.
    // Five items, with all factors 1, take 0.92 s from 0.88 to -0.04.
    state.fanT.set(std::min(state.fanT.value(now), settle), now, immediate);
    const double d = k * (settle + 0.04) / rate / p.fanCloseSpeed;
    steps.nextTurn(token, [&state, d] {
        state.fanT.set(-0.04, state.now(), Transaction::animated(Animation::linear(d)));
        state.changed();
    });
    steps.after(token, d + 0.05, [&state] {
        state.fanReversing = false;
        state.fanShown.reset();
        state.fanT.set(0, state.now(), Transaction::immediate());
        state.fanC.set(0, state.now(), Transaction::immediate());
        state.changed();
    });
    state.changed();
}

void DuziViewStaging::startSignatureClock(DuziViewState& state)
{
    if (!state.view()) return;
    DuziViewContext c = DuziViewContext::make(*state.view(), state, state.now());
    const DuziDesignProfile& p = c.profile();
    if (!c.look.designMoves || p.signature == DuziSignature::none) return;
    const double now = state.now();
    state.sigT.set(0, now, Transaction::immediate());
    state.sigC.set(0, now, Transaction::immediate());
    const double duration = std::max(c.motion.tuning().length, 0.3) * 1.7 / p.pace;
    // The current generation is reused and no new one begun, so steps already waiting are not
    // cancelled. A length and pace of 1 make the run last 1.7 s.
    state.plainSteps().nextTurn(state.plainSteps().current(), [&state, duration] {
        state.sigT.set(1.7, state.now(), Transaction::animated(Animation::linear(duration)));
        state.changed();
    });
    state.changed();
}

} // namespace vorn

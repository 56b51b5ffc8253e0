/*
 * Boils a transition down to one opacity and one transform for a given moment, keeping nothing
 * between calls. Playing a frame and measuring a side both pick the insertion or removal list and
 * lend the fallback to an effect without its own animation. A frame then asks for each effect's
 * progress and folds the results together in list order, while the span keeps the latest ending.
 */
#include "duzi/view/DuziFanPlayback.h"

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

double mix(double a, double b, double f) { return a + (b - a) * f; }

AffineTransform toLayer(const DuziAffine& m) { return {m.a, m.b, m.c, m.d, m.tx, m.ty}; }

} // namespace

// Asks the spring what remains of a unit displacement and subtracts it from 1, so 0.25 left means
// 0.75 done. A spring that overshoots gives more than 1, and that is passed on unclamped.
double DuziFanPlayback::progress(const std::optional<Animation>& animation, double elapsed)
{
    if (!animation) return 1;
    // Positive infinity counts as finished; negative infinity and NaN count as not started.
    if (!std::isfinite(elapsed)) return elapsed > 0 ? 1 : 0;
    const SpringState left = animation->remaining({1, 0}, std::max(elapsed, 0.0));
    const double p = 1 - left.displacement;
    return std::isfinite(p) ? p : 1;
}

DuziFanPlayback::Frame DuziFanPlayback::at(const DuziTransition& transition, bool inserting, double elapsed, Vec2 bounds,
                                           Vec2 pivot, const std::optional<Animation>& fallback)
{
    Frame frame;
    for (const DuziTransition::Effect& effect : inserting ? transition.insertion : transition.removal) {
        const double p = progress(effect.animation ? effect.animation : fallback, elapsed);
        // Inserting goes active → identity; leaving goes identity → active.
        const double f = inserting ? p : 1 - p;
        if (std::holds_alternative<DuziTransition::Opacity>(effect.effect)) {
            // Opacity is clamped because overshoot has no meaning for it; poses and routes below
            // keep theirs.
            frame.opacity *= std::clamp(f, 0.0, 1.0);
        } else if (const auto* pose = std::get_if<DuziTransition::Pose>(&effect.effect)) {
            // Starts from the active pose, so whatever is not mixed below keeps the active side's
            // value.
            DuziFanPose now = pose->active;
            now.scale = mix(pose->active.scale, pose->identity.scale, f);
            now.rotation = mix(pose->active.rotation, pose->identity.rotation, f);
            now.rise = mix(pose->active.rise, pose->identity.rise, f);
            now.shift = {mix(pose->active.shift.width, pose->identity.shift.width, f),
                         mix(pose->active.shift.height, pose->identity.shift.height, f)};
            frame.transform = frame.transform.then(toLayer(now.transform({bounds.x, bounds.y})));
        } else if (const auto* path = std::get_if<DuziTransition::Path>(&effect.effect)) {
            DuziFanPath now = path->active;
            now.progress = mix(path->active.progress, path->identity.progress, f);
            const DuziFanPath::Placement place = now.resolve();
            AffineTransform moved = AffineTransform::rotationAbout(pivot, place.rotation)
                                        .then(AffineTransform::translation(place.offset.x, place.offset.y));
            frame.transform = frame.transform.then(moved);
        }
    }
    return frame;
}

double DuziFanPlayback::span(const DuziTransition& transition, bool inserting, const std::optional<Animation>& fallback)
{
    double longest = 0;
    for (const DuziTransition::Effect& effect : inserting ? transition.insertion : transition.removal) {
        const auto animation = effect.animation ? effect.animation : fallback;
        if (animation) longest = std::max(longest, animation->endTime({1, 0}, 0.001));
    }
    // An endless animation makes the side last 0 seconds, while a finite 12 is cut to 10.
    return std::isfinite(longest) ? std::min(longest, 10.0) : 0;
}

} // namespace vorn

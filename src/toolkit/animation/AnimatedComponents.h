#pragma once
// A value of N components that moves towards its target. Each change of target adds a segment that
// carries the difference between the old and the new target down to 0 under the change's
// animation; the presented value is the target plus what the segments still carry. Segments of
// timing curves run on side by side, so a change mid-flight keeps the position and the motion
// already under way. A spring without delay instead takes the present position and velocity as its
// start and replaces the running segments, so a retargeted spring is smooth in position and
// velocity (blending from the old spring's response and damping to its own over its blend
// duration, when it has one). A change without animation drops every segment: the value jumps.
//
// Time is passed in by the caller (seconds on any steady clock), which keeps this testable and
// lets one clock drive a whole view.

#include "toolkit/animation/Transaction.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <vector>

namespace vorn {

template <std::size_t N>
class AnimatedComponents {
public:
    using Components = std::array<double, N>;

    AnimatedComponents() { target_.fill(0); }
    explicit AnimatedComponents(const Components& initial) : target_(initial) {}

    const Components& target() const { return target_; }

    // Sets a new target at `now` under `transaction`.
    void set(const Components& target, double now, const Transaction& transaction)
    {
        const std::optional<Animation> animation = transaction.effectiveAnimation();
        prune(now);
        if (!animation) {
            segments_.clear();
            target_ = target;
            return;
        }
        Segment segment;
        segment.animation = *animation;
        segment.start = now;
        if (animation->isSpring() && animation->delay <= 0) {
            const Components present = value(now);
            const Components motion = velocity(now);
            const double pace = animation->speed > 0 ? animation->speed : 1;
            for (std::size_t i = 0; i < N; ++i)
                segment.start_[i] = {present[i] - target[i], motion[i] / pace};
            // Taking over from a spring still in motion: blend from its parameters to ours.
            if (animation->spring()->blendDuration > 0)
                for (auto it = segments_.rbegin(); it != segments_.rend(); ++it)
                    if (const Spring* running = it->animation.spring(); running && now < it->end) {
                        segment.blendFrom = *running;
                        break;
                    }
            segments_.clear();
        } else {
            for (std::size_t i = 0; i < N; ++i)
                segment.start_[i] = {target_[i] - target[i], 0};
        }
        const double tolerance = settleTolerance(segment);
        segment.end = now;
        for (const SpringState& start : segment.start_) {
            double end = segment.animation.endTime(start, tolerance);
            if (segment.blendFrom) {
                // Settles from where the blend leaves it.
                const Spring& spring = *segment.animation.spring();
                const double pace = segment.animation.speed > 0 ? segment.animation.speed : 1;
                const SpringState after = spring.evolveBlended(*segment.blendFrom, start, spring.blendDuration);
                end = (spring.blendDuration + spring.settlingDuration(after, tolerance)) / pace;
            }
            segment.end = std::max(segment.end, now + end);
        }
        target_ = target;
        if (segment.isStill())
            return;
        segments_.push_back(segment);
    }

    // Jumps to `target` and stops every motion.
    void reset(const Components& target)
    {
        segments_.clear();
        target_ = target;
    }

    // A segment that has ended adds nothing: a settled value stands exactly at its target, so what is
    // drawn from it (a kept picture compared by content) stays the same from frame to frame.
    Components value(double now) const
    {
        Components result = target_;
        for (const Segment& segment : segments_)
            for (std::size_t i = 0; i < N && now < segment.end; ++i)
                result[i] += segment.remaining(i, now).displacement;
        return result;
    }

    Components velocity(double now) const
    {
        Components result{};
        for (const Segment& segment : segments_)
            for (std::size_t i = 0; i < N && now < segment.end; ++i)
                result[i] += segment.remaining(i, now).velocity;
        return result;
    }

    bool isAnimating(double now) const
    {
        return std::any_of(segments_.begin(), segments_.end(),
                           [now](const Segment& segment) { return now < segment.end; });
    }

    // Forgets segments that have ended; their remaining displacement is 0 (or within tolerance).
    void prune(double now)
    {
        std::erase_if(segments_, [now](const Segment& segment) { return now >= segment.end; });
    }

private:
    struct Segment {
        Animation animation;
        double start = 0;
        double end = 0;
        std::array<SpringState, N> start_{};
        std::optional<Spring> blendFrom; // the spring this one took over from, when it blends

        SpringState remaining(std::size_t component, double now) const
        {
            if (!blendFrom)
                return animation.remaining(start_[component], now - start);
            const double pace = animation.speed > 0 ? animation.speed : 1;
            const double time = (now - start) * pace;
            if (time < 0)
                return {start_[component].displacement, 0};
            SpringState state = animation.spring()->evolveBlended(*blendFrom, start_[component], time);
            state.velocity *= pace;
            return state;
        }

        SpringState largest() const
        {
            SpringState widest;
            for (const SpringState& state : start_) {
                widest.displacement = std::max(widest.displacement, std::abs(state.displacement));
                widest.velocity = std::max(widest.velocity, std::abs(state.velocity));
            }
            return widest;
        }
        bool isStill() const
        {
            return std::all_of(start_.begin(), start_.end(),
                               [](const SpringState& s) { return s.displacement == 0 && s.velocity == 0; });
        }
    };

    // A spring is over once it stays within a ten-thousandth of the distance it had to travel
    // (velocity counted as the distance it would cover in a period).
    static double settleTolerance(const Segment& segment)
    {
        const SpringState widest = segment.largest();
        double reach = widest.displacement;
        if (const Spring* spring = segment.animation.spring())
            reach = std::max(reach, widest.velocity * spring->response);
        return std::max(reach * 1e-4, 1e-12);
    }

    Components target_;
    std::vector<Segment> segments_;
};

} // namespace vorn

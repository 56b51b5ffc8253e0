#pragma once
// Where the pointer stands over an open ring, for the pieces of a design that light themselves from it.
// The ring's session owns one for the life of the ring; its sampler moves `rim` up to 120 times a
// second, so both setters drop moves below a threshold on both axes (the stored point stays put until
// a later position differs from it by at least the threshold on one axis) and observers redraw only
// for an accepted change. Offsets are from the ring's centre in points, y down. Main thread only.

#include "base/Published.h"
#include "base/Subscription.h"
#include "duzi/panel/DuziPoint.h"

#include <functional>
#include <optional>

namespace vorn {

class DuziPointerLight {
public:
    struct Points {
        std::optional<DuziPoint> point{}; // where the light stands
        std::optional<DuziPoint> rim{};   // the pointer, while it is over a seat or the hub
        friend bool operator==(const Points&, const Points&) = default;
    };

    static constexpr double pointThreshold = 1.5;
    static constexpr double rimThreshold = 0.75;

    const std::optional<DuziPoint>& point() const { return points_.value().point; }
    const std::optional<DuziPoint>& rim() const { return points_.value().rim; }
    const Points& points() const { return points_.value(); }

    // Each returns whether the change was accepted (and observers told).
    bool update(std::optional<DuziPoint> to);
    bool updateRim(std::optional<DuziPoint> to);

    [[nodiscard]] Subscription watch(std::function<void(const Points&)> observer) { return points_.subscribe(std::move(observer)); }

private:
    Published<Points> points_{};
};

} // namespace vorn

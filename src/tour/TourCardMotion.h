#pragma once
// How the card moves between steps: its text block cross-fades (the arriving copy slides in from
// the side the user is heading, the leaving copy slides out that way), and its glass box follows the
// height of the step's content on the tour's spring while the content stays pinned to the top.

#include "toolkit/animation/Spring.h"

#include <optional>

namespace vorn {

struct TourTextCopy {
    double opacity = 1;
    double shift = 0; // content units, positive to the right
    friend bool operator==(const TourTextCopy&, const TourTextCopy&) = default;
};

struct TourTextTransition {
    static constexpr double kSeconds = 0.1;
    static constexpr double kShift = 10;

    TourTextCopy arriving;
    TourTextCopy leaving{0, 0};
    // The leaving copy still shows.
    bool running = false;

    // `since` seconds after the step on show changed; under Reduce Motion the text changes at once.
    static TourTextTransition at(double since, bool forward, bool reduceMotion);
};

// The card box's height.
class TourCardBox {
public:
    // `natural` is the content's height; `animate` is false before the card has appeared and under
    // Reduce Motion, when the box jumps. The first height always jumps.
    void follow(double natural, double now, bool animate);
    double height(double now) const;
    // Still moving at `now`.
    bool moving(double now) const;

private:
    std::optional<double> to_;
    double from_ = 0;
    double start_ = -1e9;
};

} // namespace vorn

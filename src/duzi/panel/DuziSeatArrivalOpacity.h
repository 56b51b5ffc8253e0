#pragma once
// The opacity of a seat in its arrival. An ordinary seat takes its opacity with the caller's
// animation; an "instant" seat (the dial design) switches on by itself at its turn, so the seats
// click on one after another.

#include "toolkit/animation/Animation.h"

#include <optional>

namespace vorn {

struct DuziSeatArrivalOpacity {
    bool hidden = false;
    double hiddenOpacity = 0;
    bool instant = false;
    double delay = 0;
    bool leaving = false;
    std::optional<Animation> leaveAnimation;
    bool glass = false;

    double opacity() const { return hidden ? hiddenOpacity : 1; }

    // How the opacity travels when `hidden` changes.
    struct Change {
        bool ownAnimation = false;           // false: the caller's transaction animates it
        std::optional<Animation> animation;  // with ownAnimation: this one, none = at once
        friend bool operator==(const Change&, const Change&) = default;
    };
    Change change() const;
};

} // namespace vorn

#pragma once
// How a view enters and leaves, as a description the ring view plays: each side is a list of effects,
// each going from its active state (off screen) to its identity state (in place) under an animation.
// An effect without an animation follows whatever animation the surrounding change runs under. A
// transition with no effects on either side is the identity: the view appears and goes at once.

#include "duzi/panel/DuziFanPath.h"
#include "duzi/panel/DuziFanPose.h"

#include "toolkit/animation/Animation.h"

#include <optional>
#include <variant>
#include <vector>

namespace vorn {

struct DuziTransition {
    struct Opacity {
        friend bool operator==(const Opacity&, const Opacity&) = default;
    }; // 0 when active, 1 in place
    struct Pose {
        DuziFanPose active;
        DuziFanPose identity;
        friend bool operator==(const Pose&, const Pose&) = default;
    };
    struct Path {
        DuziFanPath active;   // progress at the start of the route
        DuziFanPath identity; // progress 1
        friend bool operator==(const Path&, const Path&) = default;
    };
    struct Effect {
        std::variant<Opacity, Pose, Path> effect;
        std::optional<Animation> animation;
        friend bool operator==(const Effect&, const Effect&) = default;
    };

    std::vector<Effect> insertion;
    std::vector<Effect> removal;

    static DuziTransition identity() { return {}; }
    bool isIdentity() const { return insertion.empty() && removal.empty(); }

    template <class T>
    const Effect* find(bool inserting) const
    {
        for (const auto& e : inserting ? insertion : removal)
            if (std::holds_alternative<T>(e.effect)) return &e;
        return nullptr;
    }

    friend bool operator==(const DuziTransition&, const DuziTransition&) = default;
};

} // namespace vorn

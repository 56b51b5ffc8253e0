#pragma once
// Moves a fan seat or its symbol along its route from the parent seat (progress 0) to its place
// (progress 1). Points are relative to the ring's centre (y down). `seatArc` travels around the centre
// and turns the seat with it (the seat's layer is as large as the ring and centred on it); `glyphArc`
// follows the same arc upright; `curl` spirals out of the parent, the twist unwinding on arrival.

#include "duzi/panel/DuziPoint.h"

namespace vorn {

struct DuziFanPath {
    enum class Kind { seatArc, glyphArc, curl };

    double progress = 1;
    Kind kind = Kind::seatArc;
    DuziPoint parent;
    DuziPoint place;
    bool sameRadius = false;
    double twist = 0; // degrees of curl at the start

    struct Placement {
        DuziPoint offset;      // added to the content's position
        double rotation = 0;   // radians about the content's centre (seatArc only)
        friend bool operator==(const Placement&, const Placement&) = default;
    };
    Placement resolve() const;

    friend bool operator==(const DuziFanPath&, const DuziFanPath&) = default;
};

} // namespace vorn

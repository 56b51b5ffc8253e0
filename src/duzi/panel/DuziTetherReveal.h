#pragma once
// Reveals a tether drawn in the content by clipping it to a stroked segment that grows from `start`
// towards `end` as `progress` goes from 0 to 1: 40 points wide, round caps, miter joins (limit 10), no
// dashes. At progress 0 the clip is a round dot 40 points across at `start`.

#include "duzi/panel/DuziPoint.h"

namespace vorn {

struct DuziTetherReveal {
    double progress = 1;
    DuziPoint start;
    DuziPoint end;

    struct TetherClip {
        double progress = 1;
        DuziPoint start;
        DuziPoint end;

        static constexpr double width = 40;
        static constexpr double miterLimit = 10;
        // The segment whose stroke outline is the clip (the rectangle the clip is asked for is ignored).
        struct Segment {
            DuziPoint from;
            DuziPoint to;
            friend bool operator==(const Segment&, const Segment&) = default;
        };
        Segment segment() const;
    };

    TetherClip clip() const { return {progress, start, end}; }
};

} // namespace vorn

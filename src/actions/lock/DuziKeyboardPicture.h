#pragma once
// The small keyboard drawn at the top of both lock cards, and the padlock on its lock key, as plain
// geometry the windows paint. Three rows of `columns` keys; the lock key (unless dimmed) carries a
// padlock whose shackle swings open about its left foot and lifts as `open` goes from 0 to 1.

#include "actions/lock/DuziLockPanels.h"

#include <vector>

namespace vorn {

struct DuziPictureKey {
    DuziLockRect cell;   // 34 × 28; the plain key's base shows 2.5 points below it
    bool isLock = false;
};

struct DuziKeyboardPicture {
    static constexpr int kRows = 3;
    static constexpr double kKeyWidth = 34, kKeyHeight = 28, kBaseDrop = 2.5, kGap = 8, kCorner = 8;

    int columns = 7;
    int lockRow = 1;
    int lockColumn = 3;
    bool dimmed = false;

    double width() const;
    double height() const;
    std::vector<DuziPictureKey> keys() const;
};

// The padlock in the square it gets from the offered space, y growing downwards.
struct DuziLockGlyphGeometry {
    double unit = 0;                 // u: the square's side / 16
    double squareX = 0, squareY = 0; // the square's top-left corner, centred in the offered space
    double shackleAngleDegrees = 0;  // negative: counter-clockwise on screen
    double shackleLift = 0;
    double pivotX = 0, pivotY = 0;   // the left foot of the shackle, in the square
    DuziLockRect body;               // in the square
    double bodyCorner = 0;
    double strokeWidth = 0;

    static DuziLockGlyphGeometry fitting(double width, double height, double open);
};

} // namespace vorn

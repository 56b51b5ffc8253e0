#pragma once
// The dial design's tick ring ratchets round in notches while the ring opens: one notch per period
// after `offset`, each an ease-out over 0.94 of a period, one full turn in all.

namespace vorn {

struct DuziDialRatchet {
    double time = 0; // seconds since the ratchet started
    int steps = 0;   // notches in a full turn; below 2 counts as 1
    double period = 0;
    double offset = 0;

    double rotationDegrees() const;
    static double length(int steps, double period, double offset);
};

} // namespace vorn

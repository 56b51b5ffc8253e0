#pragma once
// The moons of one open solaris fan: the items sit in rows just outside the orbits, centred on the
// group's planet and tied to it by a tether. Ring coordinates (y down).

#include "duzi/panel/DuziPoint.h"

#include <vector>

namespace vorn {

struct SolarisMoons {
    DuziPoint parent;             // centre of the group's planet
    double orbit = 0;             // radius of the first moon row
    std::vector<DuziPoint> points; // moon centres, in item order
    double away = 0;              // direction centre → planet, radians (0 right, clockwise)
    std::vector<double> rows;     // radii of the rows in use
    DuziPoint hub;                // first row's point on the planet's ray; the tether runs parent → hub
    int hubItem = 0;              // moon nearest to hub

    friend bool operator==(const SolarisMoons&, const SolarisMoons&) = default;
};

} // namespace vorn

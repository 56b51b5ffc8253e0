#include "duzi/panel/DuziDialMarker.h"

#include "duzi/panel/DuziAffine.h"

#include <numbers>

namespace vorn {

std::array<DuziPoint, 3> DuziDialMarker::triangle(DuziSize view) const
{
    const DuziPoint c{view.width / 2, view.height / 2};
    const DuziAffine turn = DuziAffine::about(c, DuziAffine::rotation(angle * std::numbers::pi / 180));
    const double tipY = c.y - (radius + 13.5 * scale);
    const double baseY = c.y - (radius + 20.5 * scale);
    return {turn.map({c.x, tipY}), turn.map({c.x - 4 * scale, baseY}), turn.map({c.x + 4 * scale, baseY})};
}

} // namespace vorn

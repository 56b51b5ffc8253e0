/*
 * Composes a seat's pose about one pivot: scaling applies first, then the turn, then the move, so
 * `shift` and `rise` are neither scaled nor rotated.
 */
#include "duzi/panel/DuziFanPose.h"

#include <numbers>

namespace vorn {

DuziAffine DuziFanPose::transform(DuziSize bounds) const
{
    const DuziPoint pivot = anchor.in(bounds);
    const DuziAffine scaled = DuziAffine::about(pivot, DuziAffine::scaling(scale, scale));
    const DuziAffine turned = DuziAffine::about(pivot, DuziAffine::rotation(rotation * std::numbers::pi / 180));
    return DuziAffine::translation(shift.width, shift.height + rise).after(turned).after(scaled);
}

} // namespace vorn

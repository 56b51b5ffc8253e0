#pragma once
// How the lock cards' pill buttons answer the pointer. Both show their label at 0.8 while pressed,
// scaled to 0.99 about its centre. The permission card's buttons then take the design system's hover
// look for solid controls (0.9 while the pointer is over an enabled button); the Unlock pill instead
// dims to 0.9 with the card's own hover of its capsule, eased, so `hover` runs 0 … 1. The opacities
// multiply: a pill pressed under the pointer shows at 0.72.

namespace vorn {

struct DuziPillPose {
    double opacity = 1;
    double scale = 1;
    friend bool operator==(const DuziPillPose&, const DuziPillPose&) = default;
};

DuziPillPose duziPillButtonStyle(bool pressed, bool hovering, bool enabled);
DuziPillPose duziUnlockPillStyle(bool pressed, double hover, bool enabled);

} // namespace vorn

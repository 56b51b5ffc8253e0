#pragma once
// What a warm-up of the ring panel draws into the shared stores, unseen. At launch the hovered looks
// too; once the kept pictures were let go, the opening alone: every seat's hovered look holds several
// times the opening's memory, more than a resting program may keep.

namespace vorn {

enum class DuziWarmPictures {
    opening,
    openingAndHovers,
};

} // namespace vorn

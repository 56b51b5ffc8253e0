#pragma once
// What the ring's caption remembers from one frame to the next so that its changes can move: the
// text it showed (none before its first frame), the text before that, which fades out while the new
// one fades in, and the parent seat of the fan drawn last (a new fan moves the caption with the
// design's fan opening); and where a click renames the ring, for its help. Kept in the view state, main
// thread only.

#include "model/DuziSlotIndex.h"
#include "toolkit/layer/Box.h"

#include <optional>
#include <string>

namespace vorn {

struct DuziCaptionMemory {
    std::optional<std::string> text;
    std::string previous;
    std::optional<DuziSlotIndex> fanParent;
    std::optional<Box> renameFrame; // the caption's plate while it renames the ring, in the view's coordinates
};

} // namespace vorn

#pragma once
// The glass under one seat. Off: the content as it is. In the settings preview the glass is imitated by
// two flat fills in the seat's outline (black 0.62, 0.72 when hovered, and a white sheen); on the live
// ring the designs' glass chrome is applied (veil fill, light backing 0.55).

#include "duzi/view/DuziDesignPieces.h"

namespace vorn {

struct DuziSeatGlass {
    bool isOn = false;
    Path shape{};
    bool isHovering = false;
    bool isPreview = false;
    bool inWindow = false;

    DuziDesignDrawing body(DuziDesignDrawing content, DuziDesignPieces& pieces, const DuziDesignFrame& frame) const;
};

} // namespace vorn

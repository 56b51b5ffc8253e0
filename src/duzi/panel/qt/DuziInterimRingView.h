#pragma once
// A plain drawing of the shown ring until the full ring view takes its place: the plate with a band
// per layer, the hub, and each seat (and each item of an open fan) as a disc with its slot's title.
// The hovered seat and the armed hub light up. Built as a layer tree from the panel's content, in the
// panel's own coordinates: the ring square at the top, the caption strip below it.

#include "duzi/panel/DuziPanelContent.h"
#include "toolkit/layer/Layer.h"

namespace vorn {

class DuziInterimRingView {
public:
    static LayerTree build(const DuziPanelContent& content);
    // The ring's outline in panel coordinates, for cutting the window where it cannot be see-through.
    static Path outline(const DuziPanelContent& content);
};

} // namespace vorn

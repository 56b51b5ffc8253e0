#pragma once
// What the ring panel's window shows: the live ring of a session in a square of `duziSide` points
// with a strip of `captionSpace` points below it for the ring's caption, and the three ways the
// content reports a click: a seat chosen, a click on the ring's disc that no seat took, the hub.

#include "duzi/panel/DuziSession.h"
#include "model/DuziSlotIndex.h"

#include <functional>
#include <memory>

namespace vorn {

struct DuziPanelContent {
    std::shared_ptr<DuziSession> session;
    double duziSide = 1;
    double captionSpace = 0;
    std::function<void(DuziSlotIndex)> onActivate;
    std::function<void()> onDuziClick;
    std::function<void()> onClose;

    // Content that shows nothing and answers nothing, for a window about to go.
    static DuziPanelContent throwAway(const DuziConfiguration& config);
};

} // namespace vorn

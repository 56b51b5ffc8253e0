#pragma once
// The ring view: one ring as a value made from the 24 inputs its host hands it. Two hosts build it: the
// ring panel (the live ring under the pointer: group, configuration, hover, fan, closing flags, the
// pointer light, a click and a hub handler) and the settings preview (the ring being edited, with the
// editing callbacks and `isPreview`). A host makes a new value whenever its own inputs change.
//
// Everything the view remembers between values (26 states: whether it has appeared, its staged
// animations, the preview's hover, fan, drag and replay) lives in DuziViewState, which the host keeps
// for the view's place. The view's computed values (DuziViewLook, DuziViewPlacement,
// DuziSeatPlacement, DuziViewStaging), its handlers (DuziViewHandlers, DuziPreviewReplays) and its
// picture (DuziViewBody with DuziCoreStack) all read a DuziViewContext: this value, its state, the
// colour scheme and the frame's time.

#include "base/Uuid.h"
#include "duzi/panel/DuziExpansion.h"
#include "duzi/panel/DuziReplay.h"
#include "duzi/view/DuziDesignPieces.h"
#include "model/DuziConfiguration.h"
#include "model/DuziGroup.h"
#include "model/DuziSlotIndex.h"
#include "toolkit/layer/Box.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

struct DuziView {
    // The inputs, in the order the view stores them. `hovered` is stored as `hoveredRaw`.
    DuziGroup group;
    DuziConfiguration config;
    std::optional<DuziSlotIndex> hoveredRaw;
    std::optional<DuziExpansion> expansion;
    bool isCentreHovered = false;
    bool isClosing = false;
    bool isLeaving = false;
    std::optional<DuziSlotIndex> selected;
    std::vector<std::string> trail;
    bool isPreview = false;
    std::function<void(std::optional<Box>)> onPreviewFanReach;
    // Set on the value after it is made, preview only: room below the ring for its caption.
    std::optional<double> previewRoomBelow;
    std::function<void(std::optional<DuziSlotIndex>)> onHover;
    std::function<void(bool)> onCentreHover;
    std::function<void(DuziSlotIndex)> onActivate;
    std::function<void()> onClose;
    std::function<void(DuziSlotIndex, DuziSlotIndex)> onMove;
    std::function<void(Uuid, DuziSlotIndex)> onRemove;
    std::shared_ptr<DuziPointerLight> pointerLight;
    std::function<void(Uuid, DuziSlotIndex, DuziSlotIndex)> onMoveFan;
    std::function<bool(DuziSlotIndex, Uuid, DuziSlotIndex)> onMoveAcross;
    std::function<void(bool)> onPreviewFan;
    std::function<void(std::string)> onRename;
    std::function<void(std::vector<std::string>, std::optional<DuziSlotIndex>)> onDropApps; // local file paths
    std::optional<DuziReplay> replay;

    // The live ring as the panel makes it: only the three required inputs; set the rest on the value.
    static DuziView live(DuziGroup group, DuziConfiguration config, std::optional<DuziSlotIndex> hovered);
    // The settings preview of a ring.
    static DuziView preview(DuziGroup group, DuziConfiguration config);
};

} // namespace vorn

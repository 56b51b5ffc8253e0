#pragma once
// The settings preview's editing gestures and their layers: hover, drag to move or remove, drop of
// apps, the remove button of the hovered seat, the ghost of the dragged seat and the remove badge.
// Points are in the view's "duzi" space. Until the editing issue replaces
// DuziProvisionalPreviewEditing.cpp, the handlers do nothing and the layers are absent.

#include "duzi/view/DuziViewContext.h"

#include <optional>
#include <string>
#include <vector>

namespace vorn {

struct DuziPreviewEditing {
    static void previewHoverChanged(DuziViewState& state, std::optional<Vec2> point);
    static void dragChanged(DuziViewState& state, Vec2 start, Vec2 location);
    static void dragEnded(DuziViewState& state, Vec2 start, Vec2 location);
    // Local file paths dropped at a point.
    static void dropApps(DuziViewState& state, const std::vector<std::string>& paths, Vec2 point);
    static std::optional<Layer> seatRemoveButton(const DuziViewContext& context);
    static std::optional<Layer> dragGhost(const DuziViewContext& context);
    static std::optional<Layer> dragRemoveBadge(const DuziViewContext& context);
};

} // namespace vorn

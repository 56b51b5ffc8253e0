// Stand-in until the preview's editing is built: nothing reacts and nothing is drawn.
#include "duzi/view/DuziPreviewEditing.h"

namespace vorn {

void DuziPreviewEditing::previewHoverChanged(DuziViewState&, std::optional<Vec2>) {}
void DuziPreviewEditing::dragChanged(DuziViewState&, Vec2, Vec2) {}
void DuziPreviewEditing::dragEnded(DuziViewState&, Vec2, Vec2) {}
void DuziPreviewEditing::dropApps(DuziViewState&, const std::vector<std::string>&, Vec2) {}
std::optional<Layer> DuziPreviewEditing::seatRemoveButton(const DuziViewContext&) { return std::nullopt; }
std::optional<Layer> DuziPreviewEditing::dragGhost(const DuziViewContext&) { return std::nullopt; }
std::optional<Layer> DuziPreviewEditing::dragRemoveBadge(const DuziViewContext&) { return std::nullopt; }

} // namespace vorn

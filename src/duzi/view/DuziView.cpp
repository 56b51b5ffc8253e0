/*
 * Makes ring values from inputs it moves in; a preview is a live value with one flag changed.
 */
#include "duzi/view/DuziView.h"

namespace vorn {

DuziView DuziView::live(DuziGroup group, DuziConfiguration config, std::optional<DuziSlotIndex> hovered)
{
    DuziView view;
    view.group = std::move(group);
    view.config = std::move(config);
    view.hoveredRaw = hovered;
    return view;
}

DuziView DuziView::preview(DuziGroup group, DuziConfiguration config)
{
    // No hover goes in, since the preview's own is kept in DuziViewState.
    DuziView view = live(std::move(group), std::move(config), std::nullopt);
    view.isPreview = true;
    return view;
}

} // namespace vorn

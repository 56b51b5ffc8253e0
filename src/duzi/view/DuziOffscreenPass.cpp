/*
 * Switched on, the content becomes the single child of a compositing group clipped to the frame
 * rectangle.
 */
#include "duzi/view/DuziOffscreenPass.h"

namespace vorn {

Layer DuziOffscreenPass::body(Layer content, Box frame) const
{
    if (!on) return content;
    GroupLayer group;
    group.clip = Path::rect(frame);
    group.compositingGroup = true;
    group.children.push_back(std::move(content));
    return group;
}

} // namespace vorn

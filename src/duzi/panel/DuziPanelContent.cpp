#include "duzi/panel/DuziPanelContent.h"

namespace vorn {

DuziPanelContent DuziPanelContent::throwAway(const DuziConfiguration& config)
{
    DuziPanelContent content;
    content.session = std::make_shared<DuziSession>(config, Uuid::random());
    content.duziSide = 1;
    content.captionSpace = 0;
    content.onActivate = [](DuziSlotIndex) {};
    content.onDuziClick = [] {};
    content.onClose = [] {};
    return content;
}

} // namespace vorn

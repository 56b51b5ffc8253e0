#include "model/DuziSlotTitle.h"

#include "model/DuziConfigurationStructure.h"
#include "model/DuziNameLimit.h"
#include "model/DuziPathNames.h"
#include "model/DuziTextSlotTitle.h"

namespace vorn {

std::string displayTitle(const DuziAction& slot, const DuziConfiguration& configuration)
{
    if (!slot.title.empty()) return slot.title;
    switch (slot.kind) {
    case DuziActionKind::empty: return "Empty";
    case DuziActionKind::app:
    case DuziActionKind::file: {
        std::string name = pathNameWithoutExtension(slot.target);
        if (!name.empty()) return name;
        return slot.kind == DuziActionKind::app ? "App" : "File/Folder";
    }
    case DuziActionKind::link: {
        std::string host = linkHost(slot.target);
        return host.empty() ? "Link" : host;
    }
    case DuziActionKind::keystroke: return slot.keystroke ? slot.keystroke->displayString() : "Shortcut";
    case DuziActionKind::run: return slot.run ? slot.run->summary() : "Action";
    case DuziActionKind::text: return textSlotTitle(slot.target, DuziNameLimit::captionMaximum);
    case DuziActionKind::group: {
        const DuziGroup* ring = group(configuration, slot.groupID);
        return ring ? ring->name : "Group";
    }
    case DuziActionKind::cleanKeyboard: return "Zarar Iruz";
    case DuziActionKind::lockScreen: return "Lock Screen";
    }
    return "Empty";
}

} // namespace vorn

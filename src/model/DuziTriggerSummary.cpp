#include "model/DuziTriggerSummary.h"

#include "model/DuziMouseButtonName.h"
#include "model/DuziText.h"

#include <vector>

namespace vorn {

std::string triggerSummary(const DuziGroup& group)
{
    std::vector<std::string> parts;
    const auto keystroke = [&](const std::optional<DuziKeystroke>& k, const char* role) {
        if (k) parts.push_back(k->displayString() + role);
    };
    const auto mouse = [&](const std::optional<std::int64_t>& button, const char* role) {
        if (button) parts.push_back(duzi_text::lowerCased(duziMouseButtonName(*button)) + role);
    };
    const auto device = [&](const std::optional<DuziHIDSignature>& button, const char* role) {
        if (button) parts.push_back(duzi_text::lowerCased(hidButtonName(button->usagePage, button->usage)) + role);
    };
    constexpr const char* automatic = "";
    constexpr const char* always = " (always this ring)";
    constexpr const char* appRing = " (the app's ring)";

    if (group.keystroke)
        keystroke(group.keystroke, automatic);
    else if (group.hasShortcut)
        parts.emplace_back("a shortcut");
    keystroke(group.globalKeystroke, always);
    keystroke(group.appKeystroke, appRing);
    mouse(group.mouseButton, automatic);
    device(group.hidButton, automatic);
    mouse(group.appMouseButton, appRing);
    device(group.appHidButton, appRing);
    mouse(group.globalMouseButton, always);
    device(group.globalHidButton, always);

    if (parts.empty()) return "Nothing opens it yet";
    std::string summary = "Opens with ";
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) summary += " or ";
        summary += parts[i];
    }
    return summary;
}

bool hasMenuCommands(const DuziConfiguration& configuration)
{
    for (const auto& ring : configuration.groups)
        for (const auto& layer : ring.layers)
            for (const auto& slot : layer.slots)
                if (slot.smart) return true;
    return false;
}

std::size_t runSlotCount(const DuziConfiguration& configuration)
{
    std::size_t count = 0;
    for (const auto& ring : configuration.groups)
        for (const auto& layer : ring.layers)
            for (const auto& slot : layer.slots)
                if (slot.kind == DuziActionKind::run) ++count;
    return count;
}

} // namespace vorn

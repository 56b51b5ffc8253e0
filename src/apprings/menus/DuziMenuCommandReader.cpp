#include "apprings/menus/DuziMenuCommandReader.h"

#include "apprings/menus/DuziMenuKeyCodes.h"

namespace vorn {

struct DuziMenuCommandReader::Walk {
    double deadline = 0;
    bool cutShort = false;
    std::size_t visited = 0;
    std::vector<DuziDiscoveredCommand> commands;
};

std::vector<DuziDiscoveredCommand> DuziMenuCommandReader::read(const RunningApp& app)
{
    unfinished_ = false;
    if (!bus_.busAnswers()) return {};
    bus_.setMessagingTimeout(messagingTimeout);
    const double asked = now_();
    // An app without a menu bar says so at once; a busy one says nothing until the bus gives up.
    const auto ranIntoTimeOut = [&] { return now_() - asked >= messagingTimeout; };
    const MenuElement application = bus_.application(app.pid);
    const MenuElement bar = application ? bus_.menuBar(application) : nullptr;
    if (!bar) {
        unfinished_ = ranIntoTimeOut();
        return {};
    }
    Walk walk;
    walk.deadline = now_() + readTime;
    const auto barAttributes = bus_.attributes(bar);
    if (!barAttributes) {
        unfinished_ = ranIntoTimeOut();
        return {};
    }
    const auto& menus = barAttributes->children;
    for (std::size_t i = 0; i < menus.size(); ++i) {
        if (i < 2) {
            // The system menu and the app's own menu lead the bar only where the tree says so.
            const auto top = bus_.attributes(menus[i]);
            if (top && top->place != MenuBarPlace::ordinary) continue;
        }
        walkMenuCommands(walk, menus[i], 1);
    }
    unfinished_ = walk.cutShort;
    return std::move(walk.commands);
}

void DuziMenuCommandReader::walkMenuCommands(Walk& walk, const MenuElement& element, int depth)
{
    if (depth > deepest || walk.visited > mostElements) return;
    if (!(now_() < walk.deadline)) {
        walk.cutShort = true;
        return;
    }
    const auto attributes = bus_.attributes(element);
    if (!attributes) return;
    for (const auto& child : attributes->children) {
        if (!child) continue;
        ++walk.visited;
        if (auto command = readDiscoveredCommand(child)) walk.commands.push_back(std::move(*command));
        walkMenuCommands(walk, child, depth + 1);
    }
}

std::optional<DuziDiscoveredCommand> DuziMenuCommandReader::readDiscoveredCommand(const MenuElement& element)
{
    const auto attributes = bus_.attributes(element);
    if (!attributes || attributes->role != "AXMenuItem" || !attributes->title || attributes->title->empty()
        || !attributes->cmdChar)
        return std::nullopt;
    const auto c = menuShortcutCharacter(*attributes->cmdChar);
    if (!c) return std::nullopt;
    return DuziDiscoveredCommand{*attributes->title, *menuKeyCode(std::string_view(&*c, 1)),
                                 menuModifierFlags(attributes->cmdModifiers), attributes->enabled.value_or(true)};
}

} // namespace vorn

#include "apprings/menus/DuziMenuCapture.h"

#include "apprings/menus/DuziMenuKeyCodes.h"
#include "apprings/menus/DuziMenuTitles.h"

#include <chrono>

namespace vorn {

struct DuziMenuCapture::Pass {
    const DuziMenuCaptureRequest& request;
    double deadline = 0;
    std::vector<DuziMenuItemSnapshot> items;
    bool complete = true;
};

DuziMenuSnapshot DuziMenuCapture::capture(const DuziMenuCaptureRequest& request)
{
    const double start = now_();
    Pass pass{request, 0, {}, true};
    pass.complete = bus_.busAnswers();
    stoppedBecause_.clear();
    if (!pass.complete) stoppedBecause_ = "the accessibility bus did not answer";
    if (pass.complete) {
        bus_.setMessagingTimeout(messagingTimeout);
        pass.deadline = start + request.budget;
        const MenuElement application = bus_.application(request.app.pid);
        const MenuElement bar = application ? bus_.menuBar(application) : nullptr;
        const auto barNode = readNode(bus_, bar);
        if (!barNode) {
            pass.complete = false;
            stoppedBecause_ = !application ? "the app is not on the accessibility bus"
                : !bar                     ? "the app shows no menu bar"
                                           : "the app's menu bar did not answer";
        } else {
            for (std::size_t i = 0; i < barNode->children.size(); ++i) {
                const auto top = readNode(bus_, barNode->children[i]);
                if (!top || top->title.empty()) continue;
                if (i == 0 && top->place == MenuBarPlace::systemMenu) continue;
                if (isSkippedMenuTitle(top->title)) continue;
                for (const auto& menu : top->children) collectMenuItems(pass, menu, {top->title});
            }
        }
    }

    DuziMenuSnapshot snapshot;
    snapshot.bundleID = request.app.bundleID;
    if (!request.app.name.empty()) snapshot.appName = request.app.name;
    snapshot.appVersion = request.appVersion;
    snapshot.locale = request.locale;
    snapshot.items = std::move(pass.items);
    snapshot.complete = pass.complete;
    snapshot.elapsedMilliseconds = static_cast<std::int64_t>((now_() - start) * 1000.0);
    snapshot.capturedAt =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    return snapshot;
}

void DuziMenuCapture::collectMenuItems(Pass& pass, const MenuElement& menu, const std::vector<std::string>& path)
{
    if (path.size() > longestPath - 1) return;
    const auto menuNode = readNode(bus_, menu);
    if (!menuNode) {
        pass.complete = false;
        if (stoppedBecause_.empty()) stoppedBecause_ = "one of the app's menus did not answer";
        return;
    }
    for (const auto& child : menuNode->children) {
        if (pass.items.size() >= mostItems || now_() > pass.deadline) {
            pass.complete = false;
            if (stoppedBecause_.empty())
                stoppedBecause_ = pass.items.size() >= mostItems ? "the app has more menu items than are read"
                                                                 : "the app did not answer in time";
            return;
        }
        const auto node = readNode(bus_, child);
        if (!node || node->role != "AXMenuItem" || node->title.empty()) continue;
        std::vector<std::string> itemPath = path;
        itemPath.push_back(node->title);
        if (isSkippedMenuTitle(node->title)) continue;
        if (!node->children.empty()) {
            collectMenuItems(pass, node->children.front(), itemPath);
            continue;
        }
        DuziMenuItemSnapshot item;
        item.descriptor.bundleID = pass.request.app.bundleID;
        item.descriptor.path = std::move(itemPath);
        item.descriptor.appVersion = pass.request.appVersion;
        item.descriptor.locale = pass.request.locale;
        if (node->cmdChar)
            if (const auto c = menuShortcutCharacter(*node->cmdChar)) {
                item.descriptor.keyChar = std::string(1, *c);
                item.descriptor.keyCode = menuKeyCode(*item.descriptor.keyChar);
                item.descriptor.keyModifiers = menuModifierFlags(node->cmdModifiers);
            }
        item.isEnabled = node->enabled;
        item.canPress = canPress(bus_, node->element);
        pass.items.push_back(std::move(item));
    }
}

} // namespace vorn

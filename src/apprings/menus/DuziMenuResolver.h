#pragma once
// Finds the live menu item of a stored command by its path of titles, for one press or one
// availability check. Reads only the menus along the paths it is asked for (titles, states and
// children; the shortcuts are not needed to find an item) and keeps what it read for the rest of its
// pass; titles match after canonical composition, otherwise exactly. One per pass.

#include "apprings/menus/DuziMenuNode.h"
#include "model/DuziMenuCommandDescriptor.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

struct DuziMenuResolution {
    enum class Kind { found, missing, noMenu };
    Kind kind = Kind::noMenu;
    DuziMenuNode node;  // found: the item
    bool canPress = false;
    std::string reason; // missing: a sentence that says why
};

class DuziMenuResolver {
public:
    static constexpr double longestMessagingTimeout = 0.15;

    // `application` may be null (the app is not on the bus): then the menu bar cannot be read.
    DuziMenuResolver(MenuAccessibility& bus, MenuElement application, double budget, DuziMenuClock now);

    // The menu bar's children that could be read, the system menu included; none when the bar cannot be read.
    const std::vector<DuziMenuNode>* menuBarNodes();
    // The items under a prefix of titles; none when the prefix leads nowhere.
    const std::vector<DuziMenuNode>* nodesAtPath(const std::vector<std::string>& prefix);
    DuziMenuResolution resolve(const DuziMenuCommandDescriptor& descriptor);

    // For availability, which does not ask whether an item can be pressed: `canPress` stays false and
    // the action names are not read.
    void leavePressActionUnread() { readsPressAction_ = false; }

    double deadline() const { return deadline_; }
    bool pastDeadline() const { return now_() > deadline_; }

private:
    MenuAccessibility& bus_;
    MenuElement root_;
    std::map<std::string, std::vector<DuziMenuNode>> cache_;
    std::optional<std::vector<DuziMenuNode>> bar_;
    double deadline_;
    DuziMenuClock now_;
    bool readsPressAction_ = true;
};

// Titles compared as menus compare them: after canonical composition, exact and case-sensitive.
bool sameMenuTitle(std::string_view a, std::string_view b);

} // namespace vorn

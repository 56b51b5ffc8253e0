#pragma once
// One entry of a glass menu or right-click menu. A disabled entry is drawn faded and cannot be
// chosen; a separator is a thin rule between groups.

#include "base/Uuid.h"

#include <functional>
#include <optional>
#include <string>

namespace vorn {

struct DuziGlassMenuItem {
    Uuid id = Uuid::random();
    std::string title;
    std::optional<std::string> symbol;
    bool checked = false;
    bool destructive = false; // callers mark deleting entries; the card draws them like the others
    bool enabled = true;
    bool isSeparator = false;
    std::function<void()> run;

    // The one shared separator (one fixed id; the card keeps repeated separators apart by position).
    static const DuziGlassMenuItem& separator();
};

} // namespace vorn

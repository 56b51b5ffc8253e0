#pragma once
// The right-click menus of the strip's chips, built fresh when one opens: a ring chip's Rename,
// Change icon… and Remove…, and an app chip's Show in Apps, suggestions, fill, mouse button and
// reset entries, enabled by whether its app ring is shared and what it lacks.

#include "base/Uuid.h"
#include "model/DuziAppAssignment.h"
#include "model/DuziAppProfileSet.h"
#include "model/DuziConfiguration.h"
#include "kit/DuziGlassMenuItem.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

struct DuziRingChipActions {
    std::function<void(const Uuid&)> rename;
    std::function<void(const Uuid&)> changeIcon;
    std::function<void(const Uuid&)> remove;
};

// The App rings page's dialogs the app menu opens, and the strip's own steps.
struct DuziAppChipActions {
    std::function<void(const std::string& bundleID)> showInApps;
    std::function<void(const DuziAppAssignment&, const Uuid& profileID)> refreshSuggestions;
    std::function<void(const std::string& appName, const Uuid& profileID)> fill;
    std::function<void(const std::string& appName, const Uuid& profileID)> reset;
    std::function<void(const std::string& bundleID, const std::string& appName)> setMouseButton;
    std::function<void()> leaveAppDuzi;
    std::function<bool()> editingAppDuzi;
};

struct DuziChipMenus {
    static std::vector<DuziGlassMenuItem> ringMenu(const Uuid& ring, const DuziRingChipActions& actions);
    // Empty when the app's ring no longer exists, so no menu opens.
    static std::vector<DuziGlassMenuItem> appMenu(const DuziAppAssignment& app, const DuziAppProfileSet& set,
                                                  const DuziConfiguration& own, const DuziAppChipActions& actions);
    // "Mouse button: Back button…", or "Set a mouse button…" for an app without one.
    static std::string mouseButtonTitle(const DuziAppAssignment& app);
};

} // namespace vorn

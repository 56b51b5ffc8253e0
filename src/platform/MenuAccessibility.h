#pragma once
// The accessibility tree of other apps, as far as their menu bars go: whether the bus answers, the
// element of an app's process, its menu bar, the six attributes of one element, its action names and
// the press. Every answer comes from another program: an element may vanish between two calls, and a
// failed or odd reply reads as absent. Not thread-safe: one caller (the menu service's queue) at a time.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

// An element of the tree, opaque to its users; the implementation that made it reads it.
class MenuElementHandle {
public:
    virtual ~MenuElementHandle() = default;
};
using MenuElement = std::shared_ptr<const MenuElementHandle>;

// Where a menu-bar child stands. Some desktops lead the bar with a system menu and the app's own
// menu; the reader skips those only where the tree says so.
enum class MenuBarPlace { ordinary, systemMenu, appMenu };

struct MenuElementAttributes {
    std::optional<std::string> title;
    std::optional<std::string> role;          // "AXMenuBar", "AXMenu", "AXMenuItem", ...
    std::optional<bool> enabled;
    std::optional<std::string> cmdChar;       // the shortcut's character or key name
    std::optional<std::int64_t> cmdModifiers; // 1 shift, 2 option, 4 control, 8 no command key
    std::vector<MenuElement> children;
    MenuBarPlace place = MenuBarPlace::ordinary;
};

class MenuAccessibility {
public:
    // The action name of pressing a menu item, whatever the toolkit calls it.
    static constexpr const char* pressAction = "AXPress";

    virtual ~MenuAccessibility() = default;

    // The accessibility bus can be reached (the counterpart of being trusted for accessibility).
    virtual bool busAnswers() = 0;
    // How long one request may wait for an app's answer, in seconds.
    virtual void setMessagingTimeout(double seconds) = 0;
    // The element of the app with this process, or null when it is not on the bus.
    virtual MenuElement application(std::int32_t pid) = 0;
    // The app's menu bar, or null when it has none.
    virtual MenuElement menuBar(const MenuElement& application) = 0;
    // All six attributes in one request; none when the request failed (the element may be gone).
    virtual std::optional<MenuElementAttributes> attributes(const MenuElement& element) = 0;
    // The same without the shortcut (cmdChar and cmdModifiers absent), for walking down to a known
    // item, where the shortcut is not needed and reading it costs requests of its own on some buses.
    virtual std::optional<MenuElementAttributes> attributesWithoutShortcut(const MenuElement& element)
    {
        return attributes(element);
    }
    // The element's action names (the press reads as pressAction); none when the request failed.
    virtual std::optional<std::vector<std::string>> actionNames(const MenuElement& element) = 0;
    // Performs pressAction; true when the app accepted the request.
    virtual bool press(const MenuElement& element) = 0;
};

} // namespace vorn

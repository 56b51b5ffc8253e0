#pragma once
// Other apps' menus over the AT-SPI 2 accessibility bus (libatspi). Toolkits differ in shape: Qt gives
// menu bar, top-level "menu item", "popup menu", "menu item"s; GTK 3 puts a "menu"'s items directly
// under it, so the missing popup level is inserted here and every app reads alike. Menu, check and
// radio items read as "AXMenuItem"; the press is the first action named "Press" (Qt) or "click" (GTK);
// the shortcut is the key binding of that action.
//
// Everything from the bus is bounded: titles to 4 KiB of valid UTF-8, children to 4000 per element,
// the menu-bar search to 6 levels and 500 elements; a failed or odd reply reads as absent. libatspi is
// not thread-safe: one thread (the menu service's queue) makes every call, the first one included,
// and every connection the library opens is dispatched on that thread's context alone
// (AtspiOwnerContext), never on the main loop.
//
// Every request is a round trip to the app. The app element of the last process asked for and the
// menu bar of its active window are kept and checked with one request each before they are used
// again, so a ring that opens in front of the same app does not search the tree each time.

#include "platform/MenuAccessibility.h"

struct _GMainContext;
struct _AtspiAccessible;

namespace vorn {

class AtspiMenuAccessibility final : public MenuAccessibility {
public:
    static constexpr std::size_t longestTitle = 4096;
    static constexpr int mostChildren = 4000;
    static constexpr int mostApplications = 1000;
    static constexpr int menuBarSearchDepth = 6;
    static constexpr int menuBarSearchElements = 500;
    // What one request may wait before any reader sets its own time-out.
    static constexpr int defaultTimeoutMilliseconds = 300;

    AtspiMenuAccessibility() = default;
    ~AtspiMenuAccessibility() override;

    bool busAnswers() override;
    void setMessagingTimeout(double seconds) override;
    MenuElement application(std::int32_t pid) override;
    MenuElement menuBar(const MenuElement& application) override;
    std::optional<MenuElementAttributes> attributes(const MenuElement& element) override;
    std::optional<MenuElementAttributes> attributesWithoutShortcut(const MenuElement& element) override;
    std::optional<std::vector<std::string>> actionNames(const MenuElement& element) override;
    bool press(const MenuElement& element) override;

private:
    bool connect();
    void dispatchPending();
    std::optional<MenuElementAttributes> read(const MenuElement& element, bool withShortcut);
    void forget();

    // The last app found, with the active window and the menu bar found in it; references held.
    struct Known {
        std::int32_t pid = 0;
        _AtspiAccessible* application = nullptr;
        _AtspiAccessible* frame = nullptr;
        _AtspiAccessible* bar = nullptr;
    };
    Known known_;
    bool connected_ = false;
    _GMainContext* context_ = nullptr;
    bool failed_ = false;
};

} // namespace vorn

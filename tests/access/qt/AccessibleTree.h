#pragma once
// The program's accessible tree as a screen reader reads it: over the desktop's accessibility bus,
// from this process; libatspi finds the program and hears its events, and the tree is read with the
// same calls, sent a level at a time (BusCallBatch). The program is another process and may be slow
// or stuck, so every call has a time-out, walks are bounded in depth, breadth and size, and texts
// are cut and made printable before they are kept.

#include "BusCallBatch.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vorn::test {

struct AccessibleNode {
    BusObject object; // where the element is asked again (the same element has the same one)
    int depth = 0;
    std::string role;
    std::string name;
    std::string parentName;
    std::string value;
    std::vector<std::string> states;
    std::vector<std::string> actions;
    int x = 0, y = 0, width = 0, height = 0; // on the screen, once read again with reread()

    bool has(const std::string& state) const;
    // Something a person can do to it beyond giving it the focus.
    bool clickable() const;
    std::string line() const; // one line of the tree artifact
};

// One event the program sent over the bus ("object:state-changed:checked", "focus:", …), with the
// element it came from as read when the test asked.
struct AccessibleEvent {
    std::string type;
    int detail1 = 0;
    std::string role;
    std::string name;
};

class AccessibleTree {
public:
    // Joins the accessibility bus at `busAddress`; false when it cannot.
    bool connect(const std::string& busAddress);
    ~AccessibleTree();

    // Waits for the application of process `pid` to appear on the bus.
    bool findApplication(int pid, std::chrono::milliseconds timeout);

    // The shown part of the tree below the application (children of hidden elements are not read).
    std::vector<AccessibleNode> walk();
    // The shown part of the pop-up menu shown last, as the showing events told it; pop-up windows
    // are no child of the application and are reached only this way. Empty when none shows.
    std::vector<AccessibleNode> walkShownPopup();
    // The first shown node matching `wanted`, looked for for at most `timeout`.
    std::vector<AccessibleNode> waitFor(const std::function<bool(const AccessibleNode&)>& wanted, std::chrono::milliseconds timeout);
    // Reads one node again (its states, value and name now).
    AccessibleNode reread(const AccessibleNode& node);

    bool doAction(const AccessibleNode& node, const std::string& action);
    // The element the keyboard is on, as focus events tell it; empty when none came.
    AccessibleNode focused();
    void pump(std::chrono::milliseconds duration);

    // State, value and focus events from now on (a bounded few, the oldest dropped first).
    void clearEvents();
    // Waits, bounded, for an event `wanted` accepts among those since clearEvents(); its description
    // when one came, else nothing. `seen` (when given) gets every event looked at, for a failure's text.
    std::optional<AccessibleEvent> waitForEvent(const std::function<bool(const AccessibleEvent&)>& wanted,
                                                std::chrono::milliseconds timeout, std::vector<AccessibleEvent>* seen = nullptr);

private:
    // `placed`: also where it is on the screen (needed only for pictures).
    AccessibleNode read(const BusObject& object, int depth, bool placed);
    // The shown part of the tree below `top`, read a level at a time, in the order a depth-first walk meets it.
    std::vector<AccessibleNode> walkFrom(const BusObject& top);

    BusCallBatch calls_;
    BusObject application_;
    void* listener_ = nullptr;
    void* shownListener_ = nullptr;
    void* eventListener_ = nullptr;
};

} // namespace vorn::test

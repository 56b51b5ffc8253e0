#pragma once
// The open state of a fine-tune group: the header flips it; a search jump aimed at a row the group
// holds opens it, at once when the group comes on screen within the jump's window, or with the spring
// when a new request arrives while it is on screen. A jump never closes a group.

#include "kit/DuziSearchJump.h"

#include <functional>

#include <string>
#include <vector>

namespace vorn {

class FineTuneGroup {
public:
    enum class Opening { none, immediate, animated };

    explicit FineTuneGroup(std::vector<std::string> holds) : holds_(std::move(holds)) {}

    bool open() const { return open_; }
    void toggle() { open_ = !open_; }

    // The group came on screen.
    Opening appeared(const DuziSearchJump& jump);
    // requestID changed while the group is on screen (not its value at appearing).
    Opening requestChanged(const DuziSearchJump& jump);

    const std::vector<std::string>& holds() const { return holds_; }

private:
    bool aimedBy(const DuziSearchJump& jump) const;

    std::vector<std::string> holds_;
    bool open_ = false;
};

// The pointing-hand cursor of a hovered row: pushed once on entering, popped once on leaving or on
// the row going away while hovered, so the stack always balances.
class HoverCursor {
public:
    HoverCursor(std::function<void()> push, std::function<void()> pop) : push_(std::move(push)), pop_(std::move(pop)) {}
    ~HoverCursor() { leave(); }
    HoverCursor(const HoverCursor&) = delete;
    HoverCursor& operator=(const HoverCursor&) = delete;

    void enter();
    void leave(); // also when the row disappears
    bool hovering() const { return pushed_; }

private:
    std::function<void()> push_;
    std::function<void()> pop_;
    bool pushed_ = false;
};

} // namespace vorn

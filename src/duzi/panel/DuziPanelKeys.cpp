// Keys in the open ring: Return runs the hovered seat, the arrows move the selection around a layer,
// digits pick a seat by number, Escape, Delete and Left step out of a nested ring, and Escape on the
// root ring closes it. Keys the ring does not use are left alone.
#include "duzi/panel/DuziPanelController.h"

#include <array>
#include <optional>

namespace vorn {

namespace {

namespace Key {
constexpr std::uint16_t returnKey = 36, keypadEnter = 76, deleteKey = 51, escape = 53;
constexpr std::uint16_t left = 123, right = 124, down = 125, up = 126;
} // namespace Key

// Command, option or control with another key is a shortcut for someone else.
constexpr std::uint64_t shortcutModifiers = 0x1C0000;

// Maps a key code to a digit from 1 to 9, on the digit row or the keypad. The codes don't follow
// the digits (23 is 5, 22 is 6), so this needs a table rather than arithmetic. Zero has no entry
// and gives nullopt like any other key.
std::optional<int> numberOfKey(std::uint16_t code)
{
    struct Entry {
        std::uint16_t code;
        int number;
    };
    static constexpr std::array<Entry, 18> table{{{18, 1}, {19, 2}, {20, 3}, {21, 4}, {23, 5}, {22, 6}, {26, 7},
                                                  {28, 8}, {25, 9}, {83, 1}, {84, 2}, {85, 3}, {86, 4}, {87, 5},
                                                  {88, 6}, {89, 7}, {91, 8}, {92, 9}}};
    for (const auto& entry : table)
        if (entry.code == code) return entry.number;
    return std::nullopt;
}

} // namespace

// The result tells the caller whether the ring used the key. The helpers' refusals are passed on,
// so an arrow that finds no seat to move to counts as unused.
bool DuziPanelController::handleDuziKey(const KeyDown& key)
{
    if (!session_) return false;
    // The root ring is the bottom entry of the stack, so a size of 1 means there is nothing to
    // step back to.
    const bool nested = session_->stack().size() > 1;
    switch (key.macKeyCode) {
    case Key::returnKey:
    case Key::keypadEnter:
        if (const auto hovered = session_->hovered()) {
            activateSlot(*hovered);
            return true;
        }
        return false;
    case Key::deleteKey:
        if (nested) {
            goBack();
            return true;
        }
        return false;
    case Key::left:
        if (nested) {
            goBack();
            return true;
        }
        return moveSelection(-1);
    case Key::up: return moveSelection(-1);
    case Key::right:
    case Key::down: return moveSelection(+1);
    case Key::escape:
        if (nested) goBack();
        else closeDuzi("escape", true, false);
        return true;
    default: break;
    }
    // Only keys without a case above get here, so this mask filters the digits. Shift is not in
    // it: a shifted digit still chooses.
    if (key.macModifiers & shortcutModifiers) return false;
    if (const auto number = numberOfKey(key.macKeyCode)) return chooseNumbered(*number);
    return false;
}

void DuziPanelController::goBack()
{
    if (!session_ || !session_->popStack()) return;
    // The hovered index belonged to the ring just left and could name a different seat in its
    // parent.
    session_->setHovered(std::nullopt);
    services_.host.play("back");
    haptic(DuziHapticPattern::alignment);
}

// Gives the layer that arrows and digits act on. A hovered fan item has layer -1 and falls back to
// 0. A ring without layers also gives 0, so callers check the result against the layer count.
// Needs an open session.
int DuziPanelController::keyLayer(const DuziGroup& ring) const
{
    const auto& hovered = session_->hovered();
    if (hovered && hovered->layer >= 0 && hovered->layer < static_cast<std::int64_t>(ring.layers.size()))
        return static_cast<int>(hovered->layer);
    return 0;
}

bool DuziPanelController::moveSelection(int step)
{
    if (!session_) return false;
    const DuziGroup* ring = session_->currentGroup();
    if (!ring || session_->expansion()) return false;
    const int layer = keyLayer(*ring);
    if (layer >= static_cast<int>(ring->layers.size())) return false;
    const auto k = static_cast<std::int64_t>(ring->layers[static_cast<std::size_t>(layer)].slots.size());
    if (k < 1) return false;
    const auto& hovered = session_->hovered();
    std::int64_t slot;
    // Adding k before the second remainder keeps a backward step in range: with 8 seats, slot 0
    // and step -1 give (-1 + 8) % 8 = 7. Without a selection in this layer, a backward step starts
    // at the last seat and a forward one at the first.
    if (hovered && hovered->layer == layer) slot = ((hovered->slot + step) % k + k) % k;
    else slot = step < 0 ? k - 1 : 0;
    session_->setHovered(DuziSlotIndex{layer, slot});
    session_->setCentreHovered(false);
    services_.host.play("hover");
    haptic(DuziHapticPattern::alignment);
    return true;
}

bool DuziPanelController::chooseNumbered(int number)
{
    if (!session_) return false;
    const DuziGroup* ring = session_->currentGroup();
    if (!ring || session_->expansion()) return false;
    const int layer = keyLayer(*ring);
    if (layer >= static_cast<int>(ring->layers.size()) || number < 1) return false;
    if (static_cast<int>(ring->layers[static_cast<std::size_t>(layer)].slots.size()) < number) return false;
    // Numbers count from 1 and slots from 0, so digit 3 runs slot 2.
    activateSlot(DuziSlotIndex{layer, number - 1});
    return true;
}

} // namespace vorn

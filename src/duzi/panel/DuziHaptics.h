#pragma once
// Haptic feedback of the ring: the alignment pattern when the hovered seat changes, the level-change
// pattern when a fan opens. Linux desktops have no haptic trackpads to drive, so the program's own
// performer does nothing; tests record what was asked.

namespace vorn {

enum class DuziHapticPattern { alignment, levelChange };

class DuziHaptics {
public:
    virtual ~DuziHaptics() = default;
    virtual void perform(DuziHapticPattern pattern) = 0;
};

class DuziNoHaptics final : public DuziHaptics {
public:
    void perform(DuziHapticPattern) override {}
};

} // namespace vorn

#pragma once
// The controller's operations on the feel of a Logitech mouse: reading its wheel ratchet, smooth
// scrolling and whether it offers the gesture button, and bringing the wheel in line with the
// user's stored choices. A read or an apply that had to start the device watching gives it back
// 0.8 s after its last answer. Main thread only.

#include "app/ports/DuziMouseFeelDevices.h"

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace vorn {

class Defaults;
class Scheduler;

class DuziMouseFeel {
public:
    struct Feel {
        std::optional<bool> ratchet; // the wheel is in ratchet mode
        std::optional<bool> smooth;  // smooth, high-resolution scrolling is on
        std::optional<bool> gesture; // a ready device offers the gesture button
        friend bool operator==(const Feel&, const Feel&) = default;
    };

    static constexpr std::string_view wheelRatchetChoiceKey = "vorn.wheelRatchetChoice";
    static constexpr std::string_view smoothScrollingChoiceKey = "vorn.smoothScrollingChoice";
    static constexpr std::string_view wheelRatchetKey = "vorn.wheelRatchet";
    static constexpr int modeTries = 8;
    static constexpr int gestureTries = 8;
    static constexpr double releaseDelay = 0.8;

    DuziMouseFeel(DuziMouseFeelDevices& devices, Defaults& defaults, Scheduler& scheduler);
    ~DuziMouseFeel();
    DuziMouseFeel(const DuziMouseFeel&) = delete;
    DuziMouseFeel& operator=(const DuziMouseFeel&) = delete;

    // The last answers; a field no read has answered stays as it was.
    const Feel& feel() const { return feel_; }

    // Reads the three; `completion` (may be empty) runs once every read has ended, at once when
    // the devices cannot be read.
    void refresh(std::function<void()> completion);
    // Reads the wheel and writes each stored choice that differs from what the mouse answers.
    void applyWheelChoices();
    // The user chose in the settings: the choice stands for what the mice are set to until a read
    // answers again.
    void noteChoice(std::optional<bool> ratchet, std::optional<bool> smooth)
    {
        if (ratchet) feel_.ratchet = ratchet;
        if (smooth) feel_.smooth = smooth;
    }

private:
    // Counts the reads of one operation down, and lets the watching go when it started it.
    struct Pending;
    std::shared_ptr<Pending> begin(int reads, std::function<void()> completion);
    void end(const std::shared_ptr<Pending>& pending);
    std::function<void(std::optional<bool>)> whileAlive(std::function<void(std::optional<bool>)> work);

    DuziMouseFeelDevices& devices_;
    Defaults& defaults_;
    Scheduler& scheduler_;
    Feel feel_;
    int holds_ = 0;
    std::shared_ptr<DuziMouseFeel*> self_;
};

} // namespace vorn

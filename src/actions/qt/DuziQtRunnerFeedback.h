#pragma once
// The runner's feedback in the Qt program: the display's bell for the failure beep, the error sound
// and the feedback setting through the program's own services, no haptic (these machines have no
// haptic trackpad to drive), and the failure message in the program's one message strip at the top
// of the screen. The program's panels are its tool windows (ring, catcher, message strip, card).

#include "actions/DuziRunnerHost.h"

#include <functional>

class QWidget;

namespace vorn {

class DuziQtRunnerFeedback final : public DuziRunnerFeedback {
public:
    // Shows a message in the program's one message strip for `seconds`; the builder makes the message
    // inside the strip it is given.
    using ShowStrip = std::function<void(double seconds, std::function<QWidget*(QWidget* strip)> message)>;

    DuziQtRunnerFeedback(ShowStrip showStrip, std::function<bool()> playsFeedback, std::function<void()> playErrorSound);
    ~DuziQtRunnerFeedback() override;

    bool playsFeedback() const override { return playsFeedback_ && playsFeedback_(); }
    void haptic() override {}
    void beep() override;
    void playErrorSound() override;
    void showFailure(const std::string& message, double seconds) override;
    bool anyOwnPanelVisible() const override;

private:
    std::function<bool()> playsFeedback_;
    std::function<void()> playErrorSound_;
    ShowStrip showStrip_;
};

} // namespace vorn

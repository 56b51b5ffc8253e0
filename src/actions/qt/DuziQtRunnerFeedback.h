#pragma once
// The runner's feedback in the Qt program: the display's bell for the failure beep, the error sound
// and the feedback setting through the program's own services, no haptic (these machines have no
// haptic trackpad to drive), and the failure message in the program's one message strip at the top
// of the screen. The program's panels are its tool windows (ring, catcher, message strip, card).

#include "actions/DuziRunnerHost.h"
#include "app/qt/DuziHUD.h"

#include <functional>

namespace vorn {

class DuziQtRunnerFeedback final : public DuziRunnerFeedback {
public:
    // The strip's dismissal runs on `scheduler`.
    DuziQtRunnerFeedback(Scheduler& scheduler, std::function<bool()> playsFeedback, std::function<void()> playErrorSound);
    ~DuziQtRunnerFeedback() override;

    bool playsFeedback() const override { return playsFeedback_ && playsFeedback_(); }
    void haptic() override {}
    void beep() override;
    void playErrorSound() override;
    void showFailure(const std::string& message, double seconds) override;
    bool anyOwnPanelVisible() const override;
    // The strip on screen, or null.
    QWidget* strip() const { return hud_.panel(); }

private:
    std::function<bool()> playsFeedback_;
    std::function<void()> playErrorSound_;
    DuziHUD hud_;
};

} // namespace vorn

#pragma once
// The runner's feedback in the Qt program: the display's bell for the failure beep, the error sound
// and the feedback setting through the program's own services, no haptic (these machines have no
// haptic trackpad to drive), and the failure message as a small click-through strip at the top of
// the screen. The program's panels are its tool windows (ring, catcher, message strip, card).

#include "actions/DuziRunnerHost.h"

#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>

class QLabel;

namespace vorn {

class DuziQtRunnerFeedback final : public DuziRunnerFeedback {
public:
    DuziQtRunnerFeedback(std::function<bool()> playsFeedback, std::function<void()> playErrorSound);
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
    std::unique_ptr<QLabel> strip_;
    QTimer hideTimer_;
};

} // namespace vorn

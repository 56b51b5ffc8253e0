#pragma once
// Stand-ins for what the runner shows and asks the user: a confirmer that answers as told and keeps
// the questions, feedback that records the tap, beep, sound and message, and a log that keeps lines.

#include "actions/DuziConfirmer.h"
#include "actions/DuziRunnerHost.h"

#include <string>
#include <vector>

namespace vorn::testing {

inline AppWindowInfo appNamed(std::string id)
{
    AppWindowInfo info;
    info.bundleIdentifier = std::move(id);
    return info;
}

// An engine that only needs to check and report (no tools, no clipboard, no selection).
inline DuziRunEngineServices bareEngineServices(Scheduler& main, DuziApprovals& approvals, DuziConfirmer& confirmer)
{
    return DuziRunEngineServices{main, approvals, confirmer, nullptr, {}, nullptr, {}, {}, {}, {}, 300, 120, {}, {}};
}

class ScriptedConfirmer final : public DuziConfirmer {
public:
    bool confirm(const DuziConfirmationText& text) override
    {
        asked.push_back(text);
        return answer;
    }
    bool answer = true;
    std::vector<DuziConfirmationText> asked;
};

class RecordingFeedback final : public DuziRunnerFeedback {
public:
    bool playsFeedback() const override { return feedbackOn; }
    void haptic() override { events.push_back("haptic"); }
    void beep() override { events.push_back("beep"); }
    void playErrorSound() override { events.push_back("sound"); }
    void showFailure(const std::string& message, double seconds) override
    {
        events.push_back("message");
        messages.push_back(message);
        lastSeconds = seconds;
    }
    bool anyOwnPanelVisible() const override { return panelVisible; }

    bool feedbackOn = true;
    bool panelVisible = false;
    std::vector<std::string> events;
    std::vector<std::string> messages;
    double lastSeconds = 0;
};

class RecordingLog final : public DuziLog {
public:
    void info(std::string_view message) override { lines.push_back("info: " + std::string(message)); }
    void notice(std::string_view message) override { lines.push_back("notice: " + std::string(message)); }
    void error(std::string_view message) override { lines.push_back("error: " + std::string(message)); }
    void debug(std::string_view) override {}
    std::vector<std::string> lines;
};

} // namespace vorn::testing
